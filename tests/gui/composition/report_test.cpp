// The field report: pmxflow-cli report and the main window's command, judged
// by what poppler reads and draws from the PDF.
#include <sys/wait.h>

#include <fstream>
#include <regex>
#include <sstream>

#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/print.h>

#include "chartkit/mp_window.h"
#include "composition_fixture.h"
#include "drawing/drawing_font.h"
#include "picture_compare.h"
#include "records/workspace_file.h"
#include "settings/version.h"
#include "window/command_ids.h"

namespace {

class ReportTest : public CompositionTest {
protected:
    void SetUp() override {
        CompositionTest::SetUp();
        Storage garden = Ramp(L"Vrt Šimić", 40, 1, 98);
        garden.SetSerialNumber(4711);
        garden.SetInformation("Glavni vod");
        garden.SetNotes("Zona 2\nzamijenjena");
        garden.SetNotesPosition(100, -80);
        garden.SetFlowTarget(250);
        std::ofstream(dir / "ws.vqd", std::ios::binary)
            << WorkspaceBytes({garden, LongRecord(), StepRecord()});
    }

    // 200 pressure steps: the pressure swings between 2 and 3 bar every ten
    // minutes of a minute-sampled record.
    static Storage StepRecord() {
        Storage record("20/03/2025 06:00:00", 60000, 1, 0, 0, 1);
        record.SetTitle("Skokovi");
        for (int i = 0; i < 2000; ++i)
            record.AddSample(60.0f * static_cast<float>(i), 5.0f, (i / 10) % 2 ? 3.0f : 2.0f, 5.0f * i);
        return record;
    }

    // The text of one page as laid out (pdftotext -layout).
    std::string PageText(const char* name, int page) const {
        return CommandOutput("pdftotext -enc UTF-8 -layout -f " + std::to_string(page) + " -l " +
                             std::to_string(page) + " " + Quoted(name) + " -");
    }

    // 40 days at one sample every 15 minutes: more days and nights than a page holds.
    static Storage LongRecord() {
        Storage record("1/06/2011 00:00:00", 900000, 1, 0, 0, 1);
        record.SetTitle("Dugo");
        float volume = 0;
        for (int i = 0; i < 40 * 96; ++i) {
            const float flow = (i % 96) < 16 ? 1.5f : 12.0f;
            volume += flow * 15;
            record.AddSample(900.0f * static_cast<float>(i), flow, 3.0f, volume);
        }
        return record;
    }

