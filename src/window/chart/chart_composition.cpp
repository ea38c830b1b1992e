// What the main window's chart shows: layers per mode, units, the shown
// record, and the mode and tool buttons.
#include <wx/listctrl.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include "settings/app_settings.h"
#include "window/main_frame.h"
#include "chartkit/chart_events.h"
#include "presentation/display_units.h"
#include "chartkit/mp_window.h"
#include "window/widgets/lcd_display.h"
#include "window/widgets/pelk_button.h"
#include "presentation/unit_label_texts.h"

namespace {

// The record whose markers were last kept: showing it again keeps them.
int gLastMarkedRecord = -1;

wxFont LayerFont() { return wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD); }

template <class Series> void SetUpSeries(Series& series, const wxColour& colour) {
    series.SetFont(LayerFont());
    series.SetContinuity(true);
    series.SetVisible(true);
    series.SetPen(wxPen(colour, 2, wxPENSTYLE_SOLID));
}

template <class Axis> void SetUpAxis(Axis& axis) {
    axis.SetFont(LayerFont());
    axis.SetPen(*wxGREY_PEN);
}

} // namespace

void MainFrame::SetUpChart() {
    layers.timeAxis = std::make_unique<mpScaleX>("Vrijeme (h:m:s)", 2, true, false);
    layers.flowAxis = std::make_unique<mpScaleY>("Protok", 2, true, false);
    layers.volumeAxis = std::make_unique<mpScaleY>("Volumen", 2, true, false);
    layers.pressureAxisRight = std::make_unique<mpScaleYPelk>("Tlak", 5, true);
    layers.pressureAxisLeft = std::make_unique<mpScaleY>("Tlak", 2, true, false);
    for (mpLayer* axis : {static_cast<mpLayer*>(layers.timeAxis.get()), static_cast<mpLayer*>(layers.flowAxis.get()),
                          static_cast<mpLayer*>(layers.volumeAxis.get()),
                          static_cast<mpLayer*>(layers.pressureAxisRight.get()),
                          static_cast<mpLayer*>(layers.pressureAxisLeft.get())})
        SetUpAxis(*axis);

    layers.flowSeries = std::make_unique<mpFXYVector>();
    layers.volumeSeries = std::make_unique<mpFXYVector>();
    layers.pressureSeries = std::make_unique<mpFXYVector>();
    layers.pressureSeries2 = std::make_unique<mpFXYVectorPelk>();
    SetUpSeries(*layers.flowSeries, wxColour(0, 0, 255));
    SetUpSeries(*layers.volumeSeries, wxColour(0, 0, 255));
    SetUpSeries(*layers.pressureSeries, wxColour(255, 0, 0));
    SetUpSeries(*layers.pressureSeries2, wxColour(255, 0, 0));

    const wxRect box(200, 20, 40, 40);
    const wxFont boxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    layers.legend = std::make_unique<mpInfoLegend>(box, wxTRANSPARENT_BRUSH);
    layers.legend->SetFont(boxFont);
    layers.noteBox = std::make_unique<mpInfoTextBox>(box, wxTRANSPARENT_BRUSH);
    layers.noteBox->SetFont(boxFont);

    layers.targetLine = std::make_unique<mpFXYVector>();
    SetUpSeries(*layers.targetLine, *wxGREEN);
    layers.targetLine->SetPen(wxPen(*wxGREEN, 3, wxPENSTYLE_LONG_DASH));
    layers.targetLine->SetAuxiliary(true);
    layers.targetLine->SetHideKey(true);

    layers.flowAxis->SetUpperNote(wxEmptyString);
    // The key line of the flow or volume curve (22 pixels below the top)
    // gets its word, as the pressure chart's does ("Tlak").
    layers.flowAxis->SetLowerNote("Protok");
    layers.volumeAxis->SetLowerNote("Volumen");
    chart->SetMarginBottom(45);
    chart->SetAbsoluteTime(true);
    // Until a record is shown: the first minute, and 0 to 1 of each unit.
    chart->SetEmptyChartBox(BoundingBox{0, 60, 0, 1, 0, 1});
    chart->AddLayer(layers.timeAxis.get());
    chart->Bind(wxEVT_MOTION, &MainFrame::OnChartPointer, this);
    layers.nights = std::make_unique<mpNightShading>();
    chart->Bind(EVT_VIEW_CHANGED, &MainFrame::OnChartViewChanged, this);
}

