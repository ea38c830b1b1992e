#pragma once
#include <cstddef>

// Bounding box of a series as its layer reports it: the data's extent padded
// by half a unit on every side, -1..1 for no data, and the top raised to show
// a target value. Samples whose time or value is not a finite number do not count.
struct SeriesBounds {
    double minX = -1, maxX = 1, minY = -1, maxY = 1;
};

SeriesBounds ComputeSeriesBounds(const float* xs, const float* ys, std::size_t n);
// maxY := target + 0.5 when that is higher.
SeriesBounds RaiseToTarget(SeriesBounds b, double target);
