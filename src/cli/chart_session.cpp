#include "cli/chart_session.h"

#include <cstdlib>

#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/log.h>

#include "chartkit/mp_window.h"
#include "cli/cli_command.h"
#include "cli/private_display.h"
#include "settings/app_settings.h"
#include "window/command_ids.h"
#include "window/main_frame.h"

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

namespace {

class DrawingApp : public wxApp {
  public:
    bool OnInit() override { return true; } // no command line of its own
};

void Press(MainFrame& frame, int id) {
    wxCommandEvent press(wxEVT_BUTTON, id);
    frame.ProcessWindowEvent(press);
}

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
    } else {
        return OptionMatch::NotMine;
    }
    return OptionMatch::Taken;
}

int RunWithDisplay(const std::function<int()>& draw) {
    // Scripts on servers and in CI have no screen: draw on a private one,
    // stopped when this function returns, whatever the outcome.
#ifdef _WIN32
    const char* display = ""; // Windows draws without a display server
#else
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
#endif

    wxApp::SetInstance(new DrawingApp);
    int argc = 1;
    char name[] = "pmxflow-cli";
    char* argv[] = {name, nullptr};
    if (!wxEntryStart(argc, argv)) return CliFail(std::string("cannot open the X display ") + display);
    int status = kCliFailure;
    if (wxTheApp->CallOnInit())
        status = draw();
    else
        status = CliFail("cannot start the GUI library");
    wxTheApp->ProcessPendingEvents();
    wxEntryCleanup();
    return status;
}

ChartSession::~ChartSession() {
    if (m_frame) {
        m_frame->workSaved = true;
        m_frame->Destroy();
    }
}

int ChartSession::Open(const ChartRequest& request) {
    m_log = new KeepLog;
    delete wxLog::SetActiveTarget(m_log);
    gAppSettings = DefaultAppSettings();
    gAppSettings.absoluteTime = request.absoluteTime;
    m_frame = new MainFrame("Bez naslova", wxDefaultPosition, wxSize(440, 440), MainFrame::Start::Offscreen);
    m_frame->chart->SetOffscreenSize(wxSize(request.width, request.height));

    const wxString path(request.workspace.c_str(), *wxConvFileName);
    m_frame->OpenWorkspace(path);
    if (!m_log->first.empty()) {
        // Name the file, once: some messages name it themselves.
        std::string message = m_log->first.utf8_string();
        if (message.find(request.workspace) == std::string::npos) message += ": " + request.workspace;
        return CliFail(message);
    }
    if (static_cast<std::size_t>(request.row) > m_frame->records.size())
        return CliFail("row " + std::to_string(request.row) + " does not exist: the workspace has " +
                       std::to_string(m_frame->records.size()) + " records");
    const long row = request.row - 1;
    m_frame->recordList->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                      wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    if (m_frame->shownRecordIndex != row) m_frame->ShowRecord(static_cast<int>(row)); // no selection event here
    m_index = static_cast<int>(row);

    // The window opens in flow mode without the pressure overlay.
    if (request.mode == ChartMode::Volume) Press(*m_frame, ID_VOLUME_MODE);
    if (request.mode == ChartMode::Pressure) Press(*m_frame, ID_FLOW_MODE); // flow off: pressure alone
    if (request.mode == ChartMode::Pressure || request.overlay) Press(*m_frame, ID_PRESSURE_MODE);
    return kCliOk;
}