    int Pages(const char* name) const {
        const std::string info = CommandOutput("pdfinfo " + Quoted(name));
        const std::size_t at = info.find("Pages:");
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
    }
};

TEST_F(ReportTest, AnA4PdfWithTheHeadingTheWindowsChartTheStatisticsAndAFooter) {
    const CliOutcome run =
        Cli("report " + Quoted("ws.vqd") + " 1 " + Quoted("r.pdf") + " --pressure --low-pressure 3");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const int pages = Pages("r.pdf");
    ASSERT_GE(pages, 1);
    EXPECT_NE(CommandOutput("pdfinfo " + Quoted("r.pdf")).find("(A4)"), std::string::npos);

    // Real text, Croatian letters and all, in fonts carried by the file.
    const std::string text = picture::PdfText(dir / "r.pdf");
    for (const char* expected :
         {"Izvješće s terena", "Mjesto (naziv zapisa):", "Vrt Šimić",
          "Datum i vrijeme:", "5.3.2010. 14:31:00", "Serijski broj mjerača:", "4711",
          "Jedinice:", "protok L/min, volumen L, tlak Bar", "Radni prostor:", "ws.vqd", "Sažetak",
          "Broj uzoraka", "Ukupni volumen", "Dnevni volumeni", "5.3.2010.", "Noći i minimalni noćni protok",
          "Tlak ispod razine", "Razina 3 Bar.", "Skokovi tlaka", "Najmanji skok tlaka nije zadan",
          "pmxflow " PMX_VERSION " · izvješće izrađeno",
          // the chart's own texts
          "Glavni vod", "Zona 2", "Protok (litra/min)", "Tlak (bar)", "Aquivector Serial No. 4711"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    EXPECT_NE(text.find("Stranica 1 od " + std::to_string(pages)), std::string::npos);
    const std::string fonts = CommandOutput("pdffonts " + Quoted("r.pdf"));
    EXPECT_GT(picture::Occurrences(fonts, "TrueType"), 0u) << fonts;
    EXPECT_EQ(picture::Occurrences(fonts, " no "), 0u) << "every font embedded:\n" << fonts;
    // DejaVu Sans only, the font the Windows build ships, so that both systems' reports match.
    EXPECT_EQ(picture::Occurrences(fonts, "+DejaVuSans"), picture::Occurrences(fonts, "TrueType")) << fonts;

    // The chart as the window draws it, scaled to the width within the
    // 15 mm margins; nothing in the margins.
    ASSERT_EQ(Cli("render " + Quoted("ws.vqd") + " 1 " + Quoted("c.png") + " --pressure").status, 0);
    wxImage chart;
    ASSERT_TRUE(chart.LoadFile(wxString((dir / "c.png").string()), wxBITMAP_TYPE_PNG));
    const wxImage page = picture::RasterisePdf(dir / "r.pdf", 96);
    ASSERT_EQ(page.GetSize(), wxSize(794, 1123));
    const double margin = 15 / 25.4 * 96;
    const double scale = (794 - 2 * margin) / chart.GetWidth();
    for (picture::Ink ink : {picture::Ink::Blue, picture::Ink::Red, picture::Ink::Green}) {
        SCOPED_TRACE(picture::InkName(ink));
        const picture::InkStats want = picture::Stats(chart, ink), got = picture::Stats(page, ink);
        ASSERT_GT(got.count, 0);
        EXPECT_NEAR(got.left, margin + scale * want.left, 3);
        EXPECT_NEAR(got.right, margin + scale * want.right, 3);
        EXPECT_NEAR(got.bottom - got.top, scale * (want.bottom - want.top), 3);
    }
    const picture::InkStats all = picture::Stats(page, picture::Ink::Dark);
    EXPECT_GE(all.left, margin - 1);
    EXPECT_GE(all.top, margin - 1);
    EXPECT_LE(all.right, 794 - margin + 1);
    EXPECT_LE(all.bottom, 1123 - margin + 1);
}

TEST_F(ReportTest, LongTablesContinueOnMorePagesWithNothingLost) {
    const CliOutcome run = Cli("report " + Quoted("ws.vqd") + " 2 " + Quoted("long.pdf"), "env -u DISPLAY");
    ASSERT_EQ(run.status, 0) << run.err;
    const int pages = Pages("long.pdf");
    ASSERT_GE(pages, 2);
    const std::string text = picture::PdfText(dir / "long.pdf");
    for (int p = 1; p <= pages; ++p)
        EXPECT_EQ(
            picture::Occurrences(text, "Stranica " + std::to_string(p) + " od " + std::to_string(pages)), 1u)
            << p;
    EXPECT_NE(text.find("(nastavak)"), std::string::npos);
    // Every day once in the daily volumes and once in the nights (each night
    // starts on its day); 1 June to 10 July.
    for (int day = 1; day <= 40; ++day) {
        const std::string date =
            day <= 30 ? std::to_string(day) + ".6.2011." : std::to_string(day - 30) + ".7.2011.";
        // A date that opens a clock time (the MNF's) is no row of its own.
        const std::regex clock("\n" + std::regex_replace(date, std::regex("\\."), "\\.") + " \\d\\d:\\d\\d:");
        const auto times =
            std::distance(std::sregex_iterator(text.begin(), text.end(), clock), std::sregex_iterator());
        EXPECT_EQ(picture::Occurrences(text, "\n" + date + "\n") +
                      picture::Occurrences(text, "\n" + date + " ") - static_cast<std::size_t>(times),
                  2u)
            << date;
    }
}

// A document for a Croatian reader: the options in words on the first page,
// decimal commas, one date form (the chart's title and time axis too), no
// command line's words.
TEST_F(ReportTest, CroatianNumbersOneDateFormAndTheOptionsOnTheFirstPage) {
    const CliOutcome run = Cli("report " + Quoted("ws.vqd") + " 1 " + Quoted("r.pdf") +
                               " --pressure --absolute-time --night-use 0.5 --coverage 87.5");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string first = PageText("r.pdf", 1);
    for (const char* expected :
         {"Noćni prozor:", "02:00-04:00", "Pomični prosjek za MNF:", "60 min", "Najmanja pokrivenost noći:",
          "87,5 %", "Zakonita noćna potrošnja:", "0,5 L/min", "Razina niskog tlaka:", "nije zadano",
          "Izglađivanje krivulja:", "nema", "Vrt Šimić 5.3.2010. 14:31:00", "Najveći protok"})
        EXPECT_NE(first.find(expected), std::string::npos) << expected << " in\n" << first;

    std::string text = picture::PdfText(dir / "r.pdf");
    const std::string version = "pmxflow " PMX_VERSION;
    for (std::size_t at; (at = text.find(version)) != std::string::npos;) text.erase(at, version.size());
    struct Unwanted {
        const char* what;
        std::regex pattern;
    };
    const Unwanted unwanted[] = {
        {"a decimal point", std::regex("(^|[^\\d.])\\d+\\.\\d+(?![\\d.])")},
        {"a date with slashes", std::regex("\\d+/\\d+/\\d+")},
        {"a date with backslashes", std::regex("\\d+\\\\\\d+\\\\\\d+")},
        {"a command line option", std::regex("--[a-z]")},
    };
    for (const Unwanted& u : unwanted) {
        std::smatch found;
        EXPECT_FALSE(std::regex_search(text, found, u.pattern)) << u.what << ": " << found.str() << " in\n"
                                                                << text;
    }
    // The chart's numbers and its dates in the same forms.
    EXPECT_NE(text.find("1,5"), std::string::npos) << text;
    EXPECT_GT(picture::Occurrences(text, "5.3.2010."), 2u) << text;
}

// A long list of events runs in columns side by side, and no table leaves
// a row alone on a page: each piece of a table holds three rows or more.
TEST_F(ReportTest, LongListsRunInColumnsAndNoRowStandsAlone) {
    ASSERT_EQ(Cli("report " + Quoted("ws.vqd") + " 3 " + Quoted("steps.pdf") + " --pressure-step 0.5").status,
              0);
    ASSERT_EQ(Cli("report " + Quoted("ws.vqd") + " 2 " + Quoted("long.pdf")).status, 0);
    // 199 steps, each once, in four pages (six with one column).
    const int stepPages = Pages("steps.pdf");
    EXPECT_LE(stepPages, 4);
    std::string text;
    for (int p = 1; p <= stepPages; ++p) text += PageText("steps.pdf", p);
    const std::regex step("\\d\\d:\\d\\d:\\d\\d +\\d,\\d\\d +\\d,\\d\\d(?!\\d)");
    EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), step), std::sregex_iterator()),
              199);
    const std::regex twoSteps("\\d\\d:\\d\\d:\\d\\d +\\d,\\d\\d +\\d,\\d\\d +\\d+\\.3\\.2025\\. ");
    EXPECT_TRUE(std::regex_search(PageText("steps.pdf", 2), twoSteps)) << PageText("steps.pdf", 2);
    // On the page: ink in both halves of the list.
    const wxImage page = picture::RasterisePdf(dir / "steps.pdf", 96, 2);
    ASSERT_TRUE(page.IsOk());
    const int half = page.GetWidth() / 2, middle = page.GetHeight() / 2;
    EXPECT_GT(picture::Stats(page, picture::Ink::Dark, 0, middle - 100, half, middle + 100).count, 500);
    EXPECT_GT(picture::Stats(page, picture::Ink::Dark, half, middle - 100, -1, middle + 100).count, 500);

    // The rows below each table header on each page: a table cut between
    // pages leaves three rows or more on each side.
    const std::regex header("^\\s*(Datum|Noć od|Početak|Vrijeme|Veličina)  ");
    const std::regex row("^\\s*(\\d|Broj|Interval|Trajanje|Najmanj|Najveć|Srednj|Ukupn)");
    for (const char* name : {"steps.pdf", "long.pdf"}) {
        std::vector<std::string> pages;
        for (int p = 1; p <= Pages(name); ++p) pages.push_back(PageText(name, p));
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const bool cutBelow =
                p + 1 < pages.size() &&
                pages[p + 1].substr(0, pages[p + 1].find('\n')).find("(nastavak)") != std::string::npos;
            std::istringstream lines(pages[p]);
            std::string line;
            int rows = -1; // not below a header
            bool continued = false;
            const auto end = [&](bool pageEnd) {
                if (rows >= 0 && (continued || (pageEnd && cutBelow))) {
                    EXPECT_GE(rows, 3) << name << " page " << p + 1 << "\n" << pages[p];
                }
                rows = -1;
            };
            while (std::getline(lines, line)) {
                if (std::regex_search(line, header)) {
                    end(false);
                    rows = 0;
                } else if (rows >= 0 && std::regex_search(line, row)) {
                    ++rows;
                } else if (line.find_first_not_of(" \f") != std::string::npos) {
                    end(line.find("pmxflow ") != std::string::npos);
                    continued = line.find("(nastavak)") != std::string::npos;
                }
            }
            end(true);
        }
    }
}

