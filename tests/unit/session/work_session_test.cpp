// The work session's workflows without a display, on the USB stand-in and
// the simulated meter: what both the window and pmxflow-cli run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "crafted_image.h"
#include "device/device_conversions.h"
#include "session/work_session.h"
#include "sim/meter/meter_image.h"
#include "sim/meter/meter_memory.h"
#include "standin_fixture.h"

namespace {

// Answers as a test sets them, and notes what was asked.
class ScriptedAnswers : public SessionQuestions {
public:
    // As they stand, the defaults let unsaved records be replaced but refuse to close over them,
    // refuse an erase and refuse a new interval. A test sets just the answers it depends on.
    UnsavedChoice replace = UnsavedChoice::Discard;
    UnsavedChoice close = UnsavedChoice::Cancel;
    UnsavedChoice stopRecording = UnsavedChoice::Cancel;
    wxString path; // empty: no name given
    bool saveDownloaded = true;
    bool erase = false;
    JournalChoice restore = JournalChoice::Restore;
    bool changeInterval = false;
    // Calls in the order they came, questions and progress notices mixed, so that a test can
    // compare the whole sequence. DownloadProgressed is the one callback that leaves no entry
    // here, which keeps the list independent of how many reports a download makes.
    std::vector<std::string> asked;
    std::vector<unsigned> eraseWarnings;        // the unsaved events each erase question named
    std::vector<bool> cleanStops;               // each journal question's
    std::vector<std::size_t> bytesRead, totals; // the download's progress

    UnsavedChoice SaveBeforeReplacing() override {
        asked.push_back("save before replacing");
        return replace;
    }
    UnsavedChoice SaveBeforeClosing() override {
        asked.push_back("save before closing");
        return close;
    }
    UnsavedChoice StopRecordingBeforeClosing() override {
        asked.push_back("stop recording");
        return stopRecording;
    }
    // An empty path plays a file dialog that was dismissed: chosen is still written, but the false
    // result says that no name was given.
    bool ChooseWorkspacePath(wxString& chosen) override {
        chosen = path;
        return Note("path", !path.empty());
    }
    bool SaveDownloaded() override { return Note("save downloaded", saveDownloaded); }
    // The count is kept before the answer is given, so a declined erase leaves its warning behind
    // too, one entry for each question.
    bool ConfirmErase(unsigned unsaved) override {
        eraseWarnings.push_back(unsaved);
        return Note("erase", erase);
    }
    // The record and the number offered are ignored. Only the clean-stop flag is kept, because it
    // is what tells a stopped recording from a crashed one.
    JournalChoice RestoreJournal(const Storage&, int, bool cleanStop) override {
        cleanStops.push_back(cleanStop);
        asked.push_back("restore");
        return restore;
    }
    // Both vectors grow together, so the same index in each belongs to one report and back() is
    // the last report.
    void DownloadProgressed(std::size_t read, std::size_t total) override {
        bytesRead.push_back(read);
        totals.push_back(total);
    }
    bool ChangeIntervalOverEvents(unsigned) override { return Note("change interval", changeInterval); }
    void DownloadStarted(unsigned) override { asked.push_back("progress"); }
    void DownloadFinished() override { asked.push_back("progress closed"); }
    void SaveFailed(const wxString&) override { asked.push_back("save failed"); }

private:
    // Puts the question on the list and hands the prepared answer straight back, so that a yes/no
    // override is a single statement.
    bool Note(const char* what, bool answer) {
        asked.push_back(what);
        return answer;
    }
};

class WorkSessionTest : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // The process id keeps parallel runs apart and the test name keeps tests within one run
        // apart, so no two of them share files.
        dir = ::testing::TempDir() + "pmx-session-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A folder left by an earlier run with the same process id would upset the tests that
        // count files, so it is emptied before it is made.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        StandInTest::TearDown();
    }
    // A meter that holds three events: the tests read 3 from its memory and get three records from
    // a download. The fixture owns it through a unique_ptr, so the returned reference stays good
    // when meters grows.
    SimulatedMeter& AddDemoMeter() {
        meters.push_back(std::make_unique<SimulatedMeter>(clock, *BuildImage(DemoImagePlan(), nullptr),
                                                          SimulatedMeter::Options{}));
        standin::Bus::Get().AttachMeter(1, *meters.back());
        return *meters.back();
    }
    // A meter with erased memory. The live recording tests start from it, and a download from it
    // brings no records.
    SimulatedMeter& AddEmptyMeter() {
        meters.push_back(std::make_unique<SimulatedMeter>(clock, ErasedMemory(MeterSettings{}, 0x0403),
                                                          SimulatedMeter::Options{}));
        standin::Bus::Get().AttachMeter(1, *meters.back());
        return *meters.back();
    }
    wxString Path(const std::string& name) const { return wxString::FromUTF8(dir + "/" + name); }
    // The raw samples count up from 100, each beside a fixed 300: three samples are 100, 101 and
    // 102. Title and sample count are enough to tell the records of a test apart.
    static Storage Record(const char* title, int samples) {
        Storage record("05/03/2026 10:00:00", 1000, 1, 0, 0, 1);
        record.SetTitle(title);
        for (int i = 0; i < samples; ++i) record.AddRawSample(100 + i, 300);
        return record;
    }
    // Searches on from one character past each hit, so overlapping matches count as well. Callers
    // end a request with a space, so that "ctrl 40 5 " does not also match a request number that
    // merely begins with 5.
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    // Counts the direct entries of the test folder, subfolders included but not what is in them.
    // The default-built iterator marks the end.
    std::size_t FilesIn() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
    }

    AppSettings settings = DefaultAppSettings();
    std::string dir;
};

