// Printing, print preview and saving the chart as a picture from the main window.
#include <fstream>

#include <wx/dcmemory.h>
#include <wx/dcps.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include "chartkit/mp_window.h"
#include "drawing/printout.h"
#include "composition_fixture.h"
#include "picture_compare.h"
#include "window/command_ids.h"

namespace {

const char* const kPrinterProblem =
    "Dogodio se problem prilikom pregledavanja.\nMožda vaš trenutni pisač nije ispravno postavljen?";

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

// Pixels of a pure colour (the flow curve and its key line are blue) in rows
// [y0, y1) of the picture.
Box ColourBox(const wxImage& img, unsigned char r, unsigned char g, unsigned char b, int y0 = 0,
              int y1 = -1) {
    Box box;
    if (y1 < 0) y1 = img.GetHeight();
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (img.GetRed(x, y) == r && img.GetGreen(x, y) == g && img.GetBlue(x, y) == b) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

int DarkPixels(const wxImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y) < 300) ++n;
    return n;
}

class PrintingTest : public CompositionTest {
protected:
    void ShowRamp() {
        OpenRecords({Ramp("Vrt", 40)});
        SelectOnly(0);
    }

    // The printout of the chart drawn onto a white A4 page bitmap, as a
    // printer of that resolution would draw it (the screen has 96 dpi).
    wxImage PrintPage(int dpi) {
        const wxSize page(wxRound(210 / 25.4 * dpi), wxRound(297 / 25.4 * dpi));
        wxBitmap bitmap(page, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            MyPrintout printout(frame->chart, "Prvi", PageSetupSettings(PrintSettings()));
            printout.SetDC(&dc);
            printout.SetPageSizePixels(page.x, page.y);
            printout.SetPaperRectPixels(wxRect(page));
            printout.SetPageSizeMM(210, 297);
            printout.SetPPIScreen(96, 96);
            printout.SetPPIPrinter(dpi, dpi);
            EXPECT_TRUE(printout.OnPrintPage(1));
        }
        return bitmap.ConvertToImage();
    }

    wxPreviewFrame* PreviewFrame() const {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* preview = dynamic_cast<wxPreviewFrame*>(w); preview && !preview->IsBeingDeleted())
                return preview;
        return nullptr;
    }
};

TEST_F(PrintingTest, ThePageShowsTheHeadingAndTheChartWithinTheMargins) {
    ShowRamp();
    const wxImage screen = Paint(); // 800 x 400
    const Box onScreen = ColourBox(screen, 0, 0, 255);
    ASSERT_FALSE(onScreen.Empty());

    for (int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        const wxImage printed = PrintPage(dpi);
        const int w = printed.GetWidth(), h = printed.GetHeight();
        const double margin = 15 / 25.4 * dpi;
        const int m = static_cast<int>(margin);
        // Nothing in the margins.
        EXPECT_EQ(DarkPixels(printed, 0, 0, w, m), 0);
        EXPECT_EQ(DarkPixels(printed, 0, 0, m, h), 0);
        EXPECT_EQ(DarkPixels(printed, w - m, 0, w, h), 0);
        EXPECT_EQ(DarkPixels(printed, 0, h - m, w, h), 0);

        // The heading: 12 points are 1/6 inch, its first line of text inside
        // the top left corner of the margins.
        const int line = dpi / 6;
        EXPECT_GT(DarkPixels(printed, m, m, m + 20 * line, m + line + 2), 20 * dpi / 96);
        const Box heading = ColourBox(printed, 0, 0, 0, 0, m + line + 2);
        ASSERT_FALSE(heading.Empty());
        EXPECT_NEAR(heading.left, margin, 3 * dpi / 96);

        // The chart below it, the screen's chart scaled to the margins' width.
        const double scale = (w - 2 * margin) / kSize.x;
        const Box onPage = ColourBox(printed, 0, 0, 255, m + line, h);
        ASSERT_FALSE(onPage.Empty());
        EXPECT_NEAR(onPage.left, margin + scale * onScreen.left, 3 * dpi / 96);
        EXPECT_NEAR(onPage.right, margin + scale * onScreen.right, 3 * dpi / 96);
        EXPECT_NEAR(onPage.bottom - onPage.top, scale * (onScreen.bottom - onScreen.top), 3 * dpi / 96);
        EXPECT_GT(onPage.top, m + line);
    }
}

