// The questions that guard unsaved work and the meter's memory, answered with
// real keys and close boxes: GTK decides what Escape, Enter and the close box
// answer, and the toolkit's test hooks would skip exactly that.
#include <functional>
#include <memory>

#include <wx/menu.h>

#include <wx/listctrl.h>

#include "main_window_fixture.h"
#include "presentation/desktop_texts.h"
#include "records/live_journal.h"
#include "records/workspace_file.h"
#include "sim/meter/meter_image.h"
#include "sim/usb_standin/standin_bus.h"
#include "window/command_ids.h"

namespace {

// Each test plays the user against a running main window. The fixture resets the shared bus,
// starts the window, and offers helpers that plug in a simulated meter or leave one edited record.
// A test names the dialog title and the key first, then triggers the question, and judges the
// answer by the session, the file on disk or the meter's memory.
class DesktopQuestionsTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The bus is shared by all tests in the process, so it is cleared before the window starts
        // and could find a meter from an earlier test.
        standin::Bus::Get().Reset();
        Start("1\n98\n0\n0\n0\n0\n0\n");
        frame->Raise();
        gui::RunEventLoop(200);
    }
    // The window goes first and the bus is cleared after it. The meter is a member and so outlives
    // both steps.
    void TearDown() override {
        MainWindowTest::TearDown();
        standin::Bus::Get().Reset();
    }
    void AttachDemoMeter() {
        meter = std::make_unique<SimulatedMeter>(clock, *BuildImage(DemoImagePlan(), nullptr),
                                                 SimulatedMeter::Options{});
        standin::Bus::Get().AttachMeter(1, *meter);
    }
    // The event count is a 16-bit number with its low byte at address 2: bytes 3 and 0 give 3,
    // bytes 44 and 1 give 300.
    int MeterEvents() const { return meter->Memory()[2] | (meter->Memory()[3] << 8); }
    // The note is edited after the record was opened from ws.vqd, so the file still has an empty
    // note while the session has the new one. Reading the file back therefore tells whether a save
    // took place.
    void UnsavedRecord() {
        OpenRecords({MakeRecord("Mjerenje", 5)});
        frame->session.EditText(0, WorkSession::RecordText::Notes, L"nova bilješka");
    }
    // A closed top-level window is not deleted at once but put on the application's pending list,
    // which is emptied when events are processed. Ask this before pumping events, while the
    // pointer is still valid.
    bool Closed() const { return wxTheApp->IsScheduledForDestruction(frame); }

    // Members are destroyed in reverse order, so the clock, declared before the meter that is
    // built on it, outlives it.
    ManualClock clock;
    std::unique_ptr<SimulatedMeter> meter;
    gui::RealDialogs realDialogs;
};

TEST_F(DesktopQuestionsTest, TheCloseQuestionLetsWorkGoOnlyOnItsOwnButton) {
    UnsavedRecord();
    for (const char* action : {"key Escape", "close"}) {
        // The user has to be waiting before Close is called, because the question holds that call
        // until it is answered. The argument false lets the window refuse to close.
        gui::DesktopUser user("^Prije zatvaranja$", action);
        frame->Close(false);
        ASSERT_TRUE(user.Done()) << action;
        ASSERT_FALSE(Closed()) << action << " cancels";
        gui::PumpEvents();
        EXPECT_EQ(frame->session.records.size(), 1u);
    }
    // Enter saves (Save As, the workspace having a name already: no dialog).
    {
        gui::DesktopUser user("^Prije zatvaranja$", "key Return");
        frame->Close(false);
        ASSERT_TRUE(user.Done());
        ASSERT_TRUE(Closed()) << "saved, then closed";
        // Pumping events deletes the window, so the pointer is dropped first and nothing can reach
        // the dead frame afterwards.
        frame = nullptr;
        gui::PumpEvents();
    }
    EXPECT_EQ(ReadWorkspace(Path("ws.vqd")).records.at(0).GetNotes(), wxString(L"nova bilješka"));
}

TEST_F(DesktopQuestionsTest, ClosingWithoutSavingNeedsItsButton) {
    UnsavedRecord();
    gui::DesktopUser user("^Prije zatvaranja$", "key alt+z");
    frame->Close(false);
    ASSERT_TRUE(user.Done());
    ASSERT_TRUE(Closed());
    frame = nullptr;
    gui::PumpEvents();
    EXPECT_EQ(ReadWorkspace(Path("ws.vqd")).records.at(0).GetNotes(), wxString()) << "nothing saved";
}

