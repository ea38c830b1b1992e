// The per-column reduction against the plain per-point computation: the
// same columns, and the same pixels painted when its segments and every
// segment of the series are rasterised.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "chartkit/m4_reduction.h"
#include "chartkit/view_mapping.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Integer line rasteriser (Bresenham), both ends included.
void Rasterise(PixelPoint a, PixelPoint b, int colLo, int colHi, Pixels& out) {
    // The error term starts at dx + dy, with dy held as a negative number, so one loop serves
    // lines of any slope and direction.
    int x = a.x, y = a.y;
    const int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
    const int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        // Columns outside the range are still walked, only not recorded, so a line that enters
        // from far outside leaves the same pixels in view as the whole line would.
        if (x >= colLo && x <= colHi) out.insert({x, y});
        if (x == b.x && y == b.y) break;
        // Both tests below use this one doubled error, taken before either step, so x and y can
        // both move in one pass. From (0,0) to (2,1) the error starts at 1 and the pixels are
        // (0,0), (1,1), (2,1); walked from the other end, the middle one is (1,0).
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

// Parallel vectors: xs[i] and ys[i] are one point, and the loops below use xs.size() for both.
struct Series {
    std::vector<float> xs, ys;
};

Series NoisySeries(std::mt19937& rng, std::size_t n, double dtMax) {
    Series s;
    double t = static_cast<double>(rng() % 50);
    std::normal_distribution<double> noise(0, 3);
    for (std::size_t i = 0; i < n; ++i) {
        s.xs.push_back(static_cast<float>(t));
        s.ys.push_back(static_cast<float>(20 + 10 * std::sin(t / 40) + noise(rng)));
        // The step runs from 0 to just under dtMax, so times may repeat but never decrease.
        t += (rng() % 1000) / 1000.0 * dtMax;
    }
    return s;
}

// A point lands at ((x - posX) * scaleX, (posY - y) * scaleY), so with a positive scaleY larger
// values lie higher on the screen.
CurvePixelMapping Mapping(double posX, double scaleX, double posY, double scaleY) {
    return CurvePixelMapping{posX, scaleX, posY, scaleY};
}

TEST(M4Reduction, ColumnsMatchThePerPointComputation) {
    std::mt19937 rng(3);
    for (int round = 0; round < 60; ++round) {
        const Series s = NoisySeries(rng, 200 + rng() % 3000, 1.5);
        MinMaxIndex index;
        index.Build(s.ys.data(), s.ys.size());
        const double span = s.xs.back() - s.xs.front();
        // The factor runs from 0.2 to 10.1, so the whole series is 80 to 4040 pixels wide against
        // a view of 805 columns: some rounds fit inside it, others run past its edges.
        const double scaleX = 400.0 / span * (0.2 + (rng() % 100) / 10.0);
        const auto m = Mapping(s.xs.front() + span * (rng() % 100) / 100.0, scaleX, 20, 7);
        const int lo = -402, hi = 402;
        const M4Result r = ReduceToColumns(s.xs.data(), s.ys.data(), s.xs.size(), index, m, lo, hi);

        std::vector<M4Column> expected;
        bool leadIn = false, leadOut = false;
        for (std::size_t i = 0; i < s.xs.size(); ++i) {
            const int px = ToPixel((s.xs[i] - m.posX) * m.scaleX),
                      py = ToPixel((m.posY - s.ys[i]) * m.scaleY);
            // Points outside the view make no column; they only record that the curve continues on
            // that side.
            if (px < lo) {
                leadIn = true;
                continue;
            }
            if (px > hi) {
                leadOut = true;
                continue;
            }
            // Times never decrease and scaleX is positive, so the points of one column are
            // adjacent and comparing with the last column is enough. The count starts at 0 because
            // the shared code below also counts this first point.
            if (expected.empty() || expected.back().px != px)
                expected.push_back(M4Column{px, py, py, py, py, 0});
            M4Column& c = expected.back();
            c.lastPy = py;
            c.minPy = std::min(c.minPy, py);
            c.maxPy = std::max(c.maxPy, py);
            ++c.count;
        }
        ASSERT_EQ(r.columns, expected) << "round " << round;
        EXPECT_EQ(r.hasLeadIn, leadIn);
        EXPECT_EQ(r.hasLeadOut, leadOut);
    }
}

TEST(M4Reduction, PaintsThePixelsOfEverySegment) {
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        const Series s = NoisySeries(rng, 100 + rng() % 20000, 2.0);
        MinMaxIndex index;
        index.Build(s.ys.data(), s.ys.size());
        const double span = s.xs.back() - s.xs.front();
        // From far zoomed out to a few points per screen.
        const double scaleX = 400.0 / span * std::pow(10.0, (rng() % 400) / 100.0 - 1);
        // Over the rounds the series can be from 40 to about 390,000 pixels wide, and pixel 0
        // falls on a time within its first 99 %.
        const auto m = Mapping(s.xs.front() + span * (rng() % 100) / 100.0, scaleX, 20, 5);
        const int lo = -404, hi = 404;

        Pixels every, reduced;
        for (std::size_t i = 0; i < s.xs.size(); ++i) {
            const PixelPoint p{ToPixel((s.xs[i] - m.posX) * m.scaleX),
                               ToPixel((m.posY - s.ys[i]) * m.scaleY)};
            // The first point has no predecessor and is paired with itself, which paints a single
            // pixel.
            const PixelPoint q = i == 0 ? p
                                        : PixelPoint{ToPixel((s.xs[i - 1] - m.posX) * m.scaleX),
                                                     ToPixel((m.posY - s.ys[i - 1]) * m.scaleY)};
            // This only saves work: a segment wholly to one side has no pixel in view, while one
            // that crosses the whole view is kept.
            if (std::max(p.x, q.x) < lo - 1 || std::min(p.x, q.x) > hi + 1) continue;
            // Drawn from the earlier point to the later, since the rasteriser can choose other
            // pixels in the opposite direction.
            Rasterise(q, p, lo, hi, every);
        }
        const M4Result r = ReduceToColumns(s.xs.data(), s.ys.data(), s.xs.size(), index, m, lo, hi);
        const std::vector<PixelSegment> segments = SegmentsOf(r);
        for (const PixelSegment& seg : segments) Rasterise(seg.a, seg.b, lo, hi, reduced);
        ASSERT_EQ(reduced, every) << "round " << round << " n " << s.xs.size();
        // Bounded work: at most about four segments per column.
        EXPECT_LE(segments.size(), 4 * static_cast<std::size_t>(hi - lo + 1) + 2);
    }
}