void MainFrame::RebuildChart() {
    for (int slot = 0; slot <= 9; ++slot) chart->DelLayer(slot);
    // Behind everything else; only while it is on, so that off it costs nothing.
    if (chartState.nights && (chartState.flowMode || chartState.volumeMode || chartState.pressure))
        chart->AddLayer(layers.nights.get());
    layers.nights->SetMarksShown(chartState.flowMode);
    const bool ticks = !chartState.grid;
    layers.timeAxis->SetTicks(ticks);
    layers.flowAxis->SetTicks(ticks);
    layers.volumeAxis->SetTicks(ticks);
    layers.pressureAxisLeft->SetTicks(ticks);

    if (chartState.flowMode || chartState.volumeMode) {
        const bool flow = chartState.flowMode;
        mpScaleY* axis = flow ? layers.flowAxis.get() : layers.volumeAxis.get();
        mpFXYVector* series = flow ? layers.flowSeries.get() : layers.volumeSeries.get();
        chart->AddLayer(layers.timeAxis.get());
        chart->AddLayer(axis);
        chart->AddLayer(series);
        if (flow) chart->AddLayer(layers.targetLine.get());
        layers.timeAxis->SetRightAxisPresent(false);
        layers.flowAxis->SetRightAxisPresent(false);
        axis->SetRightAxisPresent(false);
        series->SetValueLabel(flow ? "Protok" : "Volumen");
        series->SetSecondValueLabel(flow ? "Volumen" : "Protok");
        if (chartState.pressure) {
            layers.timeAxis->SetRightAxisPresent(true);
            axis->SetRightAxisPresent(true);
            chart->AddLayer(layers.pressureAxisRight.get());
            chart->AddLayer(layers.pressureSeries2.get());
            layers.pressureSeries2->SetValueLabel("Tlak");
        }
        chart->AddLayer(layers.legend.get());
        chart->AddLayer(layers.noteBox.get());
    } else if (chartState.pressure) {
        chart->AddLayer(layers.timeAxis.get());
        layers.timeAxis->SetRightAxisPresent(false);
        layers.flowAxis->SetRightAxisPresent(false);
        layers.pressureAxisLeft->SetRightAxisPresent(false);
        layers.pressureAxisLeft->SetVisible(true);
        chart->AddLayer(layers.pressureAxisLeft.get());
        chart->AddLayer(layers.pressureSeries.get());
        layers.pressureAxisLeft->SetLowerNote("Tlak");
        chart->AddLayer(layers.legend.get());
        layers.pressureSeries->SetValueLabel("Tlak");
        chart->AddLayer(layers.noteBox.get());
    }
    chart->UpdateAll();
}

void MainFrame::ApplyUnits(int index) {
    const bool fromRecord = index >= 0 && index < static_cast<int>(records.size());
    const int metric = fromRecord ? records[index].GetMetricUnits() : gAppSettings.metricUnits;
    const int pressureUnit = fromRecord ? records[index].GetPressureUnit() : gAppSettings.pressureUnit;
    // Titles always follow the flow unit chosen in the menu.
    const FlowVolumeUnits units = FlowVolumeUnitsFor(metric == 0 ? 0 : 1, gAppSettings.flowUnit);

    layers.flowAxis->SetName(units.flowAxisTitle);
    layers.volumeAxis->SetName(units.volumeAxisTitle);
    if (chartState.flowMode) flowUnitLabel->SetLabel(units.flowUnitText);
    if (chartState.volumeMode) {
        flowUnitLabel->SetLabel(units.volumeUnitText);
        layers.volumeSeries->SetValueUnit(units.volumeUnitText);
        layers.volumeSeries->SetSecondValueUnit(units.flowUnitText);
    }
    layers.flowSeries->SetValueUnit(units.flowUnitText);
    layers.flowSeries->SetSecondValueUnit(units.volumeUnitText);

    const PressureUnits pressure = PressureUnitsFor(pressureUnit);
    if (pressure.known) {
        layers.pressureAxisRight->SetName(pressure.axisTitle);
        layers.pressureAxisLeft->SetName(pressure.axisTitle);
        pressureUnitLabel->SetLabel(pressure.unitText);
        layers.pressureSeries->SetValueUnit(pressure.unitText);
        layers.pressureSeries2->SetValueUnit(pressure.unitText);
    }
    panel->Layout();
}

