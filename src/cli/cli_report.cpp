// pmxflow-cli report: the field report of a record as an A4 PDF, the one the
// window makes: heading, the whole record's chart as the window draws it,
// the statistics and a footer. Drawn by the window's code through Cairo alone, so it needs
// the GUI library but no display.
#include <string>
#include <vector>

#include <wx/filename.h>

#include "analysis/record_analysis.h"
#include "chartkit/mp_window.h"
#include "cli/analysis_options.h"
#include "cli/chart_session.h"
#include "cli/cli_command.h"
#include "presentation/display_units.h"
#include "settings/app_settings.h"
#include "report/field_report.h"
#include "report/report_trend.h"
#include "settings/desktop_preferences.h"
#include "drawing/chart_export.h"
#include "drawing/report_pages.h"

namespace {

// Declared ahead of its body because kReport stores its address, while the body names kReport for
// the usage text.
int RunReport(const std::vector<std::string>& args);

// Defining this object is what adds the command: the CliCommand constructor puts it in the
// registry that main searches. With CliWx::Own main calls RunReport without a wxInitializer, so no
// wx start-up has been done when it begins.
const CliCommand kReport{
    "report",
    "WS.vqd ROW OUT.pdf [--night HH:MM-HH:MM] [--average MINUTES] [--coverage PERCENT] [--night-use FLOW] "
    "[--properties N] [--use-per-property LITRES_PER_HOUR] [--connections N] [--mains-km KM] [--n1 0.5..2.5] "
    "[--azp-offset METRES] [--low-pressure P] [--pressure-step DP] [--site NAME [--archive "
    "FILE]] " PMX_CHART_OPTIONS_USAGE,
    "the field report of the record in list row ROW as an A4 PDF (more pages when the tables are long): "
    "heading with the site, the meter, the options and the mean leakage per day, the whole record's chart as "
    "the main window draws "
    "it (options as render), the statistics as stats computes them (options as stats; units as the "
    "workspace was saved) and a footer; with --site, a last page with that site's trend from the archive "
    "(as trend-picture draws it); dates and numbers in the Croatian form. It needs no display",
    RunReport, CliWx::Own};

// ParseArgs fills this, and RunReport adds the flow unit later, once the workspace is loaded.
struct ReportRequest {
    ChartRequest chart;
    AnalysisOptions analysis;
    std::string out;
    std::optional<std::string> site; // the site whose trend ends the report
    // Unset means that ArchivePathFor gets an empty string along with the preferences. ParseArgs
    // refuses it without a site.
    std::optional<std::string> archive;
};

// ParseChartArguments gets the lambda for the options that belong to the statistics and the trend.
// The checks after it concern the whole command line, so the order of the options does not matter
// to them.
bool ParseArgs(const std::vector<std::string>& args, ReportRequest& request) {
    const auto statisticsOption = [&request](const std::vector<std::string>& all, std::size_t& i) {
        // A --site or --archive with no value, or with an empty one, is not taken here and goes on
        // to the checks below.
        if ((all[i] == "--site" || all[i] == "--archive") && i + 1 < all.size() && !all[i + 1].empty()) {
            (all[i] == "--site" ? request.site : request.archive) = all[i + 1];
            // i stays on the value just used, as with TakeFlowUnit, so that the value is not read
            // as an argument of its own.
            ++i;
            return true;
        }
        std::string problem;
        // The bounds test has to come first: all[i + 1] is read only when a value follows.
        if (i + 1 >= all.size() ||
            ParseAnalysisOption(all[i], all[i + 1], request.analysis, problem) != OptionMatch::Taken)
            return false;
        ++i;
        return true;
    };
    if (!ParseChartArguments(args, request.chart, request.out, statisticsOption)) return false;
    // An archive is only read for a site's trend.
    if (request.archive && !request.site) return false;
    // Has no value until ChartFormatForPath sets it; the && below reads it only after that call
    // succeeded. A path such as out.png names a valid chart format and is still refused, since the
    // report is a PDF only.
    ChartFormat format;
    return ChartFormatForPath(wxString(request.out.c_str(), *wxConvFileName), format) &&
           format == ChartFormat::Pdf && CheckAnalysisOptions(request.analysis).empty();
}

int RunReport(const std::vector<std::string>& args) {
    ReportRequest request;
    if (!ParseArgs(args, request)) return CliUsage(kReport);
    // Lives outside both lambdas because the first loads the record into it and the second reads
    // it back with Record().
    ChartSource chartSource;
    return RunDrawing(
        ChartDrawing::CairoOnly, [&] { return chartSource.Load(request.chart); },
        [&] {
            // Kept in a named variable for the rest of the lambda, since RenderFieldReport below
            // draws from its chart.
            const ChartView view(request.chart, chartSource.Record(), true);
            const wxString out(request.out.c_str(), *wxConvFileName);
            // The units the workspace set, as the window shows them.
            request.analysis.flowUnitSelection = gAppSettings.flowUnit;
            // Only the file name goes into the report, without its folders: data/north/WS.vqd
            // gives WS.vqd.
            const ReportSource source{wxFileName(wxString(request.chart.workspace.c_str(), *wxConvFileName))
                                          .GetFullName()
                                          .utf8_string(),
                                      ReportTimeNow()};
            // Stays empty without --site, and RenderFieldReport then receives no trend.
            std::optional<ReportTrend> trend;
            if (request.site) {
                // The preferences' path needs the toolkit: read once it runs.
                const std::string archive = ArchivePathFor(request.archive.value_or(std::string()),
                                                           ReadDesktopPreferences(DesktopPreferencesPath()));
                std::string problem;
                // LoadReportTrend fills an existing object, so one is made first. If loading fails
                // the command ends here, before the output file is touched.
                trend.emplace();
                if (!LoadReportTrend(archive, *request.site, request.analysis.flowUnitSelection, *trend,
                                     problem))
                    return CliFail(problem);
            }
            wxString reason;
            // The whole PDF is built in memory first, so a report that cannot be rendered leaves
            // the file at the output path as it was. The trend is moved into the call and must not
            // be used after it.
            std::string bytes;
            if (!RenderFieldReport(chartSource.Record(), view.Chart(), request.analysis, source, bytes,
                                   reason, std::move(trend)))
                return CliFail("cannot write " + request.out + ": " + reason.utf8_string());
            const ChartExportResult written = WriteBytesAtomically(bytes, out);
            if (!written.ok)
                return CliFail("cannot write " + request.out + ": " + written.message.utf8_string());
            return kCliOk;
        });
}

} // namespace
