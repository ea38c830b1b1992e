// The archive view over a crafted archive, records opened from it into the
// workspace, and records of the list added to the archive.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <wx/evtloop.h>
#include <wx/listctrl.h>
#include <wx/print.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include "archive/site_archive.h"
#include "chartkit/mp_window.h"
#include "main_window_fixture.h"
#include "window/command_ids.h"
#include "window/dialogs/archive_dialog.h"

namespace {

// A record at one-minute samples over days, starting at midnight of
// dateText: flow 12 L/min, down to mnf(day) from 02:30 to 03:30.
Storage NightRecord(const char* dateText, int days, const std::function<double(int)>& mnf, int serial,
                    const char* title) {
    Storage r(dateText, 60000, 1, 0, 0, 1);
    r.SetTitle(wxString::FromUTF8(title));
    r.SetSerialNumber(serial);
    r.SetPressureUnit('b');
    float volume = 0;
    for (int m = 1; m <= days * 1440; ++m) {
        const int minuteOfDay = m % 1440;
        const float q = minuteOfDay >= 150 && minuteOfDay < 210 ? static_cast<float>(mnf(m / 1440)) : 12.0f;
        volume += q;
        r.AddSample(m * 60.0f, q, 3.0f, volume);
    }
    return r;
}

// A leakage that grows slowly, with one burst night.
double Rising(int day) { return day == 25 ? 9.0 : 4.0 + 0.02 * day + 0.1 * (day % 3); }

// Counts pixels near colour.
int PixelsNear(const wxImage& image, const wxColour& colour) {
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (std::abs(image.GetRed(x, y) - colour.Red()) < 30 &&
                std::abs(image.GetGreen(x, y) - colour.Green()) < 30 &&
                std::abs(image.GetBlue(x, y) - colour.Blue()) < 30)
                ++count;
    return count;
}
const wxColour kFlagRed(210, 0, 0);

class ArchiveViewTest : public MainWindowTest {
protected:
    void SetUp() override {
        Start();
        frame->desktop.archiveFile = Path("arhiva.sqlite").utf8_string();
    }
    void TearDown() override {
        if (frame && frame->archiveDialog) frame->archiveDialog->Destroy();
        gui::PumpEvents();
        MainWindowTest::TearDown();
    }
    // Two sites: "Zona Jug", two records over 40 nights with a burst night;
    // "Zona Sjever", one record of three calm nights.
    void CraftArchive() {
        std::string problem;
        const auto store = OpenSqliteArchive(frame->desktop.archiveFile, true, problem);
        ASSERT_TRUE(store) << problem;
        const auto add = [&](const Storage& r, const char* site) {
            ASSERT_EQ(AddToArchive(*store, r, site, "test").status, ArchiveAddResult::Status::Added);
        };
        add(NightRecord("1/03/2026 0:00:00", 20, Rising, 1001, "Jug ožujak"), "Zona Jug");
        add(NightRecord(
                "21/03/2026 0:00:00", 20, [](int d) { return Rising(d + 20); }, 1001, "Jug travanj"),
            "Zona Jug");
        add(NightRecord(
                "5/04/2026 0:00:00", 3, [](int) { return 2.0; }, 2002, "Sjever"),
            "Zona Sjever");
    }
    ArchiveDialog* OpenView() {
        Menu(ID_ARCHIVE_VIEW);
        gui::PumpEvents();
        auto* view = dynamic_cast<ArchiveDialog*>(frame->archiveDialog.get());
        EXPECT_NE(view, nullptr);
        return view;
    }
    // The trend chart as the view draws it, at a fixed size.
    static wxImage TrendPicture(ArchiveDialog& view) {
        wxBitmap bitmap(800, 400);
        wxMemoryDC dc(bitmap);
        view.trendChart->RenderTo(dc, wxSize(800, 400));
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }
};

TEST_F(ArchiveViewTest, ListsSitesRecordsAndTheTrendWithoutSamples) {
    CraftArchive();
    ArchiveDialog* view = OpenView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsShown());
    EXPECT_FALSE(view->IsModal());
    ASSERT_EQ(view->siteList->GetItemCount(), 2);
    const auto row = [&](wxListCtrl* list, long r) {
        std::vector<std::string> cells;
        for (int c = 0; c < list->GetColumnCount(); ++c)
            cells.push_back(list->GetItemText(r, c).utf8_string());
        return cells;
    };
    // Nights go by the date of their window (02:00 to 04:00).
    EXPECT_EQ(row(view->siteList, 0),
              (std::vector<std::string>{"Zona Jug", "2", "1.3.2026.", "9.4.2026.", "4.78 l/min", "1"}));
    EXPECT_EQ(row(view->siteList, 1)[0], "Zona Sjever");
    EXPECT_EQ(row(view->siteList, 1)[5], "0");

