// The window as the control and menu tables give it.
#include <functional>

#include <wx/bmpbuttn.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include "main_window_fixture.h"
#include "window/command_ids.h"
#include "window/widgets/lcd_display.h"
#include "window/widgets/level_gauge.h"
#include "window/widgets/pelk_button.h"

namespace {

// One control as it should be straight after Start, with no record opened. A null label or a zero
// width means that the property is not checked, while a null tooltip means that there must be
// none.
struct ControlRow {
    const char* name;
    // A function rather than a pointer, because the table is built before any window exists. The
    // test calls it with the current frame.
    std::function<wxWindow*(MainFrame*)> control;
    int id;
    const wchar_t* label; // picture buttons: the drawn label; list buttons: the button label
    const wchar_t* tooltip;
    // Compared with the minimum size, not with the size the layout ends up giving. With {0, 0} the
    // test skips the comparison.
    wxSize size;
    // The disabled rows are the stop button and the controls for delete, rename, information,
    // notes and target.
    bool enabled;
};

// Texts are compared whole, accents included, so a changed caption or tooltip in the window needs
// the same change here. The live and device buttons have a null label, so their caption is left
// unchecked. The name in the first column is used only to mark failures.
const ControlRow kControls[] = {
    {"open",
     [](MainFrame* f) { return f->openButton; },
     29,
     L"Otvoriti",
     L"Otvoriti prethodno spremljeni rad",
     {55, 60},
     true},
    {"save",
     [](MainFrame* f) { return f->saveButton; },
     4,
     L"Spremiti",
     L"Spremiti trenutne podatke",
     {55, 60},
     true},
    {"print",
     [](MainFrame* f) { return f->printButton; },
     6,
     L"Ispis dijagrama",
     L"Ispisati trenutni dijagram",
     {55, 60},
     true},
    {"picture",
     [](MainFrame* f) { return f->pictureButton; },
     31,
     L"Snimiti",
     L"Spremiti trenutni dijagram kao sliku",
     {55, 60},
     true},
    {"version",
     [](MainFrame* f) { return f->versionButton; },
     0,
     L"PMX verzija 4.8",
     nullptr,
     {100, 70},
     true},
    {"flow",
     [](MainFrame* f) { return f->flowModeButton; },
     11,
     L"Dijagram protoka",
     L"Prikazati ili sakriti podatke o protoku",
     {55, 60},
     true},
    {"volume",
     [](MainFrame* f) { return f->volumeModeButton; },
     12,
     L"Dijagram volumena",
     L"Prikazati ili sakriti podatke o volumenu",
     {55, 60},
     true},
    {"pressure",
     [](MainFrame* f) { return f->pressureModeButton; },
     13,
     L"Dijagram tlaka",
     L"Prikazati ili sakriti podatke o tlaku",
     {55, 60},
     true},
    {"zoom_in",
     [](MainFrame* f) { return f->zoomInButton; },
     9,
     L"Uvećati prikaz",
     L"Povećati prikaz trenutnog dijagrama",
     {70, 50},
     true},
    {"zoom_out",
     [](MainFrame* f) { return f->zoomOutButton; },
     10,
     L"Umanjiti prikaz",
     L"Umanjiti prikaz trenutnog dijagrama",
     {70, 50},
     true},
    {"measure_f",
     [](MainFrame* f) { return f->measurePrimaryButton; },
     14,
     L"Mjeriti F",
     L"Odabrati za mjerenje točke protoka na dijagramu",
     {70, 50},
     true},
    {"measure_p",
     [](MainFrame* f) { return f->measureSecondaryButton; },
     56,
     L"Mjeriti P",
     L"Odabrati za mjerenje točke tlaka na dijagramu",
     {70, 50},
     true},
    {"grid",
     [](MainFrame* f) { return f->gridButton; },
     15,
     L"Koordinatna mreža",
     L"Prikazati mrežu na dijagramu",
     {70, 50},
     true},
    {"samples",
     [](MainFrame* f) { return f->thickLinesButton; },
     16,
     L"Uzorci",
     L"Prikazati ili sakriti točke s podacima",
     {70, 50},
     true},
    {"filter",
     [](MainFrame* f) { return f->filterButton; },
     38,
     L"Filter",
     L"Primijeniti filtar usrednjavanja na dijagram s podacima",
     {70, 50},
     true},
    {"live_start",
     [](MainFrame* f) { return f->liveStartButton; },
     17,
     nullptr,
     L"Snimati podatke uživo",
     {50, 50},
     true},
    {"live_stop",
     [](MainFrame* f) { return f->liveStopButton; },
     18,
     nullptr,
     L"Zaustaviti primanje podataka uživo",
     {50, 50},
     false},
    {"settings",
     [](MainFrame* f) { return f->deviceSettingsButton; },
     19,
     nullptr,
     L"Promijeniti postavke uređaja",
     {70, 50},
     true},
    {"erase",
     [](MainFrame* f) { return f->eraseButton; },
     20,
     nullptr,
     L"Očistiti memoriju uređaja",
     {50, 50},
     true},
    {"download",
     [](MainFrame* f) { return f->downloadButton; },
     22,
     nullptr,
     L"Učitati sve podatke s uređaja",
     {50, 50},
     true},
    {"delete",
     [](MainFrame* f) { return f->deleteButton; },
     23,
     L"Izbrisati",
     L"Ukloniti zapis podataka",
     {0, 0},
     false},
    {"rename",
     [](MainFrame* f) { return f->renameButton; },
     24,
     L"Promijeniti naslov grafa",
     L"Dodati ili promijeniti naslov spremljenih podataka",
     {0, 0},
     false},
    {"information",
     [](MainFrame* f) { return f->informationButton; },
     48,
     L"Dodatne informacije",
     L"Dodati graf s dodatnim podacima",
     {0, 0},
     false},
    {"notes", [](MainFrame* f) { return f->notesButton; }, 65, L"Textfield", nullptr, {0, 0}, false},
    {"target", [](MainFrame* f) { return f->flowTargetButton; }, 66, L"Cilj protoka", nullptr, {0, 0}, false},
    {"list", [](MainFrame* f) { return f->recordList; }, 28, nullptr, nullptr, {0, 0}, true},
};

using ControlsTest = MainWindowTest;

TEST_F(ControlsTest, EveryControlAsTheTableGivesIt) {
    Start();
    for (const ControlRow& row : kControls) {
        // Adds the row's name to every failure in this pass; otherwise the message would show only
        // the line, which all rows share.
        SCOPED_TRACE(row.name);
        wxWindow* w = row.control(frame);
        // A null control ends the whole test, since the lines below would go through the pointer.
        // The other checks are EXPECT, so one wrong property does not hide the rest.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetId(), row.id);
        EXPECT_EQ(w->IsEnabled(), row.enabled);
        // Every control in the table must be a direct child of the panel, so putting one inside a
        // nested panel fails here.
        EXPECT_EQ(w->GetParent(), frame->panel);
        const wxString tooltip = w->GetToolTipText();
        // The null is turned into an empty string first, so a tooltip that appears on a row
        // without one is reported too.
        EXPECT_EQ(tooltip, row.tooltip ? wxString(row.tooltip) : wxString());
        if (row.size.x > 0) {
            EXPECT_EQ(w->GetMinSize(), row.size);
        }
        if (row.label) {
            // A wxPelkButton keeps its caption apart from the ordinary window label, so it is read
            // through GetPelkLabel. Other controls answer through GetLabel. The cast picks the way
            // at run time, so a row need not say which kind it is.
            if (auto* pelk = dynamic_cast<wxPelkButton*>(w)) {
                EXPECT_EQ(pelk->GetPelkLabel(), wxString(row.label));
                EXPECT_EQ(pelk->GetName(), "button");
            } else {
                EXPECT_EQ(w->GetLabel(), wxString(row.label));
            }
        }
    }
}

// Checks that pictures are present, not what they show. A few buttons stand for the others, so a
// new button is not covered until it is added to a list here.
TEST_F(ControlsTest, PicturesForEveryButtonState) {
    Start();
    for (wxPelkButton* b :
         {frame->openButton, frame->flowModeButton, frame->zoomInButton, frame->filterButton}) {
        EXPECT_TRUE(b->GetBitmapLabel().IsOk());
        EXPECT_TRUE(b->GetBitmapCurrent().IsOk());
        EXPECT_TRUE(b->GetBitmapPressed().IsOk());
    }
    EXPECT_TRUE(frame->versionButton->GetBitmapLabel().IsOk());
    // The open button has no disabled picture and the flow button must have one. Giving the open
    // button such a picture would therefore fail this test.
    EXPECT_FALSE(frame->openButton->GetBitmapDisabled().IsOk());
    EXPECT_TRUE(frame->flowModeButton->GetBitmapDisabled().IsOk());
    // These buttons need all four pictures, the disabled one included. The stop button, for one,
    // starts out disabled.
    for (wxBitmapButton* b : {frame->liveStartButton, frame->liveStopButton, frame->downloadButton}) {
        EXPECT_TRUE(b->GetBitmapLabel().IsOk());
        EXPECT_TRUE(b->GetBitmapPressed().IsOk());
        EXPECT_TRUE(b->GetBitmapCurrent().IsOk());
        EXPECT_TRUE(b->GetBitmapDisabled().IsOk());
    }
}

TEST_F(ControlsTest, ReadOutsAndGauges) {
    Start();
    EXPECT_EQ(frame->flowLcd->GetValue(), "0.0");
    // The digit count is a setting of its own and does not follow from the text: 0.0 has three
    // characters in a display of six, and the clock shows eight characters with a count of seven.
    EXPECT_EQ(frame->flowLcd->GetNumberDigits(), 6);
    EXPECT_EQ(frame->pressureLcd->GetValue(), "0.0");
    EXPECT_EQ(frame->lcdClock->GetValue(), "00:00:00");
    EXPECT_EQ(frame->lcdClock->GetNumberDigits(), 7);
    EXPECT_EQ(frame->lcdClock->GetMinSize(), wxSize(150, 40));
    EXPECT_EQ(frame->flowLcd->GetMinSize(), wxSize(100, 40));
    EXPECT_EQ(frame->pressureLcd->GetMinSize(), wxSize(60, 35));
    // Both gauges run to 700, so a value of 350 would be half full. The battery starts at 0.
    EXPECT_EQ(frame->batteryGauge->GetRange(), 700);
    EXPECT_EQ(frame->batteryGauge->GetValue(), 0);
    EXPECT_EQ(frame->memoryGauge->GetRange(), 700);
    EXPECT_EQ(frame->batteryGauge->GetId(), ID_GAUGES);
    // Before the first reading the battery gauge looks empty, not like a black bar.
    const wxColour empty = frame->batteryGauge->GetBackgroundColour();
    // Each channel is tested against a limit, so the exact shade may vary. A light grey such as
    // 200, 200, 200 passes and black fails. The colour is printed on failure.
    EXPECT_TRUE(empty.Red() > 150 && empty.Green() > 150 && empty.Blue() > 150)
        << empty.GetAsString(wxC2S_CSS_SYNTAX);
    // One space, not an empty string: clearing the label altogether would fail here.
    EXPECT_EQ(frame->memoryText->GetLabel(), " ");
    const wxFont font = frame->flowUnitLabel->GetFont();
    EXPECT_EQ(font.GetPointSize(), 11);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(frame->panel->GetBackgroundColour(), wxColour(236, 233, 216));
    EXPECT_EQ(frame->panel->GetName(), "panel");
    EXPECT_EQ(frame->GetName(), "frame");
}

// One menu item as it should be once the menus have been updated, before any record is opened.
struct MenuRow {
    int id;
    // The visible text alone, without the mnemonic mark or the shortcut, as GetItemLabelText
    // returns it.
    const wchar_t* label;
    const wchar_t* help;
    // Says whether the item can carry a tick, not whether it is ticked now.
    bool check;
    bool enabled;
};

// The id is the key, because labels repeat: Protok is both 25 for the colour and 32 for the line
// thickness. The order of the rows does not matter, as each item is looked up by id in the whole
// bar. Undo, redo and the Excel export are the rows expected to be disabled.
const MenuRow kMenuItems[] = {
    {122, L"Novi radni prostor", L"Otvara novi, prazan radni prostor", false, true},
    {3, L"Otvorite radni prostor…", L"Otvara spremljeni radni prostor", false, true},
    {4, L"Spremi radni prostor", L"Sprema trenutni radni prostor", false, true},
    {5, L"Spremite radni prostor kao…", L"Sprema trenutni radni prostor", false, true},
    {36, L"Ispis grafikona…", L"Ispisuje trenutni dijagram", false, true},
    {37, L"Ispis s pregledom", L"Pregled i ispis trenutnog dijagrama", false, true},
    {120, L"Izvješće s terena (PDF)…", L"Sprema izvješće s grafikonom i statistikom odabranog zapisa kao PDF",
     false, true},
    {121, L"Pregled izvješća s terena", L"Pregled i ispis izvješća s terena", false, true},
    {1, L"Izlaz", L"Zatvara aplikaciju", false, true},
    {123, L"Poništi", L"Poništava zadnju promjenu zapisa", false, false},
    {124, L"Ponovi", L"Ponovno izvodi poništenu promjenu zapisa", false, false},
    {25, L"Protok", L"Promjena boje protoka", false, true},
    {26, L"Volumen", L"Promjena boje volumena", false, true},
    {27, L"Tlak", L"Promjena boje tlaka", false, true},
    {32, L"Protok", L"Promjena debljine dijagrama protoka", false, true},
    {33, L"Volumen", L"Promjena debljine dijagrama volumena", false, true},
    {34, L"Tlak", L"Promjena debljine dijagrama tlaka", false, true},
    {61, L"Flow Units L/M", L"Flow Units L/M", true, true},
    {63, L"Flow Units L/S", L"Flow Units L/S", true, true},
    {62, L"Flow Units M³/h", L"Flow Units M³/h", true, true},
    {64, L"Flow Units GPM", L"Flow Units GPM", true, true},
    {67, L"Apsolutno vrijeme", L"Apsolutno vrijeme", true, true},
    {35, L"Izvoz u Excel", L"Izvozi trenutno odabrane podatke u Microsoft Excel", false, false},
    {39, L"Postavke filtera", L"Promjena postavki za filtriranje podataka", false, true},
    {58, L"Prikaži savjete prilikom pokretanja", L"Prikazati savjete za pomoć prilikom pokretanja", false,
     true},
};

TEST_F(ControlsTest, MenusAsTheTableGivesThem) {
    Start();
    wxMenuBar* bar = frame->GetMenuBar();
    // Stops here on a wrong count, because the lines below ask for menus by position.
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    EXPECT_EQ(bar->GetMenuLabelText(0), "Datoteka");
    EXPECT_EQ(bar->GetMenuLabelText(1), "Uredi");
    EXPECT_EQ(bar->GetMenuLabelText(2), "Graf");
    EXPECT_EQ(bar->GetMenuLabelText(3), "Podaci");
    EXPECT_EQ(bar->GetMenuLabelText(4), wxString(L"Pomoć"));
    bar->UpdateMenus(); // undo and redo follow the history: nothing yet
    for (const MenuRow& row : kMenuItems) {
        SCOPED_TRACE(row.id);
        // The search goes through every menu and submenu, so moving an item to another menu does
        // not fail this loop.
        wxMenuItem* item = bar->FindItem(row.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemLabelText(), wxString(row.label));
        EXPECT_EQ(item->GetHelp(), wxString(row.help));
        EXPECT_EQ(item->IsCheckable(), row.check);
        EXPECT_EQ(item->IsEnabled(), row.enabled);
    }
    // Open and print preview carry a picture, while exit must have none.
    EXPECT_TRUE(bar->FindItem(3)->GetBitmap().IsOk());
    EXPECT_TRUE(bar->FindItem(37)->GetBitmap().IsOk());
    EXPECT_FALSE(bar->FindItem(1)->GetBitmap().IsOk());
    // Datoteka: new, open, recent files, save, save as, separator, print,
    // preview, the field report and its preview, separator, exit.
    wxMenu* file = bar->GetMenu(0);
    // Separators and the submenu count as entries: ten items and two separators make twelve. The
    // count is asserted before entries are fetched by position.
    ASSERT_EQ(file->GetMenuItemCount(), 12u);
    // Positions start at zero, so 5 is the sixth entry, the separator after save as, and 2 is the
    // recent files submenu.
    EXPECT_TRUE(file->FindItemByPosition(5)->IsSeparator());
    EXPECT_TRUE(file->FindItemByPosition(2)->IsSubMenu());
}

} // namespace
