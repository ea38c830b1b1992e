/*
 * Builds the chart's axes, curves, legend, note box and target line once, then picks which of them
 * are on the chart and fills them from a record. The layer objects belong to the ChartLayers
 * passed in; the chart gets plain pointers to them, so they must outlive their stay on it. The
 * mode flags are read through a reference to the caller's ChartState, so a changed flag takes
 * effect only when Rebuild or ApplyUnits next runs. To show a record, Rebuild puts the mode's
 * layers on the chart, then PutRecord, ApplyUnits and FitRecord run in that order, which
 * ShowRecord does in one call.
 */
#include "drawing/chart_composer.h"

#include "drawing/drawing_font.h"

#include "chartkit/chart_texts.h"
#include "chartkit/mp_window.h"
#include "presentation/display_units.h"
#include "analysis/record_clock.h"
#include "records/flow_units.h"
#include "records/storage.h"

namespace {

wxFont LayerFont() { return DrawingFont(9, true); }

// A template because the curves are of two classes, mpFXYVector and mpFXYVectorPelk. It leaves the
// curve visible with a solid pen 2 wide; a curve that needs something else changes it after this
// call.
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

ChartComposer::ChartComposer(mpWindow& chart, ChartLayers& layers, ChartState& state)
    : m_chart(chart), m_layers(layers), m_state(state) {
    layers.timeAxis = std::make_unique<mpScaleX>("Vrijeme (h:m:s)", 2, true, false);
    layers.flowAxis = std::make_unique<mpScaleY>("Protok", 2, true, false);
    layers.volumeAxis = std::make_unique<mpScaleY>("Volumen", 2, true, false);
    layers.pressureAxisRight = std::make_unique<mpScaleYPelk>("Tlak", 5, true);
    layers.pressureAxisLeft = std::make_unique<mpScaleY>("Tlak", 2, true, false);
    // The casts give the braced list one element type, since the axes are of different classes.
    // SetUpAxis is therefore instantiated for mpLayer and can use only what that base offers.
    for (mpLayer* axis :
         {static_cast<mpLayer*>(layers.timeAxis.get()), static_cast<mpLayer*>(layers.flowAxis.get()),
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

    // The legend and the note box start from the same rectangle. FitRecord later moves the note
    // box to the position stored with the record.
    const wxRect box(200, 20, 40, 40);
    const wxFont boxFont = DrawingFont(12, true);
    layers.legend = std::make_unique<mpInfoLegend>(box, wxTRANSPARENT_BRUSH);
    layers.legend->SetFont(boxFont);
    layers.noteBox = std::make_unique<mpInfoTextBox>(box, wxTRANSPARENT_BRUSH);
    layers.noteBox->SetFont(boxFont);

    layers.targetLine = std::make_unique<mpFXYVector>();
    SetUpSeries(*layers.targetLine, *wxGREEN);
    // Must follow SetUpSeries, which would put the solid pen 2 wide back in place of this dashed
    // one.
    layers.targetLine->SetPen(wxPen(*wxGREEN, 3, wxPENSTYLE_LONG_DASH));
    layers.targetLine->SetAuxiliary(true);
    layers.targetLine->SetHideKey(true);

    layers.flowAxis->SetUpperNote(wxEmptyString);
    // The key line of the flow or volume curve (22 pixels below the top)
    // gets its word, as the pressure chart's does ("Tlak").
    layers.flowAxis->SetLowerNote("Protok");
    layers.volumeAxis->SetLowerNote("Volumen");
    // The same pairing as in FitRecord: 45 pixels below the plot go with absolute time, 35 with
    // relative time.
    chart.SetMarginBottom(45);
    chart.SetAbsoluteTime(true);
    // Until a record is shown: the first minute, and 0 to 1 of each unit.
    chart.SetEmptyChartBox(BoundingBox{0, 60, 0, 1, 0, 1});
    // Just the time axis goes on here. The other layers wait for Rebuild, which clears the slots
    // and adds this axis again with the mode's own set.
    chart.AddLayer(layers.timeAxis.get());
    layers.nights = std::make_unique<mpNightShading>();
}

void ChartComposer::Rebuild() {
    ChartLayers& layers = m_layers;
    const ChartState& state = m_state;
    // Clearing first lets Rebuild run any number of times without adding a layer twice. The
    // largest set added below is nine layers: nights, time axis, flow axis, flow curve, target
    // line, right pressure axis, second pressure curve, legend and note box.
    for (int slot = 0; slot <= 9; ++slot) m_chart.DelLayer(slot);
    // Behind everything else; only while it is on, so that off it costs nothing.
    if (state.nights && (state.flowMode || state.volumeMode || state.pressure))
        m_chart.AddLayer(layers.nights.get());
    layers.nights->SetMarksShown(state.flowMode);
    // Ticks and grid exclude each other: the axes set here get ticks exactly when the grid is off.
    const bool ticks = !state.grid;
    layers.timeAxis->SetTicks(ticks);
    layers.flowAxis->SetTicks(ticks);
    layers.volumeAxis->SetTicks(ticks);
    layers.pressureAxisLeft->SetTicks(ticks);

    if (state.flowMode || state.volumeMode) {
        // Flow wins if both flags are set, since volume is taken only when flowMode is false.
        const bool flow = state.flowMode;
        mpScaleY* axis = flow ? layers.flowAxis.get() : layers.volumeAxis.get();
        mpFXYVector* series = flow ? layers.flowSeries.get() : layers.volumeSeries.get();
        m_chart.AddLayer(layers.timeAxis.get());
        m_chart.AddLayer(axis);
        m_chart.AddLayer(series);
        if (flow) m_chart.AddLayer(layers.targetLine.get());
        // The layers outlive a rebuild and keep their settings, so the flag is cleared here and
        // set again below only when pressure is shown too. Otherwise a right axis from an earlier
        // mode would still be counted.
        layers.timeAxis->SetRightAxisPresent(false);
        layers.flowAxis->SetRightAxisPresent(false);
        axis->SetRightAxisPresent(false);
        series->SetValueLabel(flow ? "Protok" : "Volumen");
        series->SetSecondValueLabel(flow ? "Volumen" : "Protok");
        // Beside flow or volume, pressure uses the right axis and pressureSeries2. Alone, in the
        // branch below, it uses the left axis and pressureSeries; PutRecord fills both curves, so
        // either is ready after a mode switch.
        if (state.pressure) {
            layers.timeAxis->SetRightAxisPresent(true);
            axis->SetRightAxisPresent(true);
            m_chart.AddLayer(layers.pressureAxisRight.get());
            m_chart.AddLayer(layers.pressureSeries2.get());
            layers.pressureSeries2->SetValueLabel("Tlak");
        }
        m_chart.AddLayer(layers.legend.get());
        m_chart.AddLayer(layers.noteBox.get());
    } else if (state.pressure) {
        m_chart.AddLayer(layers.timeAxis.get());
        layers.timeAxis->SetRightAxisPresent(false);
        layers.flowAxis->SetRightAxisPresent(false);
        layers.pressureAxisLeft->SetRightAxisPresent(false);
        layers.pressureAxisLeft->SetVisible(true);
        m_chart.AddLayer(layers.pressureAxisLeft.get());
        m_chart.AddLayer(layers.pressureSeries.get());
        layers.pressureAxisLeft->SetLowerNote("Tlak");
        m_chart.AddLayer(layers.legend.get());
        layers.pressureSeries->SetValueLabel("Tlak");
        m_chart.AddLayer(layers.noteBox.get());
    }
    m_chart.UpdateAll();
}

ChartUnitTexts ChartComposer::ApplyUnits(int metricUnits, int pressureUnit, int flowUnitSelection) {
    ChartLayers& layers = m_layers;
    // Titles always follow the flow unit chosen in the menu.
    const FlowVolumeUnits units = FlowVolumeUnitsFor(metricUnits == 0 ? 0 : 1, flowUnitSelection);
    ChartUnitTexts texts;
    layers.flowAxis->SetName(units.flowAxisTitle);
    layers.volumeAxis->SetName(units.volumeAxisTitle);
    if (m_state.flowMode) texts.flowUnitText = units.flowUnitText;
    // The volume curve's read-out units are set only in volume mode, so ApplyUnits has to run
    // again after a switch to that mode. In pressure mode alone flowUnitText stays empty.
    if (m_state.volumeMode) {
        texts.flowUnitText = units.volumeUnitText;
        layers.volumeSeries->SetValueUnit(units.volumeUnitText);
        layers.volumeSeries->SetSecondValueUnit(units.flowUnitText);
    }
    layers.flowSeries->SetValueUnit(units.flowUnitText);
    layers.flowSeries->SetSecondValueUnit(units.volumeUnitText);

    const PressureUnits pressure = PressureUnitsFor(pressureUnit);
    texts.pressureKnown = pressure.known;
    // With an unknown pressure unit the axis titles and read-out units keep what they had, and the
    // caller learns it from pressureKnown.
    if (pressure.known) {
        layers.pressureAxisRight->SetName(pressure.axisTitle);
        layers.pressureAxisLeft->SetName(pressure.axisTitle);
        texts.pressureUnitText = pressure.unitText;
        layers.pressureSeries->SetValueUnit(pressure.unitText);
        layers.pressureSeries2->SetValueUnit(pressure.unitText);
    }
    return texts;
}

void ChartComposer::PutRecord(const Storage& record, int flowUnitSelection) {
    // A record in another flow unit is converted and put through this method again. The recursion
    // ends because the converted record must no longer count as being in another unit, a rule
    // RecordInFlowUnit has to keep. The temporary record lives until the inner call returns, and
    // the curves hold their own shared samples, not references into it.
    if (ShownInOtherFlowUnit(record, flowUnitSelection)) {
        PutRecord(RecordInFlowUnit(record, flowUnitSelection), flowUnitSelection);
        return;
    }
    ChartLayers& layers = m_layers;
    // One copy of each of the record's vectors, shared by the curves that
    // show it. Volumes of a GPM record are kept in litres; they are shown in
    // the gallons their axis names.
    const auto share = [](std::vector<float> values) {
        // The parameter already belongs to this call, so it is moved rather than copied again. The
        // samples are const because several curves hold the same vector; times, for one, goes to
        // four.
        return std::make_shared<const std::vector<float>>(std::move(values));
    };
    const SharedSamples times = share(record.GetTimes()), flows = share(record.GetFlows()),
                        pressures = share(record.GetPressures());
    const SharedSamples volumes =
        share(VolumesShownInGallons(record, flowUnitSelection) ? DisplayedVolumes(record, flowUnitSelection)
                                                               : record.GetVolumes());
    // The third vector is the second value of a reading: volume on the flow curve, flow on the
    // volume curve. This must match the second labels set in Rebuild and the second units set in
    // ApplyUnits.
    layers.flowSeries->SetData(times, flows, volumes, record.GetFlowTarget());
    layers.volumeSeries->SetData(times, volumes, flows, 0.0);
    layers.pressureSeries->SetData(times, pressures, 0.0);
    layers.pressureSeries2->SetData(times, pressures);

    // Without the Croatian forms, or when no clock start comes back, the title falls back to the
    // record's own date text.
    const std::optional<std::int64_t> start = m_croatianForms ? RecordClockStart(record) : std::nullopt;
    wxString title = record.GetTitle() + " " +
                     (start ? wxString::FromUTF8(DayFirstDateTime(*start)) : record.GetDateTimeText());
    // The legend, the printout and every picture say when the curves are
    // smoothed: they no longer show the meter's own samples.
    if (record.IsFiltered()) title += " " + wxString::FromUTF8(kSmoothedMark);
    // A record without a serial number must not show the previous one's.
    const wxString footer = record.GetSerialNumber() != 0
                                ? wxString::Format("Aquivector Serial No. %d", record.GetSerialNumber())
                                : "";
    // All four curves get the title, information and footer whatever the mode, so a later Rebuild
    // can show any of them without putting the record again.
    for (mpLayer* series :
         {static_cast<mpLayer*>(layers.flowSeries.get()), static_cast<mpLayer*>(layers.volumeSeries.get()),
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
    // Both branches set the same four properties, because the one target line is reused from
    // record to record. A property set in just one branch would carry over to the next record.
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
}

void ChartComposer::FitRecord(const Storage& record, bool absoluteTime) {
    m_layers.noteBox->SetText(record.GetNotes());
    m_layers.noteBox->SetPosition(wxPoint(record.GetNotesX(), record.GetNotesY()), m_chart);

    // Drops the placeholder range of the empty chart (0 to 60 seconds, 0 to 1 on the other axes)
    // before the view is fitted, so that the record's data decides it.
    m_chart.SetEmptyChartBox(std::nullopt);
    m_chart.SetRecordStartTime(RecordWallClockStart(record));
    m_chart.SetAbsoluteTime(absoluteTime);
    m_chart.SetMarginBottom(absoluteTime ? 45 : 35);
    m_chart.UpdateAll();
    // Fitting comes last, once the start time, margin and layers are up to date. The samples must
    // already be on the curves, so PutRecord goes before this method.
    m_chart.Fit();
}

void ChartComposer::ShowRecord(const Storage& record, int flowUnitSelection, bool absoluteTime) {
    PutRecord(record, flowUnitSelection);
    // The returned label texts are dropped; a caller with labels beside the chart calls ApplyUnits
    // itself.
    ApplyUnits(record.GetMetricUnits(), record.GetPressureUnit(), flowUnitSelection);
    FitRecord(record, absoluteTime);
}

void ChartComposer::UseCroatianForms(bool on) {
    // PutRecord reads this flag when it builds the title, so a title already on the curves changes
    // only when the record is put again. The chart itself is told at once.
    m_croatianForms = on;
    m_chart.SetCroatianForms(on);
}

void ChartComposer::KeepOrClearMarkers(int recordIndex, bool hadRecord) {
    // With row 3 marked, a call with (3, true) keeps the markers, while (3, false) and (4, true)
    // clear them. The remembered row starts at -1, so the first call for row 0 clears them too.
    if (recordIndex == m_lastMarkedRecord && hadRecord) return;
    m_layers.flowSeries->SetMarkerShown(false);
    m_layers.volumeSeries->SetMarkerShown(false);
    m_layers.pressureSeries->SetMarkerShown(false);
    m_layers.pressureSeries2->SetMarkerShown(false);
    m_lastMarkedRecord = recordIndex;
}
