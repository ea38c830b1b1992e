#include "presentation/print_layout.h"

PrintLayout LayoutChartOnPage(int pageWidth, int pageHeight, int chartWidth) {
    PrintLayout layout;
    layout.originX = pageWidth / 2;
    layout.originY = pageHeight / 2;
    // A hidden or collapsed chart has no width: dividing by it would give an
    // infinite scale.
    if (pageWidth <= 0 || pageHeight <= 0 || chartWidth <= 0) return layout;
    layout.scale = static_cast<float>(pageWidth) / static_cast<float>(chartWidth);
    layout.drawsChart = true;
    return layout;
}
