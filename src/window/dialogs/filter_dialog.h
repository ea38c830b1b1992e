#pragma once
#include <wx/dialog.h>

class wxSlider;
class wxStaticText;
class wxScrollEvent;

// "Postavke filtera": the half width k of the moving average, 1 to 10.
class FilterDialog : public wxDialog {
public:
    // Button ids; ShowModal returns kOkId after OK.
    static constexpr int kOkId = 5100;
    static constexpr int kCloseId = 5101;

    FilterDialog(wxWindow* parent, int halfWidth);
    int GetHalfWidth() const { return m_halfWidth; }
    wxSlider* GetSlider() const { return m_slider; }
    wxStaticText* GetWidthLabel() const { return m_label; }

    // "%d point Moving average Filter" for 2k + 1 points.
    static wxString LabelFor(int halfWidth);

private:
    void OnSlider(wxScrollEvent& event);

    int m_halfWidth;
    wxSlider* m_slider = nullptr;
    wxStaticText* m_label = nullptr;
};
