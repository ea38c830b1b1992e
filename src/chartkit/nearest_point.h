#pragma once
#include <cstddef>

// The index of the point nearest in x to a value: the smallest |value - x|,
// the lowest index on ties. Both return n for n == 0.

// Any order of xs; one pass, no allocation.
std::size_t NearestIndexLinear(const float* xs, std::size_t n, double value);

// xs sorted ascending without NaN: binary search, the same answer.
std::size_t NearestIndexSorted(const float* xs, std::size_t n, double value);

// True when xs is ascending (equal neighbours allowed) and holds no NaN.
bool IsSortedWithoutNaN(const float* xs, std::size_t n);