TEST_F(WorkSessionTest, DownloadSavesReadsBackAndErasesOnlyWhenAsked) {
    SimulatedMeter& meter = AddDemoMeter();
    WorkSession session(settings);
    ScriptedAnswers ask;
    // Given without an extension on purpose: the checks below expect the session to add .vqd
    // itself.
    ask.path = Path("dolje");
    ask.erase = true;
    const WorkSession::DownloadResult d = session.Download(ask);
    ASSERT_EQ(d.status, DownloadStatus::Ok);
    EXPECT_TRUE(d.save.ok());
    EXPECT_EQ(d.erase, WorkSession::EraseStep::Erased);
    EXPECT_EQ(session.records.size(), 3u);
    EXPECT_TRUE(session.workSaved);
    EXPECT_EQ(session.workspacePath, Path("dolje.vqd"));
    // Reads the file from disk afresh, so the check does not rest on what the session holds in
    // memory.
    EXPECT_EQ(ReadWorkspace(Path("dolje.vqd")).records.size(), 3u);
    EXPECT_EQ(FilesIn(), 1u) << "no staged file left";
    EXPECT_EQ(meter.Memory()[2], 0) << "the event count after the erase";
    // The progress is closed before the first question.
    const std::vector<std::string> order = {"progress", "progress closed", "save downloaded", "path",
                                            "erase"};
    // The whole list is compared, so an extra question fails the test too. The session starts
    // without records, hence no question about saving before they are replaced.
    EXPECT_EQ(ask.asked, order);
    // Progress by the bytes read, up to all of them.
    ASSERT_FALSE(ask.bytesRead.empty());
    EXPECT_TRUE(std::is_sorted(ask.bytesRead.begin(), ask.bytesRead.end()));
    EXPECT_EQ(ask.bytesRead.back(), ask.totals.back());
    // Without a lower bound the check above would also hold for a download that reported 0 of 0.
    EXPECT_GT(ask.totals.back(), 1000u);
}

TEST_F(WorkSessionTest, UnsavedRecordsGoOnlyOnAnAnswerThatSaysSo) {
    using Choice = SessionQuestions::UnsavedChoice;
    // One row per answer: closing picks ConfirmClose or ConfirmReplace, goesOn is the result
    // expected, and savedFile is what workSaved must say afterwards.
    struct Case {
        const char* name;
        bool closing;
        Choice answer;
        bool pathGiven;
        bool goesOn;
        bool savedFile;
    };
    // Save with no name given must count as a refusal. The user wanted the records kept, and going
    // on without a file would lose them.
    for (const Case c : {Case{"close: save", true, Choice::Save, true, true, true},
                         Case{"close: save, no name given", true, Choice::Save, false, false, false},
                         Case{"close: without saving", true, Choice::Discard, false, true, false},
                         Case{"close: cancel (Escape)", true, Choice::Cancel, false, false, false},
                         Case{"replace: save", false, Choice::Save, true, true, true},
                         Case{"replace: without saving", false, Choice::Discard, false, true, false},
                         Case{"replace: cancel (Escape)", false, Choice::Cancel, false, false, false}}) {
        WorkSession session(settings);
        // The record goes straight into the vector, past any edit method, and the session must
        // still treat it as unsaved.
        session.records.push_back(Record("A", 3));
        ScriptedAnswers ask;
        (c.closing ? ask.close : ask.replace) = c.answer;
        // The first five letters of the case name give the file name: "close: save" writes close
        // and "replace: save" writes repla, so the two saving cases do not meet in one file.
        if (c.pathGiven) ask.path = Path(std::string(c.name).substr(0, 5));
        const bool goesOn = c.closing ? session.ConfirmClose(ask) : session.ConfirmReplace(ask);
        EXPECT_EQ(goesOn, c.goesOn) << c.name;
        EXPECT_EQ(session.workSaved, c.savedFile) << c.name;
        // The record is still there even after Discard. Confirming only answers whether the caller
        // may go on; it does not clear the list itself.
        EXPECT_EQ(session.records.size(), 1u) << c.name;
    }
    // Nothing unsaved: nothing asked.
    WorkSession saved(settings);
    ScriptedAnswers ask;
    EXPECT_TRUE(saved.ConfirmClose(ask));
    EXPECT_TRUE(ask.asked.empty());
}

