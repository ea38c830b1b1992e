/*
 * Drags, rescales and draws a box over the chart. Plot does all of this on each drawing, then
 * calls StorePosition and DrawBox, which derived classes can override.
 */
#include "charts/mp_info_layer.h"

#include "charts/info_box_geometry.h"
#include "charts/mp_window.h"

wxIMPLEMENT_DYNAMIC_CLASS(mpInfoLayer, mpLayer);

mpInfoLayer::mpInfoLayer() : mpInfoLayer(wxRect(0, 0, 1, 1)) {}

mpInfoLayer::mpInfoLayer(const wxRect& rect, const wxBrush* brush) : m_dim(rect) {
    m_brush = brush ? *brush : *wxTRANSPARENT_BRUSH;
    m_type = mpLAYER_INFO;
}

bool mpInfoLayer::Inside(const wxPoint& point) const {
    return InsideBox(point.x, point.y, m_dim.x, m_dim.y, m_dim.width, m_dim.height);
}

void mpInfoLayer::Plot(wxDC& dc, mpWindow& w) {
    const int width = w.GetScrX(), height = w.GetScrY();
    // Moves the pointer to the centre-origin pixels that m_dim uses, so that Inside compares like
    // with like.
    const wxPoint pointer(w.GetPointerX() - width / 2, w.GetPointerY() - height / 2);
    if (Inside(pointer)) {
        const wxPoint delta = w.GetDragDelta();
        m_dim.x -= delta.x;
        m_dim.y -= delta.y;
    }
    // At the first drawing the stored size is 0, so the box keeps its place and only the size is
    // recorded.
    if (width != m_winX || height != m_winY) {
        const BoxPoint p = RescaledBoxPosition({m_dim.x, m_dim.y}, m_winX, m_winY, width, height);
        m_dim.x = p.x;
        m_dim.y = p.y;
        m_winX = width;
        m_winY = height;
    }
    StorePosition(w);
    DrawBox(dc, w);
}

void mpInfoLayer::DrawBox(wxDC& dc, mpWindow&) {
    dc.SetPen(m_pen);
    dc.SetBrush(m_brush);
    dc.DrawRectangle(m_dim);
}

void mpInfoLayer::StorePosition(mpWindow&) {}
