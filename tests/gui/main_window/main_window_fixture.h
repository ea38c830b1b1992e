#pragma once
#include <string>

#include "window/main_frame.h"
#include "gui_harness.h"

// Starts the real main window as the program does, with the preferences
// file of the given text (nullptr: no file, a first run), and closes it at
// the end of the test.
class MainWindowTest : public ::testing::Test {
protected:
    void TearDown() override;

    MainFrame* Start(const char* preferences = "1\n98\n0\n0\n0\n0\n0\n");
    // Destroys the frame as closing does (its destructor writes the preferences).
    void DestroyFrame();
    static std::string PreferencesText();
    // A record with n samples at 1000 ms, title given.
    static Storage MakeRecord(const wxString& title, int samples,
                              const wxString& dateTime = "5/03/2010 14:31:00");

    MainFrame* frame = nullptr;
};
