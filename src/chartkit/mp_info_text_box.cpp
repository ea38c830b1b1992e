/*
 * Fits a framed box to the lines of a note, paints it and reports its position by an event. A
 * position given with a window is clamped once when set, while Placed limits the box again at each
 * drawing and drag, using the size from the drawing before. An empty note paints nothing and sends
 * no event.
 */
#include "chartkit/mp_info_text_box.h"

#include <algorithm>

#include <wx/tokenzr.h>

#include "chartkit/chart_events.h"
#include "chartkit/info_box_geometry.h"
#include "chartkit/mp_window.h"

wxIMPLEMENT_DYNAMIC_CLASS(mpInfoTextBox, mpInfoLayer);

mpInfoTextBox::mpInfoTextBox() : mpInfoTextBox(wxRect(200, 20, 40, 40)) {}

mpInfoTextBox::mpInfoTextBox(const wxRect& rect, const wxBrush* brush) : mpInfoLayer(rect, brush) {
    mpInfoLayer::SetPosition(wxPoint(-50, -50));
}

void mpInfoTextBox::SetPosition(const wxPoint& p, const mpWindow& w) {
    const BoxPoint clamped = ClampBoxPosition({p.x, p.y}, w.GetScrX(), w.GetScrY());
    mpInfoLayer::SetPosition(wxPoint(clamped.x, clamped.y));
}

BoxPoint mpInfoTextBox::Placed(BoxPoint p, const mpWindow& w) const {
    // Between the left axis (numbers left of x = 50), the right axis when
    // there is one (numbers right of 50 from the right edge) and the time
    // axis's numbers under the bottom margin.
    const int halfW = w.GetScrX() / 2, halfH = w.GetScrY() / 2;
    // In an 800-pixel chart left is -349. With a right axis and a box 100 wide, right is 250, so
    // the box ends at 350, where that axis's strip begins.
    const int left = 50 - halfW + 1;
    const int right = (w.HasSecondarySeries() ? halfW - 50 : w.GetScrX() - halfW) - m_dim.width;
    const int top = -halfH, bottom = halfH - w.GetMarginBottom() - m_dim.height;
    // std::clamp needs ordered limits; a box too large for the gap keeps its coordinate.
    if (left <= right) p.x = std::clamp(p.x, left, right);
    if (top <= bottom) p.y = std::clamp(p.y, top, bottom);
    return p;
}

void mpInfoTextBox::StorePosition(mpWindow& w) { w.SetNoteBoxPosition(wxRealPoint(m_dim.x, m_dim.y)); }

bool mpInfoTextBox::DrawBox(wxDC& dc, mpWindow& w) {
    if (m_text.empty()) return false;
    // The null escape character keeps backslashes in the note as they are.
    const wxArrayString lines = wxSplit(m_text, '\n', '\0');
    dc.SetFont(Font());
    dc.SetTextForeground(*wxBLACK);
    wxCoord widest = 0, lineHeight = 0;
    for (const wxString& line : lines) {
        wxCoord tw = 0, th = 0;
        // A space stands in for an empty line, so a note of blank lines still gets a line height.
        dc.GetTextExtent(line.empty() ? wxString(" ") : line, &tw, &th);
        widest = std::max(widest, tw);
        lineHeight = std::max(lineHeight, th);
    }
    m_dim.width = static_cast<int>(widest) + 10;
    m_dim.height = static_cast<int>(lines.size()) * lineHeight + 10;
    dc.SetPen(m_pen);
    dc.SetBrush(*wxLIGHT_GREY_BRUSH);
    dc.DrawRectangle(m_dim);
    int top = m_dim.y + 5;
    for (const wxString& line : lines) {
        dc.DrawText(line, m_dim.x + 5, top);
        top += lineHeight;
    }

    // Carries x as the int and y as the extra long. ProcessEvent runs the handlers before it
    // returns, so they act in the middle of the drawing.
    wxCommandEvent event(EVT_TEXTBOX_PLOTTED, wxID_ANY);
    event.SetEventObject(this);
    event.SetInt(m_dim.x);
    event.SetExtraLong(m_dim.y);
    w.GetEventHandler()->ProcessEvent(event);
    return true;
}
