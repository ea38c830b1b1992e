// Renders every built-in picture at the size the program shows it, through
// pmx::Picture (wxBitmapBundle::FromSVG, wx's nanosvg), and lays them out on
// one contact sheet with their names. It also checks the set: every expected
// name present, no unknown file, nothing renders empty, and the band under the
// label of the labelled buttons stays mostly clear.
//
//   pmx-picture-sheet OUT.png      (needs an X display: run under xvfb-run)
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/wx.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "resources/picture_table.h"
#include "resources/pictures.h"

namespace {

// Fills the sheet and, unless a cell names another colour, the ground behind its picture, so this
// is what transparent pixels show.
const wxColour kBackground(236, 233, 216);
const wxColour kFrame(196, 192, 176);
const int kSheetWidth = 1380;
// Height in pixels of the strip that BottomBandCover measures: rows 46 to 59 of a 60 pixel high
// picture.
const int kLabelBand = 14;

struct Entry {
    std::string name;
    wxSize size;
    wxString label; // drawn over the bottom edge as the program's picture button does
};

// A button drawn in three states. The table is searched for name plus each suffix in kStates, so
// "open" stands for open_normal, open_hover and open_pressed.
struct Base {
    const char* name;
    int w, h;
    const wchar_t* label; // nullptr: the program draws no label over it
};

const Base kTopRow[] = {
    {"open", 55, 60, L"Otvoriti"},           {"save", 55, 60, L"Spremiti"},
    {"print", 55, 60, L"Ispis dijagrama"},   {"camera", 55, 60, L"Snimiti"},
    {"flow", 55, 60, L"Dijagram protoka"},   {"volume", 55, 60, L"Dijagram volumena"},
    {"pressure", 55, 60, L"Dijagram tlaka"},
};
const Base kTools[] = {
    {"zoom_in", 70, 50, L"Uve\u0107ati prikaz"},
    {"zoom_out", 70, 50, L"Umanjiti prikaz"},
    {"measure_f", 70, 50, L"Mjeriti F"},
    {"measure_p", 70, 50, L"Mjeriti P"},
    {"grid", 70, 50, L"Koordinatna mre\u017ea"},
    {"samples", 70, 50, L"Uzorci"},
    {"filter", 70, 50, L"Filter"},
};
const Base kMeter[] = {
    {"record", 50, 50, nullptr}, {"stop", 50, 50, nullptr},     {"settings", 70, 50, nullptr},
    {"erase", 50, 50, nullptr},  {"download", 50, 50, nullptr},
};
const char* const kStates[] = {"_normal", "_hover", "_pressed"};

struct Single {
    const char* name;
    int w, h;
};
// Pictures without states, looked up by exactly these names. An entry here only makes the name
// expected; it appears on the sheet when OnRun also draws a cell for it.
const Single kSingles[] = {
    {"version", 100, 70},           {"menu_open", 16, 15},      {"menu_save", 16, 15},
    {"menu_print", 16, 15},         {"tip_hover_help", 70, 70}, {"usb_connected", 280, 70},
    {"usb_not_connected", 280, 70}, {"app_icon", 48, 48},       {"splash", 640, 540},
};

// Every picture name the program asks for.
std::set<std::string> ExpectedNames() {
    // 19 buttons in 3 states give 57 names, and the 9 single pictures bring the set to 66.
    std::set<std::string> names;
    auto addStates = [&](const auto& bases) {
        for (const Base& b : bases)
            for (const char* s : kStates) names.insert(std::string(b.name) + s);
    };
    addStates(kTopRow);
    addStates(kTools);
    addStates(kMeter);
    for (const Single& s : kSingles) names.insert(s.name);
    return names;
}

// Fraction of pixels in the bottom band that are mostly opaque.
double BottomBandCover(const wxBitmap& bmp) {
    if (!bmp.IsOk()) return 0.0;
    wxImage img = bmp.ConvertToImage();
    // Without an alpha channel each pixel is opaque, so the whole band counts as covered.
    if (!img.HasAlpha()) return 1.0;
    int covered = 0, total = 0;
    // The max keeps the first row at 0 for a picture lower than the band, where the difference
    // would be negative.
    for (int y = std::max(0, img.GetHeight() - kLabelBand); y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x, ++total)
            if (img.GetAlpha(x, y) > 128) ++covered;
    return total ? double(covered) / total : 0.0;
}

// Stops at the first pixel that is not fully transparent. A bitmap without alpha passes at once,
// even when it is one flat colour.
bool RendersSomething(const wxBitmap& bmp) {
    if (!bmp.IsOk()) return false;
    wxImage img = bmp.ConvertToImage();
    if (!img.HasAlpha()) return true;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (img.GetAlpha(x, y) > 0) return true;
    return false;
}

// A simple flow layout of cells on the sheet.
class Sheet {
public:
    explicit Sheet(wxDC& dc) : dc_(dc) {}

    void Section(const wxString& title) {
        // Closes the row still open, else the title would be drawn over its cells.
        NewLine();
        y_ += 10;
        dc_.SetFont(bold_);
        dc_.SetTextForeground(wxColour(40, 60, 90));
        dc_.DrawText(title, 10, y_);
        y_ += dc_.GetCharHeight() + 8;
        x_ = 10;
    }

