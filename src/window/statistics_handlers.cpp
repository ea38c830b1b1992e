// The statistics of the shown record ("Podaci" menu) and the nights layer on
// the chart.
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "chartkit/mp_window.h"
#include "settings/app_settings.h"
#include "window/dialogs/statistics_dialog.h"
#include "window/dialogs/statistics_texts.h"
#include "window/main_frame.h"

StatisticsDialog* MainFrame::OpenStatistics() const {
    // A closed dialog lives on until the next idle time: it is no longer open.
    wxDialog* open = statisticsDialog.get();
    return open && !open->IsBeingDeleted() ? static_cast<StatisticsDialog*>(open) : nullptr;
}

const Storage* MainFrame::ShownRecord() const {
    const int index = session.shownRecordIndex;
    return index >= 0 && index < static_cast<int>(session.records.size())
               ? &session.records[static_cast<std::size_t>(index)]
               : nullptr;
}

// Modeless: the chart stays in use beside it, and the dialog follows the
// record the chart shows (FollowStatistics after every change).
void MainFrame::OnStatistics(wxCommandEvent&) {
    if (StatisticsDialog* open = OpenStatistics()) {
        FollowStatistics();
        open->Raise();
        return;
    }
    if (!ShownRecord()) {
        wxMessageBox(kStatsNoRecord, "Message", wxOK | wxCENTRE, this);
        return;
    }
    statisticsOptions.flowUnitSelection = gAppSettings.flowUnit;
    auto* dialog = new StatisticsDialog(
        this, [this] { return ShownRecord(); }, statisticsOptions, chartState.nights);
    dialog->onShowSpan = [this](double from, double to) { ShowTimeSpan(from, to); };
    dialog->onShowNight = [this, dialog](const NightFlow& night, const RecordAnalysis& analysis) {
        statisticsOptions = dialog->GetOptions();
        ShowNight(night, analysis);
    };
    dialog->onNightsShown = [this, dialog](bool shown, const RecordAnalysis& analysis) {
        statisticsOptions = dialog->GetOptions();
        SetNightShading(shown, &analysis);
    };
    dialog->onClosed = [this](const AnalysisOptions& options) {
        statisticsOptions = options;
        // The layer follows the options the dialog ended with.
        if (chartState.nights) SetNightShading(true);
    };
    statisticsDialog = dialog;
    dialog->Show();
}

void MainFrame::FollowStatistics() {
    StatisticsDialog* open = OpenStatistics();
    if (!open) return;
    open->SetFlowUnitSelection(gAppSettings.flowUnit);
    open->FollowRecord();
    open->SetNightsShown(chartState.nights);
}

void MainFrame::ShowNight(const NightFlow& night, const RecordAnalysis& analysis) {
    // The nights layer marks the MNF's span; both scales fitted to the night.
    SetNightShading(true, &analysis);
    if (!(night.windowEnd > night.windowStart)) return;
    chart->FitSpan(night.windowStart, night.windowEnd);
}

void MainFrame::OnNightShading(wxCommandEvent& event) { SetNightShading(event.IsChecked()); }

void MainFrame::SetNightShading(bool shown, const RecordAnalysis* analysis) {
    const bool changed = shown != chartState.nights;
    chartState.nights = shown;
    if (nightShadingItem) nightShadingItem->Check(shown);
    // An open dialog and the layer show the same nights, with its options.
    if (StatisticsDialog* open = OpenStatistics()) {
        statisticsOptions = open->GetOptions();
        open->SetNightsShown(shown);
    }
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
