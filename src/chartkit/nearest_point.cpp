#include "chartkit/nearest_point.h"

#include <algorithm>
#include <cmath>

std::size_t NearestIndexLinear(const float* xs, std::size_t n, double value) {
    std::size_t best = n;
    double bestDistance = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = std::fabs(value - static_cast<double>(xs[i]));
        // NaN distances never win, but the first point is taken when all are NaN.
        if (best == n || d < bestDistance || (std::isnan(bestDistance) && !std::isnan(d))) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

std::size_t NearestIndexSorted(const float* xs, std::size_t n, double value) {
    if (n == 0) return n;
    if (std::isnan(value)) return 0;
    // First point at or above value.
    const float* right =
        std::lower_bound(xs, xs + n, value, [](float x, double v) { return static_cast<double>(x) < v; });
    const std::size_t r = static_cast<std::size_t>(right - xs);
    if (r == 0) return 0;
    // The last point below value, moved back to the first of its run of equal values.
    const float leftValue = xs[r - 1];
    const std::size_t l = static_cast<std::size_t>(std::lower_bound(xs, xs + r, leftValue) - xs);
    if (r == n) return l;
    const double dl = std::fabs(value - static_cast<double>(xs[l]));
    const double dr = std::fabs(value - static_cast<double>(xs[r]));
    return dr < dl ? r : l;
}

bool IsSortedWithoutNaN(const float* xs, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (std::isnan(xs[i])) return false;
        if (i > 0 && xs[i] < xs[i - 1]) return false;
    }
    return true;
}
