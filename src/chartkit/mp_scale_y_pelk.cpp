/*
 * Draws the vertical axis for the secondary scale, reading posY2 and scaleY2 from the view. The
 * labels stand between the axis line and the title along the right edge, and they shrink together
 * when the widest does not fit. The layer's own font is set again before the title and its first
 * word are drawn.
 */
#include "chartkit/mp_scale_y_pelk.h"

#include <algorithm>
#include <vector>

#include "chartkit/chart_texts.h"
#include "chartkit/mp_window.h"
#include "chartkit/tick_step.h"

wxIMPLEMENT_CLASS(mpScaleYPelk, mpLayer);

mpScaleYPelk::mpScaleYPelk(const wxString& title, int alignment, bool ticks)
    : m_alignment(alignment), m_ticks(ticks) {
    m_name = title;
    m_pen = *wxGREY_PEN;
    m_type = mpLAYER_AXIS;
}

void mpScaleYPelk::Plot(wxDC& dc, mpWindow& w) {
    // Set anew on each drawing, so a pen given to this layer in between has no effect.
    m_pen = *wxGREY_PEN;
    const int width = w.GetScrX();
    const int halfW = width / 2, halfH = w.GetScrY() / 2;
    const ViewMapping& view = w.GetView();
    const int margin = w.GetMarginBottom();
    int column = halfW - 50;
    if (m_alignment == 2) column = 40 - halfW;
    if (m_alignment == 0) column = halfW - 20;

    dc.SetPen(m_pen);
    dc.SetFont(Font());
    dc.SetTextForeground(*wxBLACK);
    dc.DrawLine(column, -halfH, column, halfH - margin);

    wxPen dotted = m_pen;
    dotted.SetStyle(wxPENSTYLE_DOT);
    const int exponent = TickExponent(view.scaleY2);
    const double step = TickStep(exponent);
    const std::vector<double> ticks =
        TickValues(view.posY2 - halfH / view.scaleY2, view.posY2 + halfH / view.scaleY2, step);
    // The labels stay left of the title, which reads downwards along the
    // right edge: wide ones get a smaller font, as far as that stays readable.
    if (!m_name.empty() && m_alignment != 2 && Font().IsOk()) {
        const int titleHeight = dc.GetTextExtent(m_name).y;
        // With the column at halfW - 50 this comes to 36 - titleHeight whatever the window's
        // width: a title 16 pixels high leaves 20. A room of zero or less keeps the full font.
        const int room = (halfW - 5 - titleHeight - 3) - (column + 6);
        int widest = 0;
        for (double y : ticks) widest = std::max(widest, dc.GetTextExtent(RightAxisLabel(y, exponent)).x);
        if (widest > room && room > 0) {
            wxFont labelFont = Font();
            labelFont.SetFractionalPointSize(
                std::max(kSmallestLabelPoints, Font().GetFractionalPointSize() * room / widest));
            dc.SetFont(labelFont);
        }
    }
    int lastTop = kNoLabelTop;
    for (double y : ticks) {
        const int py = PixelY2(view, y);
        if (!(py < halfH - 30)) continue;
        if (m_ticks) {
            dc.DrawLine(column + 4, py, column, py);
        } else {
            dc.SetPen(dotted);
            // Runs past both window edges and is clipped there, so it crosses the whole chart
            // wherever the column stands.
            dc.DrawLine(-width, py, width, py);
            dc.SetPen(m_pen);
        }
        const wxString label = CroatianNumber(RightAxisLabel(y, exponent), w.GetCroatianForms());
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(label, &tw, &th);
        const int top = py - th / 2;
        if (top < -halfH) continue; // would be cut at the top edge
        if (!ValueLabelFits(top, th, lastTop)) continue;
        dc.DrawText(label, column + 6, top);
        lastTop = top;
    }

    dc.SetFont(Font());
    if (!m_name.empty()) {
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(m_name, &tw, &th);
        // Turned by -90 degrees, the text extends to the left of halfW - 5 by its height, which is
        // why room above subtracts titleHeight. Starting at -tw / 2 centres it on the window's
        // middle.
        dc.DrawRotatedText(m_name, halfW - 5, -tw / 2, -90); // reads downwards
        const wxString word = FirstWord(m_name);
        dc.GetTextExtent(word, &tw, &th);
        // Lines up with the left axis's notes, which start at the same x, and takes the row below
        // their centres at 10 and 22.
        dc.DrawText(word, 80 - halfW, 35 - halfH - th / 2);
    }
}
