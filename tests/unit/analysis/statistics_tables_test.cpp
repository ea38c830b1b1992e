/*
 * Checks how the figures of a record analysis are turned into display text by FormatStatistics.
 * Crafted fills a RecordAnalysis by hand, so no samples are analysed and each expected string can
 * be worked out from the numbers set there. The first test formats that record once with the stats
 * text forms and uses the result as the reference for the other front ends. The second runs it
 * with and without a start time, and the third varies one night's coverage alone. Items and Row
 * read the summary rows for these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "analysis/record_clock.h"
#include "analysis/statistics_tables.h"

namespace {

// From 6 March 2026 23:00 at 0.125 s: flow measured, pressure not; a night
// with its MNF three hours in, one too little covered; a low-pressure run
// and a step, one value not finite.
RecordAnalysis Crafted() {
    RecordAnalysis a;
    // The start is a day number times 86400 plus seconds into the day. Event times below are
    // seconds from it, so 10800 falls at 02:00 on 7 March.
    a.start = DaysFromCivil(2026, 3, 6) * 86400 + 23 * 3600;
    a.samples = 360;
    a.intervalS = 0.125;
    // 360 samples of 0.125 s make 45 s. The events below lie far beyond that; their expected times
    // follow from the start and their offsets alone.
    a.durationS = 45;
    a.units = {"L/min", "L", "Bar"};
    a.flow = {true, 4, 12000, 12, 60, 34.0 / 3};
    a.volume = 4080;
    // One covered hour of the day is 3600 / 86400, or 4.17 percent, shown as 4.1 or 4 depending on
    // the decimals.
    a.days = {{DaysFromCivil(2026, 3, 7), 3372.004, 3600.0 / 86400}};
    NightFlow night;
    night.day = DaysFromCivil(2026, 3, 7);
    // 359 / 420 is 85.476 percent, chosen so that rounding to one decimal would give 85.5 while
    // cutting gives 85.4.
    night.coverage = 359.0 / 420;
    night.defined = true;
    night.mnf = 8;
    night.mnfT = 10800;
    night.pressureAtMnf = 2.75;
    night.net = 7.5;
    // Only day and coverage are set, so the other cells of this night must come out as dashes.
    NightFlow thin;
    thin.day = night.day + 1;
    thin.coverage = 0.25;
    a.nights = {night, thin};
    a.lowPressureComputed = true;
    a.lowPressure = {{6000, 300, 1.5}};
    a.stepsComputed = true;
    a.pressureSteps = {{6300, 1.5, std::numeric_limits<double>::infinity()}};
    return a;
}

// Keeps the order of the rows, so comparing the result checks their sequence as well as their
// presence.
std::vector<SummaryItem> Items(const StatisticsTables& t) {
    std::vector<SummaryItem> items;
    for (const SummaryRow& row : t.summary) items.push_back(row.item);
    return items;
}

// The pointer leads into t.summary and is good only while t lives unchanged. A missing item gives
// nullptr, so a caller that dereferences at once relies on the row being there.
const SummaryRow* Row(const StatisticsTables& t, SummaryItem item) {
    for (const SummaryRow& row : t.summary)
        if (row.item == item) return &row;
    return nullptr;
}

// Each front end's forms give its own dates, coverage, interval and rows;
// every other cell is the same as pmxflow-cli stats prints.
TEST(StatisticsTables, FrontEndsDifferOnlyWhereTheirFormsSay) {
    using S = SummaryItem;
    struct Case {
        const char* name;
        StatisticsForms forms;
        std::vector<S> items;
        const char *interval, *date, *coverage, *dayCoverage;
        bool comma; // numbers with the decimal comma, the options' too
    };
    const Case cases[] = {
        {"stats text",
         kStatsTextForms,
         {S::Start, S::Samples, S::Interval, S::Duration, S::FlowMin, S::FlowMax, S::FlowMean,
          S::PressureMean, S::Volume},
         "0.125",
         "2026-03-07",
         "85.4",
         "4.1",
         false},
        {"dialog",
         kStatisticsDialogForms,
         {S::Start, S::Samples, S::Interval, S::Duration, S::FlowMin, S::FlowMax, S::FlowMean, S::Volume},
         "0.125",
         "7.3.2026.",
         "85.4",
         "4.1",
         false},
        {"report",
         kFieldReportForms,
         {S::Samples, S::Interval, S::Duration, S::FlowMin, S::FlowMax, S::FlowMean, S::PressureMean,
          S::Volume},
         "0,1",
         "7.3.2026.",
         "85",
         "4",
         true},
    };
    // Four different values, so that two options swapped in the output would show in the joined
    // comparison below.
    AnalysisOptions options;
    options.lowPressure = 2.5;
    options.pressureStep = 0.25;
    options.nightUse = 1.5;
    options.coveragePercent = 87.5;
    const RecordAnalysis a = Crafted();
    // The first case uses these same forms and so compares equal to itself; the literal checks
    // that follow are what pin the reference.
    const StatisticsTables text = FormatStatistics(a, options, kStatsTextForms);
    EXPECT_EQ(Row(text, S::Start)->value, "2026-03-06 23:00:00");
    EXPECT_TRUE(Row(text, S::PressureMean)->noSamples);
    // Four cells of one dash each: MNF, its time, pressure and net of the undefined night.
    EXPECT_EQ(text.nights[1].mnf + text.nights[1].at + text.nights[1].pressure + text.nights[1].net, "----");
    EXPECT_EQ(text.steps[0].to, "-");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stats text's numbers in this front end's form.
        const auto same = [&c](std::string number) {
            // Replaces every dot, so only plain numbers may pass through here; units, durations
            // and dates are kept out.
            if (c.comma) std::replace(number.begin(), number.end(), '.', ',');
            return number;
        };
        const StatisticsTables t = FormatStatistics(a, options, c.forms);
        EXPECT_EQ(Items(t), c.items);
        EXPECT_EQ(Row(t, S::Interval)->value, c.interval);
        // The size is asserted before indexing, since reading past the end of a vector is
        // undefined.
        ASSERT_EQ(t.days.size(), 1u);
        EXPECT_EQ(t.days[0].date, c.date);
        EXPECT_EQ(t.days[0].coverage, c.dayCoverage);
        ASSERT_EQ(t.nights.size(), 2u);
        EXPECT_EQ(t.nights[0].coverage, c.coverage);

        for (const SummaryRow& row : t.summary) {
            // These two differ by form: the interval is checked above, the start in the next test.
            if (row.item == S::Interval || row.item == S::Start) continue;
            const SummaryRow* inText = Row(text, row.item);
            ASSERT_NE(inText, nullptr);
            EXPECT_EQ(row.value + row.unit, same(inText->value) + inText->unit);
        }
        EXPECT_EQ(t.days[0].volume, same(text.days[0].volume));
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(t.nights[i].defined, text.nights[i].defined);
            // The separators keep neighbouring cells apart, so that 1 and 23 cannot pass for 12
            // and 3. The MNF time is left out because its date form differs.
            EXPECT_EQ(t.nights[i].mnf + "|" + t.nights[i].pressure + "|" + t.nights[i].net,
                      same(text.nights[i].mnf + "|" + text.nights[i].pressure + "|" + text.nights[i].net));
        }
        ASSERT_EQ(t.lowPressure.size(), 1u);
        EXPECT_EQ(t.lowPressure[0].duration + "|" + t.lowPressure[0].lowest,
                  text.lowPressure[0].duration + "|" + same(text.lowPressure[0].lowest));
        ASSERT_EQ(t.steps.size(), 1u);
        EXPECT_EQ(t.steps[0].from + "|" + t.steps[0].to, same(text.steps[0].from + "|" + text.steps[0].to));
        EXPECT_EQ(t.coverage + " " + t.nightUse + " " + t.lowPressureLevel + " " + t.pressureStep,
                  same("87.5 1.5 2.5 0.25"));
        // Clock times keep their dots.
        EXPECT_EQ(t.lowPressure[0].start.find(','), std::string::npos) << t.lowPressure[0].start;
    }
}

// When something happened reads by the record's clock, in each front end's
// date form; a record without a clock gives elapsed times.
TEST(StatisticsTables, EventsAtClockTimesWhereThereIsAClock) {
    struct Case {
        const char* name;
        StatisticsForms forms;
        bool clock;
        const char *start, *flowMinAt, *mnfAt, *lowStart, *stepAt;
    };
    // The lowest flow at 12000 s is 3:20:00 elapsed; added to 23:00 it passes midnight and reads
    // 02:20:00 on 7 March.
    const Case cases[] = {
        {"stats text", kStatsTextForms, true, "2026-03-06 23:00:00", "2026-03-07 02:20:00",
         "2026-03-07 02:00:00", "2026-03-07 00:40:00", "2026-03-07 00:45:00"},
        {"dialog", kStatisticsDialogForms, true, "6.3.2026. 23:00:00", "7.3.2026. 02:20:00",
         "7.3.2026. 02:00:00", "7.3.2026. 00:40:00", "7.3.2026. 00:45:00"},
        {"report", kFieldReportForms, true, "6.3.2026. 23:00:00", "7.3.2026. 02:20:00", "7.3.2026. 02:00:00",
         "7.3.2026. 00:40:00", "7.3.2026. 00:45:00"},
        {"stats text, no clock", kStatsTextForms, false, "", "3:20:00", "3:00:00", "1:40:00", "1:45:00"},
        {"dialog, no clock", kStatisticsDialogForms, false, "", "3:20:00", "3:00:00", "1:40:00", "1:45:00"},
        {"report, no clock", kFieldReportForms, false, "", "3:20:00", "3:00:00", "1:40:00", "1:45:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because the reset below would otherwise carry over into later
        // ones.
        RecordAnalysis a = Crafted();
        if (!c.clock) a.start.reset();
        AnalysisOptions options;
        const StatisticsTables t = FormatStatistics(a, options, c.forms);
        EXPECT_EQ(t.start, c.start);
        EXPECT_EQ(Row(t, SummaryItem::FlowMin)->at, c.flowMinAt);
        ASSERT_FALSE(t.nights.empty());
        EXPECT_EQ(t.nights[0].at, c.mnfAt);
        EXPECT_EQ(t.nights[0].pressure, c.forms.decimalComma ? "2,75" : "2.75");
        ASSERT_EQ(t.lowPressure.size(), 1u);
        EXPECT_EQ(t.lowPressure[0].start, c.lowStart);
        // A duration is a length of time, 300 s here, and reads the same with or without a clock.
        EXPECT_EQ(t.lowPressure[0].duration, "0:05:00");
        ASSERT_EQ(t.steps.size(), 1u);
        EXPECT_EQ(t.steps[0].at, c.stepAt);
    }
}

} // namespace

namespace {
// A coverage just under the threshold must not read as the threshold beside
// "MNF undefined": shown cut down, never rounded up.
TEST(StatisticsTables, CoverageIsNeverRoundedUp) {
    struct Case {
        double coverage;
        int decimals;
        const char* text;
    };
    // 0.89986 would round to 90.0 but must read 89.9. The 0.29 case needs a slight allowance
    // before cutting, yet 99.9999 percent must still give 99, so that allowance has to stay below
    // 0.0001 percent.
    const Case cases[] = {
        {0.89986, 1, "89.9"}, {0.89986, 0, "89"}, {0.9, 1, "90.0"},    {0.9, 0, "90"},
        {1.0, 1, "100.0"},    {0.0, 1, "0.0"},    {0.999999, 0, "99"}, {359.0 / 420, 1, "85.4"},
        {0.29, 0, "29"}, // 0.29 * 100 is 28.999999999999996 in binary
    };
    for (const Case& c : cases) {
        RecordAnalysis a = Crafted();
        // Drops the thinly covered night, leaving the one whose coverage is set next.
        a.nights.resize(1);
        a.nights[0].coverage = c.coverage;
        StatisticsForms forms;
        forms.coverageDecimals = c.decimals;
        EXPECT_EQ(FormatStatistics(a, AnalysisOptions{}, forms).nights[0].coverage, c.text)
            << c.coverage << " " << c.decimals;
    }
}
} // namespace
