#include "main_window_fixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "settings/app_settings.h"
#include "window/application.h"

MainFrame* MainWindowTest::Start(const char* preferences) {
    const std::string path(MainFrame::PreferencesFilePath().fn_str());
    std::remove(path.c_str());
    if (preferences) std::ofstream(path) << preferences;
    gAppSettings = AppSettings{}; // zero-filled, as at process start
    gui::ClearLoggedErrors();
    gui::ClearUnexpectedDialogs();
    frame = CreateMainWindow();
    gui::PumpEvents();
    return frame;
}

void MainWindowTest::DestroyFrame() {
    if (!frame) return;
    frame->session.workSaved = true; // no close question
    frame->Destroy();
    frame = nullptr;
    gui::PumpEvents();
}

void MainWindowTest::TearDown() { DestroyFrame(); }

std::string MainWindowTest::PreferencesText() {
    std::ifstream in(std::string(MainFrame::PreferencesFilePath().fn_str()));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Storage MainWindowTest::MakeRecord(const wxString& title, int samples, const wxString& dateTime) {
    Storage record(dateTime, 1000, 1, 0, 0, 1);
    record.SetCalibration(10, 3, 50, 98);
    for (int i = 0; i < samples; ++i) record.AddRawSample(60, 100);
    record.SetTitle(title);
    return record;
}
