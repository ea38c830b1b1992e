// The real main window against pmx-meter-sim through the real libusb-0.1,
// started by ctest with the demo image (see CMakeLists.txt).
#include <cstdlib>
#include <filesystem>

#include <unistd.h>
#include <wx/listctrl.h>

#include "main_window_fixture.h"
#include "window/command_ids.h"
#include "records/workspace_file.h"

namespace fs = std::filesystem;

namespace {

class DownloadUnderSim : public MainWindowTest {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("pmx-dlsim-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Start();
        // Status ticks would add transfers and move the scripted fault.
        frame->statusTimer.Stop();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        fs::remove_all(dir);
    }
    void Press(int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        frame->ProcessWindowEvent(event);
        gui::PumpEvents();
    }
    // The event count in the meter's settings block, read as the program reads it.
    int MeterEvents() {
        std::uint8_t block[41];
        if (!frame->session.usb.ReadMemory(0, sizeof block, block)) return -1;
        return block[2] | (block[3] << 8);
    }
    fs::path dir;
};

TEST_F(DownloadUnderSim, SavesAndErases) {
    ASSERT_EQ(MeterEvents(), 3);
    const wxString path((dir / "preuzeto").string());
    wxTEST_DIALOG(Press(ID_DOWNLOAD), ExpectMessage(wxID_YES, "Spremiti dokumente na računalo?"),
                  ExpectFile(path),
                  ExpectMessage(wxID_OK, "Odaberite OK  kako biste izbrisali sve podatke sa PMX-2 uređaja"));
    EXPECT_TRUE(gui::LoggedErrors().empty());
    ASSERT_EQ(frame->recordList->GetItemCount(), 3);
    EXPECT_EQ(frame->recordList->GetItemText(0, 0), "Memorija 3");
    EXPECT_EQ(frame->recordList->GetItemText(1, 3), "01:30:00");
    EXPECT_EQ(frame->recordList->GetItemText(2, 4), "698.28");
    const WorkspaceReadResult saved = ReadWorkspace(path + ".vqd");
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.records.size(), 3u);
    EXPECT_EQ(MeterEvents(), 0);

    // The chart of the longest event, for a person to look at.
    frame->recordList->SetItemState(1, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                    wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    frame->Show();
    frame->Raise();
    gui::PumpEvents(20);
    if (const char* shot = std::getenv("PMX_SCREENSHOT")) {
        // Let the splash time out and everything repaint.
        frame->Refresh();
        for (int i = 0; i < 60; ++i) {
            wxYield();
            wxMilliSleep(50);
        }
        const std::string command = std::string("import -window root '") + shot + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

TEST_F(DownloadUnderSim, UnpluggedMidway) {
    frame->session.records.push_back(MakeRecord("Stari", 5));
    frame->RefreshRecordList();
    frame->session.workSaved = true;
    Press(ID_DOWNLOAD);
    ASSERT_EQ(gui::LoggedErrors().size(), 1u);
    EXPECT_EQ(gui::LoggedErrors()[0].utf8_string(), "USB spajanje neuspješno");
    ASSERT_EQ(frame->recordList->GetItemCount(), 1);
    EXPECT_EQ(frame->recordList->GetItemText(0, 0), "Stari");
}

} // namespace