    // The first site is chosen: its records, in start order, with no sample read.
    ASSERT_EQ(view->recordList->GetItemCount(), 2);
    EXPECT_EQ(row(view->recordList, 0)[0], "Jug ožujak");
    EXPECT_EQ(row(view->recordList, 1)[2], "1001");
    EXPECT_EQ(row(view->recordList, 1)[3], "28800");
    for (const ArchivedRecord& r : view->Records()) EXPECT_TRUE(r.flows.empty() && r.times.empty());
    ASSERT_FALSE(view->Trend().empty());
    int flagged = 0;
    for (const TrendNight& n : view->Trend()) flagged += n.flagged;
    EXPECT_EQ(flagged, 1);
    // The burst is marked on the chart (the key shows the mark on both).
    const int markedPixels = PixelsNear(TrendPicture(*view), kFlagRed);
    view->siteList->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    gui::PumpEvents();
    ASSERT_EQ(view->recordList->GetItemCount(), 1);
    EXPECT_EQ(view->Trend().size(), 3u);
    EXPECT_GT(markedPixels, PixelsNear(TrendPicture(*view), kFlagRed) + 20);

    // The trend as a picture, in each format the main chart offers.
    for (const char* name : {"trend.png", "trend.svg", "trend.pdf"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(view->SaveTrendPicture(Path(name)));
        EXPECT_GT(std::filesystem::file_size(dir / name), 500u);
    }
    wxImage saved(Path("trend.png"));
    EXPECT_TRUE(saved.IsOk());
    EXPECT_TRUE(gui::LoggedErrors().empty());
}

TEST_F(ArchiveViewTest, MissingOrForeignArchiveListsNothingAndMakesNoFile) {
    ArchiveDialog* view = OpenView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->siteList->GetItemCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "arhiva.sqlite"));
    EXPECT_EQ(gui::LoggedErrors().size(), 1u); // it says the archive is not there yet
}

TEST_F(ArchiveViewTest, OpenedRecordsAreAddedBelowTheListUnsaved) {
    CraftArchive();
    OpenRecords({MakeRecord("Postojeći", 30)});
    ArchiveDialog* view = OpenView();
    ASSERT_NE(view, nullptr);
    view->recordList->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    gui::Click(view->openButton);
    gui::PumpEvents();
    ASSERT_EQ(frame->recordList->GetItemCount(), 2);
    EXPECT_EQ(frame->recordList->GetItemText(0, 0), "Postojeći");
    EXPECT_EQ(frame->recordList->GetItemText(1, 0), "Jug travanj");
    EXPECT_EQ(frame->session.records[1].SampleCount(), 28800);
    EXPECT_FALSE(frame->session.workSaved);
    EXPECT_EQ(frame->session.workspacePath, Path("ws.vqd"));

    // Nothing selected: every record of the site.
    view->recordList->SetItemState(1, 0, wxLIST_STATE_SELECTED);
    view->OpenSelectedRecords();
    EXPECT_EQ(frame->session.records.size(), 4u);
}

TEST_F(ArchiveViewTest, AddToArchiveAsksTheSiteAndAddsTheSelectedRecordsOnce) {
    OpenRecords({NightRecord(
                     "1/05/2026 0:00:00", 2, [](int) { return 3.0; }, 7, "Crpka"),
                 MakeRecord("Drugi", 30),
                 NightRecord(
                     "3/05/2026 0:00:00", 2, [](int) { return 3.5; }, 7, "Treći")});
    SelectOnly(0);
    SelectRow(2);
    wxTEST_DIALOG(Menu(ID_ADD_TO_ARCHIVE),
                  ExpectTextEntry("Zona Crpka", wxID_OK, "Arhiva", wxString("Crpka")));
    EXPECT_TRUE(gui::LoggedErrors().empty());
    {
        std::string problem;
        const auto store = OpenSqliteArchive(frame->desktop.archiveFile, false, problem);
        ASSERT_TRUE(store) << problem;
        std::vector<ArchivedRecord> records;
        ASSERT_EQ(SiteRecordList(*store, "Zona Crpka", records), "");
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].title, "Crpka");
        EXPECT_EQ(records[1].title, "Treći");
    }
    // Again, with the view open: nothing new goes in, the view follows.
    ArchiveDialog* view = OpenView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->siteList->GetItemCount(), 1);
    wxTEST_DIALOG(Menu(ID_ADD_TO_ARCHIVE), ExpectTextEntry("Zona Crpka"));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0),
              wxString::FromUTF8("Zapisi su u arhivi, mjesto \"Zona Crpka\": novih 0, već arhiviranih 2."));
    EXPECT_EQ(view->siteList->GetItemText(0, 1), "2");
    // Cancelled: nothing happens.
    wxTEST_DIALOG(Menu(ID_ADD_TO_ARCHIVE), ExpectTextEntry("Drugo", wxID_CANCEL));
    view->Reload();
    EXPECT_EQ(view->siteList->GetItemCount(), 1);
}

// What a command printed on its standard output.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