void MainFrame::ShowRecord(int index) {
    if (index < 0 || index >= static_cast<int>(records.size())) return;
    const bool hadRecord = shownRecordIndex >= 0;
    shownRecordIndex = index;
    // Averaged samples are kept only while the user sees them: a record that
    // leaves the chart gets its measured values back, so that saving or
    // exporting never writes averages in their place.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (static_cast<int>(i) != index && records[i].IsFiltered())
            records[i].ApplyFilter(false, chartState.filterHalfWidth);
    // The filter button shows the state of the record on the chart (the live
    // tick shows the top record without selecting its row).
    chartState.filterOn = records[index].IsFiltered();
    if (filterButton) filterButton->ShowOn(chartState.filterOn);
    const Storage& record = records[index];

    // Volumes of a GPM record are kept in litres; show them in the gallons
    // their axis names. Otherwise the record's own vector, not a copy.
    std::vector<float> gallons;
    if (VolumesShownInGallons(record, gAppSettings.flowUnit)) gallons = DisplayedVolumes(record, gAppSettings.flowUnit);
    const std::vector<float>& volumes = gallons.empty() ? record.GetVolumes() : gallons;
    layers.flowSeries->SetData(record.GetTimes(), record.GetFlows(), volumes, record.GetFlowTarget());
    layers.volumeSeries->SetData(record.GetTimes(), volumes, record.GetFlows(), 0.0);
    layers.pressureSeries->SetData(record.GetTimes(), record.GetPressures(), 0.0);
    layers.pressureSeries2->SetData(record.GetTimes(), record.GetPressures());

    const wxString title = record.GetTitle() + " " + record.GetDateTimeText();
    // A record without a serial number must not show the previous one's.
    const wxString footer =
        record.GetSerialNumber() != 0 ? wxString::Format("Aquivector Serial No. %d", record.GetSerialNumber()) : "";
    for (mpLayer* series : {static_cast<mpLayer*>(layers.flowSeries.get()),
                            static_cast<mpLayer*>(layers.volumeSeries.get()),
                            static_cast<mpLayer*>(layers.pressureSeries.get()),
                            static_cast<mpLayer*>(layers.pressureSeries2.get())}) {
        series->SetName(title);
        series->SetSubtitle(record.GetInformation());
        series->SetFooter(footer);
    }

    const std::vector<double> span = record.TimeSpan(), target = record.FlowTargetLine();
    layers.targetLine->SetData(std::vector<float>(span.begin(), span.end()),
                               std::vector<float>(target.begin(), target.end()), 0.0);
    layers.targetLine->SetName(wxEmptyString);
    if (record.HasFlowTarget()) {
        layers.targetLine->SetAuxiliary(true);
        layers.targetLine->SetHideKey(false);
        layers.targetLine->SetVisible(true);
        layers.flowAxis->SetUpperNote("Cilj protoka");
    } else {
        // Without a target the line is not drawn: as a plain series it would
        // lie along zero, put its key over the flow key and answer every
        // measuring click with 0 after the flow curve's value.
        layers.targetLine->SetAuxiliary(false);
        layers.targetLine->SetHideKey(true);
        layers.targetLine->SetVisible(false);
        layers.flowAxis->SetUpperNote(wxEmptyString);
    }

    // With no record shown (after opening a workspace or deleting the shown
    // record) the same index may name another record.
    if (index != gLastMarkedRecord || !hadRecord) {
        layers.flowSeries->SetMarkerShown(false);
        layers.volumeSeries->SetMarkerShown(false);
        layers.pressureSeries->SetMarkerShown(false);
        layers.pressureSeries2->SetMarkerShown(false);
        gLastMarkedRecord = index;
    }

    ApplyUnits(index);
    if (chartState.nights) SetNightShading(true);
    layers.noteBox->SetText(record.GetNotes());
    layers.noteBox->SetPosition(wxPoint(record.GetNotesX(), record.GetNotesY()), *chart);

    chart->SetEmptyChartBox(std::nullopt);
    chart->SetRecordStartTime(record.GetStartTime());
    chart->SetAbsoluteTime(gAppSettings.absoluteTime);
    chart->SetMarginBottom(gAppSettings.absoluteTime ? 45 : 35);
    chart->UpdateAll();
    chart->Fit();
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
    return shownRecordIndex >= 0 && shownRecordIndex < static_cast<int>(records.size()) ? shownRecordIndex : -1;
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
    for (mpLayer* series : {static_cast<mpLayer*>(layers.flowSeries.get()),
                            static_cast<mpLayer*>(layers.volumeSeries.get()),
                            static_cast<mpLayer*>(layers.pressureSeries.get()),
                            static_cast<mpLayer*>(layers.pressureSeries2.get())}) {
        wxPen pen = series->GetPen();
        pen.SetWidth(width);
        series->SetPen(pen);
    }
    RebuildChart();
}

