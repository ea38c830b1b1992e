#include "gui_harness.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include <wx/evtloop.h>
#include <wx/timer.h>

#include "sim/meter/simulated_meter.h"

int ExpectFile::OnInvoked(wxFileDialog* dlg) const {
    if (m_check) m_check(dlg);
    if (m_answer != wxID_OK) return m_answer;
    gui::SetFileDialogPath(dlg, m_path);
    return m_answer;
}

namespace gui {

std::vector<std::string> LoggedTexts() {
    std::vector<std::string> texts;
    for (const wxString& s : LoggedErrors()) texts.push_back(s.utf8_string());
    return texts;
}

void SetFileDialogPath(wxFileDialog* dlg, const wxString& path) {
    dlg->SetPath(path);
    for (int i = 0; i < 200 && dlg->GetPath() != path; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(5);
    }
    EXPECT_EQ(dlg->GetPath().utf8_string(), path.utf8_string());
}

void PumpEvents(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
    }
}

void RunEventLoop(int milliseconds) {
    wxGUIEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(milliseconds);
    loop.Run();
}

void Click(wxWindow* control) {
    wxCommandEvent event(wxEVT_BUTTON, control->GetId());
    event.SetEventObject(control);
    control->ProcessWindowEvent(event);
}

void Command(wxWindow* window, int id, wxEventType type) {
    wxCommandEvent event(type, id);
    window->ProcessWindowEvent(event);
}

void Check(wxCheckBox* box, bool on) {
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetInt(on);
    event.SetEventObject(box);
    box->ProcessWindowEvent(event);
}

void SetFaults(SimulatedMeter& meter, const std::string& script) {
    std::string error;
    auto parsed = FaultScript::Parse(script, &error);
    ASSERT_TRUE(parsed) << error;
    meter.SetFaults(std::move(*parsed));
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TestFolder::TestFolder(const std::string& prefix)
    : dir(std::filesystem::temp_directory_path() /
          (prefix + "-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
}

TestFolder::~TestFolder() {
    std::error_code ignored;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(dir, ignored);
}

} // namespace gui

namespace gui {

DesktopUser::DesktopUser(std::string titleRegex, std::string action) {
    // Titles and keys come from the tests themselves, never from outside.
    // Found in the window manager's list, looked for until it is there:
    // xdotool reads only the old title property, which GTK leaves out for a
    // title with letters like ž.
    if (!titleRegex.empty() && titleRegex[0] == '^') titleRegex.erase(0, 1);
    const std::string find =
        "for i in $(seq 1 100); do id=$(wmctrl -l | sed -E 's/^(0x[0-9a-f]+) +-?[0-9]+ +[^ ]+ /\\1 /' "
        "| grep -E '^0x[0-9a-f]+ " +
        titleRegex +
        "' | head -n1 | cut -d' ' -f1); "
        "[ -n \"$id\" ] && break; sleep 0.2; done; [ -n \"$id\" ] || exit 1; ";
    if (action == "close")
        command = find + "wmctrl -i -c \"$id\"";
    else
        // A separate xdotool: chained after the search its keys would go to
        // the window as sent events, which GTK ignores; alone they go
        // through the X server's keyboard to the focused window.
        command =
            find + "xdotool windowactivate --sync \"$id\" 2>/dev/null && sleep 0.3 && xdotool " + action;
    worker = std::make_unique<std::thread>([this] { status = std::system(command.c_str()); });
}

DesktopUser::~DesktopUser() { Done(); }

bool DesktopUser::Done() {
    if (worker && worker->joinable()) worker->join();
    return status && *status == 0;
}

} // namespace gui
