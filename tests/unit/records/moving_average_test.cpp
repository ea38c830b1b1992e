// The moving average on a record's samples and its exact undo.
#include <gtest/gtest.h>

#include "records/storage.h"

namespace {

// Flows as given; pressures and volumes follow from them so that all three
// vectors are filtered alike and can be told apart.
Storage RecordWithFlows(const std::vector<float>& flows) {
    Storage record("5/03/2010 14:31:00", 1000, 1, 0, 0, 1);
    for (std::size_t i = 0; i < flows.size(); ++i)
        record.AddSample(static_cast<float>(i + 1), flows[i], 2 * flows[i] + 1, 10 * flows[i]);
    return record;
}

TEST(MovingAverage, RunsInPlaceSoEachOutputFeedsTheNextWindow) {
    struct Case {
        int k;
        std::vector<float> flows, expected;
    };
    const Case cases[] = {
        {1, {0, 3, 6, 9}, {0, 3, 6, 9}}, // every inner value is the mean of its neighbours
        {1, {0, 0, 9, 0, 0}, {0, 3, 4, 4.0f / 3, 0}},
        // 15 / 5, then (0 + 3 + 10 + 0 + 0) / 5, then (3 + 2.6 + 0 + 0 + 5) / 5
        {2, {5, 0, 0, 10, 0, 0, 5}, {5, 0, 3, 2.6f, 2.12f, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "k=" << c.k << " n=" << c.flows.size());
        Storage record = RecordWithFlows(c.flows);
        const std::vector<float> times = record.GetTimes();
        record.ApplyFilter(true, c.k);
        EXPECT_TRUE(record.IsFiltered());
        ASSERT_EQ(record.SampleCount(), static_cast<int>(c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_FLOAT_EQ(record.GetFlows()[i], c.expected[i]) << "flow " << i;
            EXPECT_FLOAT_EQ(record.GetPressures()[i], 2 * c.expected[i] + 1) << "pressure " << i;
            EXPECT_FLOAT_EQ(record.GetVolumes()[i], 10 * c.expected[i]) << "volume " << i;
        }
        EXPECT_EQ(record.GetTimes(), times);
        EXPECT_EQ(record.GetRawFlows(), c.flows);
    }
}

TEST(MovingAverage, SwitchingOffRestoresTheExactValuesAlsoAfterAWidthChange) {
    // Values that do not survive a round trip through averages exactly.
    const std::vector<float> flows = {0.1f, 7.3f, 2.9f, 11.7f, 0.3f, 5.5f, 3.1f, 9.9f, 1.7f, 4.4f, 8.2f};
    Storage record = RecordWithFlows(flows);
    const Storage original = record;

    record.ApplyFilter(true, 1);
    record.ApplyFilter(true, 3); // already filtered: nothing changes
    Storage once = original;
    once.ApplyFilter(true, 1);
    EXPECT_EQ(record.GetFlows(), once.GetFlows());

    // The settings dialog's path: off, then on again with the new width.
    record.ApplyFilter(false, 3);
    EXPECT_FALSE(record.IsFiltered());
    EXPECT_EQ(record.GetFlows(), original.GetFlows());
    record.ApplyFilter(true, 3);
    EXPECT_NE(record.GetFlows(), once.GetFlows());
    record.ApplyFilter(false, 3);
    EXPECT_EQ(record.GetFlows(), original.GetFlows());
    EXPECT_EQ(record.GetPressures(), original.GetPressures());
    EXPECT_EQ(record.GetVolumes(), original.GetVolumes());
    EXPECT_EQ(record.GetTimes(), original.GetTimes());

    record.ApplyFilter(false, 3); // not filtered: nothing changes
    EXPECT_EQ(record.GetFlows(), original.GetFlows());
}

TEST(MovingAverage, ARecordShorterThanTheWindowKeepsItsValuesButCountsAsFiltered) {
    for (const std::vector<float>& flows : {std::vector<float>{}, std::vector<float>{1, 5, 2, 8}}) {
        Storage record = RecordWithFlows(flows);
        record.ApplyFilter(true, 2); // 5 points
        EXPECT_TRUE(record.IsFiltered());
        EXPECT_EQ(record.GetFlows(), flows);
        EXPECT_EQ(record.GetRawFlows(), flows);
        record.ApplyFilter(false, 2);
        EXPECT_FALSE(record.IsFiltered());
        EXPECT_EQ(record.GetFlows(), flows);
    }
}

} // namespace
