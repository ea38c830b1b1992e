/*
 * Offers line widths 1 to 7 in a drop-down list and returns the chosen one. Item 0 is width 1, so
 * the constructor subtracts one and GetWidth adds it back.
 */
#include "window/dialogs/pen_dialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>

PenDialog::PenDialog(wxWindow* parent, int currentWidth)
    : wxDialog(parent, wxID_ANY, "Stil linija na dijagramu") {
    wxArrayString items;
    for (int w = 1; w <= 7; ++w) items.Add(wxString::Format(L"Širina linije %d", w));
    m_choice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(150, 50), items);
    // A width outside the list selects the nearest end: 0 becomes 1 and item 0, 9 becomes 7 and
    // item 6.
    m_choice->SetSelection(std::clamp(currentWidth, 1, 7) - 1);
    auto* ok = new wxButton(this, kOkId, "OK", wxDefaultPosition, wxSize(60, 30));
    SetAffirmativeId(kOkId);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_choice, 0, wxALL, 10);
    column->Add(ok, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(column);
    // Wide enough for its whole title, with room for the close box.
    const int titleWidth = GetTextExtent(GetTitle()).GetWidth() + FromDIP(90);
    if (GetSize().GetWidth() < titleWidth) SetSize(titleWidth, -1);
    // Fixes the size reached here as the smallest one.
    SetMinSize(GetSize());
}

int PenDialog::GetWidth() const { return m_choice->GetSelection() + 1; }
