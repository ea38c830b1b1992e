/*
 * Collects the legend's rows anew at each drawing from the layers that show a marker, then fits
 * the box to the texts and paints it. Without rows DrawBox answers false, which makes the base
 * class treat the box as not shown and ignore drags.
 */
#include "chartkit/mp_info_legend.h"

#include <algorithm>
#include <vector>

#include "chartkit/chart_texts.h"
#include "chartkit/mp_window.h"

wxIMPLEMENT_DYNAMIC_CLASS(mpInfoLegend, mpInfoLayer);

mpInfoLegend::mpInfoLegend() : mpInfoLegend(wxRect(200, 20, 40, 40)) {}

mpInfoLegend::mpInfoLegend(const wxRect& rect, const wxBrush* brush) : mpInfoLayer(rect, brush) {
    // Replaces the rectangle's position; only its size is kept, until the first rows set another.
    SetPosition(wxPoint(0, 0));
}

void mpInfoLegend::StorePosition(mpWindow& w) { w.SetLegendPosition(wxRealPoint(m_dim.x, m_dim.y)); }

bool mpInfoLegend::DrawBox(wxDC& dc, mpWindow& w) {
    struct Row {
        wxString text;
        wxPen pen;
    };
    std::vector<Row> rows;
    for (const auto& [slot, layer] : w.GetLayers()) {
        const int type = layer->GetLayerType();
        if ((type != mpLAYER_PLOT && type != mpLAYER_PLOT_PELK) || !layer->IsVisible() ||
            !layer->IsMarkerShown())
            continue;
        rows.push_back(
            {layer->GetValueLabel() + LegendValueText(layer->GetMeasuredValue()) + layer->GetValueUnit(),
             layer->GetPen()});
        // Zero or a negative number counts as no second value.
        const double second = layer->GetSecondMeasuredValue();
        if (second > 0)
            rows.push_back(
                {layer->GetSecondValueLabel() + LegendValueText(second) + layer->GetSecondValueUnit(),
                 layer->GetPen()});
    }
    if (rows.empty()) return false;

    dc.SetFont(Font());
    dc.SetTextForeground(*wxBLACK);
    wxCoord widest = 0, lineHeight = 0;
    for (const Row& row : rows) {
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(row.text, &tw, &th);
        widest = std::max(widest, tw);
        lineHeight = std::max(lineHeight, th);
    }
    // The 25 pixels are a 5-pixel margin, the 10-pixel key line, a 5-pixel gap and 5 pixels after
    // the text, so a 60-pixel text gives 85. Three rows of 15 give a height of 55. Plot has
    // already placed the box by its former size; this one counts from the next drawing.
    m_dim.width = std::max(20, static_cast<int>(widest) + 25);
    m_dim.height = static_cast<int>(rows.size()) * lineHeight + 10;
    dc.SetPen(m_pen);
    dc.SetBrush(*wxLIGHT_GREY_BRUSH);
    dc.DrawRectangle(m_dim);
    int top = m_dim.y + 5;
    for (const Row& row : rows) {
        const int middle = top + lineHeight / 2;
        dc.SetPen(row.pen);
        dc.DrawLine(m_dim.x + 5, middle, m_dim.x + 15, middle);
        dc.DrawText(row.text, m_dim.x + 20, top);
        top += lineHeight;
    }
    return true;
}