    // An empty row adds no height, so calling this twice running leaves no double gap.
    void NewLine() {
        if (rowHeight_ > 0) y_ += rowHeight_ + 8;
        rowHeight_ = 0;
        x_ = 10;
    }

    // One cell: the picture (with a frame around its rectangle) and its caption.
    void Cell(const wxBitmap& bmp, const wxSize& size, const wxString& caption,
              const wxString& overlay = wxString(), const wxColour& under = kBackground) {
        // Set before measuring: the caption's width must come from the font it is drawn in.
        dc_.SetFont(small_);
        wxSize captionSize = dc_.GetTextExtent(caption);
        // The wider of picture and caption decides the cell: a 16 pixel picture under a 60 pixel
        // caption takes 74, and the picture starts 29 pixels in.
        int width = std::max(size.x, captionSize.x) + 14;
        // Wraps before px and py are worked out, since NewLine moves both x_ and y_.
        if (x_ + width > kSheetWidth - 10) NewLine();
        int px = x_ + (width - size.x) / 2, py = y_ + 1;
        dc_.SetPen(wxPen(kFrame));
        dc_.SetBrush(wxBrush(under));
        // One pixel larger on each side, so the frame stays visible around the picture. The brush
        // fills the inside, which puts the chosen colour behind transparent pixels.
        dc_.DrawRectangle(px - 1, py - 1, size.x + 2, size.y + 2);
        // An invalid bitmap leaves its frame empty, so a missing picture still has its place on
        // the sheet.
        if (bmp.IsOk()) dc_.DrawBitmap(bmp, px, py, true);
        if (!overlay.empty()) {
            // As the picture button draws its label: centred, touching the bottom edge, clipped.
            dc_.SetFont(*wxNORMAL_FONT);
            dc_.SetTextForeground(*wxBLACK);
            wxSize t = dc_.GetTextExtent(overlay);
            dc_.SetClippingRegion(px, py, size.x, size.y);
            dc_.DrawText(overlay, px + (size.x - t.x) / 2, py + size.y - t.y);
            // Without this the clip would stay on the DC and cut off the caption below and later
            // cells.
            dc_.DestroyClippingRegion();
            // The caption was measured in this font, so it must be back before the caption is
            // drawn.
            dc_.SetFont(small_);
        }
        dc_.SetTextForeground(wxColour(60, 60, 60));
        dc_.DrawText(caption, x_ + (width - captionSize.x) / 2, py + size.y + 3);
        // Cells of different heights share a row and the tallest sets it. The 4 is the pixel above
        // the picture plus the 3 before the caption: 60 high with an 11 pixel caption gives 75.
        rowHeight_ = std::max(rowHeight_, size.y + 4 + captionSize.y);
        x_ += width + 6;
    }