// From the window, the report draws the whole record at its own size as
// pmxflow-cli report does, whatever the window's zoom; the save dialog
// proposes the record's title and start date beside the workspace; the
// window's filter is named.
TEST_F(ReportTest, FromTheWindowTheWholeRecordWhateverTheZoom) {
    ASSERT_EQ(Cli("report " + Quoted("ws.vqd") + " 1 " + Quoted("cli.pdf")).status, 0);
    frame->OpenWorkspace(Path("ws.vqd"));
    SelectOnly(0);
    for (int i = 0; i < 4; ++i) frame->chart->ZoomIn();
    const wxString folder = Path("");
    wxTEST_DIALOG(Menu(ID_FIELD_REPORT), ExpectFile(Path("okno"), [&folder](wxFileDialog* d) {
                      EXPECT_EQ(d->GetFilename(), L"Vrt Šimić 2010-03-05.pdf");
                      EXPECT_EQ(wxFileName::DirName(d->GetDirectory()).GetFullPath(),
                                wxFileName::DirName(folder).GetFullPath());
                  }));
    ASSERT_TRUE(std::filesystem::exists(dir / "okno.pdf"));
    picture::ExpectSameChart(picture::RasterisePdf(dir / "cli.pdf", 96),
                             picture::RasterisePdf(dir / "okno.pdf", 96));
    EXPECT_EQ(picture::PdfText(dir / "okno.pdf").find("izglađene"), std::string::npos);

    Press(ID_FILTER);
    wxTEST_DIALOG(Menu(ID_FIELD_REPORT), ExpectFile(Path("filtar")));
    const std::string text = picture::PdfText(dir / "filtar.pdf");
    EXPECT_NE(text.find("krivulje su izglađene pomičnim prosjekom od 5 uzoraka"), std::string::npos) << text;
}

