// main() of every GUI test binary: one wx application for the whole run,
// HOME pointed at a fresh folder (the preferences file lands there), wxLog
// captured, and a catch-all modal hook so that no test can block on a dialog.
#include <cstdlib>
#include <filesystem>

#include "gui_harness.h"
#include <wx/modalhook.h>

namespace {

std::vector<wxString> gLogged;
std::vector<wxString> gUnexpected;
wxModalDialogHook* gCatchAll = nullptr;

class CaptureLog : public wxLog {
protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
        if (level <= wxLOG_Warning) gLogged.push_back(msg);
        fprintf(stderr, "[wxLog %lu] %s\n", static_cast<unsigned long>(level), msg.utf8_str().data());
    }
};

// Registered first, so it runs after every test's own hook: a dialog nobody
// expected fails the test and is answered with Cancel instead of blocking.
class CatchAllHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        wxString what = wxString(dialog->GetClassInfo()->GetClassName()) + " \"" + dialog->GetTitle() + "\"";
        if (auto* msg = dynamic_cast<wxMessageDialog*>(dialog)) what += ": " + msg->GetMessage();
        gUnexpected.push_back(what);
        ADD_FAILURE() << "unexpected modal dialog " << what.utf8_string();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

void AssertToGTest(const wxString& file, int line, const wxString& func, const wxString& cond,
                   const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "wx assert in " << func.utf8_string() << ": " << cond.utf8_string() << " " << msg.utf8_string();
}

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

namespace gui {
std::vector<wxString> LoggedErrors() { return gLogged; }
void ClearLoggedErrors() { gLogged.clear(); }
std::vector<wxString> UnexpectedDialogs() { return gUnexpected; }
void ClearUnexpectedDialogs() { gUnexpected.clear(); }
RealDialogs::RealDialogs() { gCatchAll->Unregister(); }
RealDialogs::~RealDialogs() { gCatchAll->Register(); }
} // namespace gui

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv) {
    char home[] = "/tmp/pmx-gui-home-XXXXXX";
    if (mkdtemp(home)) setenv("HOME", home, 1);
    setenv("NO_AT_BRIDGE", "1", 1); // no accessibility bus under Xvfb
    unsetenv("XDG_DATA_HOME");      // live-recording journals land under the fresh HOME too

    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot initialise wxWidgets (is there a display?)\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    wxLog::SetActiveTarget(new CaptureLog);
    wxSetAssertHandler(AssertToGTest);
    CatchAllHook catchAll;
    catchAll.Register();
    gCatchAll = &catchAll;

    int status = RUN_ALL_TESTS();

    for (wxWindow* w : wxTopLevelWindows) w->Destroy();
    gui::PumpEvents();
    catchAll.Unregister();
    wxEntryCleanup();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return status;
}