void MainFrame::OnSeriesMeasured(wxCommandEvent& event) {
    const bool validRecord = shownRecordIndex >= 0 && shownRecordIndex < static_cast<int>(records.size());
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
            if (validRecord) records[shownRecordIndex].SetFlowDescription(text);
        } else if (chartState.pressure && !chartState.volumeMode) {
            const wxString text = FormatPressureReadout(measured.y);
            pressureLcd->SetValue(text);
            showTime();
            if (validRecord) records[shownRecordIndex].SetPressureDescription(text);
        } else if (chartState.volumeMode) {
            flowLcd->SetValue(FormatFlowReadout(measured.y, gAppSettings.flowUnit));
            showTime();
        }
    } else if (event.GetInt() == 2) {
        const wxString text = FormatPressureReadout(measured.x);
        pressureLcd->SetValue(text);
        if (validRecord) records[shownRecordIndex].SetPressureDescription(text);
    }
}

void MainFrame::OnTextBoxPlotted(wxCommandEvent&) {
    // Only a drag is the user's placement: the positions the box is drawn at
    // after a resize are derived from it and are not stored.
    if (!layers.noteBox->TakeDragged()) return;
    // The box belongs to the shown record: store it there, and only while
    // that record's row is selected (after a delete the chart keeps the
    // deleted record's box while the row above is selected).
    const int row = shownRecordIndex;
    if (row < 0 || row >= static_cast<int>(records.size())) return;
    if (recordList->GetItemState(row, wxLIST_STATE_SELECTED) == 0) return;
    const wxPoint at = layers.noteBox->GetUserPosition();
    if (at.x == records[row].GetNotesX() && at.y == records[row].GetNotesY()) return;
    records[row].SetNotesPosition(at.x, at.y);
    workSaved = false;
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
    SetStatusText(PointerReadout(records[row], static_cast<int>(nearest), gAppSettings.flowUnit, mode), 1);
}

void MainFrame::OnFlowTarget(wxCommandEvent&) {
    const int index = ActionRecordIndex();
    if (index < 0) return;
    const wxString current = wxString::Format("%f", records[index].GetFlowTarget());
    wxTextEntryDialog dialog(this, current, "Cilj protoka", current, wxOK | wxCANCEL | wxCENTRE);
    double value = 0;
    if (dialog.ShowModal() == wxID_OK && ParseNumber(dialog.GetValue(), value)) {
        records[index].SetFlowTarget(static_cast<float>(value));
        RefreshRecordList();
        ShowRecord(index);
        workSaved = false;
    }
    ReselectRow(index);
}
