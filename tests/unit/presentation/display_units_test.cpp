/*
 * Checks how stored numbers become the unit names, read-outs and clock times shown to the user,
 * and how typed or measured text becomes numbers again. The table tests compare literal texts,
 * blanks included. The read-out tests build a Storage, add samples as time, flow, pressure and
 * volume, and read it back through PointerReadout or DisplayedVolumes in a chosen flow unit. One
 * test changes the TZ variable of the process and has to put it back, since tests run after it in
 * the same process would see it.
 */
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <limits>

#include <gtest/gtest.h>

#include "analysis/record_clock.h"
#include "presentation/display_units.h"
#include "records/storage.h"

namespace {

struct FlowCase {
    int metric, flowUnit;
    const wchar_t *flowTitle, *flowText, *volumeTitle, *volumeText;
};

TEST(DisplayUnits, FlowAndVolumeTable) {
    // The blank after "l/s", "M³/h" and the metric "GPM" belongs to the expected text and is
    // compared exactly; the US rows have "GPM" without one.
    const FlowCase cases[] = {
        {1, 0, L"Protok (litra/min)", L"l/min", L"Litre", L"Litre"},
        {1, 1, L"Flow (Litre/sec)", L"l/s ", L"Litre", L"Litre"},
        {1, 2, L"Flow (M³/h)", L"M³/h ", L"Meters³", L"Meters³"},
        {1, 3, L"Protok (galon/min)", L"GPM ", L"Galon", L"Galon"},
        {0, 0, L"Protok (galon/min)", L"GPM", L"Galon", L"Galon"}, // US records always name gallons
        {0, 2, L"Protok (galon/min)", L"GPM", L"Galon", L"Galon"},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.metric << "/" << c.flowUnit);
        const FlowVolumeUnits u = FlowVolumeUnitsFor(c.metric, c.flowUnit);
        EXPECT_EQ(u.flowAxisTitle, wxString(c.flowTitle));
        EXPECT_EQ(u.flowUnitText, wxString(c.flowText));
        EXPECT_EQ(u.volumeAxisTitle, wxString(c.volumeTitle));
        EXPECT_EQ(u.volumeUnitText, wxString(c.volumeText));
    }
}

TEST(DisplayUnits, PressureTable) {
    EXPECT_EQ(PressureUnitsFor(112).axisTitle, "Tlak (psi)");
    EXPECT_EQ(PressureUnitsFor(98).unitText, "Bar");
    EXPECT_EQ(PressureUnitsFor(8).axisTitle, "Tlak (MtrH)");
    EXPECT_EQ(PressureUnitsFor(16).unitText, "KPa");
    // An unlisted code still returns a value, so callers tell it apart by the known flag.
    EXPECT_FALSE(PressureUnitsFor(0).known);
    EXPECT_TRUE(PressureUnitsFor(16).known);
}

TEST(DisplayUnits, ReadoutFormats) {
    // Flow unit 0 is rounded to a whole number, 12.6 to 13, while units 1 to 3 and the pressure
    // keep two decimals.
    EXPECT_EQ(FormatFlowReadout(12.6, 0), "13");
    EXPECT_EQ(FormatFlowReadout(0.21, 1), "0.21");
    EXPECT_EQ(FormatFlowReadout(0.756, 2), "0.76");
    EXPECT_EQ(FormatFlowReadout(3.17, 3), "3.17");
    EXPECT_EQ(FormatPressureReadout(1.5), "1.50");
}

TEST(DisplayUnits, TypedNumbers) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Blanks around the number and a decimal comma are accepted. Trailing letters, infinities, NaN
    // and a number beyond the range of double, such as 1e999, are refused.
    const Case cases[] = {{"25", true, 25},  {" 12.5 ", true, 12.5}, {"12,5", true, 12.5}, {"-3", true, -3},
                          {"", false, 0},    {"abc", false, 0},      {"12abc", false, 0},  {"inf", false, 0},
                          {"nan", false, 0}, {"1e999", false, 0}};
    for (const Case& c : cases) {
        // 99 is a marker: a refused text must leave the caller's variable as it was.
        double value = 99;
        EXPECT_EQ(ParseNumber(c.text, value), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.ok ? c.value : 99) << c.text;
    }
}

TEST(DisplayUnits, MeasuredTexts) {
    const MeasuredText primary = ParseMeasuredText("5.000000 50.250000");
    EXPECT_DOUBLE_EQ(primary.x, 5);
    EXPECT_DOUBLE_EQ(primary.y, 50.25);
    // A missing second number reads as 0, even with the blank after the first still there.
    const MeasuredText secondary = ParseMeasuredText("1.500000 ");
    EXPECT_DOUBLE_EQ(secondary.x, 1.5);
    EXPECT_DOUBLE_EQ(secondary.y, 0);
}

TEST(DisplayUnits, OnlyFiniteTimesReachTheClock) {
    const double inf = std::numeric_limits<double>::infinity();
    long seconds = -7;
    // 1e15 would fit a 64-bit long and is still refused, so being finite is not enough: the
    // accepted range is narrower than the type.
    for (double t : {inf, -inf, std::nan(""), 3e38, 1e15}) {
        EXPECT_FALSE(ClockSeconds(t, seconds)) << t;
        EXPECT_EQ(seconds, -7) << "left alone";
    }
    ASSERT_TRUE(ClockSeconds(3725.9, seconds));
    EXPECT_EQ(seconds, 3725);
    // The fraction is cut towards zero, giving -1; rounding down would give -2.
    ASSERT_TRUE(ClockSeconds(-1.5, seconds));
    EXPECT_EQ(seconds, -1);
}