TEST_F(PrintingTest, ThePrintoutHasOnePageAndAnswersForTwo) {
    MyPrintout printout(frame->chart, "Ispisivanje", PageSetupSettings(PrintSettings()));
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(std::vector<int>({minPage, maxPage, from, to}), std::vector<int>({1, 1, 1, 1}));
    EXPECT_TRUE(printout.HasPage(1));
    EXPECT_TRUE(printout.HasPage(2));
    EXPECT_FALSE(printout.HasPage(3));
    EXPECT_EQ(printout.GetTitle(), "Ispisivanje");
    // Without a device context there is nothing to print on.
    EXPECT_FALSE(printout.OnPrintPage(1));

    const wxPageSetupDialogData setup = PageSetupSettings(PrintSettings());
    EXPECT_EQ(setup.GetPrintData().GetPaperId(), wxPAPER_A4);
    EXPECT_EQ(setup.GetMarginTopLeft(), wxPoint(15, 15));
    EXPECT_EQ(setup.GetMarginBottomRight(), wxPoint(15, 15));
}

TEST_F(PrintingTest, ThePreviewOpensWithOnePageAndClosesCleanly) {
    ShowRamp();
    for (int id : {ID_PRINT_PREVIEW, ID_PRINT_PREVIEW_BUTTON}) {
        SCOPED_TRACE(id);
        if (id == ID_PRINT_PREVIEW)
            Menu(id);
        else
            Press(frame->printButton);
        gui::PumpEvents();
        wxPreviewFrame* preview = PreviewFrame();
        ASSERT_NE(preview, nullptr) << "no preview frame";
        EXPECT_EQ(preview->GetTitle(), L"Pregled prije ispisa");
        EXPECT_EQ(preview->GetPosition(), wxPoint(100, 100));
        // The toolkit widens the frame to its control bar's minimum.
        EXPECT_GE(preview->GetSize().x, 600);
        EXPECT_EQ(preview->GetSize().y, 650);
        wxPrintPreviewBase* print = nullptr;
        for (wxWindow* child : preview->GetChildren())
            if (auto* bar = dynamic_cast<wxPreviewControlBar*>(child)) print = bar->GetPrintPreview();
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->GetPrintout()->GetTitle(), "Prvi");
        EXPECT_EQ(print->GetPrintoutForPrinting()->GetTitle(), "Drugi");
        EXPECT_EQ(print->GetMinPage(), 1);
        EXPECT_EQ(print->GetMaxPage(), 1);
        EXPECT_EQ(print->GetCurrentPage(), 1);

        EXPECT_TRUE(preview->Close());
        gui::PumpEvents();
        EXPECT_EQ(PreviewFrame(), nullptr);
        EXPECT_TRUE(frame->IsEnabled()) << "the preview gives the main window back";
    }
    EXPECT_TRUE(gui::UnexpectedDialogs().empty());
}

TEST_F(PrintingTest, CancellingThePrintDialogIsSilentAndAPrinterErrorIsReported) {
    ShowRamp();
    // The GTK print dialog is answered through the modal hook.
    wxTEST_DIALOG(Menu(ID_PRINT), ExpectDialog<wxDialog>([](wxDialog* d) {
                      EXPECT_TRUE(dynamic_cast<wxPrintDialogBase*>(d)) << d->GetClassInfo()->GetClassName();
                      return wxID_CANCEL;
                  }));
    EXPECT_TRUE(gui::UnexpectedDialogs().empty());

    // The toolkit reports a printer error as wxID_NO from its dialog.
    wxTEST_DIALOG(Menu(ID_PRINT), ExpectDialog<wxDialog>([](wxDialog*) { return wxID_NO; }),
                  ExpectMessage(wxID_OK, kPrinterProblem, "Ispisivanje"));
    EXPECT_TRUE(gui::UnexpectedDialogs().empty());
}

