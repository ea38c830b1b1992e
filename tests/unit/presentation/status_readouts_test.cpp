/*
 * Checks what the status display derives from raw meter values: the logging time left as text, and
 * the gauge positions and battery colour.
 */
#include <gtest/gtest.h>

#include "presentation/status_readouts.h"

TEST(StatusReadouts, MemoryText) {
    struct Case {
        std::uint32_t free;
        std::uint16_t code;
        const char* text;
    };
    // The rows fit three units of free memory a sample: 3825 / 3 = 1275 samples of 16.00076 s make
    // 20,401 s, shown as 05:40. The wording changes from "minute" to "sati" at one hour, but is
    // "minute" again in the row with days.
    const Case cases[] = {
        // code 0: 16000.76 ms a sample
        {34593, 0x0000, "2 Days, 03:15 Dostupne minute memorije zapisivanja"},
        {3825, 0x0000, "05:40 Dostupni sati memorije zapisivanja"},
        {282, 0x0000, "00:25 Dostupne minute memorije zapisivanja"},
        {0, 0xF000, "00:00 Dostupne minute memorije zapisivanja"},
        {10800, 0xF000, "01:00 Dostupni sati memorije zapisivanja"}, // 3602 s
        // Days count as the day of a month: 31 days and an hour read as 1 February, 01:00.
        {502852, 0x0000, "01:00 Dostupni sati memorije zapisivanja"},
    };
    for (const Case& c : cases) EXPECT_EQ(MemoryText(c.free, c.code).ToStdString(), c.text) << c.free;
    EXPECT_EQ(RemainingLoggingSeconds(10800, 0xF000), 3602);
    EXPECT_EQ(kNoStatusMemoryText, " ");
}

TEST(StatusReadouts, MemoryGauge) {
    // The gauge runs backwards over 0 to 700: 0x1FFFF empties it and 0 fills it. Larger values
    // must stop at 0 and not go negative.
    EXPECT_EQ(MemoryGaugeValue(0x1FFFF), 0);
    EXPECT_EQ(MemoryGaugeValue(0), 700);
    EXPECT_EQ(MemoryGaugeValue(65535), 350);
    EXPECT_EQ(MemoryGaugeValue(0xFFFFFF), 0); // more than the memory holds
}

TEST(StatusReadouts, BatteryGaugeAndColour) {
    struct Case {
        std::uint16_t reading;
        int gauge;
        RgbColour colour;
    };
    // The gauge is three times the reading, 117 giving 351, and stops at 700, where 300 would give
    // 900. Green starts at 117 and orange at 59.
    const Case cases[] = {
        {117, 351, kBatteryGreen}, {116, 348, kBatteryOrange}, {59, 177, kBatteryOrange},
        {58, 174, kBatteryRed},    {0, 0, kBatteryRed},        {300, 700, kBatteryGreen}, // past the range
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BatteryGaugeValue(c.reading), c.gauge) << c.reading;
        EXPECT_EQ(BatteryBarColour(c.reading), c.colour) << c.reading;
    }
    EXPECT_EQ(kBatteryOrange, (RgbColour{240, 160, 0}));
    EXPECT_EQ(kBatteryGaugeBackground, (RgbColour{236, 233, 216}));
}
