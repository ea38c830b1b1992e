#pragma once
#include <wx/dialog.h>

class wxChoice;

// "Stil linija na dijagramu": a line width from 1 to 7.
class PenDialog : public wxDialog {
public:
    // The OK button's id, which ShowModal returns after OK.
    static constexpr int kOkId = 5100;

    PenDialog(wxWindow* parent, int currentWidth);
    // The chosen width (item + 1); the caller uses it only after OK.
    int GetWidth() const;
    wxChoice* GetChoice() const { return m_choice; }

private:
    wxChoice* m_choice = nullptr;
};