TEST_F(WorkSessionTest, ClosingWhileRecordingStopsFirstAndKeepsTheJournalUnlessSaved) {
    using Choice = SessionQuestions::UnsavedChoice;
    AddEmptyMeter();
    // The three rounds share one meter and one journal folder, so each round has to end with the
    // recording stopped and the folder free of journals.
    for (const Choice answer : {Choice::Cancel, Choice::Discard, Choice::Save}) {
        WorkSession session(settings);
        session.journalDirectory = dir + "/journals";
        ASSERT_EQ(session.LiveStart(wxDateTime::Now()).status, LiveSession::StartStatus::Started);
        clock.Advance(3000);
        // The recording must hold samples by now, as the journal's sample count is compared with
        // the record's further down.
        ASSERT_GT(session.LiveTick().added, 0);
        ScriptedAnswers ask;
        ask.stopRecording = answer;
        ask.path = Path("uzivo.vqd");
        const bool closes = session.ConfirmClose(ask);
        // Only the first question is checked, because the Save round goes on to ask for a path.
        EXPECT_EQ(ask.asked.front(), "stop recording");
        if (answer == Choice::Cancel) {
            EXPECT_FALSE(closes);
            EXPECT_TRUE(session.Recording());
            // Cancel left the recording running. It is stopped and its journal released here,
            // otherwise the next round could not start cleanly and would find two journals where
            // it expects one.
            session.LiveStop();
            session.ReleaseKeptJournals();
            continue;
        }
        EXPECT_TRUE(closes);
        EXPECT_FALSE(session.Recording());
        const std::vector<std::string> left = LeftoverLiveJournals(dir + "/journals");
        if (answer == Choice::Save) {
            EXPECT_TRUE(session.workSaved);
            EXPECT_TRUE(left.empty());
        } else {
            // What the next start offers: a stopped recording, not a crash.
            session.keptJournals.clear();
            // The session has let go of its journal by now, and the file must still be on disk for
            // a later start to find.
            ASSERT_EQ(LeftoverLiveJournals(dir + "/journals").size(), 1u);
            const LiveJournalContents contents = ReadLiveJournal(LeftoverLiveJournals(dir + "/journals")[0]);
            EXPECT_TRUE(contents.cleanStop);
            EXPECT_FALSE(contents.tailDropped);
            // The journal must hold as many samples as the record in memory, including those
            // fetched when closing stopped the recording.
            EXPECT_EQ(contents.samples, session.records[0].SampleCount());
            // Clears the way for the Save round, which expects no journal at all in this folder.
            std::filesystem::remove_all(dir + "/journals");
        }
    }
}

TEST_F(WorkSessionTest, AnEmptyMeterReplacesNothing) {
    AddEmptyMeter();
    WorkSession session(settings);
    session.records.push_back(Record("A", 3));
    // Saving first gives the session a path and a saved state that the download could wrongly
    // change, and it avoids the question about replacing unsaved records.
    ASSERT_TRUE(session.SaveAs(Path("A.vqd")).ok());
    session.shownRecordIndex = 0;
    ScriptedAnswers ask;
    // A name is ready, so if the empty download did go on to a save, prazno.vqd would appear and
    // the last check would catch it.
    ask.path = Path("prazno.vqd");
    const WorkSession::DownloadResult d = session.Download(ask);
    EXPECT_TRUE(d.emptyMeter);
    EXPECT_FALSE(d.replaced);
    ASSERT_EQ(session.records.size(), 1u);
    EXPECT_EQ(session.shownRecordIndex, 0);
    EXPECT_EQ(session.workspacePath, Path("A.vqd"));
    EXPECT_TRUE(session.workSaved);
    EXPECT_FALSE(std::filesystem::exists(dir + "/prazno.vqd"));
}

TEST_F(WorkSessionTest, TheEraseQuestionNamesEventsNotSavedInThisRun) {
    SimulatedMeter& meter = AddDemoMeter();
    WorkSession session(settings);
    ScriptedAnswers ask;
    // The first of three declined erases: nothing has been saved yet, so this question names all
    // three events.
    EXPECT_EQ(session.Erase(ask).status, WorkSession::EraseStatus::Declined);
    ask.path = Path("d.vqd");
    ASSERT_TRUE(session.Download(ask).save.ok());
    EXPECT_EQ(session.Erase(ask).status, WorkSession::EraseStatus::Declined);
    // Saved in this run: no warning, after the download and at the button alike.
    EXPECT_EQ(ask.eraseWarnings, (std::vector<unsigned>{3, 0, 0}));
    // Another session (another run) has saved nothing of them.
    WorkSession next(settings);
    // The answers object is shared with the first session, so this adds a fourth warning. It names
    // 3 again, although the file from the first session is on disk: what counts as saved is
    // remembered by the session object.
    next.Erase(ask);
    EXPECT_EQ(ask.eraseWarnings.back(), 3u);
    EXPECT_EQ(meter.Memory()[2], 3) << "never erased";
}

