/*
 * Checks how the meter's settings block is turned into fields, written back to bytes and merged
 * into the application settings. One crafted 41-byte block feeds the decoding tests, which change
 * single bytes or cut it short before decoding. The firmware word chooses between the 41-byte
 * layout and a 21-byte one that stops before the serial number. Decoded blocks then go either
 * through the encoder, for a round trip, or into ApplySettingsBlock() on top of earlier settings.
 */
#include <gtest/gtest.h>

#include "device/settings_block.h"

namespace {
// A 41-byte block as the meter keeps it.
std::vector<std::uint8_t> LongBlock() {
    // Two-byte numbers are stored low byte first, so 0x39, 0x30 reads as 0x3039, which is 12345.
    // The tests patch bytes by offset (4 flags, 19 pressure unit, 33 model, 34 flow-unit code), so
    // inserting or removing a byte here breaks them.
    return {0x00, 0xF0,             // sample-rate code 0xF000
            0x03, 0x00,             // three events
            0x03,                   // litres, automatic logging on
            0x0A, 0x00, 0x05, 0x00, // flow on 10, delay 5
            0x02, 0x00, 0x14, 0x00, // flow off 2, delay 20
            17,   25,   50,         // pressure scale, zero, fine scale
            3,    0,    1,          // filter median, flow clamp, display alternation
            'p',  0,                // pressure unit, volume range
            0x39, 0x30,             // serial 12345
            0x05, 0x06, 0x11,       // made 5 June 2011
            0xAA, 0xBB, 0xCC,       // not interpreted
            0x20, 0x07, 0x11,       // calibrated 20 July 2011
            12,   5,    2,          // months, model, flow-unit code
            0,    0,    0,    0,    0, 0};
}
} // namespace

TEST(SettingsBlock, LengthFollowsFirmware) {
    EXPECT_EQ(SettingsBlockLength(0x0403), 41u);
    EXPECT_EQ(SettingsBlockLength(0x0402), 21u);
    EXPECT_EQ(SettingsBlockLength(0), 21u); // a failed version read
}

TEST(SettingsBlock, DecodesTheLongBlock) {
    const auto bytes = LongBlock();
    ASSERT_EQ(bytes.size(), 41u);
    const auto b = DecodeSettingsBlock(bytes);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->sampleRateCode, 0xF000);
    EXPECT_EQ(b->eventCount, 3);
    EXPECT_TRUE(b->MetricUnits());
    EXPECT_TRUE(b->AutoLogging());
    EXPECT_EQ(b->flowOnThreshold, 10);
    EXPECT_EQ(b->delayOn, 5);
    EXPECT_EQ(b->flowOffThreshold, 2);
    EXPECT_EQ(b->delayOff, 20);
    EXPECT_EQ(b->pressureScale, 17);
    EXPECT_EQ(b->pressureZero, 25);
    EXPECT_EQ(b->pressureFineScale, 50);
    EXPECT_EQ(b->pressureUnit, 'p');
    EXPECT_TRUE(b->isLong);
    EXPECT_EQ(b->serialNumber, 12345);
    // The BCD digits keep the block's order of day, month, year. The extra parentheses stop the
    // macro from splitting its argument at the commas in the braces.
    EXPECT_EQ(b->manufactureDate, (BcdDate{0x05, 0x06, 0x11}));
    EXPECT_EQ(b->calibrationDate, (BcdDate{0x20, 0x07, 0x11}));
    EXPECT_EQ(b->calibrationMonths, 12);
    EXPECT_EQ(b->modelCode, 5);
    EXPECT_EQ(b->flowUnitCode, 2);
    // Encoding gives the interpreted bytes back.
    auto expected = bytes;
    // Offsets 26 to 28 hold 0xAA, 0xBB, 0xCC, which decoding drops, so the encoder can only write
    // zeros there.
    expected[26] = expected[27] = expected[28] = 0;
    EXPECT_EQ(EncodeSettingsBlock(*b), expected);
}

TEST(SettingsBlock, ShortBlockHasNoSerialDatesOrModel) {
    auto bytes = LongBlock();
    bytes.resize(21);
    const auto b = DecodeSettingsBlock(bytes);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->isLong);
    EXPECT_EQ(b->serialNumber, 0);
    EXPECT_EQ(b->modelCode, 0);
    EXPECT_EQ(b->pressureUnit, 'p');
    EXPECT_EQ(EncodeSettingsBlock(*b), bytes);
    // Anything between the two lengths is read as the short block; less is nothing.
    bytes = LongBlock();
    bytes.resize(40);
    EXPECT_FALSE(DecodeSettingsBlock(bytes)->isLong);
    bytes.resize(20);
    EXPECT_FALSE(DecodeSettingsBlock(bytes));
}

TEST(SettingsBlock, AppliesToAppSettings) {
    struct Case {
        const char* name;
        std::size_t length;
        std::uint8_t model;
        std::uint8_t flowUnitCode;
        bool rinquet;
        std::uint8_t flowUnit; // the selection starts at 1 (l/s)
        std::int32_t serial;
    };
    const Case cases[] = {
        {"code 1", 41, 5, 1, true, kFlowLitresPerMinute, 12345},
        {"code 2", 41, 5, 2, true, kFlowLitresPerSecond, 12345},
        {"code 4", 41, 5, 4, true, kFlowCubicMetresPerHour, 12345},
        {"code 8", 41, 5, 8, true, kFlowGallonsPerMinute, 12345},
        {"unknown code keeps the selection", 41, 5, 3, true, kFlowLitresPerSecond, 12345},
        {"other model", 41, 4, 8, false, kFlowLitresPerSecond, 12345},
        {"short block", 21, 5, 8, false, kFlowLitresPerSecond, 777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = LongBlock();
        // Patch before the cut: offsets 33 and 34 no longer exist once the block is 21 bytes long.
        bytes[33] = c.model;
        bytes[34] = c.flowUnitCode;
        bytes.resize(c.length);
        AppSettings before;
        before.flowUnit = kFlowLitresPerSecond;
        before.serialNumber = 777;
        // Starts true so that the rows expecting false prove the flag is cleared for another model
        // and for a short block, which has no model.
        before.rinquetModel = true;
        before.showTipsAtStartup = true;
        const std::uint16_t word = c.length == 41 ? 0x0403 : 0x0300;
        const AppSettings after = ApplySettingsBlock(before, word, *DecodeSettingsBlock(bytes));
        EXPECT_EQ(after.firmwareVersion, word);
        EXPECT_EQ(after.metricUnits, 1);
        EXPECT_EQ(after.pressureUnit, 'p');
        EXPECT_EQ(after.rinquetModel, c.rinquet);
        EXPECT_EQ(after.flowUnit, c.flowUnit);
        EXPECT_EQ(after.serialNumber, c.serial);
        EXPECT_TRUE(after.showTipsAtStartup); // preferences are left alone
    }
}

TEST(SettingsBlock, GallonsAndBar) {
    auto bytes = LongBlock();
    // Bit 0 of the flags selects litres and bit 1 automatic logging, so going from 0x03 to 0x02
    // changes the units alone.
    bytes[4] = 0x02; // gallons, automatic logging on
    bytes[19] = 'b';
    const AppSettings after = ApplySettingsBlock(AppSettings{}, 0x0403, *DecodeSettingsBlock(bytes));
    EXPECT_EQ(after.metricUnits, 0);
    EXPECT_EQ(after.pressureUnit, kPressureBar);
}
