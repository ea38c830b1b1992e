// pmxflow-cli trend-picture: a site's trend chart from the archive, drawn as
// the archive view draws it, as PNG, BMP, SVG or PDF.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive/site_archive.h"
#include "chartkit/mp_window.h"
#include "cli/chart_session.h"
#include "cli/cli_command.h"
#include "drawing/chart_export.h"
#include "drawing/trend_chart.h"
#include "settings/desktop_preferences.h"

namespace {

int RunTrendPicture(const std::vector<std::string>& args);

// Registers the command; CliWx::Own makes main run it without a wxInitializer, as it does for the
// report.
const CliCommand kTrendPicture{
    "trend-picture",
    "SITE OUT.png|.bmp|.svg|.pdf [--archive FILE] [--from YYYY-MM-DD] [--to YYYY-MM-DD] "
    "[--flow-unit 0|1|2|3] [--size WxH]",
    "the trend chart of a site of the archive as the archive view shows it (minimum and net night "
    "flow per night, the rolling median's band, flagged nights marked; default 900x450), the nights "
    "from..to only as archive trend gives them",
    RunTrendPicture, CliWx::Own};

// Splits at the first x: 900x450 gives 900 and 450. Each side must be a whole number from 100 to
// 8000, so 99x450 fails, and so does 900x450x2, whose second part is not all digits. On failure
// width and height keep their values.
bool ParseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !ParseWholeNumber(text.substr(0, x), 100, 8000, w) ||
        !ParseWholeNumber(text.substr(x + 1), 100, 8000, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

int RunTrendPicture(const std::vector<std::string>& args) {
    std::vector<std::string> positional;
    std::string archive;
    // Left unset when the option is absent; flow unit 0 is then used both for the trend and for
    // its chart.
    std::optional<int> flowUnit;
    int width = 900, height = 450;
    std::optional<std::int64_t> from, to;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const OptionMatch unit = TakeFlowUnit(args, i, flowUnit);
        if (unit == OptionMatch::Bad) return CliUsage(kTrendPicture);
        if (unit == OptionMatch::Taken) continue;
        // An empty or missing file name does not match here. It falls through to the last branch,
        // since the option starts with a dash, and gives the usage text.
        if (args[i] == "--archive" && i + 1 < args.size() && !args[i + 1].empty()) {
            archive = args[++i];
        } else if ((args[i] == "--from" || args[i] == "--to") && i + 1 < args.size()) {
            // Bound before i moves. The arguments of a call have no fixed order of evaluation, so
            // comparing args[i] in the call below could test the date instead of the option.
            const std::string& name = args[i];
            if (!ParseArchiveDay(args[++i], name == "--from" ? from : to)) {
                std::fprintf(stderr, "pmxflow-cli: trend-picture: %s must be a date, YYYY-MM-DD\n",
                             name.c_str());
                return kCliUsage;
            }
        } else if (args[i] == "--size" && i + 1 < args.size()) {
            if (!ParseSize(args[++i], width, height)) return CliUsage(kTrendPicture);
        } else if (!args[i].empty() && args[i][0] != '-') {
            // Anything that starts with a dash and was not taken above is refused, so a site whose
            // name begins with one cannot be given.
            positional.push_back(args[i]);
        } else {
            return CliUsage(kTrendPicture);
        }
    }
    if (positional.size() != 2) return CliUsage(kTrendPicture);
    const std::string& site = positional[0];
    const wxString out(positional[1].c_str(), *wxConvFileName);
    ChartFormat format = ChartFormat::Png;
    // The extension is checked before the archive is opened, so an unusable output name costs no
    // reading.
    if (!ChartFormatForPath(out, format)) return CliUsage(kTrendPicture);

    // Filled by SiteTrend inside draw, which captures it by reference, as it does the other
    // locals; they all outlive the RunDrawing call below.
    std::vector<TrendNight> trend;
    const auto draw = [&] {
        // The preferences' path needs the toolkit: read once it runs.
        std::string problem;
        // A null store means the archive could not be opened, and problem then holds the text to
        // show.
        const std::unique_ptr<ArchiveStore> store = OpenSqliteArchive(
            ArchivePathFor(archive, ReadDesktopPreferences(DesktopPreferencesPath())), false, problem);
        if (!store) return CliFail(problem);
        // SiteTrend answers with a problem text, and an empty one means success. Its flow unit
        // must be the one handed to TrendChart below, or the chart would treat the values as being
        // in another unit.
        if (!(problem = SiteTrend(*store, site, flowUnit.value_or(0), from, to, trend)).empty())
            return CliFail(problem);
        const TrendChart chart(trend, flowUnit.value_or(0), wxSize(width, height));
        // The old file stays until the new one is complete.
        const ChartExportResult written = WriteChartFile(chart.Chart(), wxSize(width, height), format, out);
        if (!written.ok)
            return CliFail("cannot write " + positional[1] + ": " + written.message.utf8_string());
        return kCliOk;
    };
    // The loading step has nothing to do and just reports success, because the archive's path
    // depends on preferences that draw reads. Only SVG asks for a display.
    return RunDrawing(
        format == ChartFormat::Svg ? ChartDrawing::NeedsDisplay : ChartDrawing::CairoOnly,
        [] { return kCliOk; }, draw);
}

} // namespace
