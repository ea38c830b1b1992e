#pragma once
#include "chartkit/mp_info_layer.h"

// The note box: the record's note, one or more lines, in a framed box.
// Each drawing with text raises EVT_TEXTBOX_PLOTTED.
class mpInfoTextBox : public mpInfoLayer {
public:
    mpInfoTextBox();
    mpInfoTextBox(const wxRect& rect, const wxBrush* brush = wxTRANSPARENT_BRUSH);

    void SetText(const wxString& text) { m_text = text; }
    const wxString& GetText() const { return m_text; }

    using mpInfoLayer::SetPosition;
    // Places the box, kept within the chart area of the window.
    void SetPosition(const wxPoint& p, const mpWindow& w);

protected:
    bool DrawBox(wxDC& dc, mpWindow& w) override;
    void StorePosition(mpWindow& w) override;
    // Kept off the axes' numbers when the box fits between them.
    BoxPoint Placed(BoxPoint p, const mpWindow& w) const override;

private:
    wxString m_text;

    wxDECLARE_DYNAMIC_CLASS(mpInfoTextBox);
};
