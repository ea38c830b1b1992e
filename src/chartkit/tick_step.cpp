#include "chartkit/tick_step.h"

#include <cmath>

namespace {
// The constant the tick rule has always used for ln 5; keeping it decides the
// same exponent at the exact powers of five.
constexpr double kLn5 = 1.609437912;
} // namespace

int TickExponent(double scale) {
    if (!(scale > 0) || !std::isfinite(scale)) return 0;
    const double n = std::floor(std::log(128.0 / scale) / kLn5);
    if (n > 300) return 300;
    if (n < -300) return -300;
    return static_cast<int>(n);
}

double TickStep(int exponent) {
    double step = 1.0;
    for (int i = 0; i < exponent; ++i) step *= 5.0;
    for (int i = 0; i > exponent; --i) step /= 5.0;
    return step;
}

double FirstTick(double edge, double step) { return std::floor(edge / step) * step; }

std::vector<double> TickValues(double low, double high, double step, int maxTicks) {
    std::vector<double> ticks;
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(low) || !std::isfinite(high)) return ticks;
    const double first = FirstTick(low, step);
    for (int k = 0; k < maxTicks; ++k) {
        const double v = first + k * step;
        if (!(v < high)) break;
        ticks.push_back(v);
    }
    return ticks;
}
