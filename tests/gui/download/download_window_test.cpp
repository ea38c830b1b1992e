// The download button, the erase button and the question before replacing
// unsaved records, in the real main window against the simulated meter.
#include <filesystem>
#include <fstream>
#include <memory>

#include <wx/listctrl.h>

#include "archive/archive_texts.h"
#include "archive/site_archive.h"
#include "settings/app_settings.h"
#include "crafted_image.h"
#include "main_window_fixture.h"
#include "presentation/desktop_texts.h"
#include "presentation/meter_texts.h"
#include "window/command_ids.h"
#include "records/workspace_file.h"
#include "sim/meter/meter_image.h"
#include "sim/meter/meter_memory.h"
#include "sim/usb_standin/standin_bus.h"

namespace {

const char* const kSaveText = "Spremiti dokumente na računalo?";
const char* const kSaveCaption = "Spremiti nove podatke?";
// After a download just saved, nothing on the meter is unsaved.
const wxString kEraseText = EraseQuestionText(0);
const char* const kEraseCaption = "Upozorenje: obrisati podatke";
const char* const kReplaceText = "Želite li spremiti podatke prije zamjene?";

class DownloadWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        standin::Bus::Get().Reset();
        Start();
        // The archive has tests of its own below.
        frame->desktop.archiveDownloads = false;
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        standin::Bus::Get().Reset();
    }
    SimulatedMeter& Attach(std::vector<std::uint8_t> image, std::uint16_t firmware = 0x0403) {
        SimulatedMeter::Options options;
        options.firmware = firmware;
        meter = std::make_unique<SimulatedMeter>(clock, std::move(image), options);
        standin::Bus::Get().AttachMeter(1, *meter);
        return *meter;
    }
    void Faults(const std::string& script) { gui::SetFaults(*meter, script); }
    std::uint16_t MeterEvents() {
        return static_cast<std::uint16_t>(meter->Memory()[2] | (meter->Memory()[3] << 8));
    }
    std::vector<wxString> Titles() const {
        std::vector<wxString> titles;
        for (int i = 0; i < frame->recordList->GetItemCount(); ++i)
            titles.push_back(frame->recordList->GetItemText(i, 0));
        return titles;
    }
    ManualClock clock;
    std::unique_ptr<SimulatedMeter> meter;
};

TEST_F(DownloadWindowTest, DownloadSavesThenErases) {
    ImagePlan plan = DemoImagePlan();
    plan.settings.flowUnitCode = 2; // l/s
    Attach(*BuildImage(plan, nullptr));
    wxTEST_DIALOG(PressAndPump(ID_DOWNLOAD), ExpectMessage(wxID_YES, kSaveText, kSaveCaption),
                  ExpectFile(Path("preuzeto")), ExpectMessage(wxID_OK, kEraseText, kEraseCaption));
    EXPECT_TRUE(gui::LoggedErrors().empty());
    EXPECT_EQ(Titles(), (std::vector<wxString>{"Memorija 3", "Memorija 2", "Memorija 1"}));
    EXPECT_EQ(frame->recordList->GetItemText(0, 1), "14/05/2024");
    EXPECT_EQ(frame->recordList->GetItemText(0, 2), "7:30:05");
    EXPECT_EQ(frame->recordList->GetItemText(0, 3), "15:00");
    EXPECT_EQ(gAppSettings.flowUnit, 1);
    EXPECT_TRUE(frame->flowUnitItems[1]->IsChecked());
    EXPECT_TRUE(frame->session.workSaved);
    EXPECT_EQ(frame->session.workspacePath, Path("preuzeto.vqd"));
    const WorkspaceReadResult saved = ReadWorkspace(Path("preuzeto.vqd"));
    ASSERT_TRUE(saved.ok());
    ASSERT_EQ(saved.records.size(), 3u);
    EXPECT_EQ(saved.records[2].SampleCount(), 1800);
    EXPECT_EQ(MeterEvents(), 0);
    // The chart shows a downloaded record once it is selected.
    SelectRow(1);
    EXPECT_EQ(frame->session.shownRecordIndex, 1);
}

