/*
 * Paints a horizontal bar whose length is the value's share of the range. The setters keep the
 * range at 1 or more and the value between 0 and the range, then ask for a repaint, in which
 * BarWidth turns the two into pixels.
 */
#include "window/widgets/level_gauge.h"

#include <algorithm>

#include <wx/dcbuffer.h>

LevelGauge::LevelGauge(wxWindow* parent, wxWindowID id, int range, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE), m_range(std::max(range, 1)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Calling the base class directly skips the overrides and their Refresh.
    wxWindow::SetForegroundColour(wxColour(53, 132, 228));
    wxWindow::SetBackgroundColour(wxColour(225, 225, 225));
    Bind(wxEVT_PAINT, &LevelGauge::OnPaint, this);
}

void LevelGauge::SetRange(int range) {
    m_range = std::max(range, 1);
    // A smaller range pulls the value down with it: 80 becomes 50 when the range drops to 50.
    m_value = std::clamp(m_value, 0, m_range);
    Refresh();
}

void LevelGauge::SetValue(int value) {
    m_value = std::clamp(value, 0, m_range);
    Refresh();
}

bool LevelGauge::SetForegroundColour(const wxColour& colour) {
    const bool changed = wxWindow::SetForegroundColour(colour);
    Refresh();
    return changed;
}

bool LevelGauge::SetBackgroundColour(const wxColour& colour) {
    const bool changed = wxWindow::SetBackgroundColour(colour);
    Refresh();
    return changed;
}

int LevelGauge::BarWidth(int value, int range, int width) {
    if (range <= 0 || width <= 0) return 0;
    // Multiplying first keeps the fraction until the end, and long long keeps the product from
    // overflowing: 1 of 3 at width 100 gives 33.
    return static_cast<int>(static_cast<long long>(std::clamp(value, 0, range)) * width / range);
}

void LevelGauge::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(wxPen(wxColour(160, 160, 160)));
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(0, 0, size.x, size.y);
    const int bar = BarWidth(m_value, m_range, size.x - 2);
    if (bar > 0) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(GetForegroundColour()));
        dc.DrawRectangle(1, 1, bar, size.y - 2);
    }
}