TEST(M4Reduction, EdgeCases) {
    MinMaxIndex index;
    const std::vector<float> xs{0, 1000}, ys{0, 10};
    index.Build(ys.data(), ys.size());
    // Both points outside the view: the one segment across it is kept.
    M4Result r = ReduceToColumns(xs.data(), ys.data(), 2, index, Mapping(500, 10, 0, 1), -400, 400);
    EXPECT_TRUE(r.columns.empty());
    ASSERT_EQ(SegmentsOf(r).size(), 1u);
    // (0 - 500) * 10 = -5000 and (1000 - 500) * 10 = 5000: the ends keep their true positions
    // outside the view, which preserves the slope of the line across it.
    EXPECT_EQ(SegmentsOf(r)[0].a, (PixelPoint{-5000, 0}));
    EXPECT_EQ(SegmentsOf(r)[0].b, (PixelPoint{5000, -10}));
    // A single point in view is drawn as a dot.
    const std::vector<float> one{5}, oneY{2};
    // The index is rebuilt whenever the values change, as it must describe the same array that is
    // passed to the reduction.
    index.Build(oneY.data(), 1);
    r = ReduceToColumns(one.data(), oneY.data(), 1, index, Mapping(0, 1, 0, 1), -400, 400);
    ASSERT_EQ(SegmentsOf(r).size(), 1u);
    EXPECT_EQ(SegmentsOf(r)[0].a, SegmentsOf(r)[0].b);
    // No points: nothing.
    EXPECT_TRUE(
        SegmentsOf(ReduceToColumns(one.data(), oneY.data(), 0, index, Mapping(0, 1, 0, 1), -4, 4)).empty());
    // Mappings the reduction cannot take.
    EXPECT_FALSE(CanReduce(true, true, Mapping(0, 0, 0, 1)));
    EXPECT_FALSE(CanReduce(true, true, Mapping(0, -1, 0, 1)));
    EXPECT_FALSE(CanReduce(true, true, Mapping(0, NAN, 0, 1)));
    EXPECT_FALSE(CanReduce(false, true, Mapping(0, 1, 0, 1)));
    EXPECT_FALSE(CanReduce(true, false, Mapping(0, 1, 0, 1)));
    // A negative Y scale is accepted: it only turns the curve upside down and leaves the order of
    // the columns alone, unlike a negative X scale.
    EXPECT_TRUE(CanReduce(true, true, Mapping(0, 1, 0, -1)));
}

} // namespace