TEST_F(ReportTest, BadUsageAndFailuresLeaveNoFile) {
    struct Case {
        std::string args;
        int status;
        const char* message;
    };
    const std::string ws = Quoted("ws.vqd"), out = Quoted("r.pdf");
    const Case cases[] = {
        {"report", 1, "usage: pmxflow-cli report WS.vqd ROW OUT.pdf"},
        {"report " + ws + " 1 " + Quoted("r.png"), 1, "usage:"},
        {"report " + ws + " 0 " + out, 1, "usage:"},
        {"report " + ws + " 1 " + out + " --coverage 120", 1, "usage:"},
        {"report " + ws + " 1 " + out + " --average 0", 1, "usage:"},
        {"report " + ws + " 1 " + out + " --pressure-step -1", 1, "usage:"},
        {"report " + ws + " 1 " + out + " --night 25:00-04:00", 1, "usage:"},
        {"report " + ws + " 1 " + out + " --size 100x100", 1, "usage:"},
        {"report " + ws + " 1 " + out + " --colour red", 1, "usage:"},
        {"report " + ws + " 1 " + out + " --low-pressure", 1, "usage:"},
        {"report " + Quoted("nema.vqd") + " 1 " + out, 2, "pmxflow-cli: Cannot open File for Reading: "},
        {"report " + ws + " 4 " + out, 2, "pmxflow-cli: row 4 does not exist: the workspace has 3 records"},
        {"report " + ws + " 1 " + Quoted("nema/r.pdf"), 2, "pmxflow-cli: cannot write "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliOutcome run = Cli(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "r.pdf"));
    }
    EXPECT_NE(Cli("report").err.find("[--size WxH, 200x150 to 4096x4096]"), std::string::npos);
    EXPECT_EQ(picture::Occurrences(Cli("report " + Quoted("nema.vqd") + " 1 " + out).err,
                                   (dir / "nema.vqd").string()),
              1u);
}

