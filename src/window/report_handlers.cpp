// The field report from the main window: as a PDF file, and in the print
// preview (from which it prints).
#include <memory>
#include <optional>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/print.h>

#include "analysis/record_analysis.h"
#include "records/file_extension_rule.h"
#include "report/field_report.h"
#include "report/report_texts.h"
#include "report/report_trend.h"
#include "settings/app_settings.h"
#include "drawing/chart_export.h"
#include "drawing/printout.h"
#include "drawing/record_chart.h"
#include "drawing/report_pages.h"
#include "window/main_frame.h"
#include "window/preview_window.h"

namespace {

namespace t = report_texts;

// The report texts are UTF-8, so they are converted explicitly; building a wxString straight from
// the char pointer would read them in the current locale's encoding.
wxString Text(const char* utf8) { return wxString::FromUTF8(utf8); }

// The report is told only the file name of the workspace, without its folder: "/data/north.abc"
// gives "north.abc". An empty path gets the stock name instead.
ReportSource SourceOf(const wxString& workspacePath, const ChartState& chartState) {
    const std::string name = workspacePath.empty() ? std::string(t::kUnsavedWorkspace)
                                                   : wxFileName(workspacePath).GetFullName().utf8_string();
    return {name, ReportTimeNow(), chartState.filterHalfWidth};
}

// The whole record in the window's modes at the report's own size, as
// pmxflow-cli report draws it: the window's zoom is no part of a report.
std::shared_ptr<const RecordChart> ReportChart(const Storage& record, const ChartState& chartState) {
    // Shared ownership lets the preview's pages keep the chart after the handler that made it has
    // returned.
    return std::make_shared<const RecordChart>(record, chartState, gAppSettings.flowUnit,
                                               gAppSettings.absoluteTime,
                                               wxSize(kReportChartWidth, kReportChartHeight), true);
}

// The options last set in the statistics dialog, in the units shown.
AnalysisOptions WindowAnalysisOptions(const AnalysisOptions& statisticsOptions) {
    // Works on a copy, so neither the fallback nor the unit below changes the dialog's options.
    // CheckAnalysisOptions returns an empty text when it has no objection.
    AnalysisOptions options = statisticsOptions;
    if (!CheckAnalysisOptions(options).empty())
        options = AnalysisOptions{}; // never analyse on unusable options
    // Set after the fallback, so the window's unit also holds when the defaults have replaced the
    // options.
    options.flowUnitSelection = gAppSettings.flowUnit;
    return options;
}

// The page of the record's site's trend, when the archive holds a site for
// the record and the user wants it.
std::optional<ReportTrend> OfferedTrend(wxWindow* parent, const std::string& archivePath,
                                        const Storage& record) {
    // Without a site there is nothing to offer, and the user is not asked.
    const std::optional<std::string> site = ReportSiteOfRecord(archivePath, record);
    if (!site) return std::nullopt;
    wxMessageDialog ask(parent, wxString::Format(Text(t::kOfferTrendPage), wxString::FromUTF8(*site)),
                        Text(t::kTitle), wxYES_NO | wxICON_QUESTION);
    if (ask.ShowModal() != wxID_YES) return std::nullopt;
    ReportTrend trend;
    std::string problem;
    // A trend that fails to load is logged and left out; the caller still gets its report, just
    // without that page.
    if (!LoadReportTrend(archivePath, *site, gAppSettings.flowUnit, trend, problem)) {
        wxLogError("%s", wxString::FromUTF8(problem));
        return std::nullopt;
    }
    return trend;
}

} // namespace

// Draws the whole report into bytes first, then asks for a path and writes it. The trend question
// therefore comes before the save dialog.
void MainFrame::OnFieldReport(wxCommandEvent&) {
    if (session.shownRecordIndex < 0 ||
        static_cast<std::size_t>(session.shownRecordIndex) >= session.records.size()) {
        wxMessageBox(Text(t::kNoRecordShown), "Message", wxOK | wxCENTRE);
        return;
    }
    // This refers into session.records and is used again after the trend question's modal box, so
    // the records must stay in place until the handler is done.
    const Storage& record = session.records[static_cast<std::size_t>(session.shownRecordIndex)];
    std::optional<ReportTrend> trend = OfferedTrend(this, ArchivePath(), record);
    std::string bytes;
    wxString reason;
    // The chart's temporary shared_ptr lives to the end of this statement, which keeps what
    // Chart() returns valid during the call.
    const bool drawn = RenderFieldReport(
        record, ReportChart(record, chartState)->Chart(), WindowAnalysisOptions(statisticsOptions),
        SourceOf(session.workspacePath, chartState), bytes, reason, std::move(trend));

    // Beside the workspace, under the record's title and start date.
    const wxString folder =
        session.workspacePath.empty() ? wxString() : wxFileName(session.workspacePath).GetPath();
    wxFileDialog dialog(this, Text(t::kSaveReport), folder, wxString::FromUTF8(ReportFileName(record)),
                        Text(t::kReportFiles), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxString path = PathWithExtension(dialog.GetPath(), ".pdf");
    // A failed drawing skips the write and leaves its own reason; a failed write puts the writer's
    // message there. Both end in the one log line below.
    if (drawn) {
        const ChartExportResult written = WriteBytesAtomically(bytes, path);
        if (written.ok) return;
        reason = written.message;
    }
    wxLogError(Text(t::kReportNotSaved), path, reason);
}

void MainFrame::OnFieldReportPreview(wxCommandEvent&) {
    if (session.shownRecordIndex < 0 ||
        static_cast<std::size_t>(session.shownRecordIndex) >= session.records.size()) {
        wxMessageBox(Text(t::kNoRecordShown), "Message", wxOK | wxCENTRE);
        return;
    }
    const Storage& record = session.records[static_cast<std::size_t>(session.shownRecordIndex)];
    FieldReport report = BuildFieldReport(record, WindowAnalysisOptions(statisticsOptions),
                                          SourceOf(session.workspacePath, chartState));
    // Filled in separately, because BuildFieldReport is not given the trend; it must be set before
    // the report is moved into the pages.
    report.trend = OfferedTrend(this, ArchivePath(), record);
    // Both printouts share these pages, and they outlive this handler, hence the shared_ptr. The
    // report is moved from and must not be read afterwards.
    auto pages = std::make_shared<ReportPages>(std::move(report), ReportChart(record, chartState));
    const wxPageSetupDialogData pageSetup = PageSetupSettings(PrintSettings());
    wxPrintDialogData printDialogData(pageSetup.GetPrintData());
    // wxPrintPreview takes ownership of both printouts: the first draws the preview, the second is
    // used when the user prints from it. They must be two objects, since the preview deletes each
    // of them.
    auto* preview =
        new wxPrintPreview(new ReportPrintout(pages, Text(t::kTitle), pageSetup),
                           new ReportPrintout(pages, Text(t::kTitle), pageSetup), &printDialogData);
    if (!preview->IsOk()) {
        // No frame owns the preview yet, so it is deleted here, and its printouts go with it.
        delete preview;
        wxMessageBox(
            L"Dogodio se problem prilikom pregledavanja.\nMožda vaš trenutni pisač nije ispravno postavljen?",
            "Pregledavanje", wxOK);
        return;
    }
    // From here the frame owns the preview and deletes it on closing, so the handler must not.
    auto* frame =
        new wxPreviewFrame(preview, this, Text(t::kPreviewTitle), wxPoint(100, 100), wxSize(600, 650));
    ShowPreviewWindow(frame, pageSetup.GetPrintData().GetOrientation() == wxLANDSCAPE);
}
