#pragma once
#include "chartkit/mp_info_layer.h"

// The legend: one row per series that shows a measuring marker (and a second
// row for a positive second value), each with the series' key line.
class mpInfoLegend : public mpInfoLayer {
public:
    mpInfoLegend();
    mpInfoLegend(const wxRect& rect, const wxBrush* brush = wxTRANSPARENT_BRUSH);

protected:
    bool DrawBox(wxDC& dc, mpWindow& w) override;
    void StorePosition(mpWindow& w) override;

    wxDECLARE_DYNAMIC_CLASS(mpInfoLegend);
};
