// Tick steps, first ticks, label texts and the label-crowding rules.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "chartkit/chart_texts.h"
#include "chartkit/tick_step.h"
#include "chartkit/time_labels.h"

namespace {

TEST(TickStep, PowerOfFiveAtOrBelow128PixelsPerStep) {
    struct Row {
        double scale;
        int exponent;
        double step;
    };
    const Row rows[] = {
        {1, 3, 125},     {10, 1, 5},     {100, 0, 1},  {0.1, 4, 625}, {200, -1, 0.2},
        {1.024, 3, 125}, // 128/125: exactly on a power of five stays on it
        {128, 0, 1},     {129, -1, 0.2}, {25.6, 1, 5}, {25.7, 0, 1},  {0.0001, 8, 390625},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scale);
        EXPECT_EQ(TickExponent(r.scale), r.exponent);
        EXPECT_DOUBLE_EQ(TickStep(TickExponent(r.scale)), r.step);
    }
}

TEST(TickStep, ScalesThatAreNotPositiveNumbersGiveExponentZero) {
    for (double s : {0.0, -3.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(TickExponent(s), 0) << s;
}

TEST(TickStep, WholeSecondStepsAreExact) {
    // Multiples of the step must print as the whole seconds they stand for.
    EXPECT_EQ(TickStep(3), 125.0);
    EXPECT_EQ(29 * TickStep(3), 3625.0);
}

TEST(TickStep, FirstTickAndTickValues) {
    EXPECT_DOUBLE_EQ(FirstTick(3725, 125), 3625);
    EXPECT_DOUBLE_EQ(FirstTick(-11, 5), -15);
    EXPECT_DOUBLE_EQ(FirstTick(-10, 5), -10);
    EXPECT_EQ(TickValues(10, 500, 125), (std::vector<double>{0, 125, 250, 375}));
    EXPECT_EQ(TickValues(0, 500, 125), (std::vector<double>{0, 125, 250, 375}));
    EXPECT_TRUE(TickValues(0, 10, 0).empty());
    EXPECT_TRUE(TickValues(0, 10, std::nan("")).empty());
    EXPECT_EQ(TickValues(0, 1e9, 1).size(), 10000u); // bounded
}

TEST(TimeLabels, RelativeLabelsCountFromMidnight) {
    struct Row {
        double seconds;
        const char* text;
    };
    const Row rows[] = {
        {3725, "01:02:05"},
        {65, "01:05"},
        {0, "00:00"},
        {59.9, "00:59"},
        {3600, "01:00:00"},
        {3 * 0.2 * 5, "00:03"},
        {0.6000000000000001, "00:00"},
        {-5, "23:59:55"},
    };
    for (const Row& r : rows) EXPECT_EQ(RelativeTimeLabel(r.seconds), r.text) << r.seconds;
}

TEST(TimeLabels, RelativeLabelsPastADayCountDays) {
    // Without the days the labels of a long record would run backwards at midnight.
    struct Row {
        double seconds;
        int decimals;
        const char* text;
    };
    const Row rows[] = {
        {86399, 0, "23:59:59"},        {86400, 0, "1d 00:00:00"}, {86400 + 65, 0, "1d 00:01:05"},
        {93600, 0, "1d 02:00:00"},     {90061, 0, "1d 01:01:01"}, {10 * 86400 + 5, 0, "10d 00:00:05"},
        {86400.4, 1, "1d 00:00:00.4"},
    };
    for (const Row& r : rows) EXPECT_EQ(RelativeTimeLabel(r.seconds, r.decimals), r.text) << r.seconds;
}

TEST(TimeLabels, AbsoluteLabelsGiveClockTimeAndDate) {
    // The meter's clock 5 March 2010 14:30, held in UTC.
    const wxDateTime start(static_cast<time_t>(1267799400));
    AbsoluteTimeLabel label = AbsoluteTimeLabelFor(start, 60);
    EXPECT_EQ(label.time, "14:31:00");
    EXPECT_EQ(label.date, "05\\03\\10");
    label = AbsoluteTimeLabelFor(start, 9.5 * 3600 + 1);
    EXPECT_EQ(label.time, "00:00:01");
    EXPECT_EQ(label.date, "06\\03\\10");
    EXPECT_TRUE(AbsoluteTimeLabelFor(wxDateTime(), 60).time.empty());
}

// The axis counts the meter's clock, held in UTC: the computer's summer-time
// change (Zagreb, 30 March 2025 at 02:00) does not move it.
TEST(TimeLabels, AbsoluteLabelsIgnoreTheComputersZone) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    const wxDateTime start(static_cast<time_t>(1743297150)); // 2025-03-30 01:12:30 on the meter
    for (const char* zone : {"Europe/Zagreb", "UTC"}) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        EXPECT_EQ(AbsoluteTimeLabelFor(start, 0).time, "01:12:30");
        EXPECT_EQ(AbsoluteTimeLabelFor(start, 2850).time, "02:00:00");
        EXPECT_EQ(AbsoluteTimeLabelFor(start, 6450).time, "03:00:00");
        EXPECT_EQ(AbsoluteTimeLabelFor(start, 6450).date, "30\\03\\25");
    }
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(ChartTexts, NumberFormats) {
    EXPECT_EQ(LeftAxisLabel(25, 1), "25");
    EXPECT_EQ(LeftAxisLabel(2.5, 0), "2.5");
    EXPECT_EQ(LeftAxisLabel(-0.0, 1), "0");
    EXPECT_EQ(LeftAxisLabel(0.4, -1), "0.4");
    EXPECT_EQ(RightAxisLabel(4, 0), "4.0");
    EXPECT_EQ(LegendValueText(2.5), " 2.50 ");
    EXPECT_EQ(LegendValueText(29.994), " 29.99 ");
    EXPECT_EQ(LegendValueText(30), " 30 ");
    EXPECT_EQ(LegendValueText(1234.6), " 1235 ");
    EXPECT_EQ(PrimaryMeasuredText(65, 12.5), "65.000000 12.500000");
    EXPECT_EQ(SecondaryMeasuredText(3.25), "3.250000 ");
    EXPECT_EQ(FirstWord("Tlak (bar)"), "Tlak");
    EXPECT_EQ(FirstWord("Tlak"), "Tlak");
}

TEST(ChartTexts, LabelsCarryTheDecimalsTheirStepNeeds) {
    // Steps below one: as many decimals as the power of five needs, never
    // fewer than the usual format; steps of one and more keep the usual one.
    struct Row {
        int exponent;
        double value;
        const char *left, *right;
    };
    const Row rows[] = {
        {-2, 1.04, "1.04", "1.04"},
        {-2, 1.08, "1.08", "1.08"},
        {-2, 1.12, "1.12", "1.12"},
        {-2, 1.0, "1.00", "1.00"},
        {-3, 0.008, "0.008", "0.008"},
        {-4, 2.0016, "2.0016", "2.0016"},
        {-1, 0.4, "0.4", "0.4"},
        {0, 3, "3.0", "3.0"},
        {1, 25, "25", "25.0"},
        {3, 250, "250", "250.0"},
        {-2, -0.0000001, "0.00", "0.00"},
        {-1, -0.2, "-0.2", "-0.2"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(LeftAxisLabel(r.value, r.exponent), r.left);
        EXPECT_EQ(RightAxisLabel(r.value, r.exponent), r.right);
    }
    // Ticks of 0.04 from 1.00: four different labels, not "1.0 1.0 1.1 1.1".
    const double step = TickStep(-2);
    std::vector<wxString> labels;
    for (double v : TickValues(1.0, 1.15, step)) labels.push_back(LeftAxisLabel(v, -2));
    EXPECT_EQ(labels, (std::vector<wxString>{"1.00", "1.04", "1.08", "1.12"}));
}

TEST(TimeLabels, TicksFinerThanASecondShowTheFraction) {
    const double step = TickStep(-2); // 0.04 s
    std::vector<wxString> labels;
    for (double v : TickValues(1.0, 1.15, step)) labels.push_back(RelativeTimeLabel(v, TickDecimals(-2)));
    EXPECT_EQ(labels, (std::vector<wxString>{"00:01.00", "00:01.04", "00:01.08", "00:01.12"}));
    EXPECT_EQ(RelativeTimeLabel(3600.2, 1), "01:00:00.2");
    EXPECT_EQ(RelativeTimeLabel(59.99, 1), "01:00.0"); // rounds into the next second
    EXPECT_EQ(RelativeTimeLabel(-0.2, 1), "23:59:59.8");
    EXPECT_EQ(RelativeTimeLabel(std::nan(""), 2), "00:00.00");
    EXPECT_EQ(RelativeTimeLabel(std::numeric_limits<double>::infinity(), 1), "00:00.0");
    EXPECT_EQ(TickDecimals(0), 0);
    EXPECT_EQ(TickDecimals(3), 0);
    EXPECT_EQ(TickDecimals(-1), 1);
    // The meter's clock 5 March 2010 14:30, held in UTC.
    const wxDateTime start(static_cast<time_t>(1267799400));
    const AbsoluteTimeLabel label = AbsoluteTimeLabelFor(start, 61.2, 1);
    EXPECT_EQ(label.time, "14:31:01.2");
    EXPECT_EQ(label.date, "05\\03\\10");
}

TEST(ChartTexts, CrowdedLabelsAreSkipped) {
    // Time axis: 60-pixel labels on ticks 40 pixels apart: every other one.
    int lastRight = kNoLabelRightEnd;
    std::vector<int> drawn;
    for (int px = 0; px <= 400; px += 40) {
        if (!TimeLabelFits(px - 30, lastRight)) continue;
        drawn.push_back(px);
        lastRight = px + 30;
    }
    EXPECT_EQ(drawn, (std::vector<int>{0, 80, 160, 240, 320, 400}));
    EXPECT_FALSE(TimeLabelFits(10, 0));
    EXPECT_TRUE(TimeLabelFits(11, 0));
    // Value axis, drawn bottom up: 15-pixel labels on ticks 30 pixels apart
    // all stay (the closest ticks are 26 pixels apart); 28-pixel ones every other.
    for (const auto& [height, kept] :
         {std::pair{15, std::vector<int>{300, 270, 240, 210, 180, 150, 120, 90, 60, 30, 0}},
          std::pair{28, std::vector<int>{300, 240, 180, 120, 60, 0}}}) {
        int lastTop = kNoLabelTop;
        drawn.clear();
        for (int top = 300; top >= 0; top -= 30) {
            if (!ValueLabelFits(top, height, lastTop)) continue;
            drawn.push_back(top);
            lastTop = top;
        }
        EXPECT_EQ(drawn, kept) << height;
    }
    EXPECT_TRUE(ValueLabelFits(81, 15, 100));
    EXPECT_FALSE(ValueLabelFits(82, 15, 100));
}

} // namespace
