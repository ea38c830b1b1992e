/*
 * Draws the vertical axis for the primary scale with its labels, rotated title and notes. Plot
 * goes over the same tick values twice, first to measure the widest label and settle the font,
 * then to draw, so that all labels share one size. The right end of each note is passed on to the
 * window's key area, which the window resets before it draws its layers.
 */
#include "chartkit/mp_scale_y.h"

#include <algorithm>
#include <vector>

#include "chartkit/chart_texts.h"
#include "chartkit/mp_window.h"
#include "chartkit/tick_step.h"

wxIMPLEMENT_CLASS(mpScaleY, mpLayer);

mpScaleY::mpScaleY(const wxString& title, int alignment, bool ticks, bool rightAxisPresent)
    : m_alignment(alignment), m_ticks(ticks), m_rightAxisPresent(rightAxisPresent) {
    m_name = title;
    m_pen = *wxGREY_PEN;
    m_type = mpLAYER_AXIS;
}

void mpScaleY::Plot(wxDC& dc, mpWindow& w) {
    const int halfW = w.GetScrX() / 2, halfH = w.GetScrY() / 2;
    const ViewMapping& view = w.GetView();
    const int margin = w.GetMarginBottom();
    int column = 50 - halfW;
    if (m_alignment == 0) column = halfW - 20;
    if (m_alignment == 1) column = PixelX(view, 0);

    dc.SetPen(m_pen);
    dc.SetFont(Font());
    dc.SetTextForeground(*wxBLACK);
    dc.DrawLine(column, -halfH, column, halfH - margin);

    wxPen dotted = m_pen;
    dotted.SetStyle(wxPENSTYLE_DOT);
    const int gridRight = m_rightAxisPresent ? halfW - 50 : halfW;
    const int exponent = TickExponent(view.scaleY);
    const double step = TickStep(exponent);
    const std::vector<double> ticks =
        TickValues(view.posY - halfH / view.scaleY, view.posY + halfH / view.scaleY, step);
    // Labels of many digits would run over the rotated title: they get a
    // smaller font, as far as that stays readable.
    wxCoord titleWidth = 0, titleHeight = 0;
    if (!m_name.empty()) dc.GetTextExtent(m_name, &titleWidth, &titleHeight);
    const int titleLeft = column - 48;
    int widest = 0;
    for (double y : ticks) {
        const int py = PixelY(view, y);
        if (30 - halfH < py && py < halfH - margin)
            widest = std::max(widest, dc.GetTextExtent(LeftAxisLabel(y, exponent)).x);
    }
    // In a window 800 pixels wide column is -350 and titleLeft -398; a title 16 pixels high then
    // leaves -354 - (-379) = 25 pixels for the labels. Without a title the room reaches to the
    // window's left edge.
    const int room = (column - 4) - (m_name.empty() ? -halfW : titleLeft + titleHeight + 3);
    wxFont labelFont = Font();
    if (widest > room && room > 0 && Font().IsOk()) {
        // The size shrinks in proportion: a widest label of 50 pixels in a room of 25 halves it,
        // unless kSmallestLabelPoints is larger.
        const double size = Font().GetFractionalPointSize() * room / widest;
        labelFont.SetFractionalPointSize(std::max(kSmallestLabelPoints, size));
        dc.SetFont(labelFont);
    }
    int lastTop = kNoLabelTop;
    for (double y : ticks) {
        const int py = PixelY(view, y);
        // The same range as in the measuring pass, so no label is drawn that was not measured.
        if (!(30 - halfH < py && py < halfH - margin)) continue;
        if (m_ticks) {
            dc.DrawLine(column - 4, py, column, py);
        } else {
            dc.SetPen(dotted);
            dc.DrawLine(column, py, gridRight, py);
            dc.SetPen(m_pen);
        }
        const wxString label = CroatianNumber(LeftAxisLabel(y, exponent), w.GetCroatianForms());
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(label, &tw, &th);
        const int top = py - th / 2;
        // Only the text is dropped here; the tick or grid line is already drawn, and lastTop stays
        // at the last label that was.
        if (!ValueLabelFits(top, th, lastTop)) continue;
        dc.DrawText(label, column - 4 - tw, top);
        lastTop = top;
    }

    // Back to full size: only the number labels shrink, and the title was measured in this font.
    dc.SetFont(Font());
    if (!m_name.empty()) dc.DrawRotatedText(m_name, titleLeft, titleWidth / 2, 90); // reads upwards
    for (const auto& [note, centre] : {std::pair{&m_upperNote, 10}, std::pair{&m_lowerNote, 22}}) {
        if (note->empty()) continue;
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(*note, &tw, &th);
        dc.DrawText(*note, 80 - halfW, centre - halfH - th / 2);
        w.ExtendKeyArea(80 - halfW + tw);
    }
}
