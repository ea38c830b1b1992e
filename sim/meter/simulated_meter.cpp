/*
 * Plays the meter's side of USB control transfers. Control counts the transfer, settles whether
 * the meter is plugged in, applies a scripted fault and passes the request to Handle, which works
 * on the memory image and the clock. Nothing runs in the background: CatchUp creates the samples
 * that have fallen due whenever a vendor request or a caller needs the state. A running event
 * lives in writeAddress and its companions until StopLogging adds its table entry.
 */
#include "sim/meter/simulated_meter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sim/meter/flow_profile.h"

namespace {
// The meter's vendor requests.
enum : std::uint8_t {
    kReadErrorCode = 1,
    kSetAutoLogging = 3,
    kSetSampleRate = 4,
    kSetLogging = 5,
    kSetPressureUnit = 12,
    kEraseMemory = 13,
    kReadLiveSamples = 21,
    kReadMemory = 23,
    kReadClock = 26,
    kSetClockTime = 27,
    kSetClockDate = 28,
    kConfigureClock = 29,
    kSetFlowOn = 30,
    kSetFlowOff = 31,
    kReadStatus = 34,
    kReadFirmware = 41,
};

// Error codes the meter reports through request 1.
constexpr std::uint8_t kErrorUnknownRequest = 1;
constexpr std::uint8_t kErrorBadAddress = 2;
constexpr std::uint8_t kErrorBadClockValue = 3;

// One count byte plus 74 samples of 3 bytes.
constexpr std::size_t kLiveReplyLength = 223;
constexpr std::size_t kLiveQueueLimit = 4096;
// Bounds the work of a single CatchUp; at one sample a second this is nearly 28 hours.
constexpr std::uint64_t kCatchUpLimit = 100000;

// Handle compares this with the direction bit of the transfer. Unknown requests count as OUT and
// end in Handle's default case.
bool IsIn(std::uint8_t request) {
    switch (request) {
    case kReadErrorCode:
    case kReadLiveSamples:
    case kReadMemory:
    case kReadClock:
    case kReadStatus:
    case kReadFirmware:
        return true;
    default:
        return false;
    }
}

bool ValidBcd(std::uint8_t b, int low, int high) {
    // FromBcd does not check digits: 0x1A would decode to 20 and pass a range check.
    if ((b & 0x0F) > 9 || (b >> 4) > 9) return false;
    const int v = FromBcd(b);
    return v >= low && v <= high;
}

std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

SimulatedMeter::SimulatedMeter(MeterClock& clock_, MeterMemory memory_, const Options& options_)
    : clock(clock_), memory(std::move(memory_)), options(options_) {
    // Pads a short image with erased bytes and cuts a long one; the address checks further down
    // rely on exactly this size.
    memory.resize(kMeterMemorySize, kErased);
    startMs = clock.NowMs();
    rtcBaseMs = startMs;
    rtcBaseSeconds = SecondsFromCivil(options.clockStart);
    fourthRegister = static_cast<std::uint8_t>(0x20 | (Weekday(options.clockStart) + 1));
}

const std::vector<std::uint8_t>& SimulatedMeter::Descriptors() {
    // Standard slices this by position: the first 18 bytes are the device descriptor, the rest the
    // configuration, whose total length of 18 covers its own 9 bytes and the interface's 9.
    static const std::vector<std::uint8_t> descriptors = {
        // device: USB 2.0, class per interface, 8-byte endpoint 0, 04d8:fffd, one configuration
        18, 1, 0x00, 0x02, 0, 0, 0, 8, 0xD8, 0x04, 0xFD, 0xFF, 0x00, 0x01, 0, 0, 0, 1,
        // configuration 1: bus powered, 100 mA, one interface
        9, 2, 18, 0, 1, 1, 0, 0x80, 50,
        // interface 0: vendor class, no endpoints besides endpoint 0
        9, 4, 0, 0, 0, 0xFF, 0, 0, 0};
    return descriptors;
}

// Scripted unplugging and the return take effect only when this is called. One call makes at most
// one change, so a meter pulled out here is reported absent even if its time away is 0.
bool SimulatedMeter::Plugged() {
    const std::int64_t now = clock.NowMs();
    if (plugged) {
        if (const auto away = faults.TakeDueUnplug(now - startMs)) Unplug(*away);
    } else if (replugAtMs >= 0 && now >= replugAtMs) {
        Replug();
    }
    return plugged;
}

void SimulatedMeter::Unplug(std::int64_t forMs) {
    // Must come before the state changes, so that the running event gets its table entry.
    if (logging) StopLogging(); // the meter keeps what it logged
    plugged = false;
    // -1 means no return is scheduled. Unplugged at 1000 for 500 ms, the meter is back at the
    // first check from 1500 on.
    replugAtMs = forMs < 0 ? -1 : clock.NowMs() + forMs;
}

void SimulatedMeter::Replug() {
    if (plugged) return;
    plugged = true;
    replugAtMs = -1;
    ++plugCount;
}

const MeterMemory& SimulatedMeter::Memory() {
    // Brings in the samples due by now; the running event still has no table entry.
    CatchUp();
    return memory;
}

// Whole seconds since the clock was last set: set at 1000 ms and read at 3500 ms, it has advanced
// by 2.
std::int64_t SimulatedMeter::RtcSeconds() { return rtcBaseSeconds + (clock.NowMs() - rtcBaseMs) / 1000; }

CivilTime SimulatedMeter::ClockNow() { return CivilFromSeconds(RtcSeconds()); }

int SimulatedMeter::Control(const ControlSetup& setup, std::uint8_t* data) {
    // Counted before the plug check, so transfers that fail with -ENODEV also use up numbers for
    // "at N" rules.
    ++transfers;
    if (!Plugged()) return -ENODEV;
    const bool in = (setup.requestType & 0x80) != 0;
    // Taken only while plugged in, so an absent meter uses up no rule here. The faults that return
    // below do so before Handle, and the command has no effect on the meter.
    std::optional<FaultRule> fault = faults.Take(transfers, setup.request, clock.NowMs() - startMs);
    if (fault) {
        switch (fault->kind) {
        case FaultKind::Unplug:
            Unplug(fault->argument);
            return -ENODEV;
        case FaultKind::Fail:
            return -static_cast<int>(fault->argument);
        case FaultKind::Stall:
            return -EPIPE;
        case FaultKind::Refuse:
            errorCode = static_cast<std::uint8_t>(fault->argument);
            return -EPIPE;
        case FaultKind::Slow:
            // With a timeout of 1000, "slow 1500" waits 1000 ms and fails without running the
            // request, while "slow 400" waits and then answers normally.
            if (fault->argument >= setup.timeoutMs) {
                clock.Wait(setup.timeoutMs);
                return -ETIMEDOUT;
            }
            clock.Wait(fault->argument);
            break;
        case FaultKind::Garbage:
            if (in) {
                // Seeded from the transfer number, so a repeated run yields the same garbage. OUT
                // requests report full length but are not carried out.
                std::uint64_t z = Mix(transfers + options.seed);
                for (std::uint16_t i = 0; i < setup.length; ++i) {
                    z = Mix(z + i);
                    data[i] = static_cast<std::uint8_t>(z);
                }
                if (setup.request == kReadLiveSamples && setup.length > 0) data[0] = 255;
            }
            return setup.length;
        case FaultKind::Short:
            // Applied after Handle: the request takes full effect and only the reported length
            // shrinks.
            break;
        case FaultKind::Log:
            if (!logging) {
                // An event that ended just now: its samples are generated as
                // if logging had started fault->argument ms ago.
                StartLogging();
                // Moving the start back makes the CatchUp inside StopLogging find samples due:
                // 5000 ms at one a second gives 5 samples, 15 bytes.
                loggingStartMs -= fault->argument;
                StopLogging();
            }
            break;
        }
    }
    // IN answers go to a scratch buffer first so that only the bytes moved
    // reach the caller, as on a real bus.
    std::uint8_t scratch[256];
    // Some handlers fill their whole reply whatever length was asked, up to 223 bytes for live
    // samples, so scratch has a fixed size and the length is capped to it.
    const std::uint16_t room = std::min<std::uint16_t>(setup.length, sizeof scratch);
    int moved = Handle({setup.requestType, setup.request, setup.value, setup.index, room, setup.timeoutMs},
                       data, scratch);
    if (moved >= 0 && fault && fault->kind == FaultKind::Short)
        moved = static_cast<int>(std::min<std::int64_t>(moved, fault->argument));
    if (in && moved > 0) std::memcpy(data, scratch, static_cast<std::size_t>(moved));
    return moved;
}

int SimulatedMeter::Handle(const ControlSetup& s, const std::uint8_t* out, std::uint8_t* in) {
    (void)out; // every command value travels in wValue and wIndex
    // Bits 5 and 6 hold the request type: 0 is standard, 0x40 vendor. Vendor requests must address
    // the device itself, and other recipients stall without touching errorCode.
    const std::uint8_t type = s.requestType & 0x60;
    if (type == 0x00) return Standard(s, in);
    if (type != 0x40 || (s.requestType & 0x1F) != 0) return -EPIPE;
    const bool dirIn = (s.requestType & 0x80) != 0;
    if (dirIn != IsIn(s.request)) {
        errorCode = kErrorUnknownRequest;
        return -EPIPE;
    }
    // Runs before the command so that samples due by now are made under the old settings and are
    // in memory when it is read.
    CatchUp();
    switch (s.request) {
    case kReadErrorCode:
        if (s.length < 1) return 0;
        // Reading does not clear the code; it stays until another error replaces it.
        in[0] = errorCode;
        return 1;
    case kSetAutoLogging:
        // Changes bit 1 only, leaving the litres flag in bit 0 alone. Value 2 switches on, other
        // values switch off.
        memory[kOffsetState] =
            static_cast<std::uint8_t>((memory[kOffsetState] & ~0x02) | (s.value == 2 ? 0x02 : 0));
        return s.length;
    case kSetSampleRate:
        WriteWord(memory, kOffsetSampleRate, s.value);
        return s.length;
    case kSetLogging:
        if (s.value == 1)
            StartLogging();
        else
            StopLogging();
        return s.length;
    case kSetPressureUnit:
        memory[kOffsetPressureUnit] = static_cast<std::uint8_t>(s.value);
        return s.length;
    case kEraseMemory:
        Erase();
        return s.length;
    case kReadLiveSamples:
        // The full reply is built before it is cut, so samples taken off the queue are gone even
        // when fewer bytes were requested.
        return std::min<int>(LiveSamples(in), s.length);
    case kReadMemory:
        return ReadMemoryChunk(s, in);
    case kReadClock:
        return std::min<int>(Clock(in), s.length);
    case kSetClockTime:
    case kSetClockDate:
        if (!SetClock(s)) {
            errorCode = kErrorBadClockValue;
            return -EPIPE;
        }
        return s.length;
    case kConfigureClock:
        // Accepted without changing anything.
        return s.length;
    case kSetFlowOn:
        WriteWord(memory, kOffsetFlowOn, s.value);
        WriteWord(memory, kOffsetDelayOn, s.index);
        return s.length;
    case kSetFlowOff:
        WriteWord(memory, kOffsetFlowOff, s.value);
        WriteWord(memory, kOffsetDelayOff, s.index);
        return s.length;
    case kReadStatus:
        return std::min<int>(Status(in), s.length);
    case kReadFirmware:
        // A request too short for the firmware word fails, whereas clock and status replies are
        // cut to length.
        if (s.length < 2) return -EOVERFLOW;
        in[0] = static_cast<std::uint8_t>(options.firmware & 0xFF);
        in[1] = static_cast<std::uint8_t>(options.firmware >> 8);
        return 2;
    default:
        errorCode = kErrorUnknownRequest;
        return -EPIPE;
    }
}

int SimulatedMeter::Standard(const ControlSetup& s, std::uint8_t* in) {
    if (s.requestType == 0x00 && s.request == 9) return 0; // SET_CONFIGURATION
    if (s.requestType == 0x80 && s.request == 6) {         // GET_DESCRIPTOR
        const auto& d = Descriptors();
        const std::uint8_t kind = static_cast<std::uint8_t>(s.value >> 8);
        std::size_t from = 0, size = 0;
        if (kind == 1)
            size = 18;
        else if (kind == 2 && (s.value & 0xFF) == 0)
            from = 18, size = d.size() - 18;
        else
            return -EPIPE;
        // Hosts commonly ask for the first 9 bytes of a configuration to learn its total length,
        // then ask again for all 18.
        const std::size_t n = std::min<std::size_t>(size, s.length);
        std::memcpy(in, d.data() + from, n);
        return static_cast<int>(n);
    }
    return -EPIPE;
}

int SimulatedMeter::ReadMemoryChunk(const ControlSetup& s, std::uint8_t* in) {
    // wValue holds the low 16 address bits, the low byte of wIndex the next 8 and its high byte
    // the count: 0x0010 with 0x4001 reads 64 bytes at 0x10010.
    const std::uint32_t address = s.value | ((s.index & 0xFFu) << 16);
    std::uint32_t count = s.index >> 8;
    // A count of 0 means as much as the transfer allows, which is how a full 256 bytes can be
    // read.
    if (count == 0 || count > s.length) count = s.length;
    if (address >= kMeterMemorySize) {
        errorCode = kErrorBadAddress;
        return -EPIPE;
    }
    // Reads stop at the end of memory: from 0x1FFF0 at most 16 bytes come back.
    count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(kMeterMemorySize) - address);
    std::memcpy(in, memory.data() + address, count);
    return static_cast<int>(count);
}

