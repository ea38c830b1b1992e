/*
 * Draws a primary-axis curve with its key line and titles, and looks up the sample nearest the
 * pointer while measuring. Drawing and searching share the one iteration position that GetNextXY
 * advances, so each pass starts with Rewind. A measuring pass stores both the sample and its
 * pixel; later drawings work the pixel out again from the sample, and RereadMarkedSample replaces
 * the sample after the points changed.
 */
#include "chartkit/mp_fxy.h"

#include <algorithm>

#include "chartkit/chart_texts.h"
#include "chartkit/curve_painter.h"
#include "chartkit/mp_window.h"
#include "chartkit/series_marking.h"

wxIMPLEMENT_ABSTRACT_CLASS(mpFXY, mpLayer);

mpFXY::mpFXY(const wxString& name, int flags) : m_flags(flags) {
    m_name = name;
    m_type = mpLAYER_PLOT;
}

bool mpFXY::FindNearestX(double xValue, double& x, double& y, double& z) {
    return FindNearestByIteration(
        GetCount(), [this](double& a, double& b) { return GetNextXY(a, b); },
        [this](std::size_t i, double& a, double& b, double& c) { return GetXYZ(i, a, b, c); }, xValue, x, y,
        z);
}

// Searches by the stored x, not by an index, so samples added or removed before the marker do not
// shift it; if that x is gone, the nearest sample takes over. The marker's pixel is left to the
// next Plot.
void mpFXY::RereadMarkedSample() {
    if (!m_markerShown) return;
    Rewind();
    double x = 0, y = 0, z = 0;
    if (!FindNearestX(m_markedX, x, y, z)) {
        m_markerShown = false; // no sample left to stand on
        return;
    }
    m_markedX = x;
    m_markedY = y;
    m_measuredValue = y;
    m_secondMeasuredValue = z;
}

void mpFXY::Plot(wxDC& dc, mpWindow& w) {
    if (!m_visible) return;
    dc.SetPen(m_pen);
    const CurvePixelMapping mapping = PrimaryCurveMapping(w);
    Rewind();
    {
        // The clipper ends with this block, so the key line and titles are drawn unclipped.
        const wxDCClipper clip(dc, PlotArea(w));
        if (const SeriesStore* store = GetStore())
            DrawStoredCurve(dc, *store, mapping, w.GetScrX(), m_continuous);
        else
            DrawIteratedCurve(
                dc, [this](double& x, double& y) { return GetNextXY(x, y); }, mapping, m_continuous);
    }
    // m_hideKey matters only for an auxiliary series; a main one keeps its key line although the
    // flag starts as true.
    if (m_continuous) {
        if (!m_auxiliary)
            DrawKeyLine(dc, w, 22);
        else if (!m_hideKey)
            DrawKeyLine(dc, w, 10);
    }
    DrawTitles(dc, w);

    bool measured = false;
    if (w.GetPrimaryMeasuring() && !m_auxiliary) {
        // Drawing may have moved the iteration on, and a search from there would miss the samples
        // already read.
        Rewind();
        const int column = PointerColumn(w);
        const double xValue = ValueAtPixelX(w.GetView(), column);
        double x = 0, y = 0, z = 0;
        if (FindNearestX(xValue, x, y, z)) {
            const int row = PixelY(w.GetView(), y);
            DrawCrossHair(dc, w, column, row);
            m_measuredValue = y;
            m_secondMeasuredValue = z;
            // The square takes the pointer's column, to sit on the cross hair; the first drawing
            // without measuring moves it to the sample's own x.
            m_markX = column;
            m_markY = row;
            m_markedX = x;
            m_markedY = y;
            m_markerShown = true;
            measured = true;
            // Raised after the fields are set, so a handler that reads this series finds the new
            // sample.
            RaiseSeriesMeasured(w, *this, PrimaryMeasuredText(x, y), 1);
        }
    }
    if (m_markerShown && !m_auxiliary) {
        // Without a measuring pass the square follows its sample through
        // zoom, pan and resize.
        if (!measured) {
            m_markX = PixelX(w.GetView(), m_markedX);
            m_markY = PixelY(w.GetView(), m_markedY);
        }
        if (measured || MarkableSample(m_markedX, m_markedY)) {
            const wxDCClipper clip(dc, PlotArea(w));
            DrawMarkerSquare(dc, w, m_markX, m_markY);
        }
    }
}