TEST_F(WorkSessionTest, NothingIsErasedUnlessTheFileReadsBack) {
    SimulatedMeter& meter = AddDemoMeter();
    WorkSession session(settings);
    ScriptedAnswers ask;
    ask.erase = true;
    ask.path = Path("nema/mape.vqd"); // a folder that does not exist: the write fails
    const WorkSession::DownloadResult d = session.Download(ask);
    // Reading the meter and saving the file are reported apart: the download is Ok although its
    // save fails just below.
    ASSERT_EQ(d.status, DownloadStatus::Ok);
    EXPECT_FALSE(d.save.ok());
    EXPECT_EQ(d.erase, WorkSession::EraseStep::NotOffered);
    EXPECT_FALSE(session.workSaved);
    // The answer to an erase was set to yes, so the meter keeps its events only because the
    // question is not put at all.
    EXPECT_EQ(std::count(ask.asked.begin(), ask.asked.end(), "erase"), 0);
    EXPECT_EQ(meter.Memory()[2], 3);
}

TEST_F(WorkSessionTest, DownloadedRecordsAreANewDocumentNotTheOpenWorkspace) {
    AddDemoMeter();
    WorkSession session(settings);
    session.records.push_back(Record("A", 4));
    ASSERT_TRUE(session.SaveAs(Path("A.vqd")).ok());

    ScriptedAnswers ask;
    ask.saveDownloaded = false;
    // A.vqd is up to date, so the download replaces the record without asking. The new records
    // then stand without a path, as declining the save gives them none.
    ASSERT_EQ(session.Download(ask).status, DownloadStatus::Ok);
    EXPECT_FALSE(session.workSaved);
    EXPECT_TRUE(session.workspacePath.empty());
    // The next save asks for a name; with none given, A.vqd stays as it was.
    EXPECT_EQ(session.Save(ask).status, WorkSession::SaveResult::Status::NoPath);
    // Read from disk rather than from the session, whose list now holds the downloaded records.
    const WorkspaceReadResult a = ReadWorkspace(Path("A.vqd"));
    ASSERT_EQ(a.records.size(), 1u);
    EXPECT_EQ(a.records[0].GetTitle(), "A");
}

TEST_F(WorkSessionTest, UnsavedRecordsAreKeptWhenTheirSaveFails) {
    AddDemoMeter();
    WorkSession session(settings);
    session.records.push_back(Record("A", 4));
    ScriptedAnswers ask;
    ask.replace = SessionQuestions::UnsavedChoice::Save; // but no name is given
    const WorkSession::DownloadResult d = session.Download(ask);
    // The save that was asked for could not happen, so the whole download is called off before the
    // meter is read, and the unsaved record stays where it was.
    EXPECT_TRUE(d.cancelled);
    ASSERT_EQ(session.records.size(), 1u);
    EXPECT_EQ(session.records[0].GetTitle(), "A");
    EXPECT_EQ(Trace().find("ctrl c0 23 "), std::string::npos) << "the meter was not read";
}

TEST_F(WorkSessionTest, ARefusedLiveStartLeavesTheMeterToldToStop) {
    SimulatedMeter& meter = AddEmptyMeter();
    Faults(meter, "on 5 times 2 refuse 7\n"); // the start and its repeat
    WorkSession session(settings);
    const LiveSession::StartResult started = session.LiveStart(wxDateTime::Now());
    EXPECT_EQ(started.status, LiveSession::StartStatus::LoggingRefused);
    EXPECT_TRUE(session.records.empty());
    // Refused requests show up in the trace as well. The fault covers two of them, so the third,
    // the stop, gets through: 2 + 1 = 3.
    EXPECT_EQ(Count(Trace(), "ctrl 40 5 "), 3) << "start, its repeat, then the stop";
    EXPECT_FALSE(meter.Logging());
}

TEST_F(WorkSessionTest, LiveRecordingKeepsItsJournalUntilSaved) {
    SimulatedMeter& meter = AddEmptyMeter();
    WorkSession session(settings);
    session.journalDirectory = dir + "/journals";
    session.records.push_back(Record("A", 3));
    session.shownRecordIndex = 0;
    ASSERT_EQ(session.LiveStart(wxDateTime::Now()).status, LiveSession::StartStatus::Started);
    ASSERT_EQ(session.records.size(), 2u);
    // A live record goes in at the top of the list, so A moves from row 0 to row 1 and the shown
    // index has to move with it.
    EXPECT_EQ(session.shownRecordIndex, 1) << "still A";
    EXPECT_TRUE(meter.Logging());

    clock.Advance(3000);
    const WorkSession::LiveTickResult tick = session.LiveTick();
    EXPECT_EQ(tick.status, WorkSession::LiveTickResult::Status::Recording);
    EXPECT_GT(tick.added, 0);
    // Time passes again after the last tick, so that the stop has samples of its own to fetch.
    clock.Advance(2000);
    const WorkSession::LiveStopResult stop = session.LiveStop();
    EXPECT_TRUE(stop.stopped);
    EXPECT_FALSE(meter.Logging());
    // LiveStop adds what the meter logged since the last tick. The record must hold both parts,
    // with nothing lost or taken twice.
    EXPECT_EQ(session.records[0].SampleCount(), tick.added + stop.added);
    ASSERT_EQ(session.keptJournals.size(), 1u);
    // The path is copied now because a successful save empties keptJournals, and the file's
    // removal could not be checked afterwards.
    const std::string journal = session.keptJournals[0]->Path();
    EXPECT_TRUE(std::filesystem::exists(journal));

    ASSERT_TRUE(session.SaveAs(Path("uzivo.vqd")).ok());
    EXPECT_TRUE(session.keptJournals.empty());
    EXPECT_FALSE(std::filesystem::exists(journal));
}

