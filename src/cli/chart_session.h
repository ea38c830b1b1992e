#pragma once
// What the commands that draw a record's chart share (render, report): the
// chart options, the GUI library on a display (a private one without
// DISPLAY), and a real, never shown main window that has opened the
// workspace, selected the row and chosen the mode as a user would.
#include <functional>
#include <string>
#include <vector>

class MainFrame;

enum class ChartMode { Flow, Volume, Pressure };

struct ChartRequest {
    std::string workspace;
    long row = 0; // 1 is the top row
    ChartMode mode = ChartMode::Flow;
    bool overlay = false;
    bool absoluteTime = false;
    int width = 800, height = 500;
};

// Limits of the picture: below them the axes have no room, above them the
// bitmap would take hundreds of megabytes. The usage texts name them.
constexpr long kChartMinWidth = 200, kChartMinHeight = 150, kChartMaxSide = 4096;
#define PMX_CHART_OPTIONS_USAGE                                                                             \
    "[--mode flow|volume|pressure] [--pressure] [--size WxH, 200x150 to 4096x4096] [--absolute-time]"

enum class OptionMatch { Taken, NotMine, Bad };
// Reads the chart option at args[i] (and its value, moving i past it).
OptionMatch ParseChartOption(const std::vector<std::string>& args, std::size_t& i, ChartRequest& request);

// Starts the GUI library on a display, runs draw, and stops both, whatever
// the outcome; the exit code is draw's or a failure's.
int RunWithDisplay(const std::function<int()>& draw);

// The main window after opening, selecting and choosing the mode; the chart
// draws at the request's size. Failures have been reported (CliFail) when
// Open returns a non-zero exit code.
class ChartSession {
  public:
    ChartSession() = default;
    ~ChartSession();
    ChartSession(const ChartSession&) = delete;
    ChartSession& operator=(const ChartSession&) = delete;

    int Open(const ChartRequest& request);
    MainFrame* Frame() const { return m_frame; }
    // Index of the shown record in the frame's records.
    int RecordIndex() const { return m_index; }

  private:
    MainFrame* m_frame = nullptr;
    int m_index = -1;
    class KeepLog* m_log = nullptr;
};
