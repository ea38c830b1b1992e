// The real main window against pmx-meter-sim through the real libusb-0.1,
// started by ctest with the demo image (see CMakeLists.txt).
#include <cstdlib>

#include <wx/listctrl.h>

#include "main_window_fixture.h"
#include "window/command_ids.h"
#include "records/workspace_file.h"

namespace {

class DownloadUnderSim : public MainWindowTest {
protected:
    void SetUp() override {
        Start();
        // The archive of a download is tested in gui_download.
        frame->desktop.archiveDownloads = false;
        // Status ticks would add transfers and move the scripted fault.
        frame->statusTimer.Stop();
    }
    // The event count in the meter's settings block, read as the program reads it.
    int MeterEvents() {
        std::uint8_t block[41];
        if (!frame->session.usb.ReadMemory(0, sizeof block, block)) return -1;
        return block[2] | (block[3] << 8);
    }
};

TEST_F(DownloadUnderSim, SavesAndErases) {
    ASSERT_EQ(MeterEvents(), 3);
    const wxString path = Path("preuzeto");
    wxTEST_DIALOG(PressAndPump(ID_DOWNLOAD), ExpectMessage(wxID_YES, "Spremiti dokumente na računalo?"),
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
    SelectRow(1);
    frame->Show();
    frame->Raise();
    gui::PumpEvents(20);
    if (const char* shot = std::getenv("PMX_SCREENSHOT")) {
        // Let the splash time out and everything repaint.
        frame->Refresh();
        gui::RunEventLoop(3000);
        const std::string command = std::string("import -window root '") + shot + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

TEST_F(DownloadUnderSim, UnpluggedMidway) {
    OpenRecords({MakeRecord("Stari", 5)});
    PressAndPump(ID_DOWNLOAD);
    EXPECT_EQ(gui::LoggedTexts(), std::vector<std::string>{"USB spajanje neuspješno"});
    ASSERT_EQ(frame->recordList->GetItemCount(), 1);
    EXPECT_EQ(frame->recordList->GetItemText(0, 0), "Stari");
}

} // namespace
