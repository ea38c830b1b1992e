// The trend over archived nights: one night per day, the rolling median of
// the 14 defined nights before, and the flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "archive/site_archive.h"

namespace {

ArchivedNight Night(std::int64_t day, double mnf, std::int64_t record = 1, double coverage = 1,
                    bool defined = true) {
    ArchivedNight n;
    n.recordId = record;
    n.day = day;
    n.coverage = coverage;
    n.defined = defined;
    n.mnf = mnf;
    n.net = mnf - 0.5;
    return n;
}

// The median the long way: sort a copy and take the middle.
double SlowMedian(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

TEST(Trend, MedianOfTheFourteenDefinedNightsBeforeAndTheFlag) {
    // Nights 0..13 settle the pattern; night 14 is a burst; 15 an undefined
    // night; later nights see the burst in their window.
    const double base[14] = {10, 12, 11, 9, 10, 13, 10, 11, 12, 10, 9, 11, 10, 12};
    std::vector<ArchivedNight> nights;
    for (int d = 0; d < 14; ++d) nights.push_back(Night(100 + d, base[d]));
    nights.push_back(Night(114, 20));
    nights.push_back(Night(115, 0, 1, 0.5, false));
    nights.push_back(Night(116, 12.4));
    nights.push_back(Night(117, 13.7));
    const std::vector<TrendNight> trend = ComputeTrend(nights);
    ASSERT_EQ(trend.size(), 18u);
    for (int d = 0; d < 14; ++d) {
        EXPECT_FALSE(trend[d].median) << d;
        EXPECT_FALSE(trend[d].flagged) << d;
    }
    // Sorted base: 9 9 10 10 10 10 10 11 11 11 12 12 12 13: median 10.5;
    // deviations 1.5 1.5 .5 .5 .5 .5 .5 .5 .5 .5 1.5 1.5 1.5 2.5: MAD 0.5.
    ASSERT_TRUE(trend[14].median);
    EXPECT_DOUBLE_EQ(*trend[14].median, 10.5);
    EXPECT_DOUBLE_EQ(trend[14].mad, 0.5);
    EXPECT_TRUE(trend[14].flagged); // 20 - 10.5 > max(1.05, 1.5)
    EXPECT_DOUBLE_EQ(trend[14].net, 19.5);
    // Undefined: a median (14 precede) but no flag, and not in later windows.
    EXPECT_TRUE(trend[15].median);
    EXPECT_FALSE(trend[15].defined);
    EXPECT_FALSE(trend[15].flagged);
    // Night 116: window is base[1..13] and the flagged 20.
    std::vector<double> window(base + 1, base + 14);
    window.push_back(20);
    const double m = SlowMedian(window);
    std::vector<double> dev;
    for (double v : window) dev.push_back(std::fabs(v - m));
    EXPECT_DOUBLE_EQ(*trend[16].median, m);
    EXPECT_DOUBLE_EQ(trend[16].mad, SlowMedian(dev));
    EXPECT_FALSE(trend[16].flagged); // 12.4 - 11 = 1.4, not above max(1.1, 3 MAD = 3)
    // Night 117: 13.7 - 11 = 2.7 is above 10 % but not above 3 MADs.
    EXPECT_FALSE(trend[17].flagged);
}

TEST(Trend, TenPercentRuleWhenTheNightsAreAlike) {
    // Fourteen equal nights: MAD 0, the 10 % rule decides alone.
    std::vector<ArchivedNight> nights;
    for (int d = 0; d < 14; ++d) nights.push_back(Night(d, 10));
    nights.push_back(Night(14, 11));    // exactly 10 % above: not flagged
    nights.push_back(Night(15, 11.01)); // above
    nights.push_back(Night(16, 5));     // below the median is never flagged
    const std::vector<TrendNight> trend = ComputeTrend(nights);
    ASSERT_EQ(trend.size(), 17u);
    EXPECT_FALSE(trend[14].flagged);
    EXPECT_TRUE(trend[15].flagged);
    EXPECT_FALSE(trend[16].flagged);
}

TEST(Trend, ANightCoveredByTwoRecordsCountsOnceFromTheBetterCover) {
    std::vector<ArchivedNight> nights = {
        Night(5, 8, 2, 0.95),       Night(5, 7, 1, 0.60), // record 2 covers it better
        Night(6, 9, 1, 1.0),        Night(6, 6, 3, 1.0),  // a tie: the older record
        Night(7, 0, 1, 0.8, false), Night(7, 4, 3, 0.8),  // a tie: the defined night
        Night(8, 0, 1, 0.0, false),                       // a gap: no night at all
    };
    const std::vector<TrendNight> trend = ComputeTrend(nights);
    ASSERT_EQ(trend.size(), 3u);
    EXPECT_EQ(trend[0].recordId, 2);
    EXPECT_DOUBLE_EQ(trend[0].mnf, 8);
    EXPECT_EQ(trend[1].recordId, 1);
    EXPECT_EQ(trend[2].recordId, 3);
    EXPECT_TRUE(trend[2].defined);
}

} // namespace