TEST_F(ReportTest, TheWindowSavesTheReportAndShowsItInThePrintPreview) {
    // Nothing shown yet: the user is told to choose a record.
    for (int id : {ID_FIELD_REPORT, ID_FIELD_REPORT_PREVIEW})
        wxTEST_DIALOG(Menu(id), ExpectMessage(wxID_OK, L"Najprije odaberite zapis na popisu."));

    frame->OpenWorkspace(Path("ws.vqd"));
    SelectOnly(0);
    wxTEST_DIALOG(Menu(ID_FIELD_REPORT), ExpectFile(Path("okno"), [](wxFileDialog* d) {
                      EXPECT_EQ(d->GetMessage(), L"Spremiti izvješće kao…");
                      EXPECT_EQ(d->GetWildcard(), "PDF (*.pdf)|*.pdf");
                      EXPECT_TRUE(d->HasFlag(wxFD_OVERWRITE_PROMPT));
                  }));
    ASSERT_TRUE(std::filesystem::exists(dir / "okno.pdf"));
    const std::string text = picture::PdfText(dir / "okno.pdf");
    for (const char* expected :
         {"Izvješće s terena", "Vrt Šimić", "4711", "ws.vqd", "Sažetak", "Stranica 1 od "})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;

    // The preview holds the report's pages, the long record's several.
    SelectOnly(1);
    Menu(ID_FIELD_REPORT_PREVIEW);
    gui::PumpEvents();
    wxPreviewFrame* preview = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* p = dynamic_cast<wxPreviewFrame*>(w)) preview = p;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetTitle(), L"Pregled izvješća");
    wxPrintPreviewBase* print = nullptr;
    for (wxWindow* child : preview->GetChildren())
        if (auto* bar = dynamic_cast<wxPreviewControlBar*>(child)) print = bar->GetPrintPreview();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->GetMinPage(), 1);
    EXPECT_GE(print->GetMaxPage(), 2);
    EXPECT_TRUE(print->SetCurrentPage(print->GetMaxPage()));
    EXPECT_TRUE(preview->Close());
    gui::PumpEvents();
    EXPECT_TRUE(gui::UnexpectedDialogs().empty());
}

// The report's lines are the font's own height wherever the text measure
// rounds within a pixel or two of it (so that Windows lays a page out as
// Linux does); a DC of another scale keeps its own measure.
TEST(DrawingLineHeight, TheFontsOwnHeightUnlessTheScaleDiffers) {
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    const struct {
        int points;
        bool bold;
        int height;
    } cases[] = {{8, false, 13}, {9, false, 14}, {10, true, 16}, {11, true, 18}, {16, true, 25}};
    for (const auto& c : cases) {
        EXPECT_EQ(DrawingLineHeight(dc, c.points, c.bold), c.height) << c.points;
        EXPECT_EQ(dc.GetFont().GetPointSize(), c.points) << "the font is left set";
    }
    // 9 points is 14 pixels: a measure a pixel or two off is the rounding;
    // one of 21 is a DC of 144 pixels an inch, and a font that measures
    // nothing measures nothing.
    const std::pair<int, int> measures[] = {{13, 14}, {16, 14}, {12, 14}, {17, 17}, {21, 21}, {0, 0}};
    for (const auto& [measured, height] : measures)
        EXPECT_EQ(DrawingLineHeight(9, measured), height) << measured;
}

} // namespace
