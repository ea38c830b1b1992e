/*
 * Changes the primary scales by a factor of 1.1 per zoom step and requests a repaint.
 */
#include "charts/mp_window.h"

mpWindow::mpWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxWindow(parent, id, pos, size, style) {
    SetBackgroundColour(*wxWHITE);
}

void mpWindow::ZoomIn() {
    m_scaleX *= 1.1;
    m_scaleY *= 1.1;
    UpdateAll();
}

void mpWindow::ZoomOut() {
    m_scaleX /= 1.1;
    m_scaleY /= 1.1;
    UpdateAll();
}

// Refresh only queues the repaint; false skips erasing the background.
void mpWindow::UpdateAll() { Refresh(false); }

void mpWindow::Fit() { UpdateAll(); }
