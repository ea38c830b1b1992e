/*
 * Keeps a draggable box at its relative place while the chart changes size. Each drawing scales
 * the position last given by the user, limits it to the chart, applies a drag, passes the result
 * to StorePosition and then paints. Derived boxes alter these steps through Placed, StorePosition
 * and DrawBox.
 */
#include "chartkit/mp_info_layer.h"

#include "chartkit/info_box_geometry.h"
#include "chartkit/mp_window.h"

wxIMPLEMENT_DYNAMIC_CLASS(mpInfoLayer, mpLayer);

mpInfoLayer::mpInfoLayer() : mpInfoLayer(wxRect(0, 0, 1, 1)) {}

mpInfoLayer::mpInfoLayer(const wxRect& rect, const wxBrush* brush)
    : m_dim(rect), m_userPosition(rect.GetPosition()) {
    m_brush = brush ? *brush : *wxTRANSPARENT_BRUSH;
    m_type = mpLAYER_INFO;
}

// Zeroing the size makes the next Plot take its chart size as the reference, so the new position
// is not scaled there.
void mpInfoLayer::SetPosition(const wxPoint& p) {
    m_dim.SetPosition(p);
    m_userPosition = p;
    m_userWidth = m_userHeight = 0;
}

bool mpInfoLayer::Inside(const wxPoint& point) const {
    return InsideBox(point.x, point.y, m_dim.x, m_dim.y, m_dim.width, m_dim.height);
}

bool mpInfoLayer::TakeDragged() {
    const bool dragged = m_dragged;
    m_dragged = false;
    return dragged;
}

void mpInfoLayer::Plot(wxDC& dc, mpWindow& w) {
    const int width = w.GetScrX(), height = w.GetScrY();
    if (m_userWidth <= 0 || m_userHeight <= 0) {
        m_userWidth = width;
        m_userHeight = height;
    }
    const BoxPoint scaled =
        RescaledBoxPosition({m_userPosition.x, m_userPosition.y}, m_userWidth, m_userHeight, width, height);
    const BoxPoint shown = Placed(ReachableBoxPosition(scaled, m_dim.width, m_dim.height, width, height), w);
    m_dim.SetPosition(wxPoint(shown.x, shown.y));

    // A drag that started on the box, or whose pointer is still on it, moves it.
    const wxPoint delta = w.GetDragDelta();
    // Converts from a top-left to a centre origin: in an 800 by 600 chart, (400, 300) becomes (0,
    // 0).
    const wxPoint pointer(w.GetPointerX() - width / 2, w.GetPointerY() - height / 2);
    // The delta points back to where the pointer was, hence the subtraction below: a delta of (-5,
    // 0) moves the box 5 pixels right. m_shown still tells of the previous drawing here, so a box
    // not yet drawn cannot be caught.
    if (m_shown && m_visible && delta != wxPoint(0, 0) && (Inside(pointer) || Inside(pointer + delta))) {
        const BoxPoint moved = Placed(ReachableBoxPosition({m_dim.x - delta.x, m_dim.y - delta.y},
                                                           m_dim.width, m_dim.height, width, height),
                                      w);
        m_dim.SetPosition(wxPoint(moved.x, moved.y));
        m_userPosition = m_dim.GetPosition();
        m_userWidth = width;
        m_userHeight = height;
        m_dragged = true;
    }
    StorePosition(w);
    m_shown = m_visible && DrawBox(dc, w);
}

bool mpInfoLayer::DrawBox(wxDC& dc, mpWindow&) {
    dc.SetPen(m_pen);
    dc.SetBrush(m_brush);
    dc.DrawRectangle(m_dim);
    return true;
}

void mpInfoLayer::StorePosition(mpWindow&) {}
