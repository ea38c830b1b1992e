#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct usb_device;
struct usb_dev_handle;

// Result codes of ControlRead and ControlWrite. Callers compare with
// kUsbDone only.
enum UsbResult : int {
    kUsbOpenFailed = 0, // opening the remembered meter failed; it is forgotten
    kUsbBadLength = 1,  // longer than the transfer buffer; nothing was sent
    kUsbNoDevice = 3,   // no meter on any bus
    kUsbDone = 4,
    kUsbResetFailed = 5,  // transfer failed, selecting configuration 1 failed too
    kUsbRepeatFailed = 6, // transfer failed, configuration 1 selected, the repeat failed
};

// The one class that talks to the meter, over libusb-0.1 control transfers on
// the default endpoint. The device is opened and closed around every
// operation, so the meter may come and go at any time.
class PelkUSB {
public:
    static constexpr std::size_t kTransferBufferSize = 223;
    using TransferBuffer = std::array<std::uint8_t, kTransferBufferSize>;

    PelkUSB() = default;
    virtual ~PelkUSB();
    PelkUSB(const PelkUSB&) = delete;
    PelkUSB& operator=(const PelkUSB&) = delete;

    // Searches every bus; the first meter in bus order is remembered.
    bool FindDevice();
    // SET_CONFIGURATION 1 on the open handle.
    bool ResetConfiguration();
    // One vendor transfer with one repeat after a configuration reset. A read
    // that answers fewer than length bytes is repeated too. On kUsbDone a
    // read's whole reply is in Buffer(); a write sends Buffer()'s bytes.
    int ControlRead(std::uint8_t request, std::uint16_t value, std::uint16_t index, std::uint16_t length,
                    int timeoutMs);
    int ControlWrite(std::uint8_t request, std::uint16_t value, std::uint16_t index, std::uint16_t length,
                     int timeoutMs);
    // Reads length bytes of meter memory from address (bits 0 to 23) in chunks
    // of at most 128 bytes under one open. On failure destination holds the
    // whole chunks read before it. progress hears the bytes read so far
    // after each chunk.
    bool ReadMemory(std::uint32_t address, std::size_t length, std::uint8_t* destination,
                    const std::function<void(std::size_t bytesRead)>& progress = {});
    // The live-sample reply (kTransferBufferSize bytes), or null.
    const TransferBuffer* ReadLiveSamples();
    // After a null live reply: the meter is gone from the bus (not merely slow).
    bool LiveReadFoundNoMeter() const { return liveReadNoMeter; }
    // The place on the bus ("001-004") of the meter FindDevice would pick,
    // empty when there is none: what the meter lock is keyed by. Only looks
    // at the busses: nothing is sent and nothing is remembered.
    static std::string LocateMeter();

    // Device commands. Reads hand back the transfer buffer, or null.
    std::uint8_t ReadErrorCode(); // 0 when the read fails
    bool SetAutoLogging(bool on);
    bool DownloadSettings(std::uint16_t sampleRateCode, std::uint8_t pressureUnit);
    // The two halves of DownloadSettings, for callers that must know which
    // one the meter took.
    bool SetSampleRate(std::uint16_t sampleRateCode);
    bool SetPressureUnit(std::uint8_t pressureUnit);
    bool SetLogging(bool start);
    bool EraseMemory();
    const TransferBuffer* ReadClock();
    // seconds, minutes, hours, fourth register; BCD.
    bool SetClockTime(const std::uint8_t time[4]);
    // day, month, year; BCD.
    bool SetClockDate(const std::uint8_t date[3]);
    bool ConfigureClock(std::uint8_t low, std::uint8_t high);
    bool SetFlowOnThreshold(std::uint16_t threshold, std::uint16_t delaySamples);
    bool SetFlowOffThreshold(std::uint16_t threshold, std::uint16_t delaySamples);
    const TransferBuffer* ReadStatus();
    const TransferBuffer* ReadFirmwareVersion();

    const TransferBuffer& Buffer() const { return transferBuffer; }
    // Bytes the last ControlRead/ControlWrite moved (0 after a failure).
    std::size_t ReplyLength() const { return replyLength; }

private:
    int Transaction(std::uint8_t requestType, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                    std::uint16_t length, int timeoutMs);
    bool Transfer(std::uint8_t requestType, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                  std::uint16_t length, int timeoutMs);
    bool OpenRemembered();
    void Close();
    bool ClockWrite(std::uint8_t request, std::uint16_t value, std::uint16_t index);
    // A fixed-length read that came back whole; a shorter reply would be
    // decoded from bytes an earlier transfer left in the buffer.
    const TransferBuffer* WholeReply(std::uint8_t request, std::uint16_t length, int timeoutMs);

    struct usb_dev_handle* deviceHandle = nullptr;
    struct usb_device* rememberedDevice = nullptr;
    TransferBuffer transferBuffer{};
    std::size_t replyLength = 0;
    bool liveReadNoMeter = false;
};
