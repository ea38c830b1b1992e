#pragma once
#include <cstddef>
#include <vector>

#include "chartkit/minmax_index.h"

// Reduction of a long series to what each pixel column shows (the M4
// aggregation: first, last, minimum and maximum of the column). Points are
// mapped with truncated pixels, so all points of a column share one x and the
// lines between them only paint the column's vertical extent: drawing the
// lead-in point, then per column the line from the previous point to the
// first, the column's extent and its last point, gives the picture of drawing
// every segment, with a bounded number of drawing calls.

struct CurvePixelMapping {
    double posX = 0, scaleX = 1; // px = (x - posX) * scaleX
    double posY = 0, scaleY = 1; // py = (posY - y) * scaleY
};

struct PixelPoint {
    int x = 0, y = 0;
    bool operator==(const PixelPoint&) const = default;
};

struct M4Column {
    int px = 0;
    int firstPy = 0, lastPy = 0, minPy = 0, maxPy = 0;
    std::size_t count = 0; // points in the column
    bool operator==(const M4Column&) const = default;
};

struct M4Result {
    bool hasLeadIn = false; // the last point left of the column range
    PixelPoint leadIn;
    std::vector<M4Column> columns; // in increasing px, only columns with points
    bool hasLeadOut = false;       // the first point right of the range
    PixelPoint leadOut;
    bool startsAtFirstPoint = false; // the first column holds point 0
};

// Whether a series can take the reduced path: xs sorted without NaN, ys
// without NaN, and a mapping whose horizontal scale is a positive number.
bool CanReduce(bool xsSortedNoNaN, bool ysFinite, const CurvePixelMapping& m);

// Columns colLo..colHi (centre-origin pixels). xs sorted without NaN, ys
// without NaN, index built over ys.
M4Result ReduceToColumns(const float* xs, const float* ys, std::size_t n, const MinMaxIndex& index,
                         const CurvePixelMapping& m, int colLo, int colHi);

// Line segments that draw a reduced series, in drawing order; a segment whose
// ends are equal is a dot.
struct PixelSegment {
    PixelPoint a, b;
};
std::vector<PixelSegment> SegmentsOf(const M4Result& r);