TEST_F(DownloadWindowTest, NotSavingOrNotConfirmingNeverErases) {
    Attach(*BuildImage(DemoImagePlan(), nullptr));
    wxTEST_DIALOG(PressAndPump(ID_DOWNLOAD), ExpectMessage(wxID_NO, kSaveText));
    EXPECT_EQ(frame->session.records.size(), 3u);
    EXPECT_FALSE(frame->session.workSaved);
    EXPECT_EQ(MeterEvents(), 3);

    // Cancelling the file dialog: nothing saved, nothing erased. The records
    // of the first download are unsaved, so the second one asks first.
    wxTEST_DIALOG(PressAndPump(ID_DOWNLOAD), ExpectMessage(wxID_NO, kReplaceText),
                  ExpectMessage(wxID_YES, kSaveText), ExpectFile("", wxID_CANCEL));
    EXPECT_FALSE(frame->session.workSaved);
    EXPECT_EQ(MeterEvents(), 3);

    // Saved, but the erase question cancelled.
    wxTEST_DIALOG(PressAndPump(ID_DOWNLOAD), ExpectMessage(wxID_NO, kReplaceText),
                  ExpectMessage(wxID_YES, kSaveText), ExpectFile(Path("a.vqd")),
                  ExpectMessage(wxID_CANCEL, kEraseText));
    EXPECT_TRUE(frame->session.workSaved);
    EXPECT_EQ(MeterEvents(), 3);
}

TEST_F(DownloadWindowTest, UnsavedRecordsAreKeptUnlessTheUserLetsThemGo) {
    Attach(*BuildImage(DemoImagePlan(), nullptr));
    frame->session.records.push_back(MakeRecord(L"Uživo 1", 30));
    frame->RefreshRecordList();
    frame->session.workSaved = false;
    standin::Bus::Get().ClearEvents();
    // "Yes, save first", then the save is cancelled: nothing happens at all.
    wxTEST_DIALOG(PressAndPump(ID_DOWNLOAD), ExpectMessage(wxID_YES, kReplaceText, "Prije zamjene"),
                  ExpectFile("", wxID_CANCEL));
    EXPECT_EQ(Titles(), std::vector<wxString>{L"Uživo 1"});
    EXPECT_TRUE(standin::Bus::Get().Events().empty());
    // The same before opening a workspace.
    wxTEST_DIALOG(PressAndPump(ID_OPEN_BUTTON), ExpectMessage(wxID_YES, kReplaceText),
                  ExpectFile("", wxID_CANCEL));
    EXPECT_EQ(Titles(), std::vector<wxString>{L"Uživo 1"});

    // "Yes, save first" and saved: the download goes on.
    wxTEST_DIALOG(PressAndPump(ID_DOWNLOAD), ExpectMessage(wxID_YES, kReplaceText),
                  ExpectFile(Path("uzivo.vqd")), ExpectMessage(wxID_NO, kSaveText));
    EXPECT_EQ(frame->session.records.size(), 3u);
    const WorkspaceReadResult kept = ReadWorkspace(Path("uzivo.vqd"));
    ASSERT_EQ(kept.records.size(), 1u);
    EXPECT_EQ(kept.records[0].GetTitle(), L"Uživo 1");
}

