/*
 * Computes how chart values map to pixels and how that mapping changes on fit, zoom, centring,
 * drag, wheel and scroll bar moves. The view changes work on a copy of the mapping they are given
 * and return it, so no state is shared and the caller has to store the result. Steps given in
 * pixels are divided by the current scale to become values, which needs scales other than zero.
 */
#include "chartkit/view_mapping.h"

#include <cmath>

namespace {
// Pan and wheel steps are rounded to float before they are added. Kept out of
// line: GCC 12's vectoriser drops the float rounding of the two pan steps.
[[gnu::noinline]] double RoundedToFloat(double v) {
    // The volatile store forces a real 32-bit value, so the optimiser cannot carry the double
    // through.
    volatile float f = static_cast<float>(v);
    return f;
}
} // namespace

int ToPixel(double v) {
    constexpr double limit = 4194304.0; // 2^22
    // NaN fails both limit comparisons and would reach the cast, so it is caught first.
    if (std::isnan(v)) return 0;
    if (v > limit) return static_cast<int>(limit);
    if (v < -limit) return -static_cast<int>(limit);
    return static_cast<int>(v);
}

ViewMapping FitView(const ViewMapping& current, const BoundingBox& box, int width, int height,
                    int marginBottom, bool lockAspect) {
    ViewMapping m = current;
    const double usableW = width - 100;
    const double usableH = height - 2 * marginBottom;
    const double spanX = box.maxX - box.minX;
    const double spanY = box.maxY - box.minY;
    if (spanX != 0) {
        m.scaleX = usableW / spanX;
        m.posX = box.minX + spanX / 2;
    }
    // The secondary axis is fitted only in this branch, so a flat primary series leaves its scale
    // and centre alone too.
    if (spanY != 0) {
        m.scaleY = usableH / spanY;
        const double spanY2 = box.maxY2 - box.minY2;
        // A secondary extent of zero would give an infinite scale; keep the old one.
        if (spanY2 != 0) m.scaleY2 = usableH / spanY2;
        m.posY = box.minY + spanY / 2;
        m.posY2 = box.minY2 + spanY2 / 2;
    }
    // Both primary scales become their mean, so 2 and 4 turn into 3; the secondary scale takes no
    // part.
    if (lockAspect) m.scaleX = m.scaleY = (m.scaleX + m.scaleY) / 2;
    return m;
}

ViewMapping ZoomView(const ViewMapping& m, double factor) {
    ViewMapping r = m;
    r.scaleX *= factor;
    r.scaleY *= factor;
    return r;
}

ViewMapping CentreView(const ViewMapping& m, int clickX, int clickY, int width, int height) {
    ViewMapping r = m;
    r.posX += (clickX - width / 2) / m.scaleX;
    // Client rows grow downward while values grow upward, hence the reversed difference.
    r.posY += (height / 2 - clickY) / m.scaleY;
    return r;
}

ViewMapping PanView(const ViewMapping& m, int fromX, int fromY, int toX, int toY) {
    ViewMapping r = m;
    r.posX += RoundedToFloat((fromX - toX) / m.scaleX);
    r.posY += RoundedToFloat((toY - fromY) / m.scaleY);
    r.posY2 -= (fromY - toY) / m.scaleY2;
    return r;
}

// With rotation 120 and a scale of 2, Shift lowers posX by 60; without it posY rises by 60.
ViewMapping WheelScroll(const ViewMapping& m, int rotation, bool shift) {
    ViewMapping r = m;
    if (shift)
        r.posX += RoundedToFloat(-rotation / m.scaleX);
    else
        r.posY -= RoundedToFloat(-rotation / m.scaleY);
    return r;
}

ScrollBarState ScrollBarsFor(const ViewMapping& m, const BoundingBox& box, int width, int height) {
    ScrollBarState s;
    s.virtualWidth = ToPixel((box.maxX - box.minX) * m.scaleX);
    s.virtualHeight = ToPixel((box.maxY - box.minY) * m.scaleY);
    // The position is 0 when the left window edge shows minX.
    s.positionX = ToPixel(m.scaleX * (m.posX - box.minX) - width / 2);
    s.positionY = ToPixel((box.maxY - m.posY) * m.scaleY - height / 2);
    return s;
}

ViewMapping ScrolledToX(const ViewMapping& m, const BoundingBox& box, int width, int position) {
    ViewMapping r = m;
    // Inverts positionX of ScrollBarsFor: width 800, position 100, scale 2 and minX 0 give posX
    // 250, and 2 * 250 - 400 is 100 again.
    r.posX = (width / 2 + position) / m.scaleX + box.minX;
    return r;
}

ViewMapping ScrolledToY(const ViewMapping& m, const BoundingBox& box, int height, int position) {
    ViewMapping r = m;
    // Vertical positions count down from maxY, the top of the box.
    r.posY = box.maxY - (height / 2 + position) / m.scaleY;
    return r;
}
