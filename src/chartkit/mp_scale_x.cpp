/*
 * Draws the horizontal axis line, its ticks or grid lines, the time labels and the title, in
 * pixels counted from the window's centre. The tick spacing follows the view's horizontal scale,
 * and labels go from left to right, each tested against the end of the last one drawn. Plot may
 * change the window's bottom margin, which layers drawn later in the same pass then read.
 */
#include "chartkit/mp_scale_x.h"

#include "chartkit/chart_texts.h"
#include "chartkit/mp_window.h"
#include "chartkit/tick_step.h"
#include "chartkit/time_labels.h"

wxIMPLEMENT_CLASS(mpScaleX, mpLayer);

mpScaleX::mpScaleX(const wxString& title, int alignment, bool ticks, bool rightAxisPresent)
    : m_alignment(alignment), m_ticks(ticks), m_rightAxisPresent(rightAxisPresent) {
    m_name = title;
    m_pen = *wxGREY_PEN;
    m_type = mpLAYER_AXIS;
}

void mpScaleX::Plot(wxDC& dc, mpWindow& w) {
    const int halfW = w.GetScrX() / 2, halfH = w.GetScrY() / 2;
    const ViewMapping& view = w.GetView();
    bool absolute = w.GetAbsoluteTime();
    if (!w.GetRecordStartTime().IsValid()) {
        // No clock to count from: relative labels, and no room kept for a date line.
        absolute = false;
        // Has to happen before the margin is read below, because the axis row is derived from it.
        w.SetMarginBottom(35);
    }
    const int margin = w.GetMarginBottom();
    // In a window 800 pixels wide halfW is 400, so the line ends at 350 with a secondary series
    // and at 400 without.
    const int right = w.HasSecondarySeries() ? halfW - 50 : halfW;
    int row = halfH - margin;
    if (m_alignment == 0) row = 10 - halfH;
    if (m_alignment == 1) row = PixelY(view, 0);

    dc.SetPen(m_pen);
    dc.SetFont(Font());
    dc.SetTextForeground(*wxBLACK);
    dc.DrawLine(50 - halfW, row, right, row);

    wxPen dotted = m_pen;
    dotted.SetStyle(wxPENSTYLE_DOT);
    const int exponent = TickExponent(view.scaleX);
    const double step = TickStep(exponent);
    // Ticks finer than a second need the fraction, or they repeat a second.
    const int decimals = TickDecimals(exponent);
    int lastRight = kNoLabelRightEnd;
    for (double x : TickValues(view.posX - halfW / view.scaleX, view.posX + right / view.scaleX, step)) {
        const int px = PixelX(view, x);
        if (!(px > 50 - halfW && (px < halfW - 50 || !m_rightAxisPresent))) continue;
        if (m_ticks) {
            dc.DrawLine(px, row, px, row + 4);
        } else {
            dc.SetPen(dotted);
            dc.DrawLine(px, 30 - halfH, px, row);
            dc.SetPen(m_pen);
        }
        wxString time, date;
        if (absolute) {
            const AbsoluteTimeLabel label =
                AbsoluteTimeLabelFor(w.GetRecordStartTime(), x, decimals, w.GetCroatianForms());
            time = CroatianNumber(label.time, w.GetCroatianForms());
            date = label.date;
        } else {
            time = CroatianNumber(RelativeTimeLabel(x, decimals), w.GetCroatianForms());
        }
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(time, &tw, &th);
        const int left = px - tw / 2;
        // A skipped label keeps the tick or grid line already drawn and leaves lastRight alone, so
        // the next label is measured against the last one that was really drawn.
        if (!TimeLabelFits(left, lastRight)) continue;
        if (left + tw > w.GetScrX() - halfW) continue; // would be cut at the right edge
        dc.DrawText(time, left, row + 4);
        if (absolute) dc.DrawText(date, left, row + 14);
        // Labelled ticks come out longer: this line reaches row + 5, the plain tick above only row
        // + 3.
        dc.DrawLine(px, row + 5, px, row);
        lastRight = px + tw / 2;
    }

    if (m_alignment != 0 && !m_name.empty()) {
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(m_name, &tw, &th);
        dc.DrawText(m_name, 0, row + th + (absolute ? 12 : 0));
    }
}
