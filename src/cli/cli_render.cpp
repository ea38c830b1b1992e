// pmxflow-cli render: a record's chart as the main window draws it, as PNG,
// BMP, SVG or PDF. The chart is composed as the main window composes it, so
// the picture is the one the program shows; that needs the GUI library. PNG,
// BMP and PDF are drawn by Cairo alone; the SVG context measures its texts on
// an X display, a private virtual one when DISPLAY is not set.
#include <string>
#include <vector>

#include "analysis/night_curves.h"
#include "chartkit/mp_window.h"
#include "cli/analysis_options.h"
#include "cli/chart_session.h"
#include "cli/cli_command.h"
#include "drawing/chart_export.h"
#include "drawing/nights_picture.h"
#include "settings/app_settings.h"

namespace {

int RunRender(const std::vector<std::string>& args);

const CliCommand kRender{
    "render",
    "WS.vqd ROW OUT.png|.bmp|.svg|.pdf " PMX_CHART_OPTIONS_USAGE
    " [--nights [--night HH:MM-HH:MM] [--average MINUTES] [--coverage PERCENT]]",
    "the chart of the record in list row ROW (1 is the top row) as the main window shows it "
    "after opening WS.vqd, selecting that row and choosing the mode (default flow, "
    "800x500); --pressure draws pressure over flow or volume. OUT's extension picks the "
    "format: PNG or BMP pictures, SVG or PDF vector drawings (PDF: one page of the chart's "
    "size at 96 pixels per inch). PNG, BMP and PDF need no display; an SVG is drawn on the X "
    "display in DISPLAY, or without one on a private Xvfb server that it starts and stops; --nights draws "
    "the record's nights side by side instead, on one clock axis over the night window (as stats takes "
    "it), one curve per night named by its date, each minimum night flow marked (size and flow unit as "
    "for the chart)",
    RunRender, CliWx::Own};

struct RenderRequest {
    ChartRequest chart;
    std::string out;
    ChartFormat format = ChartFormat::Png;
    bool nights = false;
    AnalysisOptions analysis;
    bool analysisGiven = false;
};

bool ParseArgs(const std::vector<std::string>& args, RenderRequest& request) {
    const auto other = [&request](const std::vector<std::string>& all, std::size_t& i) {
        if (all[i] == "--nights") return request.nights = true;
        if (i + 1 == all.size()) return false;
        std::string problem;
        if (ParseAnalysisOption(all[i], all[i + 1], request.analysis, problem) != OptionMatch::Taken)
            return false;
        request.analysisGiven = true;
        ++i;
        return true;
    };
    return ParseChartArguments(args, request.chart, request.out, other) &&
           (request.nights || !request.analysisGiven) && CheckAnalysisOptions(request.analysis).empty() &&
           ChartFormatForPath(wxString(request.out.c_str(), *wxConvFileName), request.format);
}

int WriteNights(const RenderRequest& request, const Storage& record) {
    AnalysisOptions options = request.analysis;
    options.flowUnitSelection = gAppSettings.flowUnit;
    const NightCurves curves = RecordNightCurves(record, options);
    if (curves.nights.empty())
        return CliFail("the record has no samples in the night window " +
                       NightWindowText(options.nightFromMinute, options.nightToMinute) + ": nothing written");
    const ChartExportResult written =
        WriteNightsPicture(curves, wxSize(request.chart.width, request.chart.height), request.format,
                           wxString(request.out.c_str(), *wxConvFileName));
    if (!written.ok) return CliFail("cannot write " + request.out + ": " + written.message.utf8_string());
    return kCliOk;
}

int RunRender(const std::vector<std::string>& args) {
    RenderRequest request;
    if (!ParseArgs(args, request)) return CliUsage(kRender);
    ChartSource source;
    // The SVG context measures its texts on the screen; the rest is Cairo's.
    const ChartDrawing drawing =
        request.format == ChartFormat::Svg ? ChartDrawing::NeedsDisplay : ChartDrawing::CairoOnly;
    return RunDrawing(
        drawing, [&] { return source.Load(request.chart); },
        [&] {
            if (request.nights) return WriteNights(request, source.Record());
            const ChartView view(request.chart, source.Record());
            // The old file stays until the new one is complete; on failure there is none.
            const wxSize size(request.chart.width, request.chart.height);
            const ChartExportResult written = WriteChartFile(view.Chart(), size, request.format,
                                                             wxString(request.out.c_str(), *wxConvFileName));
            if (!written.ok)
                return CliFail("cannot write " + request.out + ": " + written.message.utf8_string());
            return kCliOk;
        });
}

} // namespace
