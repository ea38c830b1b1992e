#include "presentation/print_layout.h"

#include <algorithm>

ChartPlacement PlaceChartInArea(double left, double top, double width, double height, int chartWidth,
                                int chartHeight) {
    ChartPlacement placement;
    // A hidden or collapsed chart has no size: dividing by it would give an
    // infinite scale.
    if (!(width > 0) || !(height > 0) || chartWidth <= 0 || chartHeight <= 0) return placement;
    placement.scale = std::min(width / chartWidth, height / chartHeight);
    placement.width = placement.scale * chartWidth;
    placement.height = placement.scale * chartHeight;
    placement.centreX = left + width / 2;
    placement.centreY = top + placement.height / 2;
    placement.drawsChart = true;
    return placement;
}

double MillimetresToUnits(double millimetres, double pixelsPerInch) {
    return millimetres / 25.4 * pixelsPerInch;
}
