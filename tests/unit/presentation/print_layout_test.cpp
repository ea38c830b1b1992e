#include <gtest/gtest.h>

#include "presentation/print_layout.h"

namespace {

TEST(PrintLayout, TheChartFillsThePageWidthAroundThePageCentre) {
    struct Case {
        int pageWidth, pageHeight, chartWidth;
        float scale;
        int originX, originY;
    };
    const Case cases[] = {
        {4800, 6800, 800, 6.0f, 2400, 3400}, // a 600 dpi printer, 800-pixel chart
        {2480, 3508, 800, 3.1f, 1240, 1754}, // A4 at 300 dpi
        {595, 842, 800, 0.74375f, 297, 421}, // PostScript points: smaller than the screen
        {800, 500, 800, 1.0f, 400, 250},     // a page the size of the chart
        {4801, 6801, 800, 6.00125f, 2400, 3400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pageWidth << "x" << c.pageHeight << " chart " << c.chartWidth);
        const PrintLayout layout = LayoutChartOnPage(c.pageWidth, c.pageHeight, c.chartWidth);
        EXPECT_TRUE(layout.drawsChart);
        EXPECT_FLOAT_EQ(layout.scale, c.scale);
        EXPECT_EQ(layout.originX, c.originX);
        EXPECT_EQ(layout.originY, c.originY);
    }
}

TEST(PrintLayout, NoWidthMeansNoChartRatherThanAnInfiniteScale) {
    const int cases[][3] = {{4800, 6800, 0}, {4800, 6800, -5}, {0, 6800, 800}, {4800, 0, 800}};
    for (const auto& c : cases) {
        const PrintLayout layout = LayoutChartOnPage(c[0], c[1], c[2]);
        EXPECT_FALSE(layout.drawsChart) << c[0] << "x" << c[1] << " chart " << c[2];
        EXPECT_EQ(layout.scale, 0.0f);
    }
}

} // namespace