int SimulatedMeter::Status(std::uint8_t* in) {
    const std::uint16_t n = EventCount(memory);
    // The running event is not in the table yet, so its end comes from writeAddress and 9 bytes
    // are set aside for its entry. An empty meter with the 41-byte block shows 131030 bytes free
    // when idle and 131021 once logging starts.
    const std::uint32_t end = logging ? writeAddress : SampleAreaEnd(memory, BlockLength());
    const std::uint32_t top = TableStart(n + (logging ? 1u : 0u));
    const std::uint32_t free = top > end ? top - end : 0;
    const std::int64_t loggedMs = loggingMsBefore + (logging ? clock.NowMs() - loggingStartMs : 0);
    // One unit is lost per full 10 minutes of logging, down to 0: 25 minutes cost 2.
    const std::int64_t battery = std::max<std::int64_t>(0, options.battery - loggedMs / 600000);
    in[0] = static_cast<std::uint8_t>(free & 0xFF);
    in[1] = static_cast<std::uint8_t>((free >> 8) & 0xFF);
    in[2] = static_cast<std::uint8_t>((free >> 16) & 0xFF);
    in[3] = static_cast<std::uint8_t>(battery & 0xFF);
    in[4] = static_cast<std::uint8_t>((battery >> 8) & 0xFF);
    in[5] = memory[kOffsetSampleRate];
    in[6] = memory[kOffsetSampleRate + 1];
    return 7;
}

