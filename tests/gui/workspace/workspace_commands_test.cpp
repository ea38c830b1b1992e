// Opening, saving and exporting through the main window's commands.
#include <filesystem>
#include <fstream>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include "presentation/desktop_texts.h"
#include "settings/app_settings.h"
#include "window/application.h"
#include "main_window_fixture.h"
#include "window/command_ids.h"

namespace fs = std::filesystem;

namespace {

// Runs the main window's open, save and export commands against real files in the fixture's
// folder, then compares the session, the record list, the title, the logged errors and the bytes
// on disk. Workspaces come from the text in kVersion2 or from records built in memory.
// wxTEST_DIALOG runs a command and answers the dialogs it opens in the order of the expectations
// given. The save tests that expect an error clear the log just before the command, so the one
// message counted belongs to that save.
class WorkspaceCommandsTest : public MainWindowTest {
protected:
    void SetUp() override { Start(); }
};

// A version 2 file: title, date/time, information, serial; one metric flag.
const char* kVersion2 = "430000\n1\nStari\n5/03/2010 14:31:00\nPodrum\n77\n1000\n98\n1\n0\n2\n"
                        "1.000000 10.000000 1.500000 0.166667\n2.000000 20.000000 1.600000 0.500000\n";

TEST_F(WorkspaceCommandsTest, OpeningAVersion2FileListsItsRecordsAndResetsTheFlowUnit) {
    gAppSettings.flowUnit = 3;
    frame->RefreshFlowUnitChecks();
    std::ofstream(dir / "stari.vqd") << kVersion2;
    wxTEST_DIALOG(Menu(ID_OPEN_WORKSPACE), ExpectFile(Path("stari.vqd")));
    ASSERT_EQ(frame->session.records.size(), 1u);
    EXPECT_EQ(frame->recordList->GetItemText(0, 0), "Stari");
    // The file's two sample rows, with 1.000000 and 2.000000 in their first column, come out as
    // 00:02.
    EXPECT_EQ(frame->recordList->GetItemText(0, 3), "00:02");
    EXPECT_EQ(frame->session.records[0].GetSerialNumber(), 77);
    EXPECT_EQ(gAppSettings.flowUnit, 0);
    EXPECT_TRUE(frame->flowUnitItems[0]->IsChecked());
    EXPECT_FALSE(frame->flowUnitItems[3]->IsChecked());
    EXPECT_TRUE(frame->session.workSaved);
    EXPECT_EQ(frame->GetTitle(), WindowTitleText(Path("stari.vqd"), false));
    EXPECT_EQ(frame->session.workspacePath, Path("stari.vqd"));
}

TEST_F(WorkspaceCommandsTest, AFileThatCannotBeOpenedChangesNothing) {
    OpenRecords({MakeRecord("a", 2)});
    frame->ShowRecord(0);
    const wxString title = frame->GetTitle();
    frame->OpenWorkspace(Path("nema.vqd"));
    // The whole list is compared, so a second message, or one left by the steps above, would fail
    // as well.
    EXPECT_EQ(gui::LoggedErrors(), std::vector<wxString>{CannotOpenWorkspaceText(Path("nema.vqd"))});
    EXPECT_EQ(frame->session.records.size(), 1u);
    EXPECT_EQ(frame->recordList->GetItemCount(), 1);
    EXPECT_EQ(frame->session.shownRecordIndex, 0);
    EXPECT_EQ(frame->session.workspacePath, Path("ws.vqd"));
    EXPECT_EQ(frame->GetTitle(), title);
}

TEST_F(WorkspaceCommandsTest, SaveAsAppendsTheExtensionAndReadsBack) {
    frame->session.records.push_back(MakeRecord(L"Mjerenje č", 5));
    frame->session.records[0].SetNotes(L"prvi red\nđak");
    frame->RefreshRecordList();
    wxTEST_DIALOG(Menu(ID_SAVE_WORKSPACE_AS), ExpectFile(Path("test")));
    EXPECT_TRUE(fs::exists(dir / "test.vqd"));
    EXPECT_TRUE(frame->session.workSaved);
    EXPECT_EQ(frame->session.workspacePath, Path("test.vqd"));
    EXPECT_EQ(frame->GetTitle(), WindowTitleText(Path("test.vqd"), false)) << "the name as saved";
    // Opening replaces the records in memory, so the checks below see what was read from the file;
    // a count of 1 also shows that nothing was appended.
    frame->OpenWorkspace(Path("test.vqd"));
    ASSERT_EQ(frame->session.records.size(), 1u);
    EXPECT_EQ(frame->session.records[0].GetTitle(), wxString(L"Mjerenje č"));
    EXPECT_EQ(frame->session.records[0].GetNotes(), wxString(L"prvi red\nđak"));
    EXPECT_EQ(frame->session.records[0].SampleCount(), 5);
}

TEST_F(WorkspaceCommandsTest, SaveWithoutAPathAndCancelLeavesTheWorkUnsaved) {
    frame->session.records.push_back(MakeRecord("a", 2));
    // With no workspace path yet, the save command has to ask for one; wxTEST_DIALOG also fails
    // when the expected dialog does not appear.
    wxTEST_DIALOG(Press(ID_SAVE_WORKSPACE), ExpectFile("", wxID_CANCEL));
    EXPECT_FALSE(frame->session.workSaved);
    // So closing still asks.
    wxTEST_DIALOG(frame->Close(false),
                  ExpectMessage(wxID_CANCEL, L"Želite li spremiti podatke prilikom zatvaranja?"));
}

// The disk fills up half way through the save (a file size limit stands in
// for it, so that the failure happens for root too).
TEST_F(WorkspaceCommandsTest, AFailedSaveKeepsTheOldFileAndSaysWhere) {
    std::ofstream(dir / "stari.vqd") << kVersion2;
    frame->OpenWorkspace(Path("stari.vqd"));
    frame->session.records[0].SetTitle("promijenjeno");
    frame->session.workSaved = false;
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    // SIGXFSZ ends the process by default. Ignored, it lets a write past the limit fail with an
    // error that the program can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, since an ordinary process could not raise the hard one
    // again. 16 bytes run out early in a workspace: the first three lines of kVersion2 already
    // take 7 + 2 + 6 = 15.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    gui::ClearLoggedErrors();
    Menu(ID_SAVE_WORKSPACE);
    // The limit holds for the whole process, so it is lifted before the checks. It goes before the
    // signal handler, so that no write meets the small limit with the default action back in
    // place.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(frame->session.workSaved);
    ASSERT_EQ(gui::LoggedErrors().size(), 1u);
    EXPECT_NE(gui::LoggedErrors()[0].find(Path("stari.vqd")), wxNOT_FOUND);
    EXPECT_EQ(gui::FileText(dir / "stari.vqd"), kVersion2);
}

TEST_F(WorkspaceCommandsTest, AReadOnlyWorkspaceIsNotReplaced) {
    std::ofstream(dir / "zakljucano.vqd") << kVersion2;
    // Set after the text is written, since the file then refuses an ordinary user's writes. The
    // folder stays writable, so on POSIX a rename over the file could still succeed; the refusal
    // must come from the file's own permissions.
    fs::permissions(dir / "zakljucano.vqd",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    frame->OpenWorkspace(Path("zakljucano.vqd"));
    frame->session.records[0].SetTitle("promijenjeno");
    frame->session.workSaved = false;
    gui::ClearLoggedErrors();
    Menu(ID_SAVE_WORKSPACE);
    EXPECT_FALSE(frame->session.workSaved);
    ASSERT_EQ(gui::LoggedErrors().size(), 1u);
    EXPECT_NE(gui::LoggedErrors()[0].find(Path("zakljucano.vqd")), wxNOT_FOUND);
    EXPECT_EQ(gui::FileText(dir / "zakljucano.vqd"), kVersion2);
}

// "pmxflow FILE.vqd", as a double click in the file manager starts it.
TEST_F(WorkspaceCommandsTest, AWorkspaceNamedAtStartUpIsOpened) {
    std::ofstream(dir / "stari.vqd") << kVersion2;
    OpenStartWorkspace(frame, Path("stari.vqd"));
    ASSERT_EQ(frame->session.records.size(), 1u);
    EXPECT_EQ(frame->session.records[0].GetTitle(), "Stari");
    EXPECT_EQ(frame->recordList->GetItemCount(), 1);
    EXPECT_EQ(frame->GetTitle(), WindowTitleText(Path("stari.vqd"), false));
    EXPECT_TRUE(frame->session.workSaved);

    gui::ClearLoggedErrors();
    OpenStartWorkspace(frame, Path("nema.vqd"));
    EXPECT_EQ(frame->recordList->GetItemCount(), 1);
    EXPECT_EQ(gui::LoggedErrors(), std::vector<wxString>{CannotOpenWorkspaceText(Path("nema.vqd"))});
}

TEST_F(WorkspaceCommandsTest, AFolderInTheWayIsReported) {
    // A folder can be neither opened for writing as a file nor replaced by renaming a file over
    // it, and this holds for root too.
    fs::create_directories(dir / "mapa.vqd");
    frame->session.records.push_back(MakeRecord("a", 2));
    frame->session.workspacePath = Path("mapa.vqd");
    gui::ClearLoggedErrors();
    Menu(ID_SAVE_WORKSPACE);
    EXPECT_FALSE(frame->session.workSaved);
    ASSERT_EQ(gui::LoggedErrors().size(), 1u);
    EXPECT_NE(gui::LoggedErrors()[0].find(Path("mapa.vqd")), wxNOT_FOUND);
    EXPECT_TRUE(fs::is_directory(dir / "mapa.vqd"));
}

TEST_F(WorkspaceCommandsTest, ExportWritesTheFocusedRecord) {
    OpenRecords({MakeRecord("Izlaz, A", 2, "5/06/2011 9:07:03")});
    SelectRow(0);
    ASSERT_TRUE(frame->dataMenu->IsEnabled(ID_EXPORT_CSV));
    // The proposed name is the record's date and time with each / and : turned into _. The answer
    // has no extension, yet the file read below is izvoz.csv.
    wxTEST_DIALOG(Menu(ID_EXPORT_CSV), ExpectFile(Path("izvoz"), [](wxFileDialog* dlg) {
                      EXPECT_EQ(dlg->GetFilename(), "5_06_2011 9_07_03");
                  }));
    const std::string csv = gui::FileText(dir / "izvoz.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "File Name," + (dir / "izvoz.csv").string());
    // The cell joins title and date with a space, and the comma in the title makes the quotes
    // necessary.
    EXPECT_NE(csv.find("Title,\"Izlaz, A 5/06/2011 9:07:03\"\n"), std::string::npos);
    EXPECT_NE(csv.find("Vrijeme (s),Protok (L/min),Volumen (L),Tlak (Bar)\n"), std::string::npos);
}

// The file dialog answered with a path and its second type of file. The
// type is chosen after the path: setting a path picks the first type that
// matches its extension.
class ExpectSecondFileType : public wxExpectModalBase<wxFileDialog, ExpectSecondFileType> {
public:
    explicit ExpectSecondFileType(wxString path) : m_path(std::move(path)) {}

protected:
    // wxWidgets calls this in place of showing the dialog, and the returned id is what ShowModal
    // gives the program.
    int OnInvoked(wxFileDialog* dlg) const override {
        EXPECT_NE(dlg->GetWildcard().Find(L"decimalni zarez"), wxNOT_FOUND) << dlg->GetWildcard();
        gui::SetFileDialogPath(dlg, m_path);
        dlg->SetFilterIndex(1);
        return wxID_OK;
    }

private:
    wxString m_path;
};

// The second type of file in the dialog is the form for Croatian
// spreadsheets, in the flow unit chosen.
TEST_F(WorkspaceCommandsTest, ExportOffersTheCroatianForm) {
    // The semicolon separates the fields in this form, so a title that holds one must be quoted.
    OpenRecords({MakeRecord("Izlaz; A", 2, "5/06/2011 9:07:03")});
    SelectRow(0);
    gAppSettings.flowUnit = 2;
    wxTEST_DIALOG(Menu(ID_EXPORT_CSV), ExpectSecondFileType(Path("hr.csv")));
    const std::string csv = gui::FileText(dir / "hr.csv");
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(csv.find("Naslov;\"Izlaz; A 5/06/2011 9:07:03\"\n"), std::string::npos) << csv;
    // The day comes first in the record's 5/06/2011, hence 2011-06-05. The first sample lies one
    // second after the start, 09:07:03 + 1 s = 09:07:04, and its time is written with a decimal
    // comma, 1,00.
    EXPECT_NE(csv.find("Datum i vrijeme;Vrijeme (s);Protok (M³/h);Volumen (M³);Tlak (Bar)\n"
                       "2011-06-05 09:07:04;1,00;"),
              std::string::npos)
        << csv;
}

TEST_F(WorkspaceCommandsTest, ExportThatCannotWriteSaysSo) {
    // The folder occupies the export's name, so the file cannot be opened. The expectations below
    // are met in order: first the file dialog, then the message.
    fs::create_directories(dir / "zauzeto.csv");
    OpenRecords({MakeRecord("a", 2)});
    SelectRow(0);
    wxTEST_DIALOG(
        Menu(ID_EXPORT_CSV), ExpectFile(Path("zauzeto.csv")),
        ExpectMessage(wxID_OK,
                      L"Nije moguće otvoriti Excel dokument: Može biti korišten od strane druge aplikacije",
                      "Message"));
}

} // namespace
