#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Layouts of the meter's short replies. Every decoder takes the reply bytes
// and reads nothing past them.

// One 3-byte sample (a, b, c): 14-bit flow, 10-bit pressure.
struct RawSample {
    std::uint16_t flow = 0;
    std::uint16_t pressure = 0;
    bool operator==(const RawSample&) const = default;
};
RawSample DecodeRawSample(std::uint8_t a, std::uint8_t b, std::uint8_t c);

// Live-sample reply (223 bytes): a count of sample bytes, then whole samples.
constexpr std::size_t kLiveReplyLength = 223;
constexpr std::size_t kMaxLiveSamples = (kLiveReplyLength - 1) / 3; // 74
// A count byte above what a reply can hold (222) means the reply is garbage.
bool LiveReplyGarbled(std::span<const std::uint8_t> reply);
// Only whole samples that the reply actually holds are taken; a garbled
// reply gives none.
std::vector<RawSample> DecodeLiveReply(std::span<const std::uint8_t> reply);

// Status reply (7 bytes).
constexpr std::size_t kStatusReplyLength = 7;
struct StatusReply {
    std::uint32_t freeMemory = 0; // bytes, 24 bits
    std::uint16_t battery = 0;
    std::uint16_t sampleRateCode = 0;
};
std::optional<StatusReply> DecodeStatusReply(std::span<const std::uint8_t> reply);

// Clock registers (8 bytes, BCD); the bits that are not part of a value are
// masked off, the fourth register is kept as it came.
constexpr std::size_t kClockReplyLength = 8;
struct ClockRegisters {
    std::uint8_t seconds = 0;
    std::uint8_t minutes = 0;
    std::uint8_t hours = 0;
    std::uint8_t fourth = 0;
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint8_t year = 0;
};
std::optional<ClockRegisters> DecodeClockReply(std::span<const std::uint8_t> reply);

// Firmware version word (2 bytes).
std::optional<std::uint16_t> DecodeFirmwareVersion(std::span<const std::uint8_t> reply);