    void Gap(int pixels) { x_ += pixels; }
    // Counts the row still open, so no NewLine is needed before asking.
    int Bottom() const { return y_ + rowHeight_ + 10; }

private:
    // Held by reference: the DC must outlive the sheet and have its bitmap selected while cells
    // are drawn.
    wxDC& dc_;
    wxFont small_{wxFontInfo(7).Family(wxFONTFAMILY_SWISS)};
    wxFont bold_{wxFontInfo(10).Family(wxFONTFAMILY_SWISS).Bold()};
    int x_ = 10, y_ = 0, rowHeight_ = 0;
};

// OnInit opens no window and skips the base class's command line parsing, which leaves the
// arguments to OnRun. OnRun replaces the event loop, so the program ends when it returns.
class App : public wxApp {
public:
    bool OnInit() override { return true; }
    int OnRun() override;
};

// The result is the exit code: 0 when no problem was counted, 1 for a missing argument or a sheet
// that cannot be written, 2 when the sheet was written but problems were counted.
int App::OnRun() {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pmx-picture-sheet OUT.png\n");
        return 1;
    }
    // Saving as PNG at the end needs the PNG handler registered.
    wxInitAllImageHandlers();
    int problems = 0;
    // A failed check must be reported, never wait on an assert dialog.
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
            std::printf("ASSERT   %s:%d %s %s\n", static_cast<const char*>(file.utf8_str()), line,
                        static_cast<const char*>(cond.utf8_str()), static_cast<const char*>(msg.utf8_str()));
        });

    std::set<std::string> expected = ExpectedNames();
    for (const std::string& name : expected)
        if (!pmx::FindPictureSvg(name)) {
            std::printf("MISSING  %s\n", name.c_str());
            ++problems;
        }
    // The other direction: a table entry that ExpectedNames does not list. A new picture must be
    // added to the lists above too.
    for (std::size_t i = 0; i < pmx::kPictureCount; ++i)
        if (!expected.count(pmx::kPictureTable[i].name)) {
            std::printf("UNKNOWN  %s (not used by the program)\n", pmx::kPictureTable[i].name);
            ++problems;
        }

    // Checks as it draws, and a wrong size is reported as EMPTY too. Problems count per call, so
    // record_normal, drawn at 50 x 50 and at 70 x 70, can count twice.
    auto render = [&](const std::string& name, const wxSize& size) {
        wxBitmap bmp = pmx::Picture(name, size);
        if (!pmx::FindPictureSvg(name)) return bmp; // already reported as missing
        if (!bmp.IsOk() || bmp.GetSize() != size || !RendersSomething(bmp)) {
            std::printf("EMPTY    %s at %dx%d\n", name.c_str(), size.x, size.y);
            ++problems;
        }
        return bmp;
    };

    // 2000 is a working height, cropped to the used part at the end. The cells must fit in it:
    // drawing below is lost, and the crop rectangle has to lie inside the image.
    wxBitmap sheetBmp(kSheetWidth, 2000, 24);
    wxMemoryDC dc(sheetBmp);
    dc.SetBackground(wxBrush(kBackground));
    dc.Clear();
    Sheet sheet(dc);

    auto buttons = [&](const wxString& title, const auto& bases) {
        sheet.Section(title);
        for (const Base& b : bases) {
            wxSize size(b.w, b.h);
            for (const char* s : kStates) {
                std::string name = std::string(b.name) + s;
                sheet.Cell(render(name, size), size, name);
            }
            if (b.label) {
                // Fetched directly because render has already checked this picture in the loop
                // above; a second call would count its problem twice.
                wxBitmap bmp = pmx::Picture(std::string(b.name) + "_normal", size);
                double cover = BottomBandCover(bmp);
                // Only a note, not a problem, so the exit code stays the same. At 55 x 60 the band
                // has 770 pixels, and the note appears from 78 covered ones.
                if (cover > 0.10)
                    std::printf("NOTE     %s_normal: %.0f%% of the label band covered\n", b.name,
                                cover * 100);
                sheet.Cell(bmp, size, "+ label", b.label);
            }
            sheet.Gap(14);
        }
    };
    buttons("Top row picture buttons (55 x 60; last cell: normal with the program's label)", kTopRow);
    buttons("Tool column picture buttons (70 x 50)", kTools);
    buttons("Meter buttons (50 x 50, settings 70 x 50)", kMeter);

    sheet.Section("Version button (100 x 70), menu pictures (16 x 15, on the window and on white)");
    {
        wxSize vs(100, 70);
        sheet.Cell(render("version", vs), vs, "version");
        sheet.Cell(pmx::Picture("version", vs), vs, "+ label", L"PMX verzija 4.8");
        sheet.Gap(20);
        for (const char* m : {"menu_open", "menu_save", "menu_print"}) {
            wxBitmap bmp = render(m, wxSize(16, 15));
            sheet.Cell(bmp, wxSize(16, 15), m);
            sheet.Cell(bmp, wxSize(16, 15), "white", wxString(), *wxWHITE);
        }
    }

    sheet.Section("Tips dialog (70 x 70 and 50 x 50), application icon (16, 32, 48)");
    sheet.Cell(render("tip_hover_help", wxSize(70, 70)), wxSize(70, 70), "tip_hover_help");
    for (const char* t : {"record_normal", "settings_normal", "download_normal", "erase_normal"})
        sheet.Cell(render(t, wxSize(70, 70)), wxSize(70, 70), wxString(t) + " 70");
    for (const char* t : {"open_normal", "camera_normal"})
        sheet.Cell(render(t, wxSize(50, 50)), wxSize(50, 50), wxString(t) + " 50");
    sheet.Gap(20);
    for (int s : {16, 32, 48})
        sheet.Cell(render("app_icon", wxSize(s, s)), wxSize(s, s), wxString::Format("app_icon %d", s));
    for (int s : {16, 32, 48})
        sheet.Cell(pmx::Picture("app_icon", wxSize(s, s)), wxSize(s, s), "white", wxString(), *wxWHITE);

    sheet.Section("Device settings dialog (280 x 70)");
    for (const char* u : {"usb_connected", "usb_not_connected"})
        sheet.Cell(render(u, wxSize(280, 70)), wxSize(280, 70), u);

    sheet.Section("Splash (640 x 540)");
    sheet.Cell(render("splash", wxSize(640, 540)), wxSize(640, 540), "splash");

    int height = sheet.Bottom();
    // The bitmap must be out of the DC before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    wxImage out = sheetBmp.ConvertToImage().GetSubImage(wxRect(0, 0, kSheetWidth, height));
    if (!out.SaveFile(argv[1], wxBITMAP_TYPE_PNG)) {
        std::printf("cannot write %s\n", static_cast<const char*>(argv[1].utf8_str()));
        return 1;
    }
    std::printf("%zu pictures, %d problem(s); sheet %dx%d written to %s\n", pmx::kPictureCount, problems,
                kSheetWidth, height, static_cast<const char*>(argv[1].utf8_str()));
    return problems ? 2 : 0;
}

} // namespace

// Leaves out wx's own main, since one is defined below; wxEntry there starts wx, creates App and
// returns what OnRun gave.
wxIMPLEMENT_APP_NO_MAIN(App);

int main(int argc, char** argv) { return wxEntry(argc, argv); }
