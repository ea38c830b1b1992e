#include "chartkit/series_bounds.h"

SeriesBounds ComputeSeriesBounds(const float* xs, const float* ys, std::size_t n) {
    SeriesBounds b;
    if (n == 0) return b;
    double minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
    for (std::size_t i = 1; i < n; ++i) {
        const double x = xs[i], y = ys[i];
        if (x < minX) minX = x;
        if (x > maxX) maxX = x;
        if (y < minY) minY = y;
        if (y > maxY) maxY = y;
    }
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
