/*
 * Asks for the half width of a moving average with a slider, and shows the resulting number of
 * points above it. Slider movements reach OnSlider, which stores the value at once, and closing
 * does not put the old one back. The caller therefore has to check ShowModal's result before using
 * GetHalfWidth.
 */
#include "window/dialogs/filter_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

FilterDialog::FilterDialog(wxWindow* parent, int halfWidth)
    : wxDialog(parent, wxID_ANY, "Postavke filtera"), m_halfWidth(halfWidth) {
    m_label = new wxStaticText(this, wxID_ANY, "Pelk");
    m_slider = new wxSlider(this, 0, halfWidth, 1, 10, wxDefaultPosition, wxSize(180, -1), wxSL_HORIZONTAL);
    auto* ok = new wxButton(this, kOkId, "OK");
    auto* close = new wxButton(this, kCloseId, "&zatvori");
    // The ids are not wxID_OK and wxID_CANCEL, so wxDialog must be told which button confirms and
    // which one Escape stands for.
    SetAffirmativeId(kOkId);
    SetEscapeId(kCloseId);
    // Enter confirms, as in any dialog.
    ok->SetDefault();
    // Set before the sizer fits the dialog, so the room is measured for the real sentence.
    m_label->SetLabel(LabelFor(halfWidth));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(ok, 0, wxALL, 5);
    buttons->Add(close, 0, wxALL, 5);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_label, 0, wxALL, 10);
    column->Add(m_slider, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER, 10);
    column->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizerAndFit(column);

    // Every kind of slider movement updates k and the label.
    Bind(wxEVT_SCROLL_TOP, &FilterDialog::OnSlider, this, 0);
    Bind(wxEVT_SCROLL_BOTTOM, &FilterDialog::OnSlider, this, 0);
    Bind(wxEVT_SCROLL_LINEUP, &FilterDialog::OnSlider, this, 0);
    Bind(wxEVT_SCROLL_LINEDOWN, &FilterDialog::OnSlider, this, 0);
    Bind(wxEVT_SCROLL_PAGEUP, &FilterDialog::OnSlider, this, 0);
    Bind(wxEVT_SCROLL_PAGEDOWN, &FilterDialog::OnSlider, this, 0);
    Bind(wxEVT_SCROLL_THUMBTRACK, &FilterDialog::OnSlider, this, 0);
    Bind(wxEVT_SCROLL_THUMBRELEASE, &FilterDialog::OnSlider, this, 0);
    Bind(wxEVT_SCROLL_CHANGED, &FilterDialog::OnSlider, this, 0);
}

// The window is the middle point plus halfWidth neighbours on each side: 1 gives 3 points, 10
// gives 21.
wxString FilterDialog::LabelFor(int halfWidth) {
    return wxString::Format("%d point Moving average Filter", 2 * halfWidth + 1);
}

void FilterDialog::OnSlider(wxScrollEvent&) {
    m_halfWidth = m_slider->GetValue();
    m_label->SetLabel(LabelFor(m_halfWidth));
}
