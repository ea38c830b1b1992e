#pragma once
#include "chartkit/info_box_geometry.h"
#include <wx/gdicmn.h>

#include "chartkit/mp_layer.h"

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

    // Where the box is drawn now.
    wxPoint GetPosition() const { return m_dim.GetPosition(); }
    // Places the box; it is kept there at the current chart size.
    void SetPosition(const wxPoint& p);
    // The position last given or dragged to, before any rescaling.
    wxPoint GetUserPosition() const { return m_userPosition; }
    wxSize GetSize() const { return m_dim.GetSize(); }
    const wxRect& GetRectangle() const { return m_dim; }
    // Whether a centre-origin point lies inside the box.
    bool Inside(const wxPoint& point) const;
    // Whether the box was drawn at the last drawing (an empty or hidden box
    // catches no drags).
    bool IsShownOnChart() const { return m_shown; }
    // True once after the user dragged the box.
    bool TakeDragged();

protected:
    // Draws the box; false when there was nothing to draw.
    virtual bool DrawBox(wxDC& dc, mpWindow& w);
    virtual void StorePosition(mpWindow& w);
    // Where the box is shown for the place the user gave it (centre-origin).
    virtual BoxPoint Placed(BoxPoint p, const mpWindow&) const { return p; }

    wxRect m_dim;

private:
    // The position is kept as the user gave it, with the chart size it was
    // given at, and scaled from there: repeated resizing never drifts.
    wxPoint m_userPosition;
    int m_userWidth = 0, m_userHeight = 0; // 0: the size at the next drawing
    bool m_shown = false;
    bool m_dragged = false;

    wxDECLARE_DYNAMIC_CLASS(mpInfoLayer);
};
