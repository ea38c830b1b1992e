#pragma once
#include <vector>

// Axis ticks fall on powers of five (... 0.2, 1, 5, 25, 125 ...), the largest
// at or below 128 / scale, so that ticks are about 26 to 128 pixels apart.

// n = floor(ln(128 / scale) / ln 5); 0 for a scale that is not a positive number.
int TickExponent(double scale);

// 5^n, exact for n >= 0 so that time ticks land on whole seconds.
double TickStep(int exponent);

// floor(edge / step) * step: the first tick at or below the lower view edge.
double FirstTick(double edge, double step);

// Tick values from FirstTick(low) while below high. Empty for a step that is
// not a positive number; at most maxTicks values, so that a step lost in the
// rounding of a huge value cannot loop for ever.
std::vector<double> TickValues(double low, double high, double step, int maxTicks = 10000);