TEST_F(WorkSessionTest, ALiveRecordDeletedFromTheListStopsTheRecording) {
    SimulatedMeter& meter = AddEmptyMeter();
    WorkSession session(settings);
    ASSERT_EQ(session.LiveStart(wxDateTime::Now()).status, LiveSession::StartStatus::Started);
    // Row 0 is the live record itself. Deleting it does not end the recording at once; the next
    // tick finds the record gone, stops the meter and reports it.
    ASSERT_TRUE(session.Delete(0));
    clock.Advance(2000);
    EXPECT_EQ(session.LiveTick().status, WorkSession::LiveTickResult::Status::RecordGone);
    EXPECT_FALSE(session.Recording());
    EXPECT_FALSE(meter.Logging());
    EXPECT_TRUE(session.records.empty());
}

TEST_F(WorkSessionTest, JournalsAreRestoredAtTheTopOrSetAside) {
    const std::string journals = dir + "/journals";
    {
        AddEmptyMeter();
        WorkSession crashed(settings);
        crashed.journalDirectory = journals;
        ASSERT_EQ(crashed.LiveStart(wxDateTime::Now()).status, LiveSession::StartStatus::Started);
        clock.Advance(3000);
        ASSERT_GT(crashed.LiveTick().added, 0);
        // As after a crash: the journal is closed but stays behind.
        ASSERT_TRUE(crashed.LiveStop().stopped);
        crashed.keptJournals.clear();
    }
    // The extension alone makes this a leftover journal, whatever it contains, so two files are
    // now listed.
    std::ofstream(journals + "/zzz.pmxlive") << "not a journal";
    const std::size_t leftover = LeftoverLiveJournals(journals).size();
    ASSERT_EQ(leftover, 2u);

    WorkSession session(settings);
    session.journalDirectory = journals;
    session.records.push_back(Record("A", 2));
    // Set by hand so that the restore can be seen to turn it false again: a restored record is
    // unsaved work.
    session.workSaved = true;
    session.shownRecordIndex = 0;
    ScriptedAnswers ask;
    // "Later" (Escape, the close box) keeps it for the next start.
    ask.restore = SessionQuestions::JournalChoice::Keep;
    // No record is restored, yet the list of leftovers drops from two to one, because the
    // unreadable file is set aside on this pass whatever the answer is.
    EXPECT_EQ(session.RestoreJournals(ask), 0);
    EXPECT_EQ(LeftoverLiveJournals(journals).size(), 1u);
    ask.restore = SessionQuestions::JournalChoice::Restore;
    EXPECT_EQ(session.RestoreJournals(ask), 1);
    // It was stopped, then left unsaved: not taken for a crash.
    EXPECT_EQ(ask.cleanStops, (std::vector<bool>{true, true}));
    // Two questions for two passes means that only the readable journal was asked about. Its
    // record goes in above A, which moves the shown index from 0 to 1.
    ASSERT_EQ(session.records.size(), 2u);
    EXPECT_EQ(session.records[1].GetTitle(), "A");
    EXPECT_EQ(session.shownRecordIndex, 1);
    EXPECT_FALSE(session.workSaved);
    // The restored record is not in a workspace file yet, so the session holds on to its journal,
    // as it does after a live recording.
    EXPECT_EQ(session.keptJournals.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(journals + "/zzz.pmxlive.damaged")) << "set aside, not deleted";
    EXPECT_TRUE(LeftoverLiveJournals(journals).empty());
}

