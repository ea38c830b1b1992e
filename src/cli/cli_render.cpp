// pmxflow-cli render: a record's chart as the main window draws it, as PNG,
// BMP, SVG or PDF. The chart is composed as the main window composes it, so
// the picture is the one the program shows; that needs the GUI library. PNG,
// BMP and PDF are drawn by Cairo alone; the SVG context measures its texts on
// an X display, a private virtual one when DISPLAY is not set.
#include <string>
#include <vector>

#include "chartkit/mp_window.h"
#include "cli/chart_session.h"
#include "cli/cli_command.h"
#include "drawing/chart_export.h"

namespace {

int RunRender(const std::vector<std::string>& args);

const CliCommand kRender{
    "render", "WS.vqd ROW OUT.png|.bmp|.svg|.pdf " PMX_CHART_OPTIONS_USAGE,
    "the chart of the record in list row ROW (1 is the top row) as the main window shows it "
    "after opening WS.vqd, selecting that row and choosing the mode (default flow, "
    "800x500); --pressure draws pressure over flow or volume. OUT's extension picks the "
    "format: PNG or BMP pictures, SVG or PDF vector drawings (PDF: one page of the chart's "
    "size at 96 pixels per inch). PNG, BMP and PDF need no display; an SVG is drawn on the X "
    "display in DISPLAY, or without one on a private Xvfb server that it starts and stops",
    RunRender, CliWx::Own};

struct RenderRequest {
    ChartRequest chart;
    std::string out;
    ChartFormat format = ChartFormat::Png;
};

bool ParseArgs(const std::vector<std::string>& args, RenderRequest& request) {
    return ParseChartArguments(args, request.chart, request.out) &&
           ChartFormatForPath(wxString(request.out.c_str(), *wxConvFileName), request.format);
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
