// Any bytes as one of the meter's short replies; the first byte picks which.
// A decoder must read nothing past the reply and keep only what it holds.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "device/device_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> reply(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: {
        const std::vector<RawSample> samples = DecodeLiveReply(reply);
        if (samples.size() > kMaxLiveSamples) std::abort();
        if (!reply.empty() && samples.size() * 3 > std::min<std::size_t>(reply[0], reply.size() - 1))
            std::abort();
        for (const RawSample& s : samples)
            if (s.flow > 0x3FFF || s.pressure > 0x3FF) std::abort();
        break;
    }
    case 1: {
        const auto status = DecodeStatusReply(reply);
        if (status.has_value() != (reply.size() >= kStatusReplyLength)) std::abort();
        if (status && status->freeMemory > 0xFFFFFF) std::abort();
        break;
    }
    case 2: {
        const auto clock = DecodeClockReply(reply);
        if (clock.has_value() != (reply.size() >= kClockReplyLength)) std::abort();
        if (clock && (clock->seconds > 0x7F || clock->minutes > 0x7F || clock->hours > 0x3F)) std::abort();
        break;
    }
    default:
        if (DecodeFirmwareVersion(reply).has_value() != (reply.size() >= 2)) std::abort();
        break;
    }
    return 0;
}