// One meter serves all the passes: its 3 events must survive each refusal, and an erase in an
// early pass would show in the later ones too. The last answer brings the count to 0, which proves
// that the command does reach this meter.
TEST_F(DesktopQuestionsTest, EnterAndEscapeNeverEraseTheMeter) {
    AttachDemoMeter();
    for (const char* action : {"key Return", "key Escape", "close"}) {
        gui::DesktopUser user("^Upozorenje: obrisati podatke$", action);
        gui::Command(frame, ID_ERASE_MEMORY, wxEVT_BUTTON);
        ASSERT_TRUE(user.Done()) << action;
        EXPECT_EQ(MeterEvents(), 3) << action;
    }
    gui::DesktopUser user("^Upozorenje: obrisati podatke$", "key alt+i");
    gui::Command(frame, ID_ERASE_MEMORY, wxEVT_BUTTON);
    ASSERT_TRUE(user.Done());
    EXPECT_EQ(MeterEvents(), 0) << "its own button erases";
}

TEST_F(DesktopQuestionsTest, EscapeAtTheReplaceQuestionCancelsTheDownload) {
    AttachDemoMeter();
    UnsavedRecord();
    gui::DesktopUser user("^Prije zamjene$", "key Escape");
    gui::Command(frame, ID_DOWNLOAD, wxEVT_BUTTON);
    ASSERT_TRUE(user.Done());
    gui::PumpEvents();
    ASSERT_EQ(frame->session.records.size(), 1u);
    EXPECT_EQ(frame->session.records[0].GetNotes(), wxString(L"nova bilješka"));
    EXPECT_EQ(frame->recordList->GetItemCount(), 1);
    // A cancelled download must not mark the work as saved either, or the edited note could later
    // be lost without a question.
    EXPECT_FALSE(frame->session.workSaved);
}

TEST_F(DesktopQuestionsTest, EscapeAtTheRestoreQuestionKeepsTheRecording) {
    const std::string journals = frame->session.journalDirectory;
    ASSERT_FALSE(journals.empty());
    {
        Storage record = MakeRecord(L"Uživo", 0);
        wxString error;
        // The journal object ends with this block while its file stays in the directory, which is
        // how a recording that was cut short looks to the restore question.
        std::unique_ptr<LiveJournal> journal = LiveJournal::Create(journals, record, &error);
        ASSERT_TRUE(journal) << error.utf8_string();
        const JournalSample samples[] = {{60, 100}, {61, 101}};
        ASSERT_TRUE(journal->Append(samples));
    }
    for (const char* action : {"key Escape", "close"}) {
        // The pattern has no closing anchor because the title goes on after these words.
        gui::DesktopUser user("^Snimanje u", action);
        frame->OfferJournalRestore();
        ASSERT_TRUE(user.Done()) << action;
        EXPECT_TRUE(frame->session.records.empty());
        EXPECT_EQ(LeftoverLiveJournals(journals).size(), 1u) << action << " keeps it for later";
    }
    gui::DesktopUser user("^Snimanje u", "key alt+v");
    frame->OfferJournalRestore();
    ASSERT_TRUE(user.Done());
    ASSERT_EQ(frame->session.records.size(), 1u);
    EXPECT_EQ(frame->session.records[0].SampleCount(), 2);
    frame->session.ReleaseKeptJournals();
}

} // namespace

namespace {

// The desktop features, tried as a user does: keys through the X server.
class DesktopFeaturesTest : public DesktopQuestionsTest {
protected:
    // The main window's title ends so.
    static constexpr const char* kMainWindow = ".*PMX Flow Monitoring$";
    std::vector<wxString> Titles() const {
        std::vector<wxString> titles;
        for (const Storage& record : frame->session.records) titles.push_back(record.GetTitle());
        return titles;
    }
    // Runs the event loop until done() or about five seconds went by.
    static bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 50 && !done(); ++i) gui::RunEventLoop(100);
        // The condition is asked once more after the last wait, so a change in the final 100 ms
        // still counts.
        return done();
    }
};