namespace {
// The text with its middle replaced by "..." so that it fits in width.
wxString MiddleShortened(const wxString& text, wxDC& dc, int width) {
    // An odd count gives the extra character to the end: keeping 5 leaves 2 in front and 3 behind.
    const auto shortened = [&text](size_t keep) {
        return text.Left(keep / 2) + "..." + text.Right(keep - keep / 2);
    };
    // Binary search for the largest count that fits. With 10 characters and room for 6 it tries 5
    // (fits), 7 (too long) and 6 (fits), then stops. Zero is taken as fitting without a test, so
    // the dots alone come back even when they are wider than the space.
    size_t fits = 0, tooLong = text.length(); // characters kept
    while (tooLong - fits > 1) {
        const size_t keep = (fits + tooLong) / 2;
        (dc.GetTextExtent(shortened(keep)).x <= width ? fits : tooLong) = keep;
    }
    return shortened(fits);
}

// A title line centred on x = 10, moved right of the key lines and their
// notes when it would reach them, and shortened in the middle when it does
// not fit between them and the right edge (or the right axis): a record's
// title ends with its date, which must stay.
void DrawCentredTitle(wxDC& dc, const mpWindow& w, const wxString& text, int top) {
    const int halfW = w.GetScrX() / 2;
    const int left = w.GetKeyAreaRight() + 10;
    const int right = w.HasSecondarySeries() ? halfW - 50 : w.GetScrX() - halfW - 8;
    wxString shown = text;
    int width = dc.GetTextExtent(shown).x;
    if (width > right - left) {
        shown = MiddleShortened(text, dc, std::max(0, right - left));
        width = dc.GetTextExtent(shown).x;
    }
    // The left limit wins when both cannot be met. With left at -200 and a width of 500, x starts
    // at -240 and moves to -200.
    int x = 10 - width / 2;
    if (x < left) x = left;
    if (x + width > right) x = std::max(left, right - width);
    dc.DrawText(shown, x, top);
}
} // namespace

void mpFXY::DrawTitles(wxDC& dc, const mpWindow& w) {
    const int halfW = w.GetScrX() / 2, halfH = w.GetScrY() / 2;
    dc.SetTextForeground(*wxBLACK);
    wxCoord tw = 0, th = 0;
    if (!m_name.empty()) {
        // The three texts share the layer's one font, so each sets its size before measuring;
        // otherwise the size left by another text would apply.
        Font().SetPointSize(11);
        dc.SetFont(Font());
        dc.GetTextExtent(m_name, &tw, &th);
        // Only the two low bits choose the place: top centre, top left, bottom left or bottom
        // right. Flags of 5 give 1, the top left.
        switch (m_flags & 3) {
        case 0:
            DrawCentredTitle(dc, w, m_name, 6 - halfH);
            break;
        case 1:
            dc.DrawText(m_name, 8 - halfW, 6 - halfH);
            break;
        case 2:
            dc.DrawText(m_name, 8 - halfW, halfH - 6 - th);
            break;
        default:
            dc.DrawText(m_name, halfW - 8 - tw, halfH - 6 - th);
            break;
        }
    }
    if (!m_subtitle.empty()) {
        Font().SetPointSize(10);
        dc.SetFont(Font());
        DrawCentredTitle(dc, w, m_subtitle, 20 - halfH);
    }
    if (!m_footer.empty()) {
        Font().SetPointSize(8);
        dc.SetFont(Font());
        dc.GetTextExtent(m_footer, &tw, &th);
        dc.DrawText(m_footer, 60 - halfW, halfH - th);
    }
}
