// The statistics of the shown record ("Podaci" menu) and the nights layer on
// the chart.
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "chartkit/mp_window.h"
#include "settings/app_settings.h"
#include "window/dialogs/statistics_dialog.h"
#include "window/dialogs/statistics_texts.h"
#include "window/main_frame.h"

void MainFrame::OnStatistics(wxCommandEvent&) {
    if (session.shownRecordIndex < 0 ||
        session.shownRecordIndex >= static_cast<int>(session.records.size())) {
        wxMessageBox(kStatsNoRecord, "Message", wxOK | wxCENTRE, this);
        return;
    }
    statisticsOptions.flowUnitSelection = gAppSettings.flowUnit;
    StatisticsDialog dialog(this, session.records[session.shownRecordIndex], statisticsOptions,
                            chartState.nights);
    dialog.onShowSpan = [this](double from, double to) { ShowTimeSpan(from, to); };
    dialog.onNightsShown = [this, &dialog](bool shown, const RecordAnalysis& analysis) {
        statisticsOptions = dialog.GetOptions();
        SetNightShading(shown, &analysis);
    };
    dialog.ShowModal();
    statisticsOptions = dialog.GetOptions();
    // The layer follows the options the dialog ended with.
    if (chartState.nights) SetNightShading(true);
}

void MainFrame::OnNightShading(wxCommandEvent& event) { SetNightShading(event.IsChecked()); }

void MainFrame::SetNightShading(bool shown, const RecordAnalysis* analysis) {
    const bool changed = shown != chartState.nights;
    chartState.nights = shown;
    if (nightShadingItem) nightShadingItem->Check(shown);
    std::vector<mpNightShading::Span> spans;
    if (shown && session.shownRecordIndex >= 0 &&
        session.shownRecordIndex < static_cast<int>(session.records.size())) {
        RecordAnalysis own;
        if (!analysis) {
            statisticsOptions.flowUnitSelection = gAppSettings.flowUnit;
            own = AnalyseRecord(session.records[session.shownRecordIndex], statisticsOptions);
            analysis = &own;
        }
        const double averageS = statisticsOptions.averageMinutes * 60.0;
        for (const NightFlow& n : analysis->nights) {
            mpNightShading::Span span;
            span.from = n.windowStart;
            span.to = n.windowEnd;
            span.marked = n.defined;
            span.level = n.mnf;
            span.markFrom = n.mnfT;
            span.markTo = n.mnfT + averageS;
            spans.push_back(span);
        }
    }
    layers.nights->SetSpans(std::move(spans));
    if (changed) RebuildChart();
    chart->UpdateAll();
}

void MainFrame::ShowTimeSpan(double from, double to) {
    if (!(to > from)) return;
    ViewMapping view = chart->GetView();
    // The span across the width within the axes (50 pixels each side), as fitting does.
    const int width = chart->GetScrX() - 100;
    if (width <= 0) return;
    view.scaleX = width / (to - from);
    view.posX = (from + to) / 2;
    chart->SetView(view);
    chart->UpdateAll();
}
