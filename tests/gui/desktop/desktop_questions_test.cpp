// The questions that guard unsaved work and the meter's memory, answered with
// real keys and close boxes: GTK decides what Escape, Enter and the close box
// answer, and the toolkit's test hooks would skip exactly that.
#include <memory>

#include <wx/listctrl.h>

#include "main_window_fixture.h"
#include "records/live_journal.h"
#include "records/workspace_file.h"
#include "sim/meter/meter_image.h"
#include "sim/usb_standin/standin_bus.h"
#include "window/command_ids.h"

namespace {

class DesktopQuestionsTest : public MainWindowTest {
protected:
    void SetUp() override {
        standin::Bus::Get().Reset();
        Start("1\n98\n0\n0\n0\n0\n0\n");
        frame->Raise();
        gui::RunEventLoop(200);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        standin::Bus::Get().Reset();
    }
    void AttachDemoMeter() {
        meter = std::make_unique<SimulatedMeter>(clock, *BuildImage(DemoImagePlan(), nullptr),
                                                 SimulatedMeter::Options{});
        standin::Bus::Get().AttachMeter(1, *meter);
    }
    int MeterEvents() const { return meter->Memory()[2] | (meter->Memory()[3] << 8); }
    void UnsavedRecord() {
        OpenRecords({MakeRecord("Mjerenje", 5)});
        frame->session.EditText(0, WorkSession::RecordText::Notes, L"nova bilješka");
    }
    bool Closed() const { return wxTheApp->IsScheduledForDestruction(frame); }

    ManualClock clock;
    std::unique_ptr<SimulatedMeter> meter;
    gui::RealDialogs realDialogs;
};

TEST_F(DesktopQuestionsTest, TheCloseQuestionLetsWorkGoOnlyOnItsOwnButton) {
    UnsavedRecord();
    for (const char* action : {"key Escape", "close"}) {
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
    EXPECT_FALSE(frame->session.workSaved);
}

TEST_F(DesktopQuestionsTest, EscapeAtTheRestoreQuestionKeepsTheRecording) {
    const std::string journals = frame->session.journalDirectory;
    ASSERT_FALSE(journals.empty());
    {
        Storage record = MakeRecord(L"Uživo", 0);
        wxString error;
        std::unique_ptr<LiveJournal> journal = LiveJournal::Create(journals, record, &error);
        ASSERT_TRUE(journal) << error.utf8_string();
        const JournalSample samples[] = {{60, 100}, {61, 101}};
        ASSERT_TRUE(journal->Append(samples));
    }
    for (const char* action : {"key Escape", "close"}) {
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
