#pragma once
// Include this header instead of <wx/testing.h> in GUI tests: failures of
// wxTEST_DIALOG go to GoogleTest rather than to a wx assert.
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/wx.h>

class GTestModalHook;
class SimulatedMeter;
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textdlg.h>

class GTestModalHook : public wxTestingModalHook {
public:
    GTestModalHook(const char* file = nullptr, int line = 0, const char* func = nullptr)
        : wxTestingModalHook(file, line, func), m_file(file), m_line(line) {}

protected:
    void ReportFailure(const wxString& msg) override {
        ADD_FAILURE_AT(m_file ? m_file : __FILE__, m_line) << msg.utf8_string();
    }

private:
    const char* m_file;
    int m_line;
};

namespace gui {

// Messages sent through wxLogError (and wxLogWarning) since the last Clear,
// in order; the captured log target is installed once in main().
std::vector<wxString> LoggedErrors();
void ClearLoggedErrors();
// The same as UTF-8, to compare with string literals.
std::vector<std::string> LoggedTexts();

// Sets the path of a GTK file dialog and waits until GetPath() reports it.
void SetFileDialogPath(wxFileDialog* dlg, const wxString& path);

// Processes pending events (including idle events) a few times.
void PumpEvents(int rounds = 5);
// Runs a real event loop for that long: GTK paints only from its frame clock.
void RunEventLoop(int milliseconds);

// A click on a button (or any control that sends wxEVT_BUTTON), sent from
// the control with its own id as the toolkit sends it.
void Click(wxWindow* control);
// A command of that id (a menu choice, or with wxEVT_BUTTON a button's
// event) handled by window, as if it had come from one of its children.
void Command(wxWindow* window, int id, wxEventType type = wxEVT_MENU);
// Ticks or clears a check box and sends its event, as a click does.
void Check(wxCheckBox* box, bool on);

// Gives a simulated meter a fault script; a script that does not parse fails the test.
void SetFaults(SimulatedMeter& meter, const std::string& script);

// The whole file as bytes; empty when it cannot be read.
std::string FileText(const std::filesystem::path& path);

// A fresh folder named after the running test, removed with what is in it
// (whatever permissions the test left on it) when the object goes.
class TestFolder {
public:
    explicit TestFolder(const std::string& prefix = "pmx-gui");
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Dir() const { return dir; }
    // A file of the folder.
    wxString Path(const char* name) const { return wxString((dir / name).string()); }

private:
    std::filesystem::path dir;
};

// Modal dialogs shown with no expectation are recorded here (and fail the test).
std::vector<wxString> UnexpectedDialogs();
void ClearUnexpectedDialogs();

// While one lives, dialogs that no test hook answers are really shown (the
// test must close them itself, e.g. from a timer) instead of being caught.
class RealDialogs {
public:
    RealDialogs();
    ~RealDialogs();
    RealDialogs(const RealDialogs&) = delete;
    RealDialogs& operator=(const RealDialogs&) = delete;
};

// A person at the desktop, for tests registered with WINDOW_MANAGER: in the
// background it waits for a window whose title matches titleRegex to appear,
// brings it forward and then types through the X server as a keyboard does
// (xdotool's commands: "key Escape", "key alt+s", "type NAME key Return"),
// or with action "close" clicks
// its close box (the window manager asks the window to close). Modal
// dialogs must be real (RealDialogs).
class DesktopUser {
public:
    DesktopUser(std::string titleRegex, std::string action);
    ~DesktopUser();
    DesktopUser(const DesktopUser&) = delete;
    DesktopUser& operator=(const DesktopUser&) = delete;
    // Waits for it; true when the window appeared and the action was done.
    bool Done();

private:
    std::string command;
    std::optional<int> status;
    std::unique_ptr<std::thread> worker;
};

} // namespace gui

// A message box: checks its text (when given) and answers with the button id.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    explicit ExpectMessage(int answer, wxString text = wxString(), wxString caption = wxString())
        : m_answer(answer), m_text(std::move(text)), m_caption(std::move(caption)) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        if (!m_text.empty()) {
            EXPECT_EQ(dlg->GetMessage().utf8_string(), m_text.utf8_string());
        }
        if (!m_caption.empty()) {
            EXPECT_EQ(dlg->GetTitle().utf8_string(), m_caption.utf8_string());
        }
        return m_answer;
    }

private:
    int m_answer;
    wxString m_text;
    wxString m_caption;
};

// Any dialog of type T, handled by a callback that sets its controls and
// returns the button id. (The hook skips ShowModal, so validators and
// TransferDataFromWindow run only if the callback calls them.)
template <class T> class ExpectDialog : public wxExpectModalBase<T, ExpectDialog<T>> {
public:
    explicit ExpectDialog(std::function<int(T*)> answer) : m_answer(std::move(answer)) {}

protected:
    int OnInvoked(T* dlg) const override { return m_answer(dlg); }

private:
    std::function<int(T*)> m_answer;
};

// A text-entry dialog: checks the caption (when given) and the text it
// opens with (when given), enters the text and answers with the button id.
class ExpectTextEntry : public wxExpectModalBase<wxTextEntryDialog, ExpectTextEntry> {
public:
    ExpectTextEntry(wxString value, int answer = wxID_OK, wxString caption = wxString(),
                    std::optional<wxString> opensWith = std::nullopt)
        : m_value(std::move(value)), m_answer(answer), m_caption(std::move(caption)),
          m_opensWith(std::move(opensWith)) {}

protected:
    int OnInvoked(wxTextEntryDialog* dlg) const override {
        if (!m_caption.empty()) {
            EXPECT_EQ(dlg->GetTitle().utf8_string(), m_caption.utf8_string());
        }
        if (m_opensWith) {
            EXPECT_EQ(dlg->GetValue().utf8_string(), m_opensWith->utf8_string());
        }
        dlg->SetValue(m_value);
        return m_answer;
    }

private:
    wxString m_value;
    int m_answer;
    wxString m_caption;
    std::optional<wxString> m_opensWith;
};

// A file dialog answered with a path. On GTK the stock expectation leaves
// GetPath() empty, so this one sets the path and pumps events until it sticks.
// check, when given, looks at the dialog first (its message, filter, name).
class ExpectFile : public wxExpectModalBase<wxFileDialog, ExpectFile> {
public:
    explicit ExpectFile(wxString path, int answer = wxID_OK,
                        std::function<void(wxFileDialog*)> check = nullptr)
        : m_path(std::move(path)), m_answer(answer), m_check(std::move(check)) {}
    ExpectFile(wxString path, std::function<void(wxFileDialog*)> check)
        : ExpectFile(std::move(path), wxID_OK, std::move(check)) {}

protected:
    int OnInvoked(wxFileDialog* dlg) const override;

private:
    wxString m_path;
    int m_answer;
    std::function<void(wxFileDialog*)> m_check;
};
