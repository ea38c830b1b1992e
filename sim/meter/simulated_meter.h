#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "sim/meter/calendar.h"
#include "sim/meter/fault_script.h"
#include "sim/meter/meter_clock.h"
#include "sim/meter/meter_memory.h"

// Setup stage of a control transfer.
struct ControlSetup {
    std::uint8_t requestType = 0;
    std::uint8_t request = 0;
    std::uint16_t value = 0;
    std::uint16_t index = 0;
    std::uint16_t length = 0;
    std::uint32_t timeoutMs = 0;
};

// The meter as seen from its USB port: 128 KiB of memory, the vendor command
// set, a running clock, live logging from a flow profile, a status reply that
// follows the state, and scripted faults. Not thread-safe.
class SimulatedMeter {
public:
    struct Options {
        std::uint16_t firmware = 0x0403;
        std::uint16_t battery = 200; // the status reading; the gauge shows three times it
        CivilTime clockStart{2024, 5, 14, 9, 0, 0};
        std::uint32_t seed = 1;
    };

    // memory: a raw image (shorter ones are padded with erased bytes).
    SimulatedMeter(MeterClock& clock, MeterMemory memory, const Options& options);

    // One control transfer. data holds `length` bytes: the data stage of an
    // OUT transfer, room for the answer of an IN transfer (only the bytes
    // reported are written). Returns the bytes moved or a negative errno.
    int Control(const ControlSetup& setup, std::uint8_t* data);

    void SetFaults(FaultScript faults) { this->faults = std::move(faults); }

    // Whether the meter is on the bus now (applies scripted plugging first).
    bool Plugged();
    // Pulls the meter out; back after forMs (negative: stays away).
    void Unplug(std::int64_t forMs = -1);
    void Replug();
    // Counts replugs: every replug gives the meter a new device number.
    unsigned PlugCount() const { return plugCount; }

    // Device descriptor followed by the configuration descriptors, as the
    // kernel presents them in the device node.
    static const std::vector<std::uint8_t>& Descriptors();

    const MeterMemory& Memory();
    std::uint16_t FirmwareWord() const { return options.firmware; }
    bool Logging() const { return logging; }
    std::uint64_t TransferCount() const { return transfers; }
    CivilTime ClockNow();

private:
    int Handle(const ControlSetup& setup, const std::uint8_t* out, std::uint8_t* in);
    int Standard(const ControlSetup& setup, std::uint8_t* in);
    int ReadMemoryChunk(const ControlSetup& setup, std::uint8_t* in);
    int Status(std::uint8_t* in);
    int Clock(std::uint8_t* in);
    int LiveSamples(std::uint8_t* in);
    bool SetClock(const ControlSetup& setup);
    void StartLogging();
    void StopLogging();
    void CatchUp();
    void Erase();
    std::int64_t RtcSeconds();
    std::uint32_t BlockLength() const { return BlockLengthFor(options.firmware); }

    MeterClock& clock;
    MeterMemory memory;
    Options options;
    FaultScript faults;
    std::int64_t startMs = 0;
    std::uint64_t transfers = 0;
    std::uint8_t errorCode = 0;

    bool plugged = true;
    std::int64_t replugAtMs = -1;
    unsigned plugCount = 0;

    std::int64_t rtcBaseSeconds = 0; // the clock registers at rtcBaseMs
    std::int64_t rtcBaseMs = 0;
    std::uint8_t fourthRegister = 0;

    bool logging = false;
    std::int64_t loggingStartMs = 0;
    CivilTime loggingStartTime;
    std::uint64_t loggedSamples = 0; // generated since logging start
    std::uint32_t writeAddress = 0;
    std::uint32_t eventStartAddress = 0;
    std::int64_t loggingMsBefore = 0; // battery drain of earlier runs
    std::deque<std::array<std::uint8_t, 3>> liveQueue;
};
