/*
 * Gives each test a main window in a known state, fills it with records through a real workspace
 * file and takes it down again. Start must come before the helpers that use frame; DestroyFrame
 * sets it to null, after which Start may be called again. The row helpers act on the record list
 * and pump events, so that handlers have run when they return.
 */
#include "main_window_fixture.h"

#include <cstdio>
#include <fstream>

#include <wx/listctrl.h>

#include "records/workspace_file.h"
#include "settings/app_settings.h"
#include "window/application.h"

Storage RecordOf(const std::vector<Sample>& samples, int pressureUnit, int metricUnits, int flowUnit) {
    Storage record("5/03/2010 14:31:00", 1000, metricUnits, 0, flowUnit, 1);
    record.SetPressureUnit(static_cast<std::uint8_t>(pressureUnit));
    for (const Sample& s : samples) record.AddSample(s.time, s.flow, s.pressure, s.volume);
    return record;
}

MainFrame* MainWindowTest::Start(const char* preferences, bool keepDesktopPreferences) {
    const std::string path(MainFrame::PreferencesFilePath().fn_str());
    std::remove(path.c_str());
    if (!keepDesktopPreferences) std::remove(DesktopPreferencesPath().c_str());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // window is created.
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
    // Destroy may put off the deletion, so events are pumped afterwards.
    frame->Destroy();
    frame = nullptr;
    gui::PumpEvents();
}

void MainWindowTest::TearDown() { DestroyFrame(); }

std::string MainWindowTest::PreferencesText() {
    return gui::FileText(std::string(MainFrame::PreferencesFilePath().fn_str()));
}

Storage MainWindowTest::MakeRecord(const wxString& title, int samples, const wxString& dateTime) {
    Storage record(dateTime, 1000, 1, 0, 0, 1);
    record.SetCalibration(10, 3, 50, 98);
    for (int i = 0; i < samples; ++i) record.AddRawSample(60, 100);
    record.SetTitle(title);
    return record;
}

void MainWindowTest::OpenRecords(const std::vector<Storage>& records, int flowUnit) {
    // Each record saved as one in flowUnit, as the window opens it.
    std::vector<Storage> inUnit(records);
    for (Storage& r : inUnit) r.SetFlowUnit(flowUnit);
    std::ofstream(dir / "ws.vqd", std::ios::binary) << WorkspaceBytes(inUnit);
    frame->OpenWorkspace(Path("ws.vqd"));
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_EQ(frame->session.records.size(), records.size());
}

void MainWindowTest::PressAndPump(int id) {
    Press(id);
    gui::PumpEvents();
}

void MainWindowTest::SelectRow(long row) {
    frame->recordList->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                    wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    gui::PumpEvents(1);
}

void MainWindowTest::SelectOnly(long row) {
    wxListCtrl* list = frame->recordList;
    // Other rows are cleared first, because selecting one does not deselect the rest in a list
    // with multiple selection.
    for (long i = 0; i < list->GetItemCount(); ++i)
        if (i != row && RowSelected(i)) list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    SelectRow(row);
}

bool MainWindowTest::RowSelected(long row) const {
    return frame->recordList->GetItemState(row, wxLIST_STATE_SELECTED) != 0;
}