TEST_F(WorkSessionTest, EditsDeletesAndTheShownRecord) {
    WorkSession session(settings);
    for (const char* title : {"A", "B", "C"}) session.records.push_back(Record(title, 2));
    session.workSaved = true;
    session.shownRecordIndex = 2;

    EXPECT_TRUE(session.EditText(0, WorkSession::RecordText::Title, ""));
    // An empty title is stored as a dash, so a record keeps something to show in its row.
    EXPECT_EQ(session.records[0].GetTitle(), "-");
    EXPECT_FALSE(session.workSaved);
    // Three records take indexes 0 to 2, so 3 is just past the end and must be refused without a
    // change.
    EXPECT_FALSE(session.EditText(3, WorkSession::RecordText::Notes, "x"));
    session.workSaved = true;
    EXPECT_FALSE(session.MoveNoteBox(1, session.records[1].GetNotesX(), session.records[1].GetNotesY()));
    EXPECT_TRUE(session.workSaved) << "an unchanged place is no edit";

    struct Case {
        int deleted, shownBefore, shownAfter;
    };
    // Deleting above the shown record moves it up a row (2 becomes 1), deleting the shown one
    // leaves none shown (-1), and deleting below it changes nothing (0 stays 0).
    for (const Case c : {Case{0, 2, 1}, Case{1, 1, -1}, Case{1, 0, 0}}) {
        WorkSession s(settings);
        for (const char* title : {"A", "B", "C"}) s.records.push_back(Record(title, 2));
        s.shownRecordIndex = c.shownBefore;
        ASSERT_TRUE(s.Delete(c.deleted));
        EXPECT_EQ(s.shownRecordIndex, c.shownAfter) << c.deleted << " " << c.shownBefore;
    }
    EXPECT_FALSE(session.Delete(-1));
}

TEST_F(WorkSessionTest, EveryRecordEditCanBeTakenBackAndDoneAgain) {
    WorkSession session(settings);
    for (const char* title : {"A", "B", "C"}) session.records.push_back(Record(title, 2));
    session.shownRecordIndex = 2;
    // Joins the titles in row order, so a single comparison covers both which records are there
    // and where they stand.
    auto titles = [&] {
        std::string all;
        for (const Storage& r : session.records) all += r.GetTitle().utf8_string();
        return all;
    };
    EXPECT_FALSE(session.Undo()) << "nothing yet";
    // Five edits follow, each a step of its own in the history. The undo and redo counts further
    // down rely on that number.
    session.EditText(0, WorkSession::RecordText::Title, "X");
    session.EditText(1, WorkSession::RecordText::Notes, L"bilješka");
    session.SetFlowTarget(1, 40);
    session.MoveNoteBox(1, 30, 40);
    session.Delete(0);
    // The first record had been renamed X before it was deleted, so B and C remain and the shown C
    // moves from row 2 to row 1.
    EXPECT_EQ(titles(), "BC");
    EXPECT_EQ(session.shownRecordIndex, 1);

    session.workSaved = true;
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(titles(), "XBC") << "the deleted record is back in its row";
    EXPECT_EQ(session.shownRecordIndex, 2) << "the shown record follows its row";
    EXPECT_FALSE(session.workSaved);
    EXPECT_EQ(session.records[0].SampleCount(), 2);
    // Takes back the note box move and the flow target. The note text was set earlier, so it must
    // still be there, while the target is 0 again.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(session.Undo());
    EXPECT_EQ(session.records[1].GetNotes(), wxString(L"bilješka"));
    EXPECT_EQ(session.records[1].GetFlowTarget(), 0.0f);
    ASSERT_TRUE(session.Undo());
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(titles(), "ABC");
    EXPECT_EQ(session.records[1].GetNotes(), "");
    // All five edits are taken back, so a sixth undo has nothing to work on.
    EXPECT_FALSE(session.Undo());

    for (int i = 0; i < 5; ++i) ASSERT_TRUE(session.Redo());
    // The five edits are done again, the deletion last. B now stands in row 0, which is why the
    // target and the note position set on row 1 are read from there.
    EXPECT_EQ(titles(), "BC");
    EXPECT_EQ(session.records[0].GetFlowTarget(), 40.0f);
    EXPECT_EQ(session.records[0].GetNotesX(), 30);
    EXPECT_FALSE(session.Redo());

    // A new edit ends the redo.
    session.Undo();
    session.EditText(0, WorkSession::RecordText::Information, "i");
    // The undo just before had left the deletion waiting to be redone. After a different edit it
    // no longer fits the list, so it is dropped.
    EXPECT_FALSE(session.CanRedo());
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(session.records[0].GetInformation(), "");
    // Opening a workspace starts a new history.
    ASSERT_TRUE(session.SaveAs(Path("h.vqd")).ok());
    session.Open(Path("h.vqd"));
    EXPECT_FALSE(session.CanUndo());
}

