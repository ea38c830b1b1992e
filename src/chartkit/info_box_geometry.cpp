/*
 * Moves, limits and hit-tests boxes in a chart whose origin is its centre, each axis handled on
 * its own and no state kept between calls.
 */
#include "chartkit/info_box_geometry.h"

#include <algorithm>
#include <cmath>

#include "chartkit/view_mapping.h"

BoxPoint RescaledBoxPosition(BoxPoint p, int oldWidth, int oldHeight, int newWidth, int newHeight) {
    // Floor rounds negatives down as well: -101 going from width 800 to 400 gives -51, where
    // integer division would give -50.
    if (oldWidth > 0) p.x = ToPixel(std::floor(static_cast<double>(p.x) * newWidth / oldWidth));
    if (oldHeight > 0) p.y = ToPixel(std::floor(static_cast<double>(p.y) * newHeight / oldHeight));
    return p;
}

BoxPoint ClampBoxPosition(BoxPoint p, int width, int height) {
    p.x = std::clamp(p.x, -(width / 2), width / 2);
    p.y = std::clamp(p.y, -(height / 2), height / 2);
    return p;
}

namespace {
int ReachableCoordinate(int v, int box, int chart) {
    const int keep = std::min(10, std::max(1, box));
    const int low = -(chart / 2) - box + keep;
    const int high = chart - chart / 2 - keep;
    // A chart of 800 and a box of 100 allow -490 to 390. On a tiny chart low can exceed high,
    // which std::clamp does not permit.
    return low > high ? -(chart / 2) : std::clamp(v, low, high);
}
} // namespace

BoxPoint ReachableBoxPosition(BoxPoint p, int boxWidth, int boxHeight, int width, int height) {
    p.x = ReachableCoordinate(p.x, boxWidth, width);
    p.y = ReachableCoordinate(p.y, boxHeight, height);
    return p;
}

bool InsideBox(int px, int py, int x, int y, int width, int height) {
    return px >= x && px < x + width && py >= y && py < y + height;
}
