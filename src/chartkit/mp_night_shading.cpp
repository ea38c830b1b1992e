/*
 * Paints each span as a translucent band, then in a second pass draws a dashed level line with a
 * tick at its start for the marked ones. Both passes convert values to pixels through the window's
 * current view and clip to the same plot rectangle, counted from the window's centre. Two passes
 * keep every mark above every band, even where spans overlap.
 */
#include "chartkit/mp_night_shading.h"

#include <algorithm>

#include "chartkit/mp_window.h"

mpNightShading::mpNightShading() {
    m_type = mpLAYER_UNDEF;
    m_brush = wxBrush(wxColour(40, 60, 140, 40));
    m_pen = wxPen(wxColour(120, 0, 160), 2, wxPENSTYLE_SHORT_DASH);
}

void mpNightShading::Plot(wxDC& dc, mpWindow& w) {
    if (!m_visible || m_spans.empty()) return;
    const int halfW = w.GetScrX() / 2, halfH = w.GetScrY() / 2;
    const ViewMapping& view = w.GetView();
    // Within the axes: 50 pixels in from each side, above the time axis.
    const int left = 50 - halfW, right = halfW - 50, top = 10 - halfH, bottom = halfH - w.GetMarginBottom();
    if (right <= left || bottom <= top) return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(m_brush);
    for (const Span& s : m_spans) {
        const int x0 = std::max(left, PixelX(view, s.from)), x1 = std::min(right, PixelX(view, s.to));
        if (x1 > x0) dc.DrawRectangle(x0, top, x1 - x0, bottom - top);
    }
    if (!m_marksShown) return;
    dc.SetPen(m_pen);
    for (const Span& s : m_spans) {
        if (!s.marked) continue;
        const int y = PixelY(view, s.level);
        if (y < top || y > bottom) continue;
        const int x0 = std::max(left, PixelX(view, s.markFrom)), x1 = std::min(right, PixelX(view, s.markTo));
        if (x1 < x0) continue;
        // DrawLine leaves out its end point, hence the + 1: a mark clipped to x0 == x1 still gets
        // one pixel.
        dc.DrawLine(x0, y, x1 + 1, y);
        dc.DrawLine(x0, y - 4, x0, y + 5);
    }
}
