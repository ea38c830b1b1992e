/*
 * Feeds hand-made byte arrays to the decoders for the meter's replies and checks the fields that
 * come out. Live replies carry a byte count followed by packed three-byte samples, while status,
 * clock and firmware replies have fixed lengths and yield no value when shorter. No device is
 * involved.
 */
#include <gtest/gtest.h>

#include <array>

#include "device/device_replies.h"

namespace {
using Reply = std::array<std::uint8_t, kLiveReplyLength>;
Reply LiveReply(std::uint8_t count) {
    Reply r{};
    r[0] = count;
    // Each byte after the count holds its own index, so a decoded sample shows which positions it
    // was taken from.
    for (std::size_t i = 1; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(i);
    return r;
}
} // namespace

TEST(RawSample, UnpacksFlowAndPressure) {
    EXPECT_EQ(DecodeRawSample(0xFF, 0xFF, 0xFF), (RawSample{16383, 1023}));
    EXPECT_EQ(DecodeRawSample(0x00, 0x40, 0x00), (RawSample{0, 256}));
    // The low 14 bits are flow and the top two bits of the second byte extend the pressure. 0x92
    // splits into 0x12 and 2, giving flow 0x1234 and pressure 0x256.
    EXPECT_EQ(DecodeRawSample(0x34, 0x92, 0x56), (RawSample{0x1234, 0x256}));
}

TEST(LiveReply, TakesWholeSamplesOnly) {
    // The count is in bytes, not samples: 7 bytes hold two samples and one byte left over, which
    // is dropped.
    const std::pair<std::uint8_t, std::size_t> cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {7, 2}, {222, 74}};
    for (const auto& [count, samples] : cases)
        EXPECT_EQ(DecodeLiveReply(LiveReply(count)).size(), samples) << +count;
    const auto two = DecodeLiveReply(LiveReply(7));
    EXPECT_EQ(two[0], DecodeRawSample(1, 2, 3));
    EXPECT_EQ(two[1], DecodeRawSample(4, 5, 6));
}

TEST(LiveReply, CountPastWhatAReplyCanHoldIsGarbage) {
    // 255 would mean 85 samples, more than 223 bytes hold: the rest of such a
    // reply cannot be trusted either, so none of it is a sample.
    for (std::uint8_t count : {223, 224, 255}) {
        EXPECT_TRUE(LiveReplyGarbled(LiveReply(count))) << +count;
        EXPECT_TRUE(DecodeLiveReply(LiveReply(count)).empty()) << +count;
    }
    EXPECT_FALSE(LiveReplyGarbled(LiveReply(222)));
    EXPECT_FALSE(LiveReplyGarbled(LiveReply(0)));
    // A reply shorter than its count claims is read only as far as it goes.
    const std::array<std::uint8_t, 5> cut{9, 1, 2, 3, 4};
    // The count claims three samples, but only four bytes follow it, enough for one.
    EXPECT_EQ(DecodeLiveReply(cut).size(), 1u);
    EXPECT_TRUE(DecodeLiveReply(std::span<const std::uint8_t>()).empty());
}

TEST(StatusReply, Decodes) {
    // Multi-byte fields are low byte first: FF FF 01 is 0x1FFFF and the closing 00 F0 is 0xF000.
    const std::array<std::uint8_t, 7> r{0xFF, 0xFF, 0x01, 0x75, 0x00, 0x00, 0xF0};
    const auto s = DecodeStatusReply(r);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->freeMemory, 0x1FFFFu);
    EXPECT_EQ(s->battery, 117);
    EXPECT_EQ(s->sampleRateCode, 0xF000);
    EXPECT_FALSE(DecodeStatusReply(std::span(r).first(6)));
}

TEST(ClockReply, MasksTheFlagBits) {
    const std::array<std::uint8_t, 8> r{0xD9, 0xB4, 0xE3, 0x2B, 0x31, 0x12, 0x24, 0x99};
    const auto c = DecodeClockReply(r);
    ASSERT_TRUE(c);
    // Masking leaves the value in BCD: 0xD9 loses its top bit and becomes 0x59, which is 59
    // seconds. Hours lose two bits, 0xE3 to 0x23.
    EXPECT_EQ(c->seconds, 0x59);
    EXPECT_EQ(c->minutes, 0x34);
    EXPECT_EQ(c->hours, 0x23);
    EXPECT_EQ(c->fourth, 0x2B);
    EXPECT_EQ(c->day, 0x31);
    EXPECT_EQ(c->month, 0x12);
    EXPECT_EQ(c->year, 0x24);
    EXPECT_FALSE(DecodeClockReply(std::span(r).first(7)));
}

TEST(FirmwareReply, IsLittleEndian) {
    const std::array<std::uint8_t, 2> r{0x03, 0x04};
    EXPECT_EQ(DecodeFirmwareVersion(r), 0x0403);
    EXPECT_FALSE(DecodeFirmwareVersion(std::span(r).first(1)));
}