TEST_F(DesktopFeaturesTest, CtrlZTakesADeleteBackAndCtrlShiftZDoesItAgain) {
    OpenRecords({MakeRecord("A", 3), MakeRecord("B", 3)});
    SelectOnly(0);
    gui::Command(frame, ID_DELETE_RECORD, wxEVT_BUTTON);
    ASSERT_EQ(Titles(), std::vector<wxString>{"B"});
    {
        gui::DesktopUser user(kMainWindow, "key ctrl+z");
        ASSERT_TRUE(user.Done());
    }
    // A key sent through the X server arrives as an ordinary event, so its effect is awaited here
    // instead of being checked at once.
    ASSERT_TRUE(Until([&] { return frame->session.records.size() == 2; }));
    // The order matters as well: A must return to its old row before B, not to the end.
    EXPECT_EQ(Titles(), (std::vector<wxString>{"A", "B"}));
    EXPECT_EQ(frame->recordList->GetItemCount(), 2);
    {
        gui::DesktopUser user(kMainWindow, "key ctrl+shift+z");
        ASSERT_TRUE(user.Done());
    }
    ASSERT_TRUE(Until([&] { return frame->session.records.size() == 1; }));
    EXPECT_EQ(Titles(), std::vector<wxString>{"B"});
}

TEST_F(DesktopFeaturesTest, EveryMenuHasItsKeys) {
    struct Case {
        int id;
        int flags;
        int key;
    };
    for (const Case c :
         {Case{ID_NEW_WORKSPACE, wxACCEL_CTRL, 'N'}, Case{ID_OPEN_WORKSPACE, wxACCEL_CTRL, 'O'},
          Case{ID_SAVE_WORKSPACE, wxACCEL_CTRL, 'S'},
          Case{ID_SAVE_WORKSPACE_AS, wxACCEL_CTRL | wxACCEL_SHIFT, 'S'}, Case{ID_PRINT, wxACCEL_CTRL, 'P'},
          Case{ID_EXIT, wxACCEL_CTRL, 'Q'}, Case{ID_UNDO, wxACCEL_CTRL, 'Z'},
          Case{ID_REDO, wxACCEL_CTRL | wxACCEL_SHIFT, 'Z'}, Case{ID_HELP_TEXT, wxACCEL_NORMAL, WXK_F1}}) {
        wxMenuItem* item = frame->GetMenuBar()->FindItem(c.id);
        ASSERT_TRUE(item) << c.id;
        // GetAccel returns a new object that the caller must delete, or null when the item has no
        // key.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        ASSERT_TRUE(accel) << item->GetItemLabelText().utf8_string();
        EXPECT_EQ(accel->GetFlags(), c.flags) << item->GetItemLabelText().utf8_string();
        EXPECT_EQ(accel->GetKeyCode(), c.key) << item->GetItemLabelText().utf8_string();
    }
    // Alt+letter opens each menu.
    for (size_t i = 0; i < frame->GetMenuBar()->GetMenuCount(); ++i)
        EXPECT_NE(frame->GetMenuBar()->GetMenuLabel(i).Find('&'), wxNOT_FOUND) << i;
    // Home on the chart only: the record list keeps its own.
    EXPECT_FALSE(frame->GetMenuBar()->FindItem(ID_FIT_CHART)->GetAccel());
}

TEST_F(DesktopFeaturesTest, TheHelpOpensAndEscapeClosesIt) {
    // F1 is its key (above); the help is a plain text window.
    gui::DesktopUser close("^Pomoć$", "key Escape");
    gui::Command(frame, ID_HELP_TEXT);
    EXPECT_TRUE(close.Done());
}

TEST_F(DesktopFeaturesTest, RecentFilesAndTheWindowsPlaceAreKept) {
    OpenRecords({MakeRecord("A", 3)});
    gui::PumpEvents();
    ASSERT_GE(frame->recentMenu->GetMenuItemCount(), 1u);
    EXPECT_EQ(frame->recentMenu->FindItemByPosition(0)->GetHelp(), Path("ws.vqd"));
    frame->SetSize(wxRect(30, 40, 1100, 760));
    gui::RunEventLoop(300);
    // The size is read back after the event loop has run, since the window manager may not grant
    // exactly 1100 by 760.
    const wxRect place = frame->GetRect();
    ASSERT_TRUE(frame->Close(false));
    frame = nullptr;
    gui::PumpEvents();

    // The file is removed between the two runs, so the second run starts with a remembered entry
    // that leads nowhere.
    std::filesystem::remove(dir / "ws.vqd");
    Start("1\n98\n0\n0\n0\n0\n0\n", true);
    gui::RunEventLoop(300);
    EXPECT_EQ(frame->GetSize(), place.GetSize()) << "the size of the last run";
    // A file that is gone leaves the list when chosen, with a word.
    gui::Command(frame, wxID_FILE1);
    EXPECT_EQ(gui::LoggedErrors(), std::vector<wxString>{RecentFileGoneText(Path("ws.vqd"))});
    EXPECT_EQ(frame->desktop.recentFiles.size(), 0u);
}

} // namespace
