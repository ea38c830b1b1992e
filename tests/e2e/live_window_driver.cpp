// The main window with a test driver, run as a program under pmx-meter-sim
// (real libusb-0.1) by the live e2e tests:
//   live_window_driver record           press "Snimati podatke uživo" and run
//                                       the event loop until killed
//   live_window_driver restore OUT.vqd  start, answer the restore question
//                                       with Yes, save to OUT.vqd and exit
#include <cstdio>
#include <cstring>

#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "settings/app_settings.h"
#include "window/application.h"
#include "window/main_frame.h"
#include "window/command_ids.h"

namespace {

wxString gMode, gOut;

// Yes to the restore question; every other dialog is a failure.
class AnswerYes : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<wxMessageDialog*>(dialog)) return wxID_YES;
        std::fprintf(stderr, "unexpected dialog %s\n", dialog->GetTitle().utf8_str().data());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

class DriverApp : public wxApp {
public:
    bool OnInit() override {
        hook.Register();
        MainFrame* frame = CreateMainWindow();
        SetTopWindow(frame);
        if (gMode == "record") {
            frame->CallAfter([frame] {
                wxCommandEvent press(wxEVT_BUTTON, ID_LIVE_START);
                frame->ProcessWindowEvent(press);
                std::printf("recording %d\n", frame->liveTimer.IsRunning() ? 1 : 0);
                std::fflush(stdout);
            });
        } else {
            // Queued after the restore offer that the frame queued itself.
            frame->CallAfter([frame] {
                std::printf("records %zu\n", frame->session.records.size());
                frame->session.workspacePath = gOut;
                frame->SaveWorkspace();
                std::printf("saved %d\n", frame->session.workSaved ? 1 : 0);
                std::fflush(stdout);
                frame->Destroy();
            });
        }
        return true;
    }
    int OnExit() override {
        hook.Unregister();
        return 0;
    }

private:
    AnswerYes hook;
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(DriverApp);

int main(int argc, char** argv) {
    if (argc < 2 ||
        (std::strcmp(argv[1], "record") != 0 && !(std::strcmp(argv[1], "restore") == 0 && argc == 3))) {
        std::fprintf(stderr, "usage: live_window_driver record | restore OUT.vqd\n");
        return 1;
    }
    gMode = argv[1];
    if (argc == 3) gOut = wxString::FromUTF8(argv[2]);
    int wxArgc = 1;
    return wxEntry(wxArgc, argv);
}
