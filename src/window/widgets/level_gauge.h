#pragma once
#include <wx/window.h>

// A horizontal level bar drawn by the program itself: the toolkit's native
// gauge on GTK ignores the bar colour, so a battery bar could not turn orange
// or red, and a background colour hid the bar altogether. The bar is drawn
// in the foreground colour over the background colour.
class LevelGauge : public wxWindow {
public:
    LevelGauge(wxWindow* parent, wxWindowID id, int range, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);

    void SetRange(int range);
    int GetRange() const { return m_range; }
    // Kept within 0 and the range.
    void SetValue(int value);
    int GetValue() const { return m_value; }

    bool SetForegroundColour(const wxColour& colour) override;
    bool SetBackgroundColour(const wxColour& colour) override;

    // Width of the bar in a gauge width pixels wide.
    static int BarWidth(int value, int range, int width);

private:
    void OnPaint(wxPaintEvent& event);

    int m_range = 100;
    int m_value = 0;
};
