/*
 * Checks the texts of a row in the record list and the titles of its columns. Small records are
 * built in memory, either by WithSamples or directly, and handed to RecordRow with their index
 * and, where it matters, the flow unit to show. The row comes back as separate texts for title,
 * date, time, duration and volume, which are compared literally.
 */
#include <gtest/gtest.h>

#include "presentation/record_list_texts.h"
#include "records/storage.h"

namespace {

// Volumes are stored as running totals, so sample i carries volumeEach * (i + 1): three samples of
// 1.25 hold 1.25, 2.5 and 3.75. The times are plain indexes and do not follow intervalMs.
Storage WithSamples(int intervalMs, int count, float volumeEach = 0) {
    Storage s("5/03/2010 14:31:00", intervalMs, 1, 0, 0, 1);
    for (int i = 0; i < count; ++i)
        s.AddSample(static_cast<float>(i), 0, 0, volumeEach * static_cast<float>(i + 1));
    return s;
}

struct DurationCase {
    int intervalMs;
    int samples;
    const char* text;
};

class RecordRowDuration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(RecordRowDuration, IsAClockTimeWithHoursFromOneHourOn) {
    const DurationCase c = GetParam();
    // The duration is the sample count times the interval, not the last sample's time: 1500
    // samples at 60000 ms make 90,000 s, though the last time stored is 1499.
    EXPECT_EQ(RecordRow(WithSamples(c.intervalMs, c.samples), 0).duration, c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordRowDuration,
                         ::testing::Values(DurationCase{1000, 0, "00:00"}, DurationCase{1000, 3599, "59:59"},
                                           DurationCase{1000, 3600, "01:00:00"},
                                           DurationCase{60000, 1500, "25:00:00"}, // 90,000 s: hours past 24
                                           DurationCase{1500, 3, "00:04"}));      // 4.5 s truncated

TEST(DurationText, HoursGoPastADay) {
    // A logger records for days: a 72-hour record is not "00:00".
    const std::pair<long, const char*> cases[] = {
        {0, "00:00"},         {59, "00:59"},        {3599, "59:59"},
        {3600, "01:00:00"},   {86399, "23:59:59"},  {86400, "24:00:00"},
        {259200, "72:00:00"}, {300000, "83:20:00"}, {3600000, "1000:00:00"},
        {-1, "00:00"}, // no negative durations
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(DurationText(seconds), text) << seconds;
}

TEST(RecordRow, EmptyRecordShowsZeroVolume) {
    const RecordRowTexts row = RecordRow(WithSamples(1000, 0), 0);
    // Index 0 is listed as "1" when the record has been given no title.
    EXPECT_EQ(row.title, "1");
    EXPECT_EQ(row.date, "5/03/2010");
    EXPECT_EQ(row.time, "14:31:00");
    EXPECT_EQ(row.duration, "00:00");
    EXPECT_EQ(row.volume, "0.00");
}

TEST(RecordRow, VolumeIsTheLastRunningTotalWithTwoDecimals) {
    EXPECT_EQ(RecordRow(WithSamples(1000, 3, 1.25f), 0).volume, "3.75");
}

// The column names the unit chosen: litres of a record become cubic metres
// and back; a record of a US meter keeps its numbers.
TEST(RecordRow, VolumeIsInTheFlowUnitChosen) {
    struct Case {
        int recordUnit, metric, shownIn;
        float total;
        const char* text;
    };
    // The total is converted between litres and cubic metres only: 1250 litres show as 1.25 in
    // unit 2, and 1.25 cubic metres as 1250.00 in unit 0. Unit 3 shows litres too, not gallons, in
    // line with its column title.
    for (const Case c :
         {Case{0, 1, 2, 1250, "1.25"}, Case{2, 1, 0, 1.25f, "1250.00"}, Case{2, 1, 3, 1.25f, "1250.00"},
          Case{1, 1, 3, 40, "40.00"}, Case{2, 1, 2, 1.25f, "1.25"}, Case{0, 0, 2, 1250, "1250.00"}}) {
        Storage s("5/03/2010 14:31:00", 1000, c.metric, 0, 0, 1);
        s.AddSample(1, 0, 0, c.total);
        // Set after the sample, this relabels the record without converting the stored total; the
        // row from unit 2 to 2 relies on that by expecting 1.25 unchanged.
        s.SetFlowUnit(c.recordUnit); // as a workspace reader leaves it
        EXPECT_EQ(RecordRow(s, c.shownIn).volume, c.text) << c.recordUnit << " in " << c.shownIn;
    }
}

TEST(RecordRow, SplitsDateAndTimeAtTheFirstBlank) {
    struct Case {
        const char* text;
        const char* date;
        const char* time;
    };
    // Without a blank the whole text is the date and the time stays empty; later blanks stay in
    // the time, as in "14:31:00 UTC".
    for (const Case c : {Case{"5/03/2010", "5/03/2010", ""}, Case{"", "", ""},
                         Case{"05/03/2010 14:31:00 UTC", "05/03/2010", "14:31:00 UTC"}}) {
        const RecordRowTexts row = RecordRow(Storage(c.text, 1000, 1, 0, 0, 2), 0);
        EXPECT_EQ(row.date, c.date) << c.text;
        EXPECT_EQ(row.time, c.time) << c.text;
    }
}

TEST(RecordListColumns, VolumeTitleFollowsUnits) {
    // For a metric record just unit 2 changes the title. With the metric flag 0 the title is "(G)"
    // whatever unit is asked for, 2 included.
    EXPECT_EQ(VolumeColumnTitle(1, 0), "Volumen (L)");
    EXPECT_EQ(VolumeColumnTitle(1, 1), "Volumen (L)");
    EXPECT_EQ(VolumeColumnTitle(1, 2), wxString(L"Volume (M\u00b3)"));
    EXPECT_EQ(VolumeColumnTitle(1, 3), "Volumen (L)"); // gallons per minute still accumulate litres
    EXPECT_EQ(VolumeColumnTitle(0, 2), "Volumen (G)");
    const auto titles = RecordListColumnTitles(1, 0);
    EXPECT_EQ(titles[0], "Naslov");
    EXPECT_EQ(titles[3], "Trajanje");
}

} // namespace
