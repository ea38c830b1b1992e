#pragma once
#include <wx/window.h>

// A seven-segment LCD read-out: a fixed number of digit cells showing a text
// right-aligned. Digits, blanks and '-' take a cell; '.' and ':' are drawn
// between cells. Display only.
class LcdDisplay : public wxWindow {
public:
    LcdDisplay(wxWindow* parent, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    void SetNumberDigits(int digits);
    int GetNumberDigits() const { return m_digits; }
    void SetValue(const wxString& value);
    const wxString& GetValue() const { return m_value; }

    // Draws the read-out onto dc in a rectangle of the given size.
    void Render(wxDC& dc, const wxSize& size) const;

    // Which of the seven segments (bit 0 = a ... bit 6 = g) light for a character.
    static unsigned SegmentsOf(wxUniChar c);

private:
    void OnPaint(wxPaintEvent& event);

    int m_digits = 6;
    wxString m_value;
};

// The clock variant: shows a time of day as HH:MM:SS.
class LcdClock : public LcdDisplay {
public:
    LcdClock(wxWindow* parent, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    // Whole seconds after midnight; hours count modulo 24.
    void SetSeconds(long seconds);
};
