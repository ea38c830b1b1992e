/*
 * Reduces a curve with sorted x values to a few line segments per pixel column. ReduceToColumns
 * finds the samples in the column range by binary search, groups them by column and keeps each
 * group's first, last, lowest and highest pixel row, plus the neighbours just outside the range.
 * SegmentsOf then turns that result into lines, joining each column to the one before. CanReduce
 * has to hold first, because the search and the extremes rely on ordered, finite input.
 */
#include "chartkit/m4_reduction.h"

#include <algorithm>
#include <cmath>

#include "chartkit/view_mapping.h"

namespace {

inline int Px(const CurvePixelMapping& m, float x) { return ToPixel((x - m.posX) * m.scaleX); }
inline int Py(const CurvePixelMapping& m, float y) { return ToPixel((m.posY - y) * m.scaleY); }

// First index in [lo, hi) whose pixel column is >= column (px is
// non-decreasing over sorted xs).
std::size_t FirstAtOrRight(const float* xs, std::size_t lo, std::size_t hi, const CurvePixelMapping& m,
                           long long column) {
    // Samples before lo lie left of the column and those from hi on do not; if none qualifies, the
    // initial hi comes back.
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (Px(m, xs[mid]) < column)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

bool CanReduce(bool xsSortedNoNaN, bool ysFinite, const CurvePixelMapping& m) {
    // A positive scaleX keeps pixel columns in the order of the samples. The sign of scaleY is
    // free, since the column's extremes are ordered after mapping.
    return xsSortedNoNaN && ysFinite && m.scaleX > 0 && std::isfinite(m.scaleX) && std::isfinite(m.posX) &&
           std::isfinite(m.scaleY) && std::isfinite(m.posY);
}

M4Result ReduceToColumns(const float* xs, const float* ys, std::size_t n, const MinMaxIndex& index,
                         const CurvePixelMapping& m, int colLo, int colHi) {
    M4Result r;
    if (n == 0 || colLo > colHi) return r;
    const std::size_t begin = FirstAtOrRight(xs, 0, n, m, colLo);
    const std::size_t end = FirstAtOrRight(xs, begin, n, m, static_cast<long long>(colHi) + 1);
    // The neighbours outside the range are kept so that lines crossing the chart's edge are still
    // drawn.
    if (begin > 0) {
        r.hasLeadIn = true;
        r.leadIn = {Px(m, xs[begin - 1]), Py(m, ys[begin - 1])};
    }
    if (end < n) {
        r.hasLeadOut = true;
        r.leadOut = {Px(m, xs[end]), Py(m, ys[end])};
    }
    r.startsAtFirstPoint = begin == 0 && end > 0;
    constexpr std::size_t kScanLimit = 16;
    for (std::size_t i = begin; i < end;) {
        const int px = Px(m, xs[i]);
        // Searching from i + 1 makes each group hold at least one sample, so the loop advances.
        // The sum is taken in long long so that a px at the int maximum cannot overflow.
        const std::size_t j = FirstAtOrRight(xs, i + 1, end, m, static_cast<long long>(px) + 1);
        M4Column c;
        c.px = px;
        c.count = j - i;
        c.firstPy = Py(m, ys[i]);
        c.lastPy = Py(m, ys[j - 1]);
        float lo, hi;
        if (c.count <= kScanLimit) {
            lo = hi = ys[i];
            for (std::size_t k = i + 1; k < j; ++k) {
                lo = std::min(lo, ys[k]);
                hi = std::max(hi, ys[k]);
            }
        } else {
            // Longer runs ask the index for their extremes instead of reading each sample.
            const MinMaxIndex::Range range = index.Query(i, j);
            lo = range.min;
            hi = range.max;
        }
        const int a = Py(m, lo), b = Py(m, hi);
        c.minPy = std::min(a, b);
        c.maxPy = std::max(a, b);
        r.columns.push_back(c);
        i = j;
    }
    return r;
}

std::vector<PixelSegment> SegmentsOf(const M4Result& r) {
    std::vector<PixelSegment> out;
    // A column adds at most four segments, one joining line and three within it, and the lead-out
    // one more.
    out.reserve(r.columns.size() * 4 + 2);
    bool havePrevious = r.hasLeadIn;
    PixelPoint previous = r.leadIn;
    for (std::size_t k = 0; k < r.columns.size(); ++k) {
        const M4Column& c = r.columns[k];
        const PixelPoint first{c.px, c.firstPy}, last{c.px, c.lastPy};
        if (havePrevious)
            out.push_back({previous, first});
        else if (k == 0 && r.startsAtFirstPoint)
            out.push_back({first, first}); // the first point is drawn as a line to itself
        if (c.count > 1) {
            // The column's extent, walked first -> nearer extreme -> farther
            // extreme -> last, so that the extremes are line ends as they are
            // when every segment is drawn.
            const bool minNearer = std::abs(c.firstPy - c.minPy) <= std::abs(c.firstPy - c.maxPy);
            // With first 12, last 30, min 10 and max 40 the min is nearer, so the lines run 12 to
            // 10, 10 to 40 and 40 to 30.
            const PixelPoint nearExt{c.px, minNearer ? c.minPy : c.maxPy};
            const PixelPoint farExt{c.px, minNearer ? c.maxPy : c.minPy};
            if (!(nearExt == first)) out.push_back({first, nearExt});
            if (!(farExt == nearExt)) out.push_back({nearExt, farExt});
            if (!(last == farExt)) out.push_back({farExt, last});
            // In a flat column the three tests above add nothing, so this zero-length line stands
            // for its samples.
            if (c.minPy == c.maxPy) out.push_back({first, last});
        }
        previous = last;
        havePrevious = true;
    }
    // With no columns in between, this joins the lead-in straight to the lead-out, a line that
    // spans the whole range.
    if (r.hasLeadOut && havePrevious) out.push_back({previous, r.leadOut});
    return out;
}
