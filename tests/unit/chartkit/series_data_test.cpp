// Series data: bounds with the target rule, the SetData forms, point access,
// the nearest point (plain and binary search) and the min/max index.
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "chartkit/minmax_index.h"
#include "chartkit/nearest_point.h"
#include "chartkit/series_store.h"

namespace {

TEST(SeriesBounds, PaddedExtentsAndTheTargetRule) {
    SeriesStore s;
    s.SetData({}, {});
    EXPECT_EQ(s.Bounds().minX, -1);
    EXPECT_EQ(s.Bounds().maxX, 1);
    EXPECT_EQ(s.Bounds().minY, -1);
    EXPECT_EQ(s.Bounds().maxY, 1);

    const std::vector<float> xs{0, 10, 20}, flat{5, 5, 5};
    s.SetData(xs, flat);
    EXPECT_DOUBLE_EQ(s.Bounds().minX, -0.5);
    EXPECT_DOUBLE_EQ(s.Bounds().maxX, 20.5);
    EXPECT_DOUBLE_EQ(s.Bounds().minY, 4.5);
    EXPECT_DOUBLE_EQ(s.Bounds().maxY, 5.5);
    struct Row {
        double target, maxY;
    };
    for (const Row& r : {Row{20, 20.5}, Row{3, 5.5}, Row{0, 5.5}, Row{5.0, 5.5}}) {
        s.SetData(xs, flat, r.target);
        EXPECT_DOUBLE_EQ(s.Bounds().maxY, r.maxY) << "target " << r.target;
        s.SetData(xs, flat, {1, 2, 3}, r.target);
        EXPECT_DOUBLE_EQ(s.Bounds().maxY, r.maxY) << "target " << r.target;
        EXPECT_DOUBLE_EQ(s.Bounds().minY, 4.5);
    }
    // An empty series with a target still shows the target.
    s.SetData({}, {}, 20);
    EXPECT_DOUBLE_EQ(s.Bounds().maxY, 20.5);
}

TEST(SeriesStore, SetDataFormsAndPointAccess) {
    SeriesStore s;
    double x = 0, y = 0, z = 0;
    s.SetData({1, 2, 3}, {10, 20, 30}, {100, 200}, 0);
    ASSERT_EQ(s.Count(), 3u);
    ASSERT_TRUE(s.GetXYZ(1, x, y, z));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(z, 200);
    ASSERT_TRUE(s.GetXYZ(2, x, y, z));
    EXPECT_EQ(z, -1); // no second value for this index
    EXPECT_FALSE(s.GetXYZ(3, x, y, z));

    // xs, ys and a target keep the second values.
    s.SetData({4, 5, 6}, {1, 1, 1}, 0.0);
    ASSERT_TRUE(s.GetXYZ(0, x, y, z));
    EXPECT_EQ(x, 4);
    EXPECT_EQ(z, 100);
    // xs and ys alone empty them.
    s.SetData({4, 5, 6}, {1, 1, 1});
    ASSERT_TRUE(s.GetXYZ(0, x, y, z));
    EXPECT_EQ(z, -1);

    // Vectors of different lengths: only the common part is used.
    s.SetData({1, 2, 3, 4}, {7, 8});
    EXPECT_EQ(s.Count(), 2u);
    EXPECT_FALSE(s.GetXYZ(2, x, y, z));
}

TEST(SeriesStore, SharedSamplesAreHeldWithoutACopyAndVectorsAreCopied) {
    // Curves of one record share its samples: no copy per curve.
    const SharedSamples times = std::make_shared<const std::vector<float>>(std::vector<float>{1, 2, 3});
    const SharedSamples flows = std::make_shared<const std::vector<float>>(std::vector<float>{7, 8, 9});
    SeriesStore flow, volume;
    flow.SetData(times, flows, flows, 0.0);
    volume.SetData(times, flows);
    EXPECT_EQ(flow.Xs().data(), times->data());
    EXPECT_EQ(flow.Zs().data(), flows->data());
    EXPECT_EQ(volume.Xs().data(), times->data());
    EXPECT_EQ(times.use_count(), 3);
    // Of different lengths, the common part is a copy; the samples stay whole.
    const SharedSamples two = std::make_shared<const std::vector<float>>(std::vector<float>{5, 6});
    flow.SetData(times, two);
    EXPECT_EQ(flow.Count(), 2u);
    EXPECT_EQ(times->size(), 3u);
    // A vector is copied: changing it later changes nothing drawn.
    std::vector<float> mine{1, 2, 3};
    flow.SetData(mine, mine);
    mine[0] = 50;
    EXPECT_EQ(flow.Xs()[0], 1);
    flow.SetData(SharedSamples(), flows); // no samples
    EXPECT_EQ(flow.Count(), 0u);
}

TEST(SeriesBounds, SamplesThatAreNotFiniteNumbersAreLeftOut) {
    // A workspace may hold nan and inf; the bounds come from the other samples.
    const float inf = INFINITY;
    struct Row {
        std::vector<float> xs, ys;
        double minX, maxX, minY, maxY;
    };
    const Row rows[] = {
        {{0, 10, inf, 20}, {5, 6, 7, 8}, -0.5, 20.5, 4.5, 8.5},
        {{0, 10, 20}, {5, NAN, 8}, -0.5, 20.5, 4.5, 8.5},
        {{0, 10, 20}, {5, -inf, 8}, -0.5, 20.5, 4.5, 8.5},
        {{NAN, 10, 20}, {100, 6, 8}, 9.5, 20.5, 5.5, 8.5},
        {{-inf, NAN}, {inf, 1}, -1, 1, -1, 1}, // nothing finite: as an empty series
    };
    for (const Row& r : rows) {
        SeriesStore s;
        s.SetData(r.xs, r.ys);
        EXPECT_DOUBLE_EQ(s.Bounds().minX, r.minX) << r.xs.size();
        EXPECT_DOUBLE_EQ(s.Bounds().maxX, r.maxX);
        EXPECT_DOUBLE_EQ(s.Bounds().minY, r.minY);
        EXPECT_DOUBLE_EQ(s.Bounds().maxY, r.maxY);
        EXPECT_FALSE(s.Sorted() && s.ValuesFinite()) << "no reduced drawing over a gap";
    }
}

TEST(SeriesStore, DetectsUnsortedTimesAndMissingValues) {
    SeriesStore s;
    s.SetData({0, 1, 1, 2}, {1, 2, 3, 4});
    EXPECT_TRUE(s.Sorted());
    EXPECT_TRUE(s.ValuesFinite());
    s.SetData({0, 2, 1}, {1, 2, 3});
    EXPECT_FALSE(s.Sorted());
    s.SetData({0, NAN, 2}, {1, 2, 3});
    EXPECT_FALSE(s.Sorted());
    s.SetData({0, 1, 2}, {1, NAN, 3});
    EXPECT_TRUE(s.Sorted());
    EXPECT_FALSE(s.ValuesFinite());
}

TEST(NearestPoint, LowestIndexOnTies) {
    const std::vector<float> xs{0, 10, 10, 20, 30};
    struct Row {
        double value;
        std::size_t index;
    };
    const Row rows[] = {
        {5, 0},              // between 0 and 10: the earlier
        {10, 1},             // equal times: the first of them
        {14, 1},  {15, 1},   // 10 and 20 equally far: index 1 before 3
        {16, 3},  {-100, 0}, // left of the first point
        {1e9, 4}, {25, 3},   {29, 4},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(NearestIndexLinear(xs.data(), xs.size(), r.value), r.index) << r.value;
        EXPECT_EQ(NearestIndexSorted(xs.data(), xs.size(), r.value), r.index) << r.value;
    }
    EXPECT_EQ(NearestIndexLinear(xs.data(), 0, 1.0), 0u);
    EXPECT_EQ(NearestIndexSorted(xs.data(), 0, 1.0), 0u);
    // Unsorted times: the plain search still finds the nearest.
    const std::vector<float> shuffled{30, 10, 0, 20, 10};
    EXPECT_EQ(NearestIndexLinear(shuffled.data(), shuffled.size(), 11), 1u);
    EXPECT_EQ(NearestIndexLinear(shuffled.data(), shuffled.size(), 26), 0u);
}

TEST(NearestPoint, BinarySearchAgreesWithThePlainSearch) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<float> xs(1 + rng() % 300);
        float t = static_cast<float>(rng() % 100) - 50;
        for (float& x : xs) {
            x = t;
            t += static_cast<float>(rng() % 4) * 0.25f; // steps of 0 make duplicates
        }
        for (int q = 0; q < 50; ++q) {
            const double value = -60.0 + (rng() % 100000) / 400.0;
            ASSERT_EQ(NearestIndexSorted(xs.data(), xs.size(), value),
                      NearestIndexLinear(xs.data(), xs.size(), value))
                << "round " << round << " value " << value;
        }
    }
}

TEST(MinMaxIndex, AgreesWithAScanOverAnyRange) {
    std::mt19937 rng(11);
    for (std::size_t n : {1u, 63u, 64u, 65u, 4095u, 4096u, 4097u, 20000u}) {
        std::vector<float> v(n);
        for (float& x : v) x = static_cast<float>(static_cast<int>(rng() % 20001) - 10000) / 7.0f;
        MinMaxIndex index;
        index.Build(v.data(), n);
        for (int q = 0; q < 300; ++q) {
            std::size_t a = rng() % n, b = rng() % n;
            if (a > b) std::swap(a, b);
            const auto r = index.Query(a, b + 1);
            const auto [lo, hi] = std::minmax_element(v.begin() + a, v.begin() + b + 1);
            ASSERT_EQ(r.min, *lo) << n << " [" << a << "," << b << "]";
            ASSERT_EQ(r.max, *hi) << n << " [" << a << "," << b << "]";
        }
    }
}

} // namespace
