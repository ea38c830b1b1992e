#pragma once
#include <wx/gdicmn.h>

#include "charts/mp_layer.h"

// A box drawn over the chart that the user can drag with the left button and
// that keeps its relative place when the chart is resized. Its rectangle is
// in centre-origin pixels.
class mpInfoLayer : public mpLayer {
public:
    mpInfoLayer();
    mpInfoLayer(const wxRect& rect, const wxBrush* brush = wxTRANSPARENT_BRUSH);

    bool HasBBox() override { return false; }
    // Follows a drag, rescales to a new chart size, records the position in
    // the window, then draws the box.
    void Plot(wxDC& dc, mpWindow& w) override;

    wxPoint GetPosition() const { return m_dim.GetPosition(); }
    void SetPosition(const wxPoint& p) { m_dim.SetPosition(p); }
    wxSize GetSize() const { return m_dim.GetSize(); }
    const wxRect& GetRectangle() const { return m_dim; }
    // Whether a centre-origin point lies inside the box.
    bool Inside(const wxPoint& point) const;

protected:
    virtual void DrawBox(wxDC& dc, mpWindow& w);
    virtual void StorePosition(mpWindow& w);

    wxRect m_dim;
    int m_winX = 0, m_winY = 0; // chart size at the last drawing, 0 before it

    wxDECLARE_DYNAMIC_CLASS(mpInfoLayer);
};
