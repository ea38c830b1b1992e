// What the main window's chart shows: layers per mode, units, the shown
// record, and the mode and tool buttons.
#include <wx/listctrl.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include "settings/app_settings.h"
#include "window/main_frame.h"
#include "chartkit/chart_events.h"
#include "chartkit/mp_window.h"
#include "presentation/display_units.h"
#include "records/flow_units.h"
#include "window/widgets/lcd_display.h"
#include "window/widgets/pelk_button.h"
#include "presentation/unit_label_texts.h"
#include "drawing/chart_composer.h"

void MainFrame::SetUpChart() {
    composer = std::make_unique<ChartComposer>(*chart, layers, chartState);
    chart->Bind(wxEVT_MOTION, &MainFrame::OnChartPointer, this);
    chart->Bind(EVT_VIEW_CHANGED, &MainFrame::OnChartViewChanged, this);
}

void MainFrame::RebuildChart() { composer->Rebuild(); }

void MainFrame::ApplyUnits(int index) {
    const bool fromRecord = index >= 0 && index < static_cast<int>(session.records.size());
    const int metric = fromRecord ? session.records[index].GetMetricUnits() : gAppSettings.metricUnits;
    const int pressureUnit =
        fromRecord ? session.records[index].GetPressureUnit() : gAppSettings.pressureUnit;
    const ChartUnitTexts texts = composer->ApplyUnits(metric, pressureUnit, gAppSettings.flowUnit);
    if (chartState.flowMode || chartState.volumeMode) flowUnitLabel->SetLabel(texts.flowUnitText);
    if (texts.pressureKnown) pressureUnitLabel->SetLabel(texts.pressureUnitText);
    panel->Layout();
}

void MainFrame::ShowRecord(int index) {
    if (index < 0 || index >= static_cast<int>(session.records.size())) return;
    const bool hadRecord = session.shownRecordIndex >= 0;
    session.shownRecordIndex = index;
    // Averaged samples are kept only while the user sees them: a record that
    // leaves the chart gets its measured values back, so that saving or
    // exporting never writes averages in their place.
    for (std::size_t i = 0; i < session.records.size(); ++i)
        if (static_cast<int>(i) != index && session.records[i].IsFiltered())
            session.records[i].ApplyFilter(false, chartState.filterHalfWidth);
    // The filter button shows the state of the record on the chart (the live
    // tick shows the top record without selecting its row).
    chartState.filterOn = session.records[index].IsFiltered();
    if (filterButton) filterButton->ShowOn(chartState.filterOn);
    const Storage& record = session.records[index];
    composer->PutRecord(record, gAppSettings.flowUnit);

    composer->KeepOrClearMarkers(index, hadRecord);

    ApplyUnits(index);
    if (chartState.nights) SetNightShading(true);
    composer->FitRecord(record, gAppSettings.absoluteTime);
    FollowStatistics();
}

void MainFrame::OnFlowMode(wxCommandEvent&) {
    if (chartState.flowMode) {
        chartState.flowMode = false;
        chartState.volumeMode = false;
    } else {
        chartState.flowMode = true;
        chartState.volumeMode = false;
        measurePrimaryButton->SetPelkLabel("Mjeriti F");
    }
    ShowModeButtons();
    ApplyUnits(ShownRecordForUnits());
    RebuildChart();
    chart->Fit();
}

void MainFrame::OnVolumeMode(wxCommandEvent&) {
    if (!chartState.volumeMode) {
        chartState.volumeMode = true;
        chartState.flowMode = false;
        measurePrimaryButton->SetPelkLabel("Izmjeriti volumena");
    }
    ShowModeButtons();
    ApplyUnits(ShownRecordForUnits());
    RebuildChart();
    chart->Fit();
}

void MainFrame::OnPressureMode(wxCommandEvent&) {
    chartState.pressure = !chartState.pressure;
    ShowModeButtons();
    ApplyUnits(ShownRecordForUnits());
    RebuildChart();
    chart->Fit();
}

int MainFrame::ShownRecordForUnits() const {
    // The chart's labels must name the units of the data it shows; the
    // settings are those of the last record read, which may differ.
    return session.shownRecordIndex >= 0 &&
                   session.shownRecordIndex < static_cast<int>(session.records.size())
               ? session.shownRecordIndex
               : -1;
}

void MainFrame::ShowModeButtons() {
    flowModeButton->ShowOn(chartState.flowMode);
    volumeModeButton->ShowOn(chartState.volumeMode);
    pressureModeButton->ShowOn(chartState.pressure);
}

void MainFrame::OnMeasurePrimary(wxCommandEvent&) {
    chartState.primaryMeasuring = !chartState.primaryMeasuring;
    if (chartState.primaryMeasuring && chartState.secondaryMeasuring) {
        chartState.secondaryMeasuring = false;
        chart->SetSecondaryMeasuring(false);
    }
    chart->SetPrimaryMeasuring(chartState.primaryMeasuring);
    RebuildChart();
}

