/*
 * Draws a curve against the secondary vertical scale and runs that axis's measuring tool. Columns
 * are converted as for any series of the view, but rows go through PixelY2 and the secondary
 * mapping, which must be used together for the marker to lie on the curve. The marked sample
 * outlives the measuring pass, so the square can be placed again after the view changes.
 */
#include "chartkit/mp_fxy_pelk.h"

#include "chartkit/chart_texts.h"
#include "chartkit/curve_painter.h"
#include "chartkit/mp_window.h"
#include "chartkit/series_marking.h"

wxIMPLEMENT_ABSTRACT_CLASS(mpFXYPelk, mpLayer);

mpFXYPelk::mpFXYPelk(const wxString& name, int flags) : m_flags(flags) {
    m_name = name;
    m_type = mpLAYER_PLOT_PELK;
}

bool mpFXYPelk::FindNearestX(double xValue, double& x, double& y, double& z) {
    return FindNearestByIteration(
        GetCount(), [this](double& a, double& b) { return GetNextXY(a, b); },
        [this](std::size_t i, double& a, double& b, double& c) { return GetXYZ(i, a, b, c); }, xValue, x, y,
        z);
}

// Looks for the sample nearest the old marker x, which may differ from it once points are gone.
// The z found is dropped, as this axis measures a single value.
void mpFXYPelk::RereadMarkedSample() {
    if (!m_markerShown) return;
    Rewind();
    double x = 0, y = 0, z = 0;
    if (!FindNearestX(m_markedX, x, y, z)) {
        m_markerShown = false;
        return;
    }
    m_markedX = x;
    m_markedY = y;
    m_measuredValue = y;
}

void mpFXYPelk::Plot(wxDC& dc, mpWindow& w) {
    dc.SetPen(m_pen);
    const CurvePixelMapping mapping = SecondaryCurveMapping(w);
    Rewind();
    {
        const wxDCClipper clip(dc, PlotArea(w));
        if (const SeriesStore* store = GetStore())
            DrawStoredCurve(dc, *store, mapping, w.GetScrX(), m_continuous);
        else
            DrawIteratedCurve(
                dc, [this](double& x, double& y) { return GetNextXY(x, y); }, mapping, m_continuous);
    }
    if (m_continuous) DrawKeyLine(dc, w, 35);

    bool measured = false;
    if (w.GetSecondaryMeasuring()) {
        // The search reads on from the current position, which the drawing above has used.
        Rewind();
        const int column = PointerColumn(w);
        const double xValue = ValueAtPixelX(w.GetView(), column);
        double x = 0, y = 0, z = 0;
        if (FindNearestX(xValue, x, y, z)) {
            const int row = PixelY2(w.GetView(), y);
            DrawCrossHair(dc, w, column, row);
            m_measuredValue = y;
            // While measuring, the marker keeps the pointer's column, even if the nearest sample
            // lies a little to the side.
            m_markX = column;
            m_markY = row;
            m_markedX = x;
            m_markedY = y;
            m_markerShown = true;
            measured = true;
            RaiseSeriesMeasured(w, *this, SecondaryMeasuredText(y), 2);
        }
    }
    if (m_markerShown) {
        // The pixel from the last measuring pass is stale after a zoom or resize, so it is derived
        // again from the sample.
        if (!measured) {
            m_markX = PixelX(w.GetView(), m_markedX);
            m_markY = PixelY2(w.GetView(), m_markedY);
        }
        if (measured || MarkableSample(m_markedX, m_markedY)) {
            const wxDCClipper clip(dc, PlotArea(w));
            DrawMarkerSquare(dc, w, m_markX, m_markY);
        }
    }
}
