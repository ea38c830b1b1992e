#include <cmath>

#include <gtest/gtest.h>

#include "records/flow_units.h"
#include "settings/app_settings.h"

namespace {

// The same raw samples as the meter logs them, decoded in a flow unit.
Storage Logged(int flowUnit) {
    Storage s("5/03/2010 14:31:00", 1000, 1, 0, flowUnit, 1);
    s.SetCalibration(10, 3, 50, kPressureBar);
    for (int raw : {0, 7, 600, 1234, 16383}) s.AddRawSample(raw, 200);
    s.SetFlowTarget(static_cast<float>(Storage::ConvertFlow(300, flowUnit)));
    s.SetFlowDescription(FlowValueText(Storage::ConvertFlow(600, flowUnit), flowUnit));
    return s;
}

void ExpectClose(const std::vector<float>& got, const std::vector<float>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 2e-6 * std::fabs(want[i]) + 1e-9) << what << " sample " << i;
}

// A record logged in one unit and converted into another reads as the same
// samples logged in that other unit: flows, volumes (litres or cubic
// metres), flow target and the measured text.
TEST(FlowUnits, ConvertedRecordEqualsOneLoggedInThatUnit) {
    for (int from = 0; from < 4; ++from) {
        for (int to = 0; to < 4; ++to) {
            const std::string what = std::to_string(from) + " -> " + std::to_string(to);
            const Storage logged = Logged(to);
            const Storage shown = RecordInFlowUnit(Logged(from), to);
            EXPECT_EQ(shown.GetFlowUnit(), to) << what;
            ExpectClose(shown.GetFlows(), logged.GetFlows(), what + " flows");
            ExpectClose(shown.GetVolumes(), logged.GetVolumes(), what + " volumes");
            EXPECT_NEAR(shown.GetFlowTarget(), logged.GetFlowTarget(), 1e-5 * logged.GetFlowTarget()) << what;
            EXPECT_EQ(shown.GetFlowDescription(), logged.GetFlowDescription()) << what;
            EXPECT_EQ(shown.GetPressures(), logged.GetPressures()) << what;
            EXPECT_EQ(shown.GetTimes(), logged.GetTimes()) << what;
        }
    }
}

TEST(FlowUnits, SingleValuesConvertAsTheRecordDoes) {
    struct Case {
        double value;
        int from, to;
        double flow, volume;
    };
    for (const Case c :
         {Case{60, 0, 1, 1, 60}, Case{1, 1, 0, 60, 1}, Case{100, 0, 2, 6, 0.1}, Case{6, 2, 0, 100, 6000},
          Case{100, 0, 3, 26.4172, 100}, Case{0.5, 2, 1, 0.5 / 0.06 / 60, 500}, Case{12, 3, 3, 12, 12},
          Case{12, 9, 0, 12, 12}}) {
        EXPECT_NEAR(FlowInUnit(c.value, c.from, c.to), c.flow, 1e-9) << c.from << " -> " << c.to;
        EXPECT_NEAR(VolumeInUnit(c.value, c.from, c.to), c.volume, 1e-9) << c.from << " -> " << c.to;
    }
}

// In its own unit, of a US meter or to an unknown unit a record keeps every
// number, bit for bit; its filtered and unfiltered values convert alike.
TEST(FlowUnits, WhatDoesNotConvertStaysAsItIs) {
    const Storage own = Logged(kFlowCubicMetresPerHour);
    EXPECT_FALSE(ShownInOtherFlowUnit(own, kFlowCubicMetresPerHour));
    EXPECT_EQ(RecordInFlowUnit(own, kFlowCubicMetresPerHour).GetVolumes(), own.GetVolumes());
    Storage us = Logged(kFlowLitresPerMinute);
    us.SetMetricUnits(0);
    EXPECT_FALSE(ShownInOtherFlowUnit(us, kFlowCubicMetresPerHour));
    EXPECT_EQ(RecordInFlowUnit(us, kFlowCubicMetresPerHour).GetFlows(), us.GetFlows());
    EXPECT_FALSE(ShownInOtherFlowUnit(own, 7));

    Storage filtered = Logged(kFlowLitresPerMinute);
    filtered.SetFlowDescription("not a number");
    filtered.ApplyFilter(true, 1);
    Storage shown = RecordInFlowUnit(filtered, kFlowLitresPerSecond);
    EXPECT_EQ(shown.GetFlowDescription(), "not a number");
    shown.ApplyFilter(false, 1);
    ExpectClose(shown.GetFlows(), Logged(kFlowLitresPerSecond).GetFlows(), "unfiltered copies");
}

} // namespace
