/*
 * Does the arithmetic for placing boxes on the chart: rescaling, clamping and hit testing.
 */
#include "charts/info_box_geometry.h"

#include <algorithm>
#include <cmath>

BoxPoint RescaledBoxPosition(BoxPoint p, int oldWidth, int oldHeight, int newWidth, int newHeight) {
    // An old width of 0 would divide by zero, so x then stays. Floor rounds down: -15 going from
    // 800 to 400 becomes -8.
    if (oldWidth > 0) p.x = static_cast<int>(std::floor(static_cast<double>(p.x) * newWidth / oldWidth));
    if (oldHeight > 0) p.y = static_cast<int>(std::floor(static_cast<double>(p.y) * newHeight / oldHeight));
    return p;
}

BoxPoint ClampBoxPosition(BoxPoint p, int width, int height) {
    p.x = std::clamp(p.x, -(width / 2), width / 2);
    p.y = std::clamp(p.y, -(height / 2), height / 2);
    return p;
}

bool InsideBox(int px, int py, int x, int y, int width, int height) {
    return px >= x && px < x + width && py >= y && py < y + height;
}
