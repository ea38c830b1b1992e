#pragma once
#include "chartkit/mp_layer.h"

// The value axis on the left, on the primary vertical mapping: ticks or
// dotted grid lines, labels, the rotated title and two notes at the top left.
class mpScaleY : public mpLayer {
public:
    // alignment: 2 at 50 pixels from the left edge (the one charts use), 0 near
    // the right edge, 1 at value 0 of the horizontal mapping.
    explicit mpScaleY(const wxString& title = wxT("Y"), int alignment = 2, bool ticks = true,
                      bool rightAxisPresent = false);

    bool HasBBox() override { return false; }
    void Plot(wxDC& dc, mpWindow& w) override;

    void SetTicks(bool ticks) { m_ticks = ticks; }
    bool GetTicks() const { return m_ticks; }
    void SetRightAxisPresent(bool present) { m_rightAxisPresent = present; }
    bool GetRightAxisPresent() const { return m_rightAxisPresent; }
    int GetAlignment() const { return m_alignment; }

    // Texts at the top left, centred on 10 and 22 pixels below the top edge.
    void SetUpperNote(const wxString& text) { m_upperNote = text; }
    const wxString& GetUpperNote() const { return m_upperNote; }
    void SetLowerNote(const wxString& text) { m_lowerNote = text; }
    const wxString& GetLowerNote() const { return m_lowerNote; }

private:
    int m_alignment;
    bool m_ticks;
    bool m_rightAxisPresent;
    wxString m_upperNote, m_lowerNote;

    wxDECLARE_CLASS(mpScaleY);
};