int SimulatedMeter::Clock(std::uint8_t* in) {
    const CivilTime t = ClockNow();
    // The flag shares the byte with the BCD seconds, so 37 seconds reads 0xB7.
    in[0] = static_cast<std::uint8_t>(0x80 | ToBcd(t.second)); // oscillator running
    in[1] = ToBcd(t.minute);
    in[2] = ToBcd(t.hour);
    in[3] = fourthRegister;
    in[4] = ToBcd(t.day);
    in[5] = ToBcd(t.month);
    in[6] = ToBcd(t.year % 100);
    in[7] = 0;
    return 8;
}

bool SimulatedMeter::SetClock(const ControlSetup& s) {
    // Starts from the current time, so setting the time keeps the date and setting the date keeps
    // the time. A rejected value returns before the clock changes.
    CivilTime t = ClockNow();
    if (s.request == kSetClockTime) {
        // The masks drop flag bits that share these bytes, such as the 0x80 that Clock reports
        // with the seconds.
        const std::uint8_t sec = s.value & 0x7F, min = (s.value >> 8) & 0x7F, hour = s.index & 0x3F;
        if (!ValidBcd(sec, 0, 59) || !ValidBcd(min, 0, 59) || !ValidBcd(hour, 0, 23)) return false;
        t.second = FromBcd(sec);
        t.minute = FromBcd(min);
        t.hour = FromBcd(hour);
        fourthRegister = static_cast<std::uint8_t>(s.index >> 8);
    } else {
        const std::uint8_t day = s.value & 0xFF, month = s.value >> 8, year = s.index & 0xFF;
        if (!ValidBcd(day, 1, 31) || !ValidBcd(month, 1, 12) || !ValidBcd(year, 0, 99)) return false;
        t.day = FromBcd(day);
        t.month = FromBcd(month);
        t.year = 2000 + FromBcd(year);
    }
    // Both bases move together; RtcSeconds counts on from this pair.
    rtcBaseSeconds = SecondsFromCivil(t);
    rtcBaseMs = clock.NowMs();
    return true;
}