TEST(DisplayUnits, PointerReadoutNamesTheSampleInTheFlowUnitChosen) {
    Storage record("5/03/2010 14:31:00", 1000, 1, 0, 0, 1);
    record.SetPressureUnit(98);
    // Unit 0 shows 49.6 as 50, unit 1 shows 49.6 / 60 = 0.83. The 500 litres read as 0.50 cubic
    // metres or 500 / 3.785411784 = 132.09 gallons.
    record.AddSample(65, 49.6f, 1.9f, 500);
    record.AddSample(std::numeric_limits<float>::infinity(), std::nanf(""), 3e38f, 0);
    EXPECT_EQ(PointerReadout(record, 0, 0), "Vrijeme 00:01:05   Protok 50 l/min   Tlak 1.90 Bar");
    // Converted from the record's L/min, volumes with the flows.
    EXPECT_EQ(PointerReadout(record, 0, 1), "Vrijeme 00:01:05   Protok 0.83 l/s   Tlak 1.90 Bar");
    // With volume set, the running volume takes the place of the flow; time and pressure stay.
    PointerReadoutMode volume;
    volume.volume = true;
    EXPECT_EQ(PointerReadout(record, 0, 2, volume),
              wxString(L"Vrijeme 00:01:05   Volumen 0.50 Meters\u00b3   Tlak 1.90 Bar"));
    EXPECT_EQ(PointerReadout(record, 0, 3, volume),
              "Vrijeme 00:01:05   Volumen 132.09 Galon   Tlak 1.90 Bar");
    // What is not a finite number reads "-"; 3e38 is finite and shown as it is.
    const wxString odd = PointerReadout(record, 1, 0);
    EXPECT_TRUE(odd.StartsWith("Vrijeme -   Protok -   Tlak 3")) << odd;
    // The record holds two samples, so index 2 is one past the end; there and at -1 the read-out
    // is empty.
    EXPECT_TRUE(PointerReadout(record, 2, 0).empty());
    EXPECT_TRUE(PointerReadout(record, -1, 0).empty());
}

// The meter's clock knows no summer time: across 30 March 2025 in Zagreb the
// pointer read-out goes on from 01:59:59 to 02:00:00, whatever the
// computer's zone.
TEST(DisplayUnits, ClockTimesAreTheMetersClockInEveryZone) {
    const char* old = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer from getenv; afterwards old
    // serves just to tell whether TZ was set.
    const std::string saved = old ? old : "";
    for (const char* zone : {"Europe/Zagreb", "UTC", "America/New_York"}) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        // The C library takes up the changed TZ through tzset.
        tzset();
        Storage record("30/03/2025 01:12:30", 1000, 1, 0, 0, 1);
        // 01:12:30 plus 2849 s is 01:59:59 and one second more is 02:00:00, an hour that Zagreb's
        // local time skips that night; 6450 s gives 03:00:00.
        for (float t : {0.0f, 2849.0f, 2850.0f, 6450.0f}) record.AddSample(t, 10, 1, 0);
        PointerReadoutMode clock;
        clock.clockTime = true;
        const char* expected[] = {"01:12:30", "01:59:59", "02:00:00", "03:00:00"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(PointerReadout(record, i, 0, clock).StartsWith(wxString("Vrijeme ") + expected[i]))
                << PointerReadout(record, i, 0, clock);
        }
        // What the chart counts from: the clock's fields, read in UTC.
        EXPECT_EQ(RecordWallClockStart(record).Format("%d/%m/%Y %H:%M:%S", wxDateTime::UTC),
                  "30/03/2025 01:12:30");
    }
    // The checks in the loop are EXPECTs, so a failed one does not skip this restore. A TZ that
    // was unset is removed again, as an empty value is not the same as none.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(DisplayUnits, LitresOfAMetricRecordAreShownInGallonsUnderGpm) {
    Storage metric("5/03/2010 14:31:00", 1000, 1, 0, 0, 1);
    metric.AddSample(1, 10, 1, 100);
    Storage us("5/03/2010 14:31:00", 1000, 0, 0, 0, 1);
    us.AddSample(1, 10, 1, 100);
    // 100 litres become about 26.42 gallons. The US record keeps its 100 under the same unit, so a
    // second conversion would be caught.
    EXPECT_FLOAT_EQ(DisplayedVolumes(metric, 3)[0], 100 / 3.785411784);
    EXPECT_FLOAT_EQ(DisplayedVolumes(metric, 0)[0], 100);
    EXPECT_FLOAT_EQ(DisplayedVolumes(us, 3)[0], 100);
    EXPECT_TRUE(VolumesShownInGallons(metric, 3));
    EXPECT_FALSE(VolumesShownInGallons(metric, 1));
    EXPECT_FALSE(VolumesShownInGallons(us, 3));
}

} // namespace
