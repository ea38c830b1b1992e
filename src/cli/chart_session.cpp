#include "cli/chart_session.h"

#include <cstdlib>
#include <thread>

#ifndef _WIN32
#include <fontconfig/fontconfig.h>
#include <malloc.h>
#endif

#include <wx/app.h>
#include <wx/log.h>

#include "chartkit/mp_window.h"
#include "cli/cli_command.h"
#include "cli/private_display.h"
#include "records/workspace_file.h"
#include "settings/app_settings.h"

namespace {

// Keeps what the GUI library logs out of message boxes.
class QuietLog : public wxLog {
protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override {}
};

class DrawingApp : public wxApp {
public:
    explicit DrawingApp(bool onDisplay) : m_onDisplay(onDisplay) {}
    bool OnInit() override { return true; } // no command line of its own

#ifdef __WXGTK__
    // Bitmaps and PDF pages are drawn by Cairo alone: without a display the
    // toolkit's own start, which opens one, is left out.
    bool Initialize(int& argc, wxChar** argv) override {
        return m_onDisplay ? wxApp::Initialize(argc, argv) : wxAppBase::Initialize(argc, argv);
    }
    void CleanUp() override { m_onDisplay ? wxApp::CleanUp() : wxAppBase::CleanUp(); }
#endif

private:
    bool m_onDisplay;
};

bool ParseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    long w = 0, h = 0;
    if (x == std::string::npos || !ParseWholeNumber(text.substr(0, x), kChartMinWidth, kChartMaxSide, w) ||
        !ParseWholeNumber(text.substr(x + 1), kChartMinHeight, kChartMaxSide, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace

OptionMatch ParseChartOption(const std::vector<std::string>& args, std::size_t& i, ChartRequest& request) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--mode") {
        if (!hasValue) return OptionMatch::Bad;
        const std::string& m = args[++i];
        if (m == "flow")
            request.mode = ChartMode::Flow;
        else if (m == "volume")
            request.mode = ChartMode::Volume;
        else if (m == "pressure")
            request.mode = ChartMode::Pressure;
        else
            return OptionMatch::Bad;
    } else if (a == "--size") {
        if (!hasValue || !ParseSize(args[++i], request.width, request.height)) return OptionMatch::Bad;
    } else if (a == "--pressure") {
        request.overlay = true;
    } else if (a == "--absolute-time") {
        request.absoluteTime = true;
    } else if (a == "--flow-unit") {
        return TakeFlowUnit(args, i, request.flowUnit);
    } else {
        return OptionMatch::NotMine;
    }
    return OptionMatch::Taken;
}

bool ParseChartArguments(const std::vector<std::string>& args, ChartRequest& request, std::string& out,
                         const OtherOption& other) {
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const OptionMatch match = ParseChartOption(args, i, request);
        if (match == OptionMatch::Bad) return false;
        if (match == OptionMatch::Taken) continue;
        const std::string& a = args[i];
        if (a.size() > 1 && a[0] == '-') {
            if (!other || !other(args, i)) return false;
            continue;
        }
        positional.push_back(a);
    }
    if (positional.size() != 3 || !ParseWholeNumber(positional[1], 1, 2147483647L, request.row)) return false;
    request.workspace = positional[0];
    out = positional[2];
    return true;
}

int RunDrawing(ChartDrawing drawing, const std::function<int()>& prepare, const std::function<int()>& draw) {
#ifdef _WIN32
    (void)drawing; // Windows draws without a display server
    const bool onDisplay = true;
    const char* display = "";
    if (const int status = prepare(); status != kCliOk) return status;
#else
    // Scripts on servers and in CI have no screen: what needs a display
    // draws on a private one, stopped when this function returns, whatever
    // the outcome. It starts while prepare reads the workspace. One handed
    // over by the program that starts first is taken (and stopped) either way.
    PrivateDisplay privateDisplay;
    const char* display = std::getenv("DISPLAY");
    const bool adopted = privateDisplay.Adopt();
    const bool onDisplay = drawing == ChartDrawing::NeedsDisplay;
    const bool own = onDisplay && (!display || !*display);
    std::string error;
    if (own && !adopted && !privateDisplay.Launch(error)) return CliFail(error);
    // The process lives a moment: large blocks (a big record's sample
    // vectors) come from the heap and stay there when freed, instead of a
    // fresh mapping each, filled page by page and unmapped again.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    {
        // Fontconfig reads its configuration (some tens of files) once per
        // process, before the first text is measured: here, while prepare
        // reads the workspace.
        std::thread fontSetUp([] { FcInit(); });
        const int status = prepare();
        fontSetUp.join();
        if (status != kCliOk) return status;
    }
    if (own) {
        if (!privateDisplay.WaitReady(error)) return CliFail(error);
        setenv("DISPLAY", privateDisplay.Name().c_str(), 1);
        setenv("GDK_BACKEND", "x11", 1);
        setenv("NO_AT_BRIDGE", "1", 1); // no accessibility bus to look for
        display = std::getenv("DISPLAY");
    }
#endif

    wxApp::SetInstance(new DrawingApp(onDisplay));
    int argc = 1;
    char name[] = "pmxflow-cli";
    char* argv[] = {name, nullptr};
    if (!wxEntryStart(argc, argv))
        return CliFail(onDisplay ? std::string("cannot open the X display ") + (display ? display : "")
                                 : std::string("cannot start the GUI library"));
    int status = kCliFailure;
    if (wxTheApp->CallOnInit()) {
        // What the chart's code logs (an image that cannot be encoded) is
        // reported by the command itself, never in a message box.
        delete wxLog::SetActiveTarget(new QuietLog);
        status = draw();
    } else {
        status = CliFail("cannot start the GUI library");
    }
    wxTheApp->ProcessPendingEvents();
    wxEntryCleanup();
    return status;
}

int ChartSource::Load(const ChartRequest& request) {
    gAppSettings = DefaultAppSettings();
    gAppSettings.absoluteTime = request.absoluteTime;
    const wxString path(request.workspace.c_str(), *wxConvFileName);
    WorkspaceReadResult read = ReadWorkspace(path);
    if (!read.ok()) {
        // Name the file, once: some messages name it themselves.
        std::string message = read.message.utf8_string();
        if (message.find(request.workspace) == std::string::npos) message += ": " + request.workspace;
        return CliFail(message);
    }
    ApplyWorkspaceUnits(gAppSettings, read.units);
    if (request.flowUnit) gAppSettings.flowUnit = static_cast<std::uint8_t>(*request.flowUnit);
    if (static_cast<std::size_t>(request.row) > read.records.size())
        return CliFail("row " + std::to_string(request.row) + " does not exist: the workspace has " +
                       std::to_string(read.records.size()) + " records");
    m_records = std::move(read.records);
    m_index = static_cast<std::size_t>(request.row - 1);
    return kCliOk;
}

namespace {

// The window's mode buttons as the request presses them.
ChartState ModeOf(const ChartRequest& request) {
    ChartState state;
    state.flowMode = request.mode == ChartMode::Flow;
    state.volumeMode = request.mode == ChartMode::Volume;
    state.pressure = request.mode == ChartMode::Pressure || request.overlay;
    return state;
}

} // namespace

ChartView::ChartView(const ChartRequest& request, const Storage& record, bool croatianForms)
    : m_chart(record, ModeOf(request), gAppSettings.flowUnit, gAppSettings.absoluteTime,
              wxSize(request.width, request.height), croatianForms) {}
