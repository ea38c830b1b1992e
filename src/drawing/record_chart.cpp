#include "drawing/record_chart.h"

#include "chartkit/mp_window.h"
#include "drawing/chart_composer.h"
#include "records/storage.h"

RecordChart::RecordChart(const Storage& record, const ChartState& mode, int flowUnitSelection,
                         bool absoluteTime, wxSize size, bool croatianForms)
    : m_chart(std::make_unique<mpWindow>()) {
    m_chart->SetOffscreenSize(size);
    m_composer = std::make_unique<ChartComposer>(*m_chart, m_layers, m_state);
    m_composer->UseCroatianForms(croatianForms);

    // The window opens in flow mode without the pressure overlay and shows
    // the selected row's record; then the mode buttons are pressed.
    m_state.flowMode = true;
    m_composer->Rebuild();
    m_composer->ShowRecord(record, flowUnitSelection, absoluteTime);
    m_state = mode;
    m_state.primaryMeasuring = m_state.secondaryMeasuring = false;
    m_state.nights = false;
    m_composer->ApplyUnits(record.GetMetricUnits(), record.GetPressureUnit(), flowUnitSelection);
    m_composer->Rebuild();
    m_chart->Fit();
}

RecordChart::~RecordChart() {
    // The layers go with this object; the chart window must not keep them.
    m_chart->DelAllLayers();
}
