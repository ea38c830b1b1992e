/*
 * Checks the conversions between the meter's number formats and ordinary units: sample interval
 * codes, delays counted in samples, and BCD bytes. Intervals are given in tenths of a second. Most
 * tables test both directions, including values where rounding loses something.
 */
#include <gtest/gtest.h>

#include "device/device_conversions.h"

TEST(SampleRateCode, ConvertsBothWays) {
    struct Case {
        int tenths;
        std::uint16_t code;
        int readBackTenths;
        int ms;
    };
    const Case cases[] = {
        {10, 0xF000, 10, 1000},    {1, 0xFE67, 1, 100},    {5, 0xF800, 5, 500},
        {159, 0x019A, 159, 15900}, {20, 0xE000, 20, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tenths);
        // A code is 65536 less the interval in units of 1/4096 s. For 1 tenth that is 409.6 units,
        // cut to 409, which gives 0xFE67; reading it back rounds 99.85 ms to 100.
        EXPECT_EQ(SampleRateCodeFromTenths(c.tenths), c.code);
        EXPECT_EQ(SampleRateCodeToTenths(c.code), c.readBackTenths);
        EXPECT_EQ(SampleRateCodeToMs(c.code), c.ms);
    }
    // The extremes stay in range.
    EXPECT_EQ(SampleRateCodeToMs(0xFFFF), 1);
    // Code 0 is the longest interval: 65536 units, or 16 s.
    EXPECT_EQ(SampleRateCodeToMs(0x0000), 16000);
    EXPECT_EQ(SampleRateCodeToTenths(0x0000), 160);
}

TEST(Delays, TruncateTowardZero) {
    EXPECT_EQ(DelaySamplesToSeconds(10, 7), 7);
    EXPECT_EQ(DelaySamplesToSeconds(5, 7), 3); // 3.5 s
    // The way back can lose a sample: 3 samples of 15.9 s give 47 s, but 47 s gives 2 samples.
    EXPECT_EQ(DelaySamplesToSeconds(159, 3), 47);
    EXPECT_EQ(DelaySecondsToSamples(10, 7), 7);
    EXPECT_EQ(DelaySecondsToSamples(5, 3), 6);
    EXPECT_EQ(DelaySecondsToSamples(159, 47), 2); // 2.95 samples
    EXPECT_EQ(DelaySecondsToSamples(0, 10), 0);   // no interval, no division
    EXPECT_EQ(DelaySamplesToSeconds(-1, 10), 0);
}

TEST(Bcd, ConvertsBothWays) {
    const std::pair<int, std::uint8_t> cases[] = {{0, 0x00}, {9, 0x09}, {10, 0x10}, {59, 0x59}, {99, 0x99}};
    for (const auto& [binary, bcd] : cases) {
        EXPECT_EQ(BinaryToBcd(binary), bcd) << binary;
        EXPECT_EQ(BcdToBinary(bcd), binary) << binary;
    }
    // Not BCD: the hexadecimal text is read as far as it is decimal.
    EXPECT_EQ(BcdToBinary(0x1A), 1);
    EXPECT_EQ(BcdToBinary(0xA1), 0);
}

TEST(Bcd, YearText) {
    EXPECT_EQ(YearText(0x09), "2009");
    EXPECT_EQ(YearText(0x15), "2015");
    EXPECT_EQ(YearText(0x00), "2000");
    EXPECT_EQ(YearText(0x99), "2099");
}