TEST_F(WorkSessionTest, ADamagedWorkspaceIsNeverTheSaveTarget) {
    WorkSession session(settings);
    session.records.push_back(Record("A", 3));
    session.records.push_back(Record("B", 3));
    ASSERT_TRUE(session.SaveAs(Path("ws.vqd")).ok());
    const std::string bytes = WorkspaceBytes(session.records);
    // The same bytes a save would write, less the last 20, so the file begins well and breaks off
    // at the end.
    std::ofstream(dir + "/cut.vqd", std::ios::binary) << bytes.substr(0, bytes.size() - 20);

    const WorkspaceReadResult opened = session.Open(Path("cut.vqd"));
    EXPECT_EQ(opened.status, WorkspaceReadStatus::Damaged);
    // Whatever could be read is still loaded, but as unsaved work without a path, so a plain save
    // cannot overwrite the damaged file.
    EXPECT_FALSE(session.records.empty());
    EXPECT_TRUE(session.workspacePath.empty());
    EXPECT_FALSE(session.workSaved);

    // A file that cannot be read changes nothing.
    const std::size_t kept = session.records.size();
    EXPECT_EQ(session.Open(Path("nema.vqd")).status, WorkspaceReadStatus::CannotOpen);
    EXPECT_EQ(session.records.size(), kept);
    EXPECT_TRUE(session.workspacePath.empty());
    // Open is given no questions object, so it replaces the unsaved records without asking. Asking
    // first is the work of ConfirmReplace.
    EXPECT_TRUE(session.Open(Path("ws.vqd")).ok());
    EXPECT_TRUE(session.workSaved);
    EXPECT_EQ(session.records.size(), 2u);
}

} // namespace

// Stands outside the unnamed namespace but in the same source file, so the fixture is still
// visible to it.
TEST_F(WorkSessionTest, ANewIntervalWhileTheMeterHoldsEventsIsAskedFirst) {
    AddDemoMeter();
    WorkSession session(settings);
    const MeterSettingsRead read = session.ReadSettings(true);
    ASSERT_TRUE(read.block && read.clock);
    // The question comes up only when there are events that a new interval would affect, so an
    // empty meter would prove nothing here.
    ASSERT_GT(read.block->eventCount, 0);
    // Under 1 s, so that no delay of the demo meter is refused.
    const int tenths = SampleRateCodeToTenths(read.block->sampleRateCode) == 5 ? 7 : 5;
    auto sink = [](const SettingsMessage&) {};
    auto rateWrites = [&] { return Count(Trace(), "ctrl 40 4 "); };

    // Both front ends: the dialog's edit and the command's request.
    ScriptedAnswers keep;
    SettingsEdit edit = EditFromBlock(*read.block, *read.clock);
    // The value is 7 when the meter is set to 5 and 5 otherwise, so it differs from the meter's
    // interval and counts as a real change.
    edit.SetIntervalTenths(tenths);
    // Reading the trace also empties it. The text is dropped here so that rateWrites counts from
    // this point on.
    Trace();
    EXPECT_TRUE(session.UploadSettings(edit, false, {"0", "60", "0", "60"}, keep, sink).intervalDeclined);
    ConfigureRequest request;
    request.intervalTenths = tenths;
    EXPECT_TRUE(session.Configure(*read.block, request, keep, sink).intervalDeclined);
    EXPECT_EQ(keep.asked, (std::vector<std::string>{"change interval", "change interval"}));
    EXPECT_EQ(rateWrites(), 0);
    // A declined upload leaves the edit marked as changed, so the caller still holds the request
    // and can offer it again.
    EXPECT_TRUE(edit.autoLoggingChanged);

    ScriptedAnswers change;
    change.changeInterval = true;
    EXPECT_TRUE(session.Configure(*read.block, request, change, sink).rateSent);
    EXPECT_EQ(rateWrites(), 1);
    // The unit alone does not ask.
    ConfigureRequest unitOnly;
    unitOnly.pressureUnit = 'p';
    // These answers would still refuse a new interval, and the unit goes through all the same. The
    // list of questions stays at two.
    EXPECT_TRUE(session.Configure(*read.block, unitOnly, keep, sink).unitSent);
    EXPECT_EQ(keep.asked.size(), 2u);
}

TEST_F(WorkSessionTest, AnEraseCountsOnlyWhenTheMeterReadsBackEmpty) {
    SimulatedMeter& meter = AddDemoMeter();
    // The meter answers both erase requests with garbage and keeps its events.
    Faults(meter, "on 13 times 2 garbage\n");
    WorkSession session(settings);
    ScriptedAnswers yes;
    yes.erase = true;
    const WorkSession::EraseResult button = session.Erase(yes);
    // The fault allows for two requests, and this erase uses the first. Success is judged by the
    // events still in the meter, not by the request having been sent.
    EXPECT_EQ(button.status, WorkSession::EraseStatus::NotErased);
    EXPECT_GT(button.eventsLeft, 0);

    yes.path = Path("download.vqd");
    const WorkSession::DownloadResult download = session.Download(yes);
    ASSERT_TRUE(download.save.ok());
    // The download's own erase uses up the second faulty answer. The save stands; only the erase
    // is reported as not done.
    EXPECT_EQ(download.erase, WorkSession::EraseStep::NotErased);
    EXPECT_EQ(download.eventsLeft, button.eventsLeft);

    // The fault is spent, so the third request reaches the meter as it should and the same call
    // now succeeds.
    EXPECT_EQ(session.Erase(yes).status, WorkSession::EraseStatus::Erased);
}

