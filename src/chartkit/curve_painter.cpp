/*
 * Draws a curve's samples as joined lines or as dots, leaving out samples that are not finite
 * numbers. DrawStoredCurve picks the way for a stored series: dots when it is not continuous, the
 * column reduction when CanReduce allows it, and DrawEverySegment otherwise. DrawIteratedCurve
 * pulls its samples from a callback one at a time, so it needs no arrays and does no reduction.
 */
#include "chartkit/curve_painter.h"

#include <cmath>

#include "chartkit/view_mapping.h"

namespace {

// The formulas match those in m4_reduction.cpp; if they differed, a reduced curve would not land
// on the pixels of a fully drawn one.
inline int Px(const CurvePixelMapping& m, double x) { return ToPixel((x - m.posX) * m.scaleX); }
inline int Py(const CurvePixelMapping& m, double y) { return ToPixel((m.posY - y) * m.scaleY); }

// A sample that is not a finite number has no place on the chart: the curve
// breaks there (a gap) instead of jumping to the centre or an edge.
inline bool Drawable(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

void DrawDot(wxDC& dc, int x, int y, bool widePen) {
    if (widePen)
        dc.DrawLine(x, y, x, y);
    else
        dc.DrawPoint(x, y);
}

} // namespace

void DrawEverySegment(wxDC& dc, const float* xs, const float* ys, std::size_t n, const CurvePixelMapping& m) {
    int lastX = 0, lastY = 0;
    bool joined = false; // the previous point was drawn
    for (std::size_t i = 0; i < n; ++i) {
        if (!Drawable(xs[i], ys[i])) {
            joined = false;
            continue;
        }
        const int x = Px(m, xs[i]), y = Py(m, ys[i]);
        // The zero-length line gives a sample between two gaps its own mark: y values 1, NaN, 3
        // make two such lines and nothing between them.
        if (!joined)
            dc.DrawLine(x, y, x, y);
        else
            dc.DrawLine(lastX, lastY, x, y);
        lastX = x;
        lastY = y;
        joined = true;
    }
}

void DrawStoredCurve(wxDC& dc, const SeriesStore& store, const CurvePixelMapping& m, int chartWidth,
                     bool continuous) {
    const std::size_t n = store.Count();
    const float* xs = store.Xs().data();
    const float* ys = store.Ys().data();
    if (!continuous) {
        const bool widePen = dc.GetPen().GetWidth() > 1;
        for (std::size_t i = 0; i < n; ++i)
            if (Drawable(xs[i], ys[i])) DrawDot(dc, Px(m, xs[i]), Py(m, ys[i]), widePen);
        return;
    }
    if (!CanReduce(store.Sorted(), store.ValuesFinite(), m)) {
        DrawEverySegment(dc, xs, ys, n, m);
        return;
    }
    // Columns a wide pen can reach into the chart from outside still count.
    const int margin = dc.GetPen().GetWidth() + 2;
    // Columns count from the centre: a width of 801 with a pen of 1 gives -403 to 404.
    const M4Result reduced = ReduceToColumns(xs, ys, n, store.Index(), m, -chartWidth / 2 - margin,
                                             chartWidth - chartWidth / 2 + margin);
    for (const PixelSegment& s : SegmentsOf(reduced)) dc.DrawLine(s.a.x, s.a.y, s.b.x, s.b.y);
}

void DrawIteratedCurve(wxDC& dc, const std::function<bool(double&, double&)>& next,
                       const CurvePixelMapping& m, bool continuous) {
    const bool widePen = dc.GetPen().GetWidth() > 1;
    double x = 0, y = 0;
    bool first = true;
    int lastX = 0, lastY = 0;
    while (next(x, y)) {
        if (!Drawable(x, y)) {
            // The next finite sample must not be joined to the one before the gap.
            first = true;
            continue;
        }
        const int px = Px(m, x), py = Py(m, y);
        if (!continuous)
            DrawDot(dc, px, py, widePen);
        else if (first)
            dc.DrawLine(px, py, px, py);
        else
            dc.DrawLine(lastX, lastY, px, py);
        first = false;
        lastX = px;
        lastY = py;
    }
}
