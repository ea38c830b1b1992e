// Colours and line widths of the curves.
#include <vector>

#include <wx/colordlg.h>

#include "window/main_frame.h"
#include "chartkit/mp_window.h"
#include "window/dialogs/pen_dialog.h"
#include "window/command_ids.h"

namespace {

// Pressure has two curves, one for the chart of pressure alone and one drawn beside flow or
// volume, so both are returned and look alike in either mode. Any id not listed above the default
// also means pressure.
std::vector<mpLayer*> SeriesOfCommand(ChartLayers& layers, int id) {
    switch (id) {
    case ID_COLOUR_FLOW:
    case ID_WIDTH_FLOW:
        return {layers.flowSeries.get()};
    case ID_COLOUR_VOLUME:
    case ID_WIDTH_VOLUME:
        return {layers.volumeSeries.get()};
    default:
        return {layers.pressureSeries.get(), layers.pressureSeries2.get()};
    }
}

} // namespace

void MainFrame::OnSeriesColour(wxCommandEvent& event) {
    wxColourData data;
    data.SetChooseFull(true);
    // Fills the 16 custom slots with a grey ramp, from 0 (black) to 240 in steps of 16.
    for (int i = 0; i < 16; ++i) data.SetCustomColour(i, wxColour(16 * i, 16 * i, 16 * i));
    // The dialog opens on the curve's own colour.
    const std::vector<mpLayer*> affected = SeriesOfCommand(layers, event.GetId());
    if (!affected.empty()) data.SetColour(affected.front()->GetPen().GetColour());
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK) return;
    lastChosenColour = dialog.GetColourData().GetColour();
    for (mpLayer* series : affected) series->SetPen(wxPen(lastChosenColour, 5, wxPENSTYLE_SOLID));
    chart->UpdateAll();
}

// With thick lines on, a chosen width of 3 goes into thinWidth, which OnThickLines applies when it
// switches them off. front() relies on SeriesOfCommand returning at least one curve for every id.
void MainFrame::OnLineWidth(wxCommandEvent& event) {
    const std::vector<mpLayer*> affected = SeriesOfCommand(layers, event.GetId());
    PenDialog dialog(this, affected.front()->GetPen().GetWidth());
    if (dialog.ShowModal() != PenDialog::kOkId) return;
    const int width = dialog.GetWidth();
    for (mpLayer* series : affected) {
        // Changing the width on a copy of the curve's present pen keeps its colour and style.
        wxPen pen = series->GetPen();
        pen.SetWidth(width);
        series->SetPen(pen);
    }
    // The next use of the thick-lines toggle applies this width to every curve.
    if (chartState.thickLines)
        chartState.thinWidth = width;
    else
        chartState.thickWidth = width;
    chart->UpdateAll();
}
