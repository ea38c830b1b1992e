/*
 * Takes the meter's raw reply bytes apart into samples, status fields, clock registers and a
 * version word. Replies too short for the fixed layouts give nullopt, while the live decoder keeps
 * the whole samples that did arrive. No state is held between calls.
 */
#include "device/device_replies.h"

#include <algorithm>

RawSample DecodeRawSample(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    // The top two bits of b belong to the pressure: 0x34, 0x52, 0x10 give flow 0x1234 and pressure
    // 0x110.
    return {static_cast<std::uint16_t>(((b & 0x3F) << 8) | a),
            static_cast<std::uint16_t>(((b >> 6) << 8) | c)};
}

bool LiveReplyGarbled(std::span<const std::uint8_t> reply) {
    return !reply.empty() && reply[0] > kLiveReplyLength - 1;
}

std::vector<RawSample> DecodeLiveReply(std::span<const std::uint8_t> reply) {
    std::vector<RawSample> samples;
    if (reply.empty() || LiveReplyGarbled(reply)) return samples;
    // The smaller of the claimed and the present bytes counts: a claim of 10 in an 8-byte reply
    // leaves 7, so 2 samples.
    const std::size_t held = std::min<std::size_t>(reply[0], reply.size() - 1) / 3;
    const std::size_t count = std::min(held, kMaxLiveSamples);
    samples.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = reply.data() + 1 + 3 * i;
        samples.push_back(DecodeRawSample(s[0], s[1], s[2]));
    }
    return samples;
}

std::optional<StatusReply> DecodeStatusReply(std::span<const std::uint8_t> r) {
    if (r.size() < kStatusReplyLength) return std::nullopt;
    StatusReply s;
    s.freeMemory = static_cast<std::uint32_t>(r[0] | (r[1] << 8) | (r[2] << 16));
    s.battery = static_cast<std::uint16_t>(r[3] | (r[4] << 8));
    s.sampleRateCode = static_cast<std::uint16_t>(r[5] | (r[6] << 8));
    return s;
}

std::optional<ClockRegisters> DecodeClockReply(std::span<const std::uint8_t> r) {
    // The eighth register must be present but is not decoded.
    if (r.size() < kClockReplyLength) return std::nullopt;
    ClockRegisters c;
    c.seconds = r[0] & 0x7F;
    c.minutes = r[1] & 0x7F;
    c.hours = r[2] & 0x3F;
    c.fourth = r[3];
    c.day = r[4];
    c.month = r[5];
    c.year = r[6];
    return c;
}

std::optional<std::uint16_t> DecodeFirmwareVersion(std::span<const std::uint8_t> r) {
    if (r.size() < 2) return std::nullopt;
    return static_cast<std::uint16_t>(r[0] | (r[1] << 8));
}
