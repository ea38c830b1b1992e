#pragma once
#include <vector>

#include <wx/bitmap.h>
#include <wx/dialog.h>

class wxCheckBox;

// Raised by the tips dialog's check box; its id carries the new value (1
// checked, 0 unchecked), its object is the dialog.
wxDECLARE_EVENT(EVT_SHOW_TIPS_CHANGED, wxCommandEvent);

// One usage tip: a text and a picture.
class Tip {
public:
    Tip(const wxString& text, const wxBitmap& picture) : text(text), picture(picture) {}
    virtual ~Tip() = default;
    wxString text;
    wxBitmap picture;
};

// The modeless start-up tips dialog: one of seven tips at a time, paged with
// "Idući savjet", and the check box deciding whether it shows at start-up.
class TipsDialog : public wxDialog {
public:
    TipsDialog(wxWindow* parent, bool showAtStartup);

    unsigned GetCurrentTip() const { return m_current; }
    const std::vector<Tip>& GetTips() const { return m_tips; }
    wxCheckBox* GetCheckBox() const { return m_check; }

    // Draws the current tip (picture and broken text) onto dc.
    void DrawTip(wxDC& dc) const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnNextTip(wxCommandEvent& event);
    void OnCheck(wxCommandEvent& event);

    wxWindow* m_parent;
    std::vector<Tip> m_tips;
    unsigned m_current = 0;
    wxCheckBox* m_check = nullptr;
    bool m_lastValue = false;

    wxDECLARE_EVENT_TABLE();
};

// The seven tip texts in order.
std::vector<wxString> TipTexts();
