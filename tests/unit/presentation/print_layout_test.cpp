/*
 * Checks that a chart is scaled by the tighter of the two ratios of area to chart, centred across
 * and set against the top edge, that unusable sizes yield no chart, and that millimetres convert
 * through 25.4 to the inch.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "presentation/print_layout.h"

namespace {

TEST(PrintLayout, TheChartIsAsLargeAsFitsWithItsProportionsAtTheTopOfTheArea) {
    struct Case {
        double left, top, width, height;
        int chartWidth, chartHeight;
        double scale, centreX, centreY;
    };
    // First row: 680.3 / 800 = 0.850375 is less than 975 / 400, so it is the scale. The centre
    // lies at 56.7 + 680.3 / 2 = 396.85 across and 90 + 400 * 0.850375 / 2 = 260.075 down.
    const Case cases[] = {
        // A4 within 15 mm margins at 96 units an inch, below a heading: the width decides.
        {56.7, 90, 680.3, 975, 800, 400, 0.850375, 396.85, 260.075},
        // A tall chart in a wide area: the height decides, centred across.
        {0, 0, 1000, 300, 300, 600, 0.5, 500, 150},
        {10, 20, 800, 500, 800, 500, 1.0, 410, 270}, // an area the size of the chart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " chart " << c.chartWidth << "x" << c.chartHeight);
        const ChartPlacement p =
            PlaceChartInArea(c.left, c.top, c.width, c.height, c.chartWidth, c.chartHeight);
        EXPECT_TRUE(p.drawsChart);
        EXPECT_NEAR(p.scale, c.scale, 1e-9);
        EXPECT_NEAR(p.centreX, c.centreX, 1e-9);
        EXPECT_NEAR(p.centreY, c.centreY, 1e-9);
        // The slack absorbs rounding when the chart fills the area exactly in one direction.
        EXPECT_LE(p.width, c.width + 1e-9);
        EXPECT_LE(p.height, c.height + 1e-9);
    }
}

TEST(PrintLayout, NoSizeMeansNoChartRatherThanAnInfiniteScale) {
    // Columns are area width, area height, chart width and chart height. NaN is the delicate one,
    // as comparisons such as NaN <= 0 are false.
    const double cases[][4] = {{600, 800, 0, 400},
                               {600, 800, 800, -5},
                               {0, 800, 800, 400},
                               {600, -1, 800, 400},
                               {600, std::nan(""), 800, 400}};
    for (const auto& c : cases) {
        const ChartPlacement p =
            PlaceChartInArea(0, 0, c[0], c[1], static_cast<int>(c[2]), static_cast<int>(c[3]));
        EXPECT_FALSE(p.drawsChart) << c[0] << "x" << c[1] << " chart " << c[2] << "x" << c[3];
        EXPECT_EQ(p.scale, 0.0);
    }
}

TEST(PrintLayout, MillimetresToUnits) {
    EXPECT_NEAR(MillimetresToUnits(15, 96), 56.6929, 1e-4);
    EXPECT_NEAR(MillimetresToUnits(25.4, 72), 72, 1e-9);
}

} // namespace
