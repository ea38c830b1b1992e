#pragma once
#include "chartkit/mp_layer.h"

// The value axis on the right, on the secondary vertical mapping: ticks
// pointing right or dotted lines across the chart, one-decimal labels, the
// title reading downwards, and the title's first word as the secondary
// series' legend row.
class mpScaleYPelk : public mpLayer {
public:
    // alignment: 5 at 50 pixels from the right edge (the one charts use), 2
    // near the left edge, 0 at 20 pixels from the right edge.
    explicit mpScaleYPelk(const wxString& title = wxT("Y"), int alignment = 5, bool ticks = true);

    bool HasBBox() override { return false; }
    void Plot(wxDC& dc, mpWindow& w) override;

    void SetTicks(bool ticks) { m_ticks = ticks; }
    bool GetTicks() const { return m_ticks; }
    int GetAlignment() const { return m_alignment; }

private:
    int m_alignment;
    bool m_ticks;

    wxDECLARE_CLASS(mpScaleYPelk);
};