TEST_F(ArchiveViewTest, TheFieldReportOffersTheTrendOfTheRecordsSite) {
    CraftArchive();
    // The archived "Sjever" (its samples are the site's), and one the archive does not know.
    OpenRecords({NightRecord(
                     "5/04/2026 0:00:00", 3, [](int) { return 2.0; }, 2002, "Sjever"),
                 MakeRecord("Drugi", 30)});
    const auto text = [this](const char* name) {
        return Output("pdftotext -enc UTF-8 '" + (dir / name).string() + "' -");
    };
    const auto pages = [this](const char* name) {
        const std::string info = Output("pdfinfo '" + (dir / name).string() + "'");
        const std::size_t at = info.find("Pages:");
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
    };
    SelectOnly(0);
    const wxString offer = wxString::FromUTF8("Arhiva vodi ovaj zapis pod mjestom \"Zona Sjever\".\n"
                                              "Dodati izvješću stranicu s trendom tog mjesta?");
    wxTEST_DIALOG(Menu(ID_FIELD_REPORT), ExpectMessage(wxID_YES, offer), ExpectFile(Path("s-trendom")));
    wxTEST_DIALOG(Menu(ID_FIELD_REPORT), ExpectMessage(wxID_NO), ExpectFile(Path("bez")));
    const std::string with = text("s-trendom.pdf"), without = text("bez.pdf");
    EXPECT_NE(with.find("Trend minimalnog noćnog protoka: Zona Sjever"), std::string::npos) << with;
    EXPECT_NE(with.find("Prikazano noći: 3, označenih noći: 0, zadnji MNF 2,000 L/min"), std::string::npos)
        << with;
    EXPECT_EQ(without.find("Trend minimalnog"), std::string::npos) << without;
    EXPECT_EQ(pages("s-trendom.pdf"), pages("bez.pdf") + 1);

    // The print preview ends with the same page.
    wxTEST_DIALOG(Menu(ID_FIELD_REPORT_PREVIEW), ExpectMessage(wxID_YES, offer));
    gui::PumpEvents();
    wxPreviewFrame* preview = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* p = dynamic_cast<wxPreviewFrame*>(w)) preview = p;
    ASSERT_NE(preview, nullptr);
    wxPrintPreviewBase* print = nullptr;
    for (wxWindow* child : preview->GetChildren())
        if (auto* bar = dynamic_cast<wxPreviewControlBar*>(child)) print = bar->GetPrintPreview();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->GetMaxPage(), pages("s-trendom.pdf"));
    EXPECT_TRUE(preview->Close());
    gui::PumpEvents();

    // A record the archive knows no site for: no question.
    SelectOnly(1);
    wxTEST_DIALOG(Menu(ID_FIELD_REPORT), ExpectFile(Path("drugi")));
    EXPECT_EQ(text("drugi.pdf").find("Trend minimalnog"), std::string::npos);
    EXPECT_TRUE(gui::UnexpectedDialogs().empty());
    EXPECT_TRUE(gui::LoggedErrors().empty());
}

// Run by hand to look at the view: PMX_SCREENSHOT=file.png with
// --gtest_also_run_disabled_tests.
// A record archived under the wrong site is moved from the view: the lists
// and the trend follow at once.
TEST_F(ArchiveViewTest, ARecordMovesToAnotherSite) {
    CraftArchive();
    ArchiveDialog* view = OpenView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->recordList->GetItemCount(), 2);
    EXPECT_TRUE(view->moveButton->IsEnabled());
    const std::size_t nightsBefore = view->Trend().size();
    view->recordList->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // The button asks, proposing the site the record is under now.
    wxCommandEvent click(wxEVT_BUTTON, view->moveButton->GetId());
    click.SetEventObject(view->moveButton);
    wxTEST_DIALOG(view->moveButton->GetEventHandler()->ProcessEvent(click),
                  ExpectTextEntry("Zona Zapad", wxID_OK, "Arhiva", wxString("Zona Jug")));
    EXPECT_TRUE(gui::LoggedErrors().empty());
    const auto records = [&](const std::string& site) {
        for (const SiteSummary& s : view->Sites())
            if (s.site == site) return s.records;
        return std::int64_t{-1};
    };
    EXPECT_EQ(records("Zona Jug"), 1);
    EXPECT_EQ(records("Zona Zapad"), 1);
    EXPECT_EQ(records("Zona Sjever"), 1);
    // Still on the site it was looking at, with what is left of it.
    ASSERT_EQ(view->recordList->GetItemCount(), 1);
    EXPECT_EQ(view->recordList->GetItemText(0).utf8_string(), "Jug ožujak");
    EXPECT_LT(view->Trend().size(), nightsBefore);
    EXPECT_TRUE(gui::UnexpectedDialogs().empty());
}

TEST_F(ArchiveViewTest, DISABLED_Screenshot) {
    const char* out = std::getenv("PMX_SCREENSHOT");
    ASSERT_NE(out, nullptr) << "PMX_SCREENSHOT not set";
    CraftArchive();
    ArchiveDialog* view = OpenView();
    ASSERT_NE(view, nullptr);
    wxGUIEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(1500);
    loop.Run();
    const std::string grab =
        "import -window $(xwininfo -root -tree | awk '/Arhiva mjesta/ {print $1; exit}') ";
    std::system((grab + out).c_str());
}

} // namespace