int SimulatedMeter::LiveSamples(std::uint8_t* in) {
    // Unused sample slots read as zero, and the reply has the same length even when the queue is
    // empty.
    std::memset(in, 0, kLiveReplyLength);
    std::size_t k = 0;
    while (k < 74 && !liveQueue.empty()) {
        std::memcpy(in + 1 + 3 * k, liveQueue.front().data(), 3);
        liveQueue.pop_front();
        ++k;
    }
    // The count is in bytes, not samples; a full reply says 222.
    in[0] = static_cast<std::uint8_t>(3 * k);
    return static_cast<int>(kLiveReplyLength);
}

void SimulatedMeter::StartLogging() {
    // A repeated start leaves the running event as it is.
    if (logging) return;
    logging = true;
    loggingStartMs = clock.NowMs();
    loggingStartTime = ClockNow();
    loggedSamples = 0;
    // New samples continue right after the newest event. The two addresses stay equal until a
    // sample is stored.
    eventStartAddress = writeAddress = SampleAreaEnd(memory, BlockLength());
    liveQueue.clear();
}

void SimulatedMeter::StopLogging() {
    if (!logging) return;
    // Must run while logging is still set, because CatchUp does nothing otherwise.
    CatchUp();
    logging = false;
    loggingMsBefore += clock.NowMs() - loggingStartMs;
    // An event without stored samples leaves no entry, as when logging stops after half a second
    // at one sample a second.
    if (writeAddress > eventStartAddress) AppendEvent(memory, {loggingStartTime, writeAddress});
}

