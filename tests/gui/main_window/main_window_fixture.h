#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "window/main_frame.h"
#include "gui_harness.h"

// A record dated 5/03/2010 14:31:00 at one sample a second that holds these
// samples (in display units); its title is the constructor's until set.
Storage RecordOf(const std::vector<Sample>& samples, int pressureUnit = 98, int metricUnits = 1,
                 int flowUnit = 0);

// Starts the real main window as the program does, with the preferences
// file of the given text (nullptr: no file, a first run), and closes it at
// the end of the test. Each test has a fresh folder of its own.
class MainWindowTest : public ::testing::Test {
protected:
    void TearDown() override;

    // The window's own remembered things (recent files, its place) start
    // empty unless kept from the test's last window.
    MainFrame* Start(const char* preferences = "1\n98\n0\n0\n0\n0\n0\n", bool keepDesktopPreferences = false);
    // Destroys the frame as closing does (its destructor writes the preferences).
    void DestroyFrame();
    static std::string PreferencesText();
    // A record with n samples at 1000 ms, title given.
    static Storage MakeRecord(const wxString& title, int samples,
                              const wxString& dateTime = "5/03/2010 14:31:00");

    // Writes records as a workspace with that flow-unit selection and opens
    // it, as the window opens any workspace.
    void OpenRecords(const std::vector<Storage>& records, int flowUnit = 0);

    // The window's button of that id pressed; PressAndPump also handles what
    // the press posted. Menu chooses a menu command.
    void Press(int id) { gui::Command(frame, id, wxEVT_BUTTON); }
    void PressAndPump(int id);
    void Press(wxWindow* button) { gui::Click(button); }
    void Menu(int id) { gui::Command(frame, id, wxEVT_MENU); }

    // Selects and focuses a row of the record list, keeping the others.
    void SelectRow(long row);
    // Makes row the only selected (and the focused) row of the record list.
    void SelectOnly(long row);
    bool RowSelected(long row) const;

    wxString Path(const char* name) const { return folder.Path(name); }

    MainFrame* frame = nullptr;
    gui::TestFolder folder;
    const std::filesystem::path& dir = folder.Dir();
};
