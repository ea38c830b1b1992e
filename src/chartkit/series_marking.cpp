/*
 * Places and draws what series layers have in common, in pixels counted from the centre of the
 * chart area, so the device context's origin must already be there. Size, view and pointer are
 * read from the window, which gets back the key area's edge and the measured event. Half sizes are
 * integer divisions, so an odd size has its extra pixel at the right or bottom.
 */
#include "chartkit/series_marking.h"

#include <algorithm>
#include <cmath>

#include "chartkit/chart_events.h"
#include "chartkit/mp_window.h"

CurvePixelMapping PrimaryCurveMapping(const mpWindow& w) {
    return CurvePixelMapping{w.GetPosX(), w.GetScaleX(), w.GetPosY(), w.GetScaleY()};
}

CurvePixelMapping SecondaryCurveMapping(const mpWindow& w) {
    return CurvePixelMapping{w.GetPosX(), w.GetScaleX(), w.GetPosY2(), w.GetScaleY2()};
}

void DrawKeyLine(wxDC& dc, const mpWindow& w, int row) {
    const int left = -(w.GetScrX() / 2), top = -(w.GetScrY() / 2);
    dc.DrawLine(55 + left, row + top, 75 + left, row + top);
    // Titles keep clear of this edge, which is -325 in a chart 800 wide.
    w.ExtendKeyArea(75 + left);
}

int PointerColumn(const mpWindow& w) { return w.GetPointerX() - w.GetScrX() / 2; }

void DrawCrossHair(wxDC& dc, const mpWindow& w, int column, int row) {
    const int halfW = w.GetScrX() / 2, halfH = w.GetScrY() / 2;
    dc.SetPen(*wxGREY_PEN);
    dc.DrawLine(column, -halfH, column, w.GetScrY() - halfH);
    dc.DrawLine(-halfW, row, w.GetScrX() - halfW, row);
}

void DrawMarkerSquare(wxDC& dc, const mpWindow& w, int x, int y) {
    dc.SetBrush(wxBrush(w.GetBackgroundColour()));
    dc.DrawRectangle(x - 5, y - 5, 10, 10);
}

// At 800 x 600 with a bottom margin of 30 this gives left -350, top -270, width 750 and height
// 540; a secondary series cuts the width to 700. A chart smaller than its margins yields zero, not
// negative, sizes.
wxRect PlotArea(const mpWindow& w) {
    const int halfW = w.GetScrX() / 2, halfH = w.GetScrY() / 2;
    const int left = 50 - halfW;
    const int right = w.HasSecondarySeries() ? halfW - 50 : w.GetScrX() - halfW;
    const int top = 30 - halfH;
    const int bottom = halfH - w.GetMarginBottom();
    return wxRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

bool MarkableSample(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

void RaiseSeriesMeasured(mpWindow& w, mpLayer& series, const wxString& text, int which) {
    wxCommandEvent event(EVT_SERIES_MEASURED, wxID_ANY);
    event.SetEventObject(&series);
    event.SetString(text);
    event.SetInt(which);
    w.GetEventHandler()->ProcessEvent(event);
}

bool FindNearestByIteration(std::size_t count, const std::function<bool(double&, double&)>& next,
                            const std::function<bool(std::size_t, double&, double&, double&)>& getXYZ,
                            double xValue, double& x, double& y, double& z) {
    if (count < 1) return false;
    // The closest so far is kept as we read: no array of distances needed.
    std::size_t best = 0;
    double bestDistance = 0;
    double px = 0, py = 0;
    for (std::size_t i = 0; i < count && next(px, py); ++i) {
        const double d = std::fabs(xValue - px);
        // The first point is taken even at a NaN distance, which the first real distance then
        // replaces; the strict comparison keeps the lowest index on ties.
        if (i == 0 || d < bestDistance || (std::isnan(bestDistance) && !std::isnan(d))) {
            best = i;
            bestDistance = d;
        }
    }
    // If next fails at once, best is still 0 and getXYZ decides the result.
    return getXYZ(best, x, y, z);
}
