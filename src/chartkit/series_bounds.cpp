#include "chartkit/series_bounds.h"

#include <cmath>

SeriesBounds ComputeSeriesBounds(const float* xs, const float* ys, std::size_t n) {
    SeriesBounds b;
    // Samples that are not finite numbers (a file may hold nan or inf) are
    // left out: one of them would make the whole chart's scale infinite.
    bool any = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = xs[i], y = ys[i];
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        if (!any) {
            minX = maxX = x;
            minY = maxY = y;
            any = true;
            continue;
        }
        if (x < minX) minX = x;
        if (x > maxX) maxX = x;
        if (y < minY) minY = y;
        if (y > maxY) maxY = y;
    }
    if (!any) return b;
    b.minX = minX - 0.5;
    b.maxX = maxX + 0.5;
    b.minY = minY - 0.5;
    b.maxY = maxY + 0.5;
    return b;
}

SeriesBounds RaiseToTarget(SeriesBounds b, double target) {
    if (b.maxY < target + 0.5) b.maxY = target + 0.5;
    return b;
}
