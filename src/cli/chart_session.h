#pragma once
// What the commands that draw a record's chart share (render, report): the
// chart options, the GUI library (without a display for Cairo's drawings, on
// one for SVG: a private one without DISPLAY), and the record's chart
// composed as the main window composes it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "records/storage.h"
#include "drawing/chart_layers.h"
#include "drawing/record_chart.h"

class mpWindow;

enum class ChartMode { Flow, Volume, Pressure };

struct ChartRequest {
    std::string workspace;
    long row = 0; // 1 is the top row
    ChartMode mode = ChartMode::Flow;
    bool overlay = false;
    bool absoluteTime = false;
    int width = 800, height = 500;
    std::optional<int> flowUnit; // the unit shown; none: the one opening the workspace selects
};

// Limits of the picture: below them the axes have no room, above them the
// bitmap would take hundreds of megabytes. The usage texts name them.
constexpr long kChartMinWidth = 200, kChartMinHeight = 150, kChartMaxSide = 4096;
#define PMX_CHART_OPTIONS_USAGE                                                                              \
    "[--mode flow|volume|pressure] [--pressure] [--size WxH, 200x150 to 4096x4096] [--absolute-time] "       \
    "[--flow-unit 0|1|2|3]"

// Reads the chart option at args[i] (and its value, moving i past it).
OptionMatch ParseChartOption(const std::vector<std::string>& args, std::size_t& i, ChartRequest& request);

// Reads "WS.vqd ROW OUT" and the chart options. Another option goes to
// other, which takes it and its value (moving i past it) or returns false;
// without other, any other option is bad usage. False on bad usage.
using OtherOption = std::function<bool(const std::vector<std::string>& args, std::size_t& i)>;
bool ParseChartArguments(const std::vector<std::string>& args, ChartRequest& request, std::string& out,
                         const OtherOption& other = nullptr);

// What the drawing draws on: Cairo alone (bitmaps, PDF) or the toolkit's
// device contexts that measure text on a display (SVG).
enum class ChartDrawing { CairoOnly, NeedsDisplay };

// Runs prepare (no GUI; while a private display starts when one is needed
// and DISPLAY is not set), then starts the GUI library, runs draw, and stops
// both, whatever the outcome; the exit code is the first failure's or
// draw's. Objects of the GUI library must not outlive draw.
int RunDrawing(ChartDrawing drawing, const std::function<int()>& prepare, const std::function<int()>& draw);

// The record a chart command draws: the workspace read and the row checked,
// with the workspace's units in gAppSettings as opening it in the window
// sets them. Needs no GUI.
class ChartSource {
public:
    // Failures have been reported (CliFail) when Load returns non-zero.
    int Load(const ChartRequest& request);
    const Storage& Record() const { return m_records[m_index]; }

private:
    std::vector<Storage> m_records;
    std::size_t m_index = 0;
};

// The record's chart composed as the main window composes it after opening
// the workspace, selecting the row and choosing the mode, on a chart that
// only draws (no window); it draws at the request's size.
class ChartView {
public:
    // croatianForms: the field report's dates and numbers (see RecordChart).
    ChartView(const ChartRequest& request, const Storage& record, bool croatianForms = false);

    mpWindow& Chart() const { return m_chart.Chart(); }

private:
    RecordChart m_chart;
};
