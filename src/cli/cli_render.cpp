// pmxflow-cli render: a record's chart as the main window draws it, as PNG,
// BMP, SVG or PDF. The chart is composed by a real (never shown) main window,
// so the picture is the one the program shows; that needs the GUI library and
// an X display, which is a private virtual one when DISPLAY is not set.
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/log.h>

#include "settings/app_settings.h"
#include "window/main_frame.h"
#include "window/chart/chart_export.h"
#include "chartkit/mp_window.h"
#include "cli/cli_command.h"
#include "cli/private_display.h"
#include "window/command_ids.h"

namespace {

int RunRender(const std::vector<std::string>& args);

const CliCommand kRender{
    "render",
    "WS.vqd ROW OUT.png|.bmp|.svg|.pdf [--mode flow|volume|pressure] [--pressure] "
    "[--size WxH] [--absolute-time]",
    "the chart of the record in list row ROW (1 is the top row) as the main window shows it "
    "after opening WS.vqd, selecting that row and choosing the mode (default flow, "
    "800x500); --pressure draws pressure over flow or volume. OUT's extension picks the "
    "format: PNG or BMP pictures, SVG or PDF vector drawings (PDF: one page of the chart's "
    "size at 96 pixels per inch). Draws on the X display in DISPLAY; without one it starts "
    "a private Xvfb server for the run and stops it before exiting",
    RunRender, CliWx::Own};

enum class Mode { Flow, Volume, Pressure };

struct RenderRequest {
    std::string workspace, out;
    ChartFormat format = ChartFormat::Png;
    long row = 0;
    Mode mode = Mode::Flow;
    bool overlay = false;
    bool absoluteTime = false;
    int width = 800, height = 500;
};

// Limits of the picture: below them the axes have no room, above them the
// bitmap would take hundreds of megabytes.
constexpr long kMinWidth = 200, kMinHeight = 150, kMaxSide = 4096;

bool ParseWhole(const std::string& text, long low, long high, long& value) {
    if (text.empty() || text.size() > 10) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    long w = 0, h = 0;
    if (x == std::string::npos || !ParseWhole(text.substr(0, x), kMinWidth, kMaxSide, w) ||
        !ParseWhole(text.substr(x + 1), kMinHeight, kMaxSide, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ParseArgs(const std::vector<std::string>& args, RenderRequest& request) {
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--mode") {
            if (!hasValue) return false;
            const std::string& m = args[++i];
            if (m == "flow")
                request.mode = Mode::Flow;
            else if (m == "volume")
                request.mode = Mode::Volume;
            else if (m == "pressure")
                request.mode = Mode::Pressure;
            else
                return false;
        } else if (a == "--size") {
            if (!hasValue || !ParseSize(args[++i], request.width, request.height)) return false;
        } else if (a == "--pressure") {
            request.overlay = true;
        } else if (a == "--absolute-time") {
            request.absoluteTime = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return false;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 3 || !ParseWhole(positional[1], 1, 2147483647L, request.row)) return false;
    request.workspace = positional[0];
    request.out = positional[2];
    return ChartFormatForPath(wxString(request.out.c_str(), *wxConvFileName), request.format);
}

// Keeps what the frame logs (a workspace that cannot be read, an image that
// cannot be encoded) instead of showing it in a message box.
class KeepLog : public wxLog {
  public:
    wxString first;

  protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
        if (level <= wxLOG_Error && first.empty()) first = msg;
    }
};

class RenderApp : public wxApp {
  public:
    bool OnInit() override { return true; } // no command line of its own
};

void Press(MainFrame& frame, int id) {
    wxCommandEvent press(wxEVT_BUTTON, id);
    frame.ProcessWindowEvent(press);
}

// What the user does in the main window: open, select the row, choose the mode.
int Render(const RenderRequest& request, KeepLog& log) {
    gAppSettings = DefaultAppSettings();
    gAppSettings.absoluteTime = request.absoluteTime;
    auto* frame =
        new MainFrame("Bez naslova", wxDefaultPosition, wxSize(440, 440), MainFrame::Start::Offscreen);
    struct Closer {
        MainFrame* frame;
        ~Closer() {
            frame->workSaved = true;
            frame->Destroy();
        }
    } closer{frame};
    const wxSize size(request.width, request.height);
    frame->chart->SetOffscreenSize(size);

    frame->OpenWorkspace(wxString(request.workspace.c_str(), *wxConvFileName));
    if (!log.first.empty()) {
        const std::string where = frame->records.empty() ? ": " + request.workspace : "";
        return CliFail(log.first.utf8_string() + where);
    }
    if (static_cast<std::size_t>(request.row) > frame->records.size())
        return CliFail("row " + std::to_string(request.row) + " does not exist: the workspace has " +
                       std::to_string(frame->records.size()) + " records");
    const long row = request.row - 1;
    frame->recordList->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                    wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    if (frame->shownRecordIndex != row) frame->ShowRecord(static_cast<int>(row)); // no selection event here

    // The window opens in flow mode without the pressure overlay.
    if (request.mode == Mode::Volume) Press(*frame, ID_VOLUME_MODE);
    if (request.mode == Mode::Pressure) Press(*frame, ID_FLOW_MODE); // flow off: pressure alone
    if (request.mode == Mode::Pressure || request.overlay) Press(*frame, ID_PRESSURE_MODE);

    // The old file stays until the new one is complete; on failure there is none.
    const ChartExportResult written =
        WriteChartFile(*frame->chart, size, request.format, wxString(request.out.c_str(), *wxConvFileName));
    if (!written.ok) return CliFail("cannot write " + request.out + ": " + written.reason.utf8_string());
    return kCliOk;
}

int RunRender(const std::vector<std::string>& args) {
    RenderRequest request;
    if (!ParseArgs(args, request)) return CliUsage(kRender);
    // Scripts on servers and in CI have no screen: draw on a private one,
    // stopped when this function returns, whatever the outcome.
    PrivateDisplay privateDisplay;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::string error;
        if (!privateDisplay.Start(error)) return CliFail(error);
        setenv("DISPLAY", privateDisplay.Name().c_str(), 1);
        setenv("GDK_BACKEND", "x11", 1);
        setenv("NO_AT_BRIDGE", "1", 1); // no accessibility bus to look for
        display = std::getenv("DISPLAY");
    }

    wxApp::SetInstance(new RenderApp);
    int argc = 1;
    char name[] = "pmxflow-cli";
    char* argv[] = {name, nullptr};
    if (!wxEntryStart(argc, argv)) return CliFail(std::string("cannot open the X display ") + display);
    auto* log = new KeepLog;
    delete wxLog::SetActiveTarget(log);
    int status = kCliFailure;
    if (wxTheApp->CallOnInit())
        status = Render(request, *log);
    else
        status = CliFail("cannot start the GUI library");
    wxTheApp->ProcessPendingEvents();
    wxEntryCleanup();
    return status;
}

} // namespace
