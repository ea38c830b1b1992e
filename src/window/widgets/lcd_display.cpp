/*
 * Paints a text as seven-segment characters in a fixed number of equal cells. Setting the value or
 * the digit count only stores it and asks for a repaint; the paint event then passes a buffered DC
 * to Render, which splits the text into cells, keeps those that fit and looks up the lit segments.
 * Render takes its target and size as arguments and changes no member, so it can draw on other DCs
 * too. The clock only adds the step from seconds to text.
 */
#include "window/widgets/lcd_display.h"

#include <algorithm>
#include <vector>

#include <wx/dcbuffer.h>
#include <wx/geometry.h>

#include "presentation/unit_label_texts.h"

namespace {
const wxColour kLcdBackground(18, 32, 24);
const wxColour kSegmentOn(80, 255, 140);
// Unlit segments are painted as well, so a blank cell still shows a faint 8.
const wxColour kSegmentOff(34, 58, 42);

// Cells: characters that take a digit cell, with the dot or colon that
// follows each, so "12.5" is three cells and "00:00:00" six.
struct Cell {
    wxUniChar c;
    bool dot = false;
    bool colon = false;
};

// A separator marks the cell before it instead of taking one of its own. A comma is treated as a
// dot, so either decimal mark gives the same read-out.
std::vector<Cell> CellsOf(const wxString& text) {
    std::vector<Cell> cells;
    for (wxUniChar c : text) {
        if (c == '.' || c == ',') {
            // back() needs a cell to mark: ".5" becomes a blank with a dot, then 5, which is two
            // cells.
            if (cells.empty()) cells.push_back({' '});
            cells.back().dot = true;
        } else if (c == ':') {
            if (cells.empty()) cells.push_back({' '});
            cells.back().colon = true;
        } else {
            cells.push_back({c});
        }
    }
    return cells;
}
} // namespace

unsigned LcdDisplay::SegmentsOf(wxUniChar c) {
    //            a=1 b=2 c=4 d=8 e=16 f=32 g=64
    static const unsigned digits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (c >= '0' && c <= '9') return digits[c.GetValue() - '0'];
    if (c == '-') return 0x40;
    if (c == 'E') return 0x79;
    // Characters without a pattern, the blank among them, light nothing but still fill their cell.
    return 0;
}

LcdDisplay::LcdDisplay(wxWindow* parent, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, wxID_ANY, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {
    // wxAutoBufferedPaintDC requires this style; it also stops the background being erased before
    // each paint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &LcdDisplay::OnPaint, this);
}

void LcdDisplay::SetNumberDigits(int digits) {
    // Render divides by this number, so it is kept at 1 or more.
    m_digits = digits > 0 ? digits : 1;
    Refresh();
}

void LcdDisplay::SetValue(const wxString& value) {
    m_value = value;
    Refresh();
}

void LcdDisplay::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Render(dc, GetClientSize());
}

void LcdDisplay::Render(wxDC& dc, const wxSize& size) const {
    dc.SetBrush(wxBrush(kLcdBackground));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, size.x, size.y);

    std::vector<Cell> cells = CellsOf(m_value);
    // Keep the rightmost cells when the text is longer than the display.
    if (static_cast<int>(cells.size()) > m_digits) cells.erase(cells.begin(), cells.end() - m_digits);
    // For 200 x 48 pixels and 6 digits: margin 6, cells 188 / 6 = 31.3 wide, digits 36 high and
    // min(22.6, 19.8) = 19.8 wide, strokes about 2.8 thick.
    const int margin = std::max(2, size.y / 8);
    const double cellWidth = double(size.x - 2 * margin) / m_digits;
    const double digitHeight = size.y - 2 * margin;
    const double digitWidth = std::min(cellWidth * 0.72, digitHeight * 0.55);
    const double thick = std::max(1.5, std::min(digitWidth, digitHeight) * 0.14);
    // Not negative after the cut above. "12.5" on 6 digits has 3 cells, so the offset is 3 and the
    // first three positions stay blank.
    const int offset = m_digits - static_cast<int>(cells.size()); // right-aligned

    for (int i = 0; i < m_digits; ++i) {
        const Cell cell = i >= offset ? cells[i - offset] : Cell{' '};
        const unsigned on = SegmentsOf(cell.c);
        const double x0 = margin + i * cellWidth + (cellWidth - digitWidth) / 2 - thick / 2;
        const double y0 = margin;
        const double w = digitWidth, h = digitHeight, half = h / 2;
        // Segment rectangles a..g.
        const wxRect2DDouble seg[7] = {
            {x0 + thick, y0, w - 2 * thick, thick},                             // a
            {x0 + w - thick, y0 + thick, thick, half - 1.5 * thick},            // b
            {x0 + w - thick, y0 + half + thick / 2, thick, half - 1.5 * thick}, // c
            {x0 + thick, y0 + h - thick, w - 2 * thick, thick},                 // d
            {x0, y0 + half + thick / 2, thick, half - 1.5 * thick},             // e
            {x0, y0 + thick, thick, half - 1.5 * thick},                        // f
            {x0 + thick, y0 + half - thick / 2, w - 2 * thick, thick},          // g
        };
        // Bit s of the mask lights seg[s], so the rectangles must stay in the order a to g that
        // SegmentsOf uses. The minimum of one pixel keeps strokes visible when rounding would give
        // 0.
        for (int s = 0; s < 7; ++s) {
            dc.SetBrush(wxBrush((on >> s) & 1 ? kSegmentOn : kSegmentOff));
            dc.DrawRectangle(wxRound(seg[s].m_x), wxRound(seg[s].m_y), std::max(1, wxRound(seg[s].m_width)),
                             std::max(1, wxRound(seg[s].m_height)));
        }
        const int dot = std::max(2, wxRound(thick));
        // Centres the separator a quarter of the cell's spare width in from its right edge, in the
        // gap after the digit.
        const int xSep = wxRound(margin + (i + 1) * cellWidth - dot / 2.0 - (cellWidth - digitWidth) / 4);
        dc.SetBrush(wxBrush(kSegmentOn));
        // Unlike segments, separators leave no faint mark when they are off.
        if (cell.dot) dc.DrawRectangle(xSep, wxRound(y0 + h - dot), dot, dot);
        if (cell.colon) {
            dc.DrawRectangle(xSep, wxRound(y0 + h * 0.3 - dot / 2.0), dot, dot);
            dc.DrawRectangle(xSep, wxRound(y0 + h * 0.7 - dot / 2.0), dot, dot);
        }
    }
}

LcdClock::LcdClock(wxWindow* parent, const wxPoint& pos, const wxSize& size) : LcdDisplay(parent, pos, size) {
    // Shows midnight from the start rather than an empty display. HH:MM:SS needs six cells, which
    // is the default digit count.
    SetSeconds(0);
}

void LcdClock::SetSeconds(long seconds) { SetValue(ClockText(seconds)); }