void SimulatedMeter::CatchUp() {
    if (!logging) return;
    const std::uint16_t code = ReadWord(memory, kOffsetSampleRate);
    const double intervalMs = (65536 - code) * 1000.0 / 4096.0;
    // Whole intervals since the start: 2500 ms at 1000 ms each makes 2 samples due, and the
    // remainder counts towards the next call.
    const auto due = static_cast<std::uint64_t>((clock.NowMs() - loggingStartMs) / intervalMs);
    if (due <= loggedSamples) return;
    if (due - loggedSamples > kCatchUpLimit)
        loggedSamples = due - kCatchUpLimit; // a long sleep loses samples
    const Calibration calibration{memory[kOffsetPressureScale], memory[kOffsetPressureZero],
                                  memory[kOffsetPressureFine]};
    // Leaves room for this event's own table entry, which StopLogging adds later.
    const std::uint32_t limit = TableStart(EventCount(memory) + 1u);
    for (; loggedSamples < due; ++loggedSamples) {
        const auto s = ProfileSample(loggedSamples, intervalMs / 1000.0, options.seed, calibration);
        // Once memory is full, samples are no longer stored but still reach the live queue and are
        // still counted.
        if (writeAddress + 3 <= limit) {
            std::memcpy(memory.data() + writeAddress, s.data(), 3);
            writeAddress += 3;
        }
        liveQueue.push_back(s);
        if (liveQueue.size() > kLiveQueueLimit) liveQueue.pop_front();
    }
}

void SimulatedMeter::Erase() {
    const std::uint32_t block = BlockLength();
    // Starts after the block, so the settings survive; the event count lies inside it and is reset
    // separately.
    std::fill(memory.begin() + block, memory.end(), kErased);
    WriteWord(memory, kOffsetEventCount, 0);
    // Logging goes on as a fresh event at the start of the sample area. loggedSamples and
    // loggingStartMs are kept, so samples from before the erase are not generated again.
    if (logging) {
        loggingStartTime = ClockNow();
        eventStartAddress = writeAddress = block;
    }
}