TEST_F(PrintingTest, PrintingToAFileThroughThePrintFrameworkWritesThePage) {
    ShowRamp();
    const std::filesystem::path out = dir / "page.ps";
    wxPrintData data = PrintSettings();
    data.SetFilename(out.string());
    data.SetPrintMode(wxPRINT_MODE_FILE);
    wxPrintDialogData dialogData = PrintDialogSettings(PageSetupSettings(data));
    wxPostScriptPrinter printer(&dialogData);
    MyPrintout printout(frame->chart, "Ispisivanje", PageSetupSettings(data));
    ASSERT_TRUE(printer.Print(frame, &printout, false)) << wxPrinter::GetLastError();

    std::ifstream in(out, std::ios::binary);
    const std::string ps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(ps.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_NE(ps.find("%%Page: 1"), std::string::npos);
    EXPECT_EQ(ps.find("%%Page: 2"), std::string::npos);
    EXPECT_NE(ps.find("Quorvex Flow Monitoring Software, PMX2"), std::string::npos);
    EXPECT_GT(ps.size(), 10000u);

    // What the printer puts on paper, one pixel a point: an A4 page with
    // everything inside the 15 mm margins, a heading of about 12 points at
    // the top left of them, the chart below it across the margins' width.
    const std::filesystem::path png = dir / "page.png";
    ASSERT_TRUE(picture::Run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -o " +
                             picture::Quote(png) + " " + picture::Quote(out)));
    wxImage paper;
    ASSERT_TRUE(paper.LoadFile(png.string(), wxBITMAP_TYPE_PNG));
    ASSERT_EQ(paper.GetSize(), wxSize(595, 842));
    const double margin = 15 / 25.4 * 72; // 42.5 points
    const picture::InkStats all = picture::Stats(paper, picture::Ink::Dark);
    ASSERT_GT(all.count, 0);
    EXPECT_GE(all.left, margin - 1);
    EXPECT_GE(all.top, margin - 1);
    EXPECT_LE(all.right, 595 - margin + 1);
    EXPECT_LE(all.bottom, 842 - margin + 1);
    EXPECT_NEAR(all.left, margin, 3) << "the heading and the chart start at the left margin";

    // The heading: the first band of dark rows.
    int headingBottom = all.top;
    while (headingBottom + 1 < paper.GetHeight() &&
           picture::Stats(paper, picture::Ink::Dark, 0, headingBottom + 1, 595, headingBottom + 2).count > 0)
        ++headingBottom;
    const int headingHeight = headingBottom - all.top + 1; // "Q" to the descender of "g"
    EXPECT_GE(headingHeight, 9) << "about 12 points";
    EXPECT_LE(headingHeight, 15) << "about 12 points";
    EXPECT_LE(all.top, margin + 6);
    const picture::InkStats heading =
        picture::Stats(paper, picture::Ink::Dark, 0, all.top, 595, headingBottom + 1);
    EXPECT_GT(heading.right - heading.left, 200) << "the whole heading on one line";

    // The chart: the screen's chart scaled to the margins' width.
    const wxImage screen = Paint();
    const picture::InkStats onScreen = picture::Stats(screen, picture::Ink::Blue);
    const picture::InkStats onPaper = picture::Stats(paper, picture::Ink::Blue);
    ASSERT_GT(onPaper.count, 0);
    const double scale = (595 - 2 * margin) / kSize.x;
    EXPECT_NEAR(onPaper.left, margin + scale * onScreen.left, 3);
    EXPECT_NEAR(onPaper.right, margin + scale * onScreen.right, 3);
    EXPECT_NEAR(onPaper.bottom - onPaper.top, scale * (onScreen.bottom - onScreen.top), 3);
    EXPECT_GT(onPaper.top, headingBottom) << "the chart below the heading";
}

class SavePictureTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        frame->chart->SetOffscreenSize(wxDefaultSize); // what the window really shows
        frame->SetSize(1000, 700);
        gui::PumpEvents();
        ShowRamp();
    }
    wxImage Shown() {
        const wxSize size = frame->chart->GetClientSize();
        wxBitmap bitmap(size, 24);
        {
            wxMemoryDC dc(bitmap);
            frame->chart->RenderTo(dc, size);
        }
        frame->chart->SetOffscreenSize(wxDefaultSize);
        return bitmap.ConvertToImage();
    }
    void SavePicture(const wxString& path) {
        wxTEST_DIALOG(Press(frame->pictureButton), ExpectFile(path, [](wxFileDialog* d) {
                          EXPECT_EQ(d->GetMessage(), L"Spremiti kao…");
                          EXPECT_EQ(d->GetWildcard(), "PNG (*.png)|*.png|Slike (*.bmp)|*.bmp");
                          EXPECT_TRUE(d->HasFlag(wxFD_OVERWRITE_PROMPT));
                      }));
    }
};

TEST_F(SavePictureTest, TheSavedPictureIsWhatTheWindowShowsWithCrossHairAndMarker) {
    const wxImage before = Shown();
    Press(frame->measurePrimaryButton);
    const wxSize size = frame->chart->GetClientSize();
    ASSERT_GT(size.x, 300);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.m_x = size.x / 2;
    click.m_y = size.y / 2;
    frame->chart->ProcessWindowEvent(click);
    gui::PumpEvents();
    const wxImage shown = Shown();

    // A window over the chart (the splash, a dialog) is not part of the chart.
    auto* cover = new wxFrame(nullptr, wxID_ANY, "cover", frame->chart->GetScreenPosition(), wxSize(200, 200),
                              wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE);
    cover->SetBackgroundColour(*wxRED);
    cover->Show();
    gui::PumpEvents();
    SavePicture(Path("graf.bmp"));
    cover->Destroy();
    gui::PumpEvents();
    wxImage bmp;
    ASSERT_TRUE(bmp.LoadFile(Path("graf.bmp"), wxBITMAP_TYPE_BMP));
    EXPECT_TRUE(picture::SamePicture(bmp, shown));
    // The measuring cross-hair and the legend with the measured value are in it.
    int changedRows = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = size.x / 2 - 3; x <= size.x / 2 + 3; ++x)
            if (bmp.GetRed(x, y) != before.GetRed(x, y) || bmp.GetBlue(x, y) != before.GetBlue(x, y)) {
                ++changedRows;
                break;
            }
    EXPECT_GT(changedRows, size.y / 2) << "a vertical line through the clicked point";

    // PNG by its extension; a name without one gets the chosen type's.
    SavePicture(Path("graf.png"));
    wxImage png;
    ASSERT_TRUE(png.LoadFile(Path("graf.png"), wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(picture::SamePicture(png, shown));
    SavePicture(Path("bez"));
    EXPECT_TRUE(wxImage().LoadFile(Path("bez.png"), wxBITMAP_TYPE_PNG)) << "PNG comes first";
    EXPECT_TRUE(gui::LoggedErrors().empty());
}

TEST_F(SavePictureTest, APictureThatCannotBeSavedIsReported) {
    // A folder of that name is in the way: it cannot be replaced by a file.
    std::filesystem::create_directory(dir / "graf.bmp");
    const wxString path = Path("graf.bmp");
    SavePicture(path);
    ASSERT_EQ(gui::LoggedErrors().size(), 1u);
    EXPECT_EQ(gui::LoggedErrors()[0], L"Slika nije spremljena: " + path + ": Is a directory.");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "graf.bmp"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2) << "no temporary file left";
}

} // namespace