TEST_F(WorkSessionTest, OneProgramAtATimeOnAMeter) {
    // The test's own lock folder, then the one the run had (every test runs
    // with a private one: the machine-wide folder is shared with other runs).
    const char* runLocks = std::getenv("PMX_METER_LOCK_DIR");
    // Copied into a string at once, because setenv below may invalidate the pointer that getenv
    // returned.
    const std::string runLockDir = runLocks ? runLocks : "";
    setenv("PMX_METER_LOCK_DIR", dir.c_str(), 1);
    AddDemoMeter();
    // Two programs: each has its own session and its own link to the meter.
    WorkSession recording(settings), other(settings);
    ASSERT_EQ(recording.LiveStart(wxDateTime::Now()).status, LiveSession::StartStatus::Started);

    ScriptedAnswers yes;
    yes.erase = true;
    yes.path = Path("other.vqd");
    // Takes the start of the recording out of the trace, so the count below covers only what the
    // refused session sends.
    const std::string before = Trace();
    EXPECT_TRUE(other.Download(yes).meterBusy);
    EXPECT_EQ(other.Erase(yes).status, WorkSession::EraseStatus::MeterBusy);
    EXPECT_TRUE(other.ReadSettings(false).meterBusy);
    EXPECT_TRUE(other.ReadStatus().meterBusy);
    EXPECT_EQ(other.LiveStart(wxDateTime::Now()).status, LiveSession::StartStatus::MeterBusy);
    ConfigureRequest request;
    request.pressureUnit = 'p';
    // An empty settings block will do, since the busy meter is reported before anything from it is
    // sent.
    EXPECT_TRUE(other.Configure(SettingsBlock{}, request, yes, [](const SettingsMessage&) {}).meterBusy);
    EXPECT_TRUE(yes.asked.empty()) << "refused before any question: nothing sent";
    // The pattern stops before the request number, so it counts every request of this kind, not
    // one in particular.
    EXPECT_EQ(Count(Trace(), "ctrl 40 "), 0);
    // The recording program itself goes on using it.
    EXPECT_FALSE(recording.ReadStatus().meterBusy);

    recording.LiveStop();
    // Stopping the recording gives the meter up, and the other session can use it without being
    // built anew.
    EXPECT_FALSE(other.ReadStatus().meterBusy);
    EXPECT_FALSE(other.Download(yes).meterBusy);
    // The environment belongs to the whole process. A variable that was not set before is removed
    // rather than left empty, so later tests find it as it was.
    if (runLocks)
        setenv("PMX_METER_LOCK_DIR", runLockDir.c_str(), 1);
    else
        unsetenv("PMX_METER_LOCK_DIR");
}

TEST_F(WorkSessionTest, ADownloadIsNeverSavedInThePlaceOfAFifo) {
    AddDemoMeter();
    const std::string fifo = dir + "/fifo.vqd";
    // Opening a FIFO for writing normally waits until somebody reads from it, and nobody does
    // here. The session has to notice what it is and fail instead of hanging.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    WorkSession session(settings);
    ScriptedAnswers yes;
    yes.erase = true;
    yes.path = Path("fifo.vqd");
    const WorkSession::DownloadResult download = session.Download(yes);
    EXPECT_EQ(download.save.status, WorkSession::SaveResult::Status::Failed);
    EXPECT_EQ(download.erase, WorkSession::EraseStep::NotOffered);
    // A save that renames a finished file over its target would have replaced the FIFO with an
    // ordinary file.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    // The one entry is the FIFO itself.
    EXPECT_EQ(FilesIn(), 1u) << "no staged file left";
}

TEST_F(WorkSessionTest, AMeterThatCountsNoEventOverUsedMemoryIsNotErased) {
    CraftedImage image;
    image.Count(0);
    image.FillSamples(41 + 300);
    // Attached by hand, because the two helpers build their own images and this one contradicts
    // itself: a count of zero over memory that holds samples.
    meters.push_back(std::make_unique<SimulatedMeter>(
        clock, MeterMemory(image.bytes.begin(), image.bytes.end()), SimulatedMeter::Options{}));
    standin::Bus::Get().AttachMeter(1, *meters.back());
    WorkSession session(settings);
    ScriptedAnswers yes;
    yes.erase = true;
    yes.path = Path("d.vqd");
    const WorkSession::DownloadResult download = session.Download(yes);
    // A count of zero alone would look like an empty meter. The unlisted samples turn it into an
    // error, so the data is not taken for nothing.
    EXPECT_EQ(download.status, DownloadStatus::TableUnusable);
    EXPECT_TRUE(download.decoded.unlistedSamples);
    // Request 13 is the erase, the one the fault in the erase test above is set on. The answer
    // here was yes, so its absence shows that the question was not acted on.
    EXPECT_EQ(Count(Trace(), "ctrl 40 13 "), 0) << "never erased";
    // A name was ready too, yet no file is written for a download whose table cannot be used.
    EXPECT_EQ(FilesIn(), 0u);
}