TEST_F(DownloadWindowTest, FailedReadsKeepTheListAndSayWhy) {
    struct Case {
        const char* faults;
        const char* message;
    };
    // Transfers: 1 SET_CONFIGURATION of the search, 2 firmware, 3 block,
    // 4 table, 5.. 194 samples; the error-code read comes after the failure.
    for (const Case& c :
         {Case{"at 4 unplug", "USB spajanje neuspješno"}, Case{"at 100 unplug", "USB spajanje neuspješno"},
          Case{"at 194 stall", "USB spajanje neuspješno"},
          Case{"at 4 refuse 7", "Pročitajte kod neuspjele pogreške: 7"},
          // The firmware word short twice: the layout is unknown.
          Case{"on 41 times 2 short 1", "USB spajanje neuspješno"}}) {
        SCOPED_TRACE(c.faults);
        standin::Bus::Get().Reset();
        Attach(*BuildImage(DemoImagePlan(), nullptr));
        Faults(c.faults);
        OpenRecords({MakeRecord("Stari", 5)});
        ASSERT_TRUE(frame->session.usb.FindDevice()); // transfer 1 on this meter
        gui::ClearLoggedErrors();
        PressAndPump(ID_DOWNLOAD);
        EXPECT_EQ(gui::LoggedTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(Titles(), std::vector<wxString>{"Stari"});
        EXPECT_EQ(MeterEvents(), 3);
    }
}

TEST_F(DownloadWindowTest, DamagedTableKeepsTheSoundEventsAndSaysWhat) {
    CraftedImage image;
    image.Events({0xFFFFFF, 41 + 60, 41 + 30});
    image.FillSamples(41 + 60);
    Attach(image.bytes);
    // Saved, but never offered for erasing: Memorija 3 exists only on the meter.
    wxTEST_DIALOG(PressAndPump(ID_DOWNLOAD), ExpectMessage(wxID_YES, kSaveText), ExpectFile(Path("d.vqd")));
    EXPECT_TRUE(frame->session.workSaved);
    EXPECT_EQ(Titles(), (std::vector<wxString>{"Memorija 2", "Memorija 1"}));
    EXPECT_EQ(
        gui::LoggedTexts(),
        std::vector<std::string>{
            "Tablica sadržaja u memoriji uređaja je oštećena. Nisu učitani (krajnja adresa izvan memorije "
            "uzoraka): Memorija 3 (0xFFFFFF). Ostali događaji su učitani. Zato se memorija uređaja neće "
            "obrisati."});
    EXPECT_EQ(MeterEvents(), 3);
    EXPECT_EQ(standin::Bus::Get().Trace().find("ctrl 40 13 "), std::string::npos);

    // A count whose table cannot fit: nothing replaced, nothing offered.
    standin::Bus::Get().Reset();
    CraftedImage erased;
    erased.Count(0xFFFF);
    Attach(erased.bytes);
    ASSERT_TRUE(frame->session.usb.FindDevice()); // the new meter, as the status tick would find it
    frame->session.workSaved = true;
    gui::ClearLoggedErrors();
    PressAndPump(ID_DOWNLOAD);
    EXPECT_EQ(Titles(), (std::vector<wxString>{"Memorija 2", "Memorija 1"}));
    ASSERT_EQ(gui::LoggedErrors().size(), 1u);
    EXPECT_NE(gui::LoggedErrors()[0].Find("(65535)"), wxNOT_FOUND);
}

TEST_F(DownloadWindowTest, ShortFirmwareReplyIsRepeatedNotGuessed) {
    Attach(*BuildImage(DemoImagePlan(), nullptr));
    Faults("at 2 short 1");
    wxTEST_DIALOG(PressAndPump(ID_DOWNLOAD), ExpectMessage(wxID_NO, kSaveText));
    EXPECT_TRUE(gui::LoggedErrors().empty());
    EXPECT_EQ(gAppSettings.firmwareVersion, 0x0403);
    ASSERT_EQ(frame->session.records.size(), 3u);
    EXPECT_EQ(frame->recordList->GetItemText(2, 3), "30:00");
    EXPECT_EQ(frame->session.records[0].GetSerialNumber(), 1001);
}

TEST_F(DownloadWindowTest, NoEraseWhenTheMeterLoggedMeanwhile) {
    Attach(*BuildImage(DemoImagePlan(), nullptr));
    // Transfer 195 is the first read of the check before the erase: the
    // meter has logged a fourth event by then.
    Faults("at 195 log 5000");
    wxTEST_DIALOG(PressAndPump(ID_DOWNLOAD), ExpectMessage(wxID_YES, kSaveText), ExpectFile(Path("m.vqd")),
                  ExpectMessage(wxID_OK, kEraseText));
    EXPECT_EQ(MeterEvents(), 4);
    EXPECT_EQ(standin::Bus::Get().Trace().find("ctrl 40 13 "), std::string::npos);
    ASSERT_EQ(gui::LoggedErrors().size(), 1u);
    EXPECT_EQ(gui::LoggedErrors()[0], kEraseMeterChangedText);
    EXPECT_TRUE(frame->session.workSaved);
}

TEST_F(DownloadWindowTest, AnEmptyMeterLeavesTheListAndTheChartAsTheyWere) {
    Attach(ErasedMemory(MeterSettings{}, 0x0403));
    OpenRecords({MakeRecord("A", 5), MakeRecord("B", 5)});
    SelectOnly(1);
    frame->ShowRecord(1);
    wxTEST_DIALOG(PressAndPump(ID_DOWNLOAD), ExpectMessage(wxID_OK, kMeterEmptyText, kMeterEmptyCaption));
    EXPECT_EQ(Titles(), (std::vector<wxString>{"A", "B"}));
    EXPECT_EQ(frame->session.shownRecordIndex, 1);
    EXPECT_TRUE(frame->deleteButton->IsEnabled());
    EXPECT_EQ(frame->session.workspacePath, Path("ws.vqd"));
    EXPECT_TRUE(frame->session.workSaved);
}

TEST_F(DownloadWindowTest, NoMeterSaysTheConnectionFailed) {
    PressAndPump(ID_DOWNLOAD);
    EXPECT_EQ(gui::LoggedTexts(), std::vector<std::string>{"USB spajanje neuspješno"});
}

TEST_F(DownloadWindowTest, EraseButtonAsksFirst) {
    Attach(*BuildImage(DemoImagePlan(), nullptr));
    // The question warns first: none of the three events was saved in this run.
    const wxString question = EraseQuestionText(3);
    ASSERT_EQ(question.find(L"Mjerač sadrži 3 zapisa koji nisu spremljeni na računalo."), 0u);
    wxTEST_DIALOG(PressAndPump(ID_ERASE_MEMORY), ExpectMessage(wxID_CANCEL, question, kEraseCaption));
    EXPECT_EQ(standin::Bus::Get().Trace().find("ctrl 40 13 "), std::string::npos);
    EXPECT_EQ(MeterEvents(), 3);

    Faults("on 13 times 2 refuse 9"); // the transfer and its repeat
    wxTEST_DIALOG(PressAndPump(ID_ERASE_MEMORY), ExpectMessage(wxID_OK, question));
    EXPECT_EQ(gui::LoggedTexts(), std::vector<std::string>{"Pročitajte kod neuspjele pogreške: 9"});
    EXPECT_EQ(MeterEvents(), 3);

    wxTEST_DIALOG(PressAndPump(ID_ERASE_MEMORY), ExpectMessage(wxID_OK, question));
    EXPECT_EQ(MeterEvents(), 0);
    EXPECT_NE(standin::Bus::Get().Trace().find("ctrl 40 13 0000 0000 1 500 -> 1\n"), std::string::npos);
}

// The records archived under site, without samples; fails the test on a store problem.
std::vector<ArchivedRecord> ArchivedUnder(const std::string& path, const std::string& site) {
    std::string problem;
    const auto store = OpenSqliteArchive(path, false, problem);
    EXPECT_TRUE(store) << problem;
    std::vector<ArchivedRecord> records;
    if (store) {
        EXPECT_EQ(SiteRecordList(*store, site, records), "");
    }
    return records;
}

TEST_F(DownloadWindowTest, SavedDownloadIsArchivedOnceUnderTheMetersSite) {
    frame->desktop.archiveDownloads = true;
    frame->desktop.archiveFile = Path("arhiva.sqlite").utf8_string();
    const std::string archive = frame->desktop.archiveFile;
    // No site knows this meter yet: asked, the newest record's title proposed.
    Attach(*BuildImage(DemoImagePlan(), nullptr));
    wxTEST_DIALOG(PressAndPump(ID_DOWNLOAD), ExpectMessage(wxID_YES, kSaveText), ExpectFile(Path("prvo")),
                  ExpectMessage(wxID_CANCEL, kEraseText),
                  ExpectTextEntry(L"Zona Šijana", wxID_OK, "Arhiva", wxString("Memorija 3")));
    EXPECT_TRUE(gui::LoggedErrors().empty());
    EXPECT_EQ(ArchivedUnder(archive, "Zona Šijana").size(), 3u);

    // The same events again: the meter's site is taken without a question,
    // and samples already archived do not go in twice.
    wxTEST_DIALOG(PressAndPump(ID_DOWNLOAD), ExpectMessage(wxID_YES, kSaveText), ExpectFile(Path("drugo")),
                  ExpectMessage(wxID_OK, kEraseText));
    EXPECT_TRUE(gui::LoggedErrors().empty());
    EXPECT_EQ(MeterEvents(), 0);
    EXPECT_EQ(ArchivedUnder(archive, "Zona Šijana").size(), 3u);
    EXPECT_NE(frame->GetStatusBar()->GetStatusText(0).Find(L"Zona Šijana"), wxNOT_FOUND);
}

TEST_F(DownloadWindowTest, ArchiveThatFailsNeitherStopsTheDownloadNorTheErase) {
    frame->desktop.archiveDownloads = true;
    Attach(*BuildImage(DemoImagePlan(), nullptr));
    // Declining the site question archives nothing and says so.
    frame->desktop.archiveFile = Path("nova.sqlite").utf8_string();
    wxTEST_DIALOG(PressAndPump(ID_DOWNLOAD), ExpectMessage(wxID_YES, kSaveText), ExpectFile(Path("a")),
                  ExpectMessage(wxID_CANCEL, kEraseText), ExpectTextEntry("", wxID_CANCEL));
    EXPECT_EQ(gui::LoggedTexts(), std::vector<std::string>{archive_texts::DownloadNotArchived()});
    EXPECT_FALSE(std::filesystem::exists(Path("nova.sqlite").utf8_string()));

    // Not an archive: refused and left as it was; the download is saved and
    // the meter erased all the same.
    const std::string notAnArchive = "ovo nije arhiva\n";
    {
        std::ofstream out(Path("arhiva.sqlite").utf8_string(), std::ios::binary);
        out << notAnArchive;
    }
    frame->desktop.archiveFile = Path("arhiva.sqlite").utf8_string();
    gui::ClearLoggedErrors();
    wxTEST_DIALOG(PressAndPump(ID_DOWNLOAD), ExpectMessage(wxID_YES, kSaveText), ExpectFile(Path("b")),
                  ExpectMessage(wxID_OK, kEraseText));
    EXPECT_EQ(gui::LoggedErrors().size(), 1u);
    EXPECT_TRUE(frame->session.workSaved);
    EXPECT_EQ(MeterEvents(), 0);
    EXPECT_EQ(gui::FileText(Path("arhiva.sqlite").utf8_string()), notAnArchive);
}

} // namespace
