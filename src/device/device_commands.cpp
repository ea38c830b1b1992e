// The meter's command set: thin members on the common transaction.
#include <usb.h>

#include "device/device_requests.h"
#include "device/pelk_usb.h"

// The pointer leads to the member buffer that the transfers share, so the next transfer overwrites
// the reply; use or copy it before then.
const PelkUSB::TransferBuffer* PelkUSB::WholeReply(std::uint8_t request, std::uint16_t length,
                                                   int timeoutMs) {
    if (ControlRead(request, 0, 0, length, timeoutMs) != kUsbDone || replyLength < length) return nullptr;
    return &transferBuffer;
}

// 0 also stands for a failed read, so callers cannot tell that from an error code of 0.
std::uint8_t PelkUSB::ReadErrorCode() {
    return WholeReply(kRequestReadErrorCode, 1, kCommandTimeoutMs) != nullptr ? transferBuffer[0] : 0;
}

bool PelkUSB::SetAutoLogging(bool on) {
    // The setting travels in the value field. The length of 1 matters as well: Transfer takes a
    // write for done only when at least one byte moved.
    return ControlWrite(kRequestSetAutoLogging, on ? 2 : 0, 0, 1, kCommandTimeoutMs) == kUsbDone;
}

bool PelkUSB::DownloadSettings(std::uint16_t sampleRateCode, std::uint8_t pressureUnit) {
    // When the unit fails, the new sample rate has already been sent; when the rate fails, the
    // unit is not sent.
    return SetSampleRate(sampleRateCode) && SetPressureUnit(pressureUnit);
}

bool PelkUSB::SetSampleRate(std::uint16_t sampleRateCode) {
    return ControlWrite(kRequestSetSampleRate, sampleRateCode, 0, 1, kCommandTimeoutMs) == kUsbDone;
}

bool PelkUSB::SetPressureUnit(std::uint8_t pressureUnit) {
    return ControlWrite(kRequestSetPressureUnit, pressureUnit, 0, 1, kCommandTimeoutMs) == kUsbDone;
}

bool PelkUSB::SetLogging(bool start) {
    return ControlWrite(kRequestSetLogging, start ? 1 : 0, 0, 1, kCommandTimeoutMs) == kUsbDone;
}

bool PelkUSB::EraseMemory() {
    // ControlWrite repeats a failed transfer once, after a configuration reset, so the meter may
    // get this request twice.
    return ControlWrite(kRequestEraseMemory, 0, 0, 1, kCommandTimeoutMs) == kUsbDone;
}

const PelkUSB::TransferBuffer* PelkUSB::ReadClock() {
    return WholeReply(kRequestReadClock, 8, kCommandTimeoutMs);
}

bool PelkUSB::ClockWrite(std::uint8_t request, std::uint16_t value, std::uint16_t index) {
    // Own open and close, no repeat.
    if (rememberedDevice == nullptr && !FindDevice()) return false;
    if (!OpenRemembered()) return false;
    // Unlike Transaction, this takes 0 bytes moved as success and leaves replyLength as it was.
    const int result = usb_control_msg(deviceHandle, kVendorOut, request, value, index,
                                       reinterpret_cast<char*>(transferBuffer.data()), 4, kCommandTimeoutMs);
    Close();
    return result >= 0;
}

bool PelkUSB::SetClockTime(const std::uint8_t time[4]) {
    // Two little-endian pairs: bytes 0x30, 0x45, 0x12, 0x00 go out as value 0x4530 and index
    // 0x0012.
    return ClockWrite(kRequestSetClockTime, static_cast<std::uint16_t>(time[0] | (time[1] << 8)),
                      static_cast<std::uint16_t>(time[2] | (time[3] << 8)));
}

bool PelkUSB::SetClockDate(const std::uint8_t date[3]) {
    return ClockWrite(kRequestSetClockDate, static_cast<std::uint16_t>(date[0] | (date[1] << 8)), date[2]);
}

bool PelkUSB::ConfigureClock(std::uint8_t low, std::uint8_t high) {
    return ControlWrite(kRequestConfigureClock, static_cast<std::uint16_t>(low | (high << 8)), 0, 2,
                        kShortTimeoutMs) == kUsbDone;
}

bool PelkUSB::SetFlowOnThreshold(std::uint16_t threshold, std::uint16_t delaySamples) {
    // The threshold goes in the value field and the delay, counted in samples, in the index.
    return ControlWrite(kRequestSetFlowOnThreshold, threshold, delaySamples, 4, kCommandTimeoutMs) ==
           kUsbDone;
}

bool PelkUSB::SetFlowOffThreshold(std::uint16_t threshold, std::uint16_t delaySamples) {
    return ControlWrite(kRequestSetFlowOffThreshold, threshold, delaySamples, 4, kCommandTimeoutMs) ==
           kUsbDone;
}

const PelkUSB::TransferBuffer* PelkUSB::ReadStatus() {
    // 7 is the least that DecodeStatusReply accepts.
    return WholeReply(kRequestReadStatus, 7, kCommandTimeoutMs);
}

const PelkUSB::TransferBuffer* PelkUSB::ReadFirmwareVersion() {
    // Zeroed first, so a stale word is never taken for the version.
    transferBuffer[0] = 0;
    transferBuffer[1] = 0;
    return WholeReply(kRequestReadFirmwareVersion, 2, kCommandTimeoutMs);
}
