/*
 * Pins down how Storage turns samples into its time, flow, pressure and volume vectors.
 * AddRawSample takes counts, applies the calibration and adds up the volume itself, while
 * AddSample takes finished values and converts just flow and volume to the record's unit. Two
 * parameterised suites push one known raw value through the unit codes, unknown ones included. The
 * other tests cover dates, the pressure dead band, the target line and samples that arrive while
 * the filter is on.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "settings/app_settings.h"
#include "records/storage.h"

namespace {

TEST(Storage, NewRecordIsEmpty) {
    Storage s("5/03/2010 14:31:00", 1000, 1, 0, 0, 3);
    // Until SetTitle is called, the title is the constructor's last argument as text.
    EXPECT_EQ(s.GetTitle(), "3");
    EXPECT_EQ(s.SampleCount(), 0);
    EXPECT_EQ(s.TotalVolume(), 0.0f);
    EXPECT_FALSE(s.HasFlowTarget());
    EXPECT_TRUE(s.GetStartTime().IsValid());
    EXPECT_EQ(s.GetStartTime().GetDay(), 5);
    EXPECT_EQ(s.GetStartTime().GetMonth(), wxDateTime::Mar);
    EXPECT_EQ(s.GetStartTime().GetHour(), 14);
}

TEST(Storage, DateTimeTextIsReadDayFirst) {
    // Both 05 and 06 could be a month, so reading the month first would give 6 May without any
    // error.
    const wxDateTime t = ParseRecordDateTime("05/06/2011 9:07:03");
    ASSERT_TRUE(t.IsValid());
    EXPECT_EQ(t.GetDay(), 5);
    EXPECT_EQ(t.GetMonth(), wxDateTime::Jun);
    EXPECT_EQ(t.GetYear(), 2011);
    EXPECT_EQ(t.GetHour(), 9);
    EXPECT_EQ(t.GetSecond(), 3);
    EXPECT_FALSE(ParseRecordDateTime("").IsValid());
    EXPECT_FALSE(ParseRecordDateTime("nije datum").IsValid());
}

// One raw sample of 600 L/min at 1000 ms in each flow unit.
struct FlowCase {
    int flowUnit;
    float flow;
    // What one sample adds to the total, in cubic metres for that flow unit and in litres for the
    // other known ones.
    float volume;
};

class RawFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(RawFlow, ConvertsFlowAndAccumulatesVolume) {
    const FlowCase c = GetParam();
    Storage s("", 1000, 1, 0, c.flowUnit, 1);
    s.SetCalibration(0, 1, 0, kPressurePsi);
    s.AddRawSample(600, 0);
    s.AddRawSample(600, 0);
    ASSERT_EQ(s.SampleCount(), 2);
    EXPECT_FLOAT_EQ(s.GetTimes()[0], 1.0f); // the first sample sits at one interval
    EXPECT_FLOAT_EQ(s.GetTimes()[1], 2.0f);
    EXPECT_NEAR(s.GetFlows()[1], c.flow, 1e-4);
    // The first sample already counts for a whole interval: 600 L/min over 1 s is 10 L, so two
    // samples make 20 L.
    EXPECT_NEAR(s.GetVolumes()[0], c.volume, 1e-6);
    EXPECT_NEAR(s.TotalVolume(), 2 * c.volume, 1e-6);
    EXPECT_EQ(s.GetRawSampleCount(), 2);
}

// 600 L/min is 600 / 60 = 10 L/s or 600 * 0.06 = 36 m3/h, and 10 L are 0.01 m3. Code 7 is no flow
// unit and gives zeros instead of an error.
INSTANTIATE_TEST_SUITE_P(
    Units, RawFlow,
    ::testing::Values(FlowCase{kFlowLitresPerMinute, 600, 10}, FlowCase{kFlowLitresPerSecond, 10, 10},
                      FlowCase{kFlowCubicMetresPerHour, 36, 0.01f},
                      FlowCase{kFlowGallonsPerMinute, 158.5032f, 10}, // litres, not gallons
                      FlowCase{7, 0, 0}));

TEST(Storage, CubicMetresAndLitresOverALongInterval) {
    Storage cubic("", 60000, 1, 0, kFlowCubicMetresPerHour, 1);
    cubic.AddRawSample(600, 0);
    // One minute at 600 L/min is 600 L, thus 0.6 m3; the time is kept in seconds, so 60000 ms
    // reads 60.
    EXPECT_NEAR(cubic.TotalVolume(), 0.6, 1e-6);
    EXPECT_FLOAT_EQ(cubic.GetTimes()[0], 60.0f);

    Storage gallons("", 60000, 1, 0, kFlowGallonsPerMinute, 1);
    gallons.AddRawSample(600, 0);
    EXPECT_NEAR(gallons.TotalVolume(), 600, 1e-3);
    EXPECT_NEAR(gallons.GetFlows()[0], 158.5032, 1e-3);
}

// Offset 100, gain 2.50 counts per PSI; raw 355 is 102 PSI.
struct PressureCase {
    int unit;
    double value;
};

class RawPressure : public ::testing::TestWithParam<PressureCase> {};

TEST_P(RawPressure, ConvertsPsiIntoTheRecordUnit) {
    const PressureCase c = GetParam();
    Storage s("", 1000, 1, 0, 0, 1);
    s.SetCalibration(100, 2, 50, static_cast<std::uint8_t>(c.unit));
    s.AddRawSample(0, 355);
    EXPECT_NEAR(s.GetPressures()[0], c.value, 1e-3);
    // The direct conversion must agree with what AddRawSample stored.
    EXPECT_NEAR(s.ConvertPressure(355), c.value, 1e-3);
}

// The divisors are PSI per unit, so 102 PSI is about 7.03 bar. The unknown code 200 leaves the
// value in PSI, unlike an unknown flow unit, which gives zero.
INSTANTIATE_TEST_SUITE_P(Codes, RawPressure,
                         ::testing::Values(PressureCase{kPressureBar, 102 / 14.504},
                                           PressureCase{kPressurePsi, 102},
                                           PressureCase{kPressureMetresOfWater, 102 / 1.42197},
                                           PressureCase{kPressureKiloPascal, 102 / 0.145038},
                                           PressureCase{200, 102}));

TEST(Storage, PressureDeadBandBelowFiveCounts) {
    Storage s("", 1000, 1, 0, 0, 1);
    s.SetCalibration(100, 2, 50, kPressurePsi);
    // 104 is 4 counts above the offset and reads as zero. 105 is 5 counts above and gives the full
    // 5 / 2.5 = 2 PSI: the dead band is a threshold and is not subtracted.
    EXPECT_EQ(s.ConvertPressure(104), 0.0f);
    EXPECT_FLOAT_EQ(s.ConvertPressure(105), 2.0f);
    EXPECT_EQ(s.ConvertPressure(0), 0.0f); // below the offset
    EXPECT_GT(s.ConvertPressure(1023), 0.0f);
}

TEST(Storage, UncalibratedPressureIsZeroNotInfinite) {
    Storage s("", 1000, 1, 0, 0, 1);
    // SetCalibration is not called, so there is no gain to divide by, and even the highest count
    // must give 0.
    s.AddRawSample(10, 1023);
    EXPECT_EQ(s.GetPressures()[0], 0.0f);
}

TEST(Storage, AddSampleConvertsFlowAndVolumeByUnit) {
    struct Case {
        int unit;
        float flow, volume;
    };
    // The input is 120 L/min and 500 L. For unit 2 that is 120 * 0.06 = 7.2 and 500 / 1000 = 0.5;
    // for unit 3 the flow becomes gallons while the volume stays in litres.
    for (const Case c :
         {Case{0, 120, 500}, Case{1, 2, 500}, Case{2, 7.2f, 0.5f}, Case{3, 31.70064f, 500}, Case{9, 0, 0}}) {
        Storage s("", 1000, 1, 0, c.unit, 1);
        s.AddSample(1.5f, 120, 3.25f, 500);
        EXPECT_FLOAT_EQ(s.GetTimes()[0], 1.5f) << c.unit;
        EXPECT_NEAR(s.GetFlows()[0], c.flow, 1e-4) << c.unit;
        EXPECT_FLOAT_EQ(s.GetPressures()[0], 3.25f) << c.unit;
        EXPECT_NEAR(s.GetVolumes()[0], c.volume, 1e-6) << c.unit;
    }
}

TEST(Storage, SampleAccessorsAndTargetLine) {
    Storage s("", 500, 1, 0, 0, 1);
    // No samples yet: zeros, not a read before the first element.
    EXPECT_EQ(s.LastSample().time, 0.0f);
    EXPECT_EQ(s.LastSample().flow, 0.0f);
    s.AddSample(0.5f, 10, 1, 2);
    s.AddSample(1.0f, 20, 3, 4);
    const Sample last = s.LastSample();
    EXPECT_EQ(last.time, 1.0f);
    EXPECT_EQ(last.flow, 20.0f);
    EXPECT_EQ(last.pressure, 3.0f);
    EXPECT_EQ(last.volume, 4.0f);
    EXPECT_EQ(s.TotalVolume(), 4.0f);
    s.SetFlowTarget(12.5f);
    EXPECT_TRUE(s.HasFlowTarget());
    // The target line and the time span have three entries each and pair up as points; the last
    // sample's time stands twice.
    EXPECT_EQ(s.FlowTargetLine(), (std::vector<double>{12.5, 12.5, 12.5}));
    EXPECT_EQ(s.TimeSpan(), (std::vector<double>{0.5, 1.0, 1.0}));
}

} // namespace

// A live recording goes on while its record is filtered: removing the filter
// must give back every sample, the ones added meanwhile included.
TEST(Storage, SamplesAddedWhileFilteredSurviveRemovingTheFilter) {
    // The copy is never filtered and gets the same samples, so it shows what removing the filter
    // must give back.
    Storage filtered("14/05/2024 09:05:07", 1000, 1, 0, 0, 1), plain = filtered;
    filtered.SetCalibration(25, 17, 50, 'b');
    plain.SetCalibration(25, 17, 50, 'b');
    for (int i = 0; i < 10; ++i) {
        filtered.AddRawSample(100 + 10 * i, 300);
        plain.AddRawSample(100 + 10 * i, 300);
    }
    filtered.ApplyFilter(true, 2);
    for (int i = 0; i < 3; ++i) {
        filtered.AddRawSample(500, 400 + i);
        plain.AddRawSample(500, 400 + i);
        // Both ways of adding are used while the filter is on, as each has to keep the unfiltered
        // values too.
        filtered.AddSample(20.0f + i, 7, 2, 30);
        plain.AddSample(20.0f + i, 7, 2, 30);
    }
    // A sample added under the filter must extend the shown vectors alike, or times and flows
    // would no longer pair up.
    EXPECT_EQ(filtered.GetFlows().size(), filtered.GetTimes().size());
    filtered.ApplyFilter(false, 2);
    EXPECT_EQ(filtered.GetTimes(), plain.GetTimes());
    EXPECT_EQ(filtered.GetFlows(), plain.GetFlows());
    EXPECT_EQ(filtered.GetPressures(), plain.GetPressures());
    EXPECT_EQ(filtered.GetVolumes(), plain.GetVolumes());
}