void MainFrame::OnMeasureSecondary(wxCommandEvent&) {
    chartState.secondaryMeasuring = !chartState.secondaryMeasuring;
    if (chartState.secondaryMeasuring && chartState.primaryMeasuring) {
        chartState.primaryMeasuring = false;
        chart->SetPrimaryMeasuring(false);
    }
    chart->SetSecondaryMeasuring(chartState.secondaryMeasuring);
    RebuildChart();
}

void MainFrame::OnGrid(wxCommandEvent&) {
    chartState.grid = !chartState.grid;
    RebuildChart();
}

void MainFrame::OnThickLines(wxCommandEvent&) {
    chartState.thickLines = !chartState.thickLines;
    const int width = chartState.thickLines ? chartState.thickWidth : chartState.thinWidth;
    for (mpLayer* series :
         {static_cast<mpLayer*>(layers.flowSeries.get()), static_cast<mpLayer*>(layers.volumeSeries.get()),
          static_cast<mpLayer*>(layers.pressureSeries.get()),
          static_cast<mpLayer*>(layers.pressureSeries2.get())}) {
        wxPen pen = series->GetPen();
        pen.SetWidth(width);
        series->SetPen(pen);
    }
    RebuildChart();
}

void MainFrame::OnSeriesMeasured(wxCommandEvent& event) {
    const bool validRecord =
        session.shownRecordIndex >= 0 && session.shownRecordIndex < static_cast<int>(session.records.size());
    const MeasuredText measured = ParseMeasuredText(event.GetString());
    // A workspace may hold "inf" or "nan" as a time: the clock shows only
    // what is a finite number of seconds.
    const auto showTime = [this, &measured] {
        long seconds = 0;
        if (ClockSeconds(measured.x, seconds)) lcdClock->SetSeconds(seconds);
    };
    if (event.GetInt() == 1) {
        if (chartState.flowMode) {
            const wxString text = FormatFlowReadout(measured.y, gAppSettings.flowUnit);
            flowLcd->SetValue(text);
            showTime();
            if (validRecord) {
                // Kept in the record's own unit, as its samples are.
                Storage& record = session.records[session.shownRecordIndex];
                record.SetFlowDescription(
                    ShownInOtherFlowUnit(record, gAppSettings.flowUnit)
                        ? FlowValueText(FlowInUnit(measured.y, gAppSettings.flowUnit, record.GetFlowUnit()),
                                        record.GetFlowUnit())
                        : text);
            }
        } else if (chartState.pressure && !chartState.volumeMode) {
            const wxString text = FormatPressureReadout(measured.y);
            pressureLcd->SetValue(text);
            showTime();
            if (validRecord) session.records[session.shownRecordIndex].SetPressureDescription(text);
        } else if (chartState.volumeMode) {
            flowLcd->SetValue(FormatFlowReadout(measured.y, gAppSettings.flowUnit));
            showTime();
        }
    } else if (event.GetInt() == 2) {
        const wxString text = FormatPressureReadout(measured.x);
        pressureLcd->SetValue(text);
        if (validRecord) session.records[session.shownRecordIndex].SetPressureDescription(text);
    }
}

void MainFrame::OnTextBoxPlotted(wxCommandEvent&) {
    // Only a drag is the user's placement: the positions the box is drawn at
    // after a resize are derived from it and are not stored.
    if (!layers.noteBox->TakeDragged()) return;
    // The box belongs to the shown record: store it there, and only while
    // that record's row is selected (after a delete the chart keeps the
    // deleted record's box while the row above is selected).
    const int row = session.shownRecordIndex;
    if (row < 0 || row >= static_cast<int>(session.records.size())) return;
    if (recordList->GetItemState(row, wxLIST_STATE_SELECTED) == 0) return;
    const wxPoint at = layers.noteBox->GetUserPosition();
    session.MoveNoteBox(row, at.x, at.y);
}

void MainFrame::OnChartPointer(wxMouseEvent& event) {
    event.Skip(); // the chart pans and drags as before
    chartPointerColumn = event.GetX();
    RefreshPointerReadout();
}

void MainFrame::OnChartViewChanged(wxCommandEvent&) { RefreshPointerReadout(); }

void MainFrame::RefreshPointerReadout() {
    const int row = ShownRecordForUnits();
    if (row < 0 || chartPointerColumn < 0 || !GetStatusBar() || GetStatusBar()->GetFieldsCount() < 2) return;
    const double time = ValueAtPixelX(chart->GetView(), chartPointerColumn - chart->GetScrX() / 2);
    const std::size_t nearest = layers.flowSeries->GetData().NearestIndex(time);
    if (nearest >= layers.flowSeries->GetData().Count()) return;
    PointerReadoutMode mode;
    // The time as the axis shows it, and the curve the chart shows.
    mode.clockTime = chart->GetAbsoluteTime() && chart->GetRecordStartTime().IsValid();
    mode.volume = chartState.volumeMode;
    SetStatusText(
        PointerReadout(session.records[row], static_cast<int>(nearest), gAppSettings.flowUnit, mode), 1);
}
