// Building the main window: menu bar, panel, sizers and controls.
#include <algorithm>
#include <string>
#include <vector>

#include <wx/display.h>

#include <wx/bmpbuttn.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "settings/app_settings.h"
#include "window/dialogs/statistics_texts.h"
#include "window/main_frame.h"
#include "chartkit/mp_window.h"
#include "window/command_ids.h"
#include "window/widgets/lcd_display.h"
#include "window/widgets/level_gauge.h"
#include "window/widgets/pelk_button.h"
#include "report/report_texts.h"
#include "presentation/desktop_texts.h"
#include "presentation/epanet_window_texts.h"
#include "presentation/nights_texts.h"
#include "presentation/unit_label_texts.h"
#include "window/window_colours.h"
#include "resources/pictures.h"

namespace {

// Which picture a disabled picture button shows.
enum class DisabledLook { None, Pressed, Normal };

// Joins base and state with an underscore to get the picture's name: "open" and "hover" give
// "open_hover". The callers pass the button's own size for each state, so a change of state never
// changes the room the picture takes.
wxBitmap StatePicture(const std::string& base, const char* state, const wxSize& size) {
    return pmx::Picture(base + "_" + state, size);
}

// The normal picture goes in through the constructor and the other states are set on top of it, as
// far as the caller asks for them. The parent owns the button and deletes it; the pointer returned
// is only for addressing it.
wxPelkButton* MakePictureButton(wxWindow* parent, int id, const std::string& base, const wxString& label,
                                const wxString& tooltip, const wxSize& size, bool hasHoverAndPressed,
                                DisabledLook disabled) {
    auto* button = new wxPelkButton(parent, id, StatePicture(base, "normal", size), label, wxDefaultPosition,
                                    size, wxBORDER_NONE, wxDefaultValidator, "button");
    // With false, the button has no picture of its own for hover and press, and the files for
    // those states are not asked for here.
    if (hasHoverAndPressed) {
        button->SetBitmapCurrent(StatePicture(base, "hover", size));
        button->SetBitmapPressed(StatePicture(base, "pressed", size));
    }
    // Pressed makes a disabled button look held down, Normal makes it look as if nothing had
    // changed. None sets no picture, so the look is left to the control.
    if (disabled == DisabledLook::Pressed) button->SetBitmapDisabled(StatePicture(base, "pressed", size));
    if (disabled == DisabledLook::Normal) button->SetBitmapDisabled(StatePicture(base, "normal", size));
    if (!tooltip.empty()) button->SetToolTip(tooltip);
    // Set whatever hasHoverAndPressed and disabled say, so each base needs a "_pressed" picture
    // beside its "_normal" one.
    button->SetOnBitmap(StatePicture(base, "pressed", size));
    return button;
}

// As MakePictureButton, but for the plain wxBitmapButton: no label, no on state, and a fixed set
// of four looks made from three pictures.
wxBitmapButton* MakeMeterButton(wxWindow* parent, int id, const std::string& base, const wxString& tooltip,
                                const wxSize& size) {
    auto* button = new wxBitmapButton(parent, id, StatePicture(base, "normal", size), wxDefaultPosition, size,
                                      wxBORDER_NONE);
    button->SetBitmapPressed(StatePicture(base, "pressed", size));
    // A disabled meter button looks held down. SetInitialState disables liveStopButton, so the
    // window opens with Stop shown pressed and Record shown normal.
    button->SetBitmapDisabled(StatePicture(base, "pressed", size));
    button->SetBitmapCurrent(StatePicture(base, "hover", size));
    button->SetToolTip(tooltip);
    return button;
}

// Makes one of the text buttons under the read-outs. They differ only in id, label and tooltip; an
// empty tooltip leaves the button without one.
wxButton* MakeListButton(wxWindow* parent, int id, const wxString& label, const wxString& tooltip) {
    // Never narrower than its label: the frame's least size follows.
    auto* button = new wxButton(parent, id, label, wxDefaultPosition, wxSize(-1, 30));
    if (!tooltip.empty()) button->SetToolTip(tooltip);
    return button;
}

// The item is built by hand rather than by Append(id, label), because its picture has to be set
// before the item joins the menu: some platforms do not show one set later. A null picture gives a
// plain item. The menu owns the item from here on.
wxMenuItem* AppendWithPicture(wxMenu* menu, int id, const wxString& label, const wxString& help,
                              const char* picture) {
    auto* item = new wxMenuItem(menu, id, label, help);
    if (picture) item->SetBitmap(pmx::PictureBundle(picture, wxSize(16, 15)));
    return menu->Append(item);
}

} // namespace

// Needs the preferences already read, since the check marks come from gAppSettings, and must run
// before SetInitialState, which reaches dataMenu through SetListButtonsEnabled. The menus belong
// to the bar and the bar to the frame, so the members set here (recentMenu, dataMenu and the check
// items) are borrowed pointers and must not be deleted.
void MainFrame::BuildMenuBar() {
    auto* fileMenu = new wxMenu;
    fileMenu->Append(ID_NEW_WORKSPACE, kNewWorkspaceItem, kNewWorkspaceHelp);
    AppendWithPicture(fileMenu, ID_OPEN_WORKSPACE, L"&Otvorite radni prostor…\tCtrl+O",
                      "Otvara spremljeni radni prostor", "menu_open");
    // Starts empty. The member keeps hold of the submenu so that its entries can be changed after
    // the bar is built.
    recentMenu = new wxMenu;
    fileMenu->AppendSubMenu(recentMenu, kRecentFilesItem, kRecentFilesHelp);
    AppendWithPicture(fileMenu, ID_SAVE_WORKSPACE, "&Spremi radni prostor\tCtrl+S",
                      "Sprema trenutni radni prostor", "menu_save");
    AppendWithPicture(fileMenu, ID_SAVE_WORKSPACE_AS, L"Spremite radni prostor &kao…\tCtrl+Shift+S",
                      "Sprema trenutni radni prostor", "menu_save");
    fileMenu->AppendSeparator();
    AppendWithPicture(fileMenu, ID_PRINT, L"&Ispis grafikona…\tCtrl+P", "Ispisuje trenutni dijagram",
                      "menu_print");
    AppendWithPicture(fileMenu, ID_PRINT_PREVIEW, "Ispis s pregledom", "Pregled i ispis trenutnog dijagrama",
                      "menu_print");
    fileMenu->Append(ID_FIELD_REPORT, wxString::FromUTF8(report_texts::kMenuReport),
                     wxString::FromUTF8(report_texts::kMenuReportHelp));
    fileMenu->Append(ID_FIELD_REPORT_PREVIEW, wxString::FromUTF8(report_texts::kMenuReportPreview),
                     wxString::FromUTF8(report_texts::kMenuReportPreviewHelp));
    fileMenu->AppendSeparator();
    // Ends in OnExit, which calls Close(false), so this way out can still be refused by the user
    // in MayClose.
    fileMenu->Append(ID_EXIT, "I&zlaz\tCtrl+Q", "Zatvara aplikaciju");

    auto* editMenu = new wxMenu;
    editMenu->Append(ID_UNDO, kUndoItem, kUndoHelp);
    editMenu->Append(ID_REDO, kRedoItem, kRedoHelp);

    auto* colourMenu = new wxMenu;
    colourMenu->Append(ID_COLOUR_FLOW, "Protok", "Promjena boje protoka");
    colourMenu->Append(ID_COLOUR_VOLUME, "Volumen", "Promjena boje volumena");
    colourMenu->Append(ID_COLOUR_PRESSURE, "Tlak", "Promjena boje tlaka");
    auto* lineMenu = new wxMenu;
    lineMenu->Append(ID_WIDTH_FLOW, "Protok", "Promjena debljine dijagrama protoka");
    lineMenu->Append(ID_WIDTH_VOLUME, "Volumen", "Promjena debljine dijagrama volumena");
    lineMenu->Append(ID_WIDTH_PRESSURE, "Tlak", "Promjena debljine dijagrama tlaka");
    auto* chartMenu = new wxMenu;
    chartMenu->AppendSubMenu(colourMenu, "Boja dijagrama", "Promjena boja dijagrama");
    chartMenu->AppendSubMenu(lineMenu, "Stil linija", "Promijeniti tip linija na dijagramima");
    chartMenu->AppendSeparator();
    // Home fits the chart only while the chart has the keyboard: the
    // record list keeps its own Home.
    chartMenu->Append(ID_FIT_CHART, kFitChartItem, kFitChartHelp);
    chartMenu->Append(ID_NIGHTS_SIDE_BY_SIDE, wxString::FromUTF8(nights_texts::kMenuItem),
                      wxString::FromUTF8(nights_texts::kMenuHelp));

    // Kept in a member because the export items are switched on and off through it as the
    // selection in the record list changes.
    dataMenu = new wxMenu;
    // The index is the value of gAppSettings.flowUnit, as OnFlowUnit stores it: 0 for L/M, 1 for
    // L/S, 2 for M³/h, 3 for GPM. A new order here needs the same order there. These are check
    // items, not radio items, so a click toggles just the one clicked; RefreshFlowUnitChecks then
    // sets the four marks again to leave exactly one.
    flowUnitItems[0] = dataMenu->AppendCheckItem(ID_FLOW_UNITS_LPM, "Flow Units L/M", "Flow Units L/M");
    flowUnitItems[1] = dataMenu->AppendCheckItem(ID_FLOW_UNITS_LPS, "Flow Units L/S", "Flow Units L/S");
    flowUnitItems[2] = dataMenu->AppendCheckItem(ID_FLOW_UNITS_M3H, L"Flow Units M³/h", L"Flow Units M³/h");
    flowUnitItems[3] = dataMenu->AppendCheckItem(ID_FLOW_UNITS_GPM, "Flow Units GPM", "Flow Units GPM");
    absoluteTimeItem = dataMenu->AppendCheckItem(ID_ABSOLUTE_TIME, "Apsolutno vrijeme", "Apsolutno vrijeme");
    // Only the mark is set here. Later OnAbsoluteTime flips the setting first and copies it to the
    // mark, so the setting leads and the mark follows.
    absoluteTimeItem->Check(gAppSettings.absoluteTime);
    // Comes after the four items exist, because it passes over null ones silently. With flowUnit 2
    // it ticks M³/h and clears the rest; with a value above 3 it returns at once, and the new
    // items stay unticked.
    RefreshFlowUnitChecks();
    dataMenu->Append(ID_EXPORT_CSV, "Izvoz u Excel", "Izvozi trenutno odabrane podatke u Microsoft Excel");
    // No record is selected at start, so there is nothing to export. SetListButtonsEnabled turns
    // this item and the EPANET one on and off together with the buttons of the record list.
    dataMenu->Enable(ID_EXPORT_CSV, false);
    dataMenu->Append(ID_EXPORT_EPANET, wxString::FromUTF8(epanet_window_texts::kMenuItem),
                     wxString::FromUTF8(epanet_window_texts::kMenuHelp));
    dataMenu->Enable(ID_EXPORT_EPANET, false);
    dataMenu->Append(ID_FILTER_SETTINGS, "Postavke filtera", "Promjena postavki za filtriranje podataka");
    dataMenu->AppendSeparator();
    dataMenu->Append(ID_STATISTICS, kStatsMenuItem, kStatsMenuHelp);
    // Starts unticked: unlike the absolute time item, it takes no mark from the settings here.
    nightShadingItem = dataMenu->AppendCheckItem(ID_NIGHT_SHADING, kNightsMenuItem, kNightsMenuHelp);

    auto* helpMenu = new wxMenu;
    helpMenu->Append(ID_HELP_TEXT, kHelpItem, kHelpHelp);
    helpMenu->Append(ID_SHOW_TIPS, L"Prikaži savjete prilikom pokretanja",
                     L"Prikazati savjete za pomoć prilikom pokretanja");
    helpMenu->AppendSeparator();
    helpMenu->Append(ID_ABOUT, kAboutItem, kAboutHelp);

    auto* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&Datoteka");
    menuBar->Append(editMenu, "&Uredi");
    menuBar->Append(chartMenu, "&Graf");
    menuBar->Append(dataMenu, "&Podaci");
    menuBar->Append(helpMenu, L"P&omoć");
    SetMenuBar(menuBar);
}

// Works in three steps: the controls, then the sizers that place them, then the size limits worked
// out from both. SetInitialState uses the chart, the gauges and the buttons without a null check,
// so it has to come later. The panel is the controls' parent and deletes them; the sizers only
// place them. The order of creation is also the starting order of the Tab key.
void MainFrame::BuildControls() {
    // The panel is the frame's only child apart from its bars, so wxFrame stretches it over the
    // whole client area without a sizer of the frame's own.
    panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
                        "panel");
    panel->SetBackgroundColour(WindowBackground());

    // Each size serves both the button and the pictures loaded for it, so a change here changes
    // the two together.
    const wxSize top(55, 60), tool(70, 50), meter(50, 50), wideMeter(70, 50);
    const auto P = DisabledLook::Pressed;
    // Top row.
    openButton = MakePictureButton(panel, ID_OPEN_BUTTON, "open", "Otvoriti",
                                   "Otvoriti prethodno spremljeni rad", top, true, DisabledLook::None);
    // Shares its id with the menu's save item, while open and print have button ids of their own.
    // Menu and button events are different types in wxWidgets, so a binding for this id has to
    // name both.
    saveButton = MakePictureButton(panel, ID_SAVE_WORKSPACE, "save", "Spremiti", "Spremiti trenutne podatke",
                                   top, true, DisabledLook::None);
    printButton = MakePictureButton(panel, ID_PRINT_PREVIEW_BUTTON, "print", "Ispis dijagrama",
                                    "Ispisati trenutni dijagram", top, true, DisabledLook::None);
    pictureButton = MakePictureButton(panel, ID_SAVE_PICTURE, "camera", "Snimiti",
                                      "Spremiti trenutni dijagram kao sliku", top, true, DisabledLook::None);
    // Made directly, because it has a single picture and no states. The number is formatted by the
    // C locale in force: "PMX verzija 4.8", or "4,8" where the decimal sign is a comma.
    versionButton = new wxPelkButton(panel, ID_VERSION_BUTTON, pmx::Picture("version", wxSize(100, 70)),
                                     wxString::Format("PMX verzija %.1f", 4.8), wxDefaultPosition,
                                     wxSize(100, 70), wxBORDER_NONE, wxDefaultValidator, "button");
    flowModeButton = MakePictureButton(panel, ID_FLOW_MODE, "flow", "Dijagram protoka",
                                       "Prikazati ili sakriti podatke o protoku", top, true, P);
    volumeModeButton = MakePictureButton(panel, ID_VOLUME_MODE, "volume", "Dijagram volumena",
                                         "Prikazati ili sakriti podatke o volumenu", top, true, P);
    pressureModeButton = MakePictureButton(panel, ID_PRESSURE_MODE, "pressure", "Dijagram tlaka",
                                           "Prikazati ili sakriti podatke o tlaku", top, true, P);
    // Tool column.
    zoomInButton = MakePictureButton(panel, ID_ZOOM_IN, "zoom_in", L"Uvećati prikaz",
                                     L"Povećati prikaz trenutnog dijagrama", tool, true, P);
    zoomOutButton = MakePictureButton(panel, ID_ZOOM_OUT, "zoom_out", "Umanjiti prikaz",
                                      "Umanjiti prikaz trenutnog dijagrama", tool, true, P);
    measurePrimaryButton =
        MakePictureButton(panel, ID_MEASURE_PRIMARY, "measure_f", "Mjeriti F",
                          L"Odabrati za mjerenje točke protoka na dijagramu", tool, true, P);
    // Unlike its neighbours it keeps the normal picture while disabled, so it does not look
    // pressed when it cannot be used.
    measureSecondaryButton =
        MakePictureButton(panel, ID_MEASURE_SECONDARY, "measure_p", "Mjeriti P",
                          L"Odabrati za mjerenje točke tlaka na dijagramu", tool, true, DisabledLook::Normal);
    gridButton = MakePictureButton(panel, ID_GRID, "grid", L"Koordinatna mreža",
                                   L"Prikazati mrežu na dijagramu", tool, true, P);
    thickLinesButton = MakePictureButton(panel, ID_THICK_LINES, "samples", "Uzorci",
                                         L"Prikazati ili sakriti točke s podacima", tool, true, P);
    filterButton =
        MakePictureButton(panel, ID_FILTER, "filter", "Filter",
                          "Primijeniti filtar usrednjavanja na dijagram s podacima", tool, true, P);
    // Chart.
    chart = new mpWindow(panel, wxID_ANY, wxDefaultPosition, wxSize(600, 300), wxBORDER_SUNKEN);
    // Needs the chart window just made, and has to come before SetInitialState, whose RebuildChart
    // works on the layers.
    SetUpChart();
    // Meter row.
    liveStartButton = MakeMeterButton(panel, ID_LIVE_START, "record", L"Snimati podatke uživo", meter);
    liveStopButton =
        MakeMeterButton(panel, ID_LIVE_STOP, "stop", L"Zaustaviti primanje podataka uživo", meter);
    deviceSettingsButton =
        MakeMeterButton(panel, ID_DEVICE_SETTINGS, "settings", L"Promijeniti postavke uređaja", wideMeter);
    eraseButton = MakeMeterButton(panel, ID_ERASE_MEMORY, "erase", L"Očistiti memoriju uređaja", meter);
    downloadButton = MakeMeterButton(panel, ID_DOWNLOAD, "download", L"Učitati sve podatke s uređaja", meter);
    // Read-outs.
    lcdClock = new LcdClock(panel, wxDefaultPosition, wxSize(150, 40));
    lcdClock->SetNumberDigits(7);
    lcdClock->SetSeconds(0);
    flowLcd = new LcdDisplay(panel, wxDefaultPosition, wxSize(100, 40));
    flowLcd->SetNumberDigits(6);
    flowLcd->SetValue("0.0");
    pressureLcd = new LcdDisplay(panel, wxDefaultPosition, wxSize(60, 35));
    pressureLcd->SetNumberDigits(6);
    pressureLcd->SetValue("0.0");
    // The saved unit shows from the start, because the constructor reads the preferences before it
    // builds the controls.
    flowUnitLabel = new wxStaticText(panel, wxID_ANY, FlowUnitLabelText(gAppSettings.flowUnit));
    pressureUnitLabel = new wxStaticText(panel, wxID_ANY, "PSI");
    // Made with "PSI" first because the label as it stands is the second argument of the text
    // lookup.
    pressureUnitLabel->SetLabel(
        PressureUnitLabelText(gAppSettings.pressureUnit, pressureUnitLabel->GetLabel()));
    const wxFont unitFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    flowUnitLabel->SetFont(unitFont);
    pressureUnitLabel->SetFont(unitFont);
    // Record list and its buttons.
    recordList = new wxListCtrl(panel, ID_RECORD_LIST, wxDefaultPosition, wxSize(50, 100), wxLC_REPORT);
    deleteButton = MakeListButton(panel, ID_DELETE_RECORD, "Izbrisati", "Ukloniti zapis podataka");
    renameButton = MakeListButton(panel, ID_RENAME_RECORD, "Promijeniti naslov grafa",
                                  "Dodati ili promijeniti naslov spremljenih podataka");
    informationButton =
        MakeListButton(panel, ID_ADDITIONAL_INFO, "Dodatne informacije", "Dodati graf s dodatnim podacima");
    notesButton = MakeListButton(panel, ID_NOTES, "Textfield", wxString());
    flowTargetButton = MakeListButton(panel, ID_FLOW_TARGET, "Cilj protoka", wxString());
    // Resource levels.
    batteryGauge = new LevelGauge(panel, ID_GAUGES, 100, wxDefaultPosition, wxSize(20, 20));
    // Both gauges carry ID_GAUGES, so they can be told apart by their members but not by id. The
    // range of 100 is only a start: SetInitialState sets 700 on both.
    memoryGauge = new LevelGauge(panel, ID_GAUGES, 100, wxDefaultPosition, wxSize(20, 20));
    memoryText = new wxStaticText(panel, wxID_ANY, " ");

    // Sizers.
    auto* topRow = new wxBoxSizer(wxHORIZONTAL);
    // Open and picture keep their width; the other six share what remains in 7 parts, 2 of them
    // for the version button. Of 700 pixels, that button gets 200 with its 20 pixel border
    // included, and the others 100 each, borders included too. None goes below its least width.
    topRow->Add(openButton, 0);
    topRow->Add(saveButton, 1);
    topRow->Add(printButton, 1);
    topRow->Add(pictureButton, 0);
    topRow->Add(versionButton, 2, wxLEFT, 20);
    topRow->Add(flowModeButton, 1, wxLEFT, 0);
    topRow->Add(volumeModeButton, 1, wxRIGHT, 10);
    topRow->Add(pressureModeButton, 1, wxRIGHT, 10);

    auto* toolColumn = new wxBoxSizer(wxVERTICAL);
    toolColumn->Add(zoomInButton, 0, wxTOP, 10);
    toolColumn->Add(zoomOutButton, 0);
    toolColumn->Add(measurePrimaryButton, 0, wxTOP, 10);
    toolColumn->Add(measureSecondaryButton, 0);
    toolColumn->Add(gridButton, 0);
    toolColumn->Add(thickLinesButton, 0);
    toolColumn->Add(filterButton, 0);

    auto* middleRow = new wxBoxSizer(wxHORIZONTAL);
    middleRow->Add(toolColumn, 0);
    // The chart is the only item of this row with a proportion, so it takes all the width beside
    // the tool column, whatever the number is.
    middleRow->Add(chart, 3, wxEXPAND | wxRIGHT, 20);

    // The sizer makes the box as a child of the panel, a sibling of the buttons and not their
    // parent. Overlapping siblings have a stacking order, which is why the buttons are raised once
    // the three boxes exist; a button added to a box here belongs in that loop too.
    auto* usbBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, "Spremanje na USB");
    usbBox->Add(liveStartButton, 0, wxALL, 5);
    usbBox->Add(liveStopButton, 0, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 5);
    auto* settingsBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, L"Postavke uređaja");
    settingsBox->Add(deviceSettingsButton, 1, wxEXPAND | wxALL, 5);
    auto* memoryBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, L"Memorija uređaja");
    memoryBox->Add(eraseButton, 1, wxEXPAND | wxALL, 5);
    memoryBox->Add(downloadButton, 1, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 5);
    // The boxes were created before the buttons; keep the buttons above them.
    for (wxWindow* w : {static_cast<wxWindow*>(liveStartButton), static_cast<wxWindow*>(liveStopButton),
                        static_cast<wxWindow*>(deviceSettingsButton), static_cast<wxWindow*>(eraseButton),
                        static_cast<wxWindow*>(downloadButton)})
        w->Raise();

    auto* meterRow = new wxBoxSizer(wxHORIZONTAL);
    meterRow->Add(lcdClock, 0, wxEXPAND | wxALL, 5);
    meterRow->Add(usbBox, 0, wxALL, 5);
    meterRow->Add(settingsBox, 0, wxALL, 5);
    meterRow->Add(memoryBox, 0, wxALL, 5);

    auto* leftBlock = new wxBoxSizer(wxVERTICAL);
    leftBlock->Add(topRow, 0, wxEXPAND | wxBOTTOM, 5);
    // The only row with a proportion: extra height goes to the chart, while the buttons above and
    // the meter row below keep theirs.
    leftBlock->Add(middleRow, 1, wxEXPAND);
    leftBlock->Add(meterRow, 0);

    auto* flowLine = new wxBoxSizer(wxHORIZONTAL);
    flowLine->Add(flowLcd, 4, wxEXPAND | wxLEFT | wxRIGHT, 2);
    flowLine->Add(flowUnitLabel, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    auto* pressureLine = new wxBoxSizer(wxHORIZONTAL);
    pressureLine->Add(pressureLcd, 4, wxEXPAND | wxLEFT | wxRIGHT, 2);
    pressureLine->Add(pressureUnitLabel, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    auto* readouts = new wxBoxSizer(wxVERTICAL);
    readouts->Add(flowLine, 1, wxEXPAND);
    readouts->Add(pressureLine, 1, wxEXPAND);

    auto* functionsBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, "Funkcije protoka");
    // Two rows of three, with the sixth cell left empty. The cells of a wxGridSizer are all the
    // same size, so the button with the widest label sets the width of each column, and through it
    // much of the least width of the record side.
    auto* grid = new wxGridSizer(2, 3, 5, 5);
    grid->Add(deleteButton, 0, wxEXPAND);
    grid->Add(renameButton, 0, wxEXPAND);
    grid->Add(informationButton, 0, wxEXPAND);
    grid->Add(notesButton, 0, wxEXPAND, 5);
    grid->Add(flowTargetButton, 0, wxEXPAND, 5);
    functionsBox->Add(grid, 1, wxEXPAND);
    for (wxWindow* w : {static_cast<wxWindow*>(deleteButton), static_cast<wxWindow*>(renameButton),
                        static_cast<wxWindow*>(informationButton), static_cast<wxWindow*>(notesButton),
                        static_cast<wxWindow*>(flowTargetButton)})
        w->Raise();

    auto* levelsBox = new wxStaticBoxSizer(wxVERTICAL, panel, "Razine resursa");
    auto* batteryLine = new wxBoxSizer(wxHORIZONTAL);
    // The gauge stretches over the rest of the line; the caption beside it has proportion 0 and
    // keeps its own width.
    batteryLine->Add(batteryGauge, 5);
    batteryLine->Add(new wxStaticText(panel, wxID_ANY, "Baterija"), 0, wxLEFT, 5);
    auto* memoryLine = new wxBoxSizer(wxHORIZONTAL);
    memoryLine->Add(memoryGauge, 5);
    memoryLine->Add(new wxStaticText(panel, wxID_ANY, "Memorija"), 0, wxLEFT, 5);
    levelsBox->Add(batteryLine, 1, wxEXPAND | wxALL, 2);
    levelsBox->Add(memoryLine, 1, wxEXPAND | wxALL, 2);
    levelsBox->Add(memoryText, 1, wxALL, 2);
    for (wxWindow* w : {static_cast<wxWindow*>(batteryGauge), static_cast<wxWindow*>(memoryGauge),
                        static_cast<wxWindow*>(memoryText)})
        w->Raise();

    auto* rightBlock = new wxBoxSizer(wxVERTICAL);
    // The read-outs and the record list share the spare height 1 to 4: of 500 pixels, 100 and 400.
    // The two boxes keep the height they need.
    rightBlock->Add(readouts, 1, wxEXPAND);
    rightBlock->Add(functionsBox, 0, wxEXPAND | wxALL, 10);
    rightBlock->Add(recordList, 4, wxEXPAND | wxLEFT | wxRIGHT, 10);
    rightBlock->Add(levelsBox, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* root = new wxBoxSizer(wxHORIZONTAL);
    root->Add(leftBlock, 1, wxEXPAND);
    // With proportion 0 this side gets exactly its least width. The size handler below relies on
    // that: it steers the width by changing the least width.
    root->Add(rightBlock, 0, wxEXPAND);
    panel->SetSizer(root);
    // A box is at least as wide as its title (the meter row's boxes hold
    // narrower buttons).
    for (wxSizerItem* item : meterRow->GetChildren())
        if (auto* box = dynamic_cast<wxStaticBoxSizer*>(item->GetSizer())) {
            // The clock in this row is a window and not a sizer, so its GetSizer() is null, the
            // cast gives null and it is passed over.
            const int title = box->GetStaticBox()->GetTextExtent(box->GetStaticBox()->GetLabel()).x;
            // At 100 % scaling a title of 120 pixels gives a least width of 140. Only a lower
            // limit is set, so a box whose buttons need more stays wider, and -1 leaves the height
            // to the contents. It has to happen before SetSizeHints for the frame's least size to
            // count it.
            box->SetMinSize(wxSize(title + FromDIP(20), -1));
        }
    // The record side takes a third of the width, never less than it needs;
    // the chart side takes the rest. (As proportions, the sizer's least
    // width would be three times the record side's.)
    const int recordSideLeast = rightBlock->CalcMin().x;
    // With a least width of 330, a panel 1200 wide gives the record side 400; at 900 a third is
    // only 300, so it stays at 330. The least width is captured as it was when the window was
    // built. The sizer belongs to the panel through root, so the captured pointer is good for as
    // long as the panel sends size events.
    panel->Bind(wxEVT_SIZE, [rightBlock, recordSideLeast](wxSizeEvent& event) {
        rightBlock->SetMinSize(wxSize(std::max(recordSideLeast, event.GetSize().x / 3), -1));
        // Lets the panel's own size handling run next. That is what lays out the sizers, now with
        // the new least width; without it the controls would stay where they were.
        event.Skip();
    });
    // Sets the frame's least size from the panel's sizer, and OpenAtComfortableSize reads it back
    // with GetMinSize. It comes last because any limit set after it would not be counted.
    root->SetSizeHints(this);
}

// Runs after SetInitialState, which sets up the columns measured here, and after the status bar is
// made, so that the fitting size allows for it. The wanted size grows to suit the list, is cut to
// the screen and is then raised to the least size.
void MainFrame::OpenAtComfortableSize() {
    const wxSize minimum = GetMinSize();
    wxSize wanted = panel->GetSizer()->ComputeFittingWindowSize(this);
    // The record list shows its columns whole when the space allows; it gets
    // a third of the width.
    int columns = 0;
    for (int col = 0; col < recordList->GetColumnCount(); ++col) columns += recordList->GetColumnWidth(col);
    // Three times, because the size handler gives the list's side a third of the width: columns of
    // 300 and the spare 40 need 340 there, so the frame asks for 1020. The spare room includes the
    // list's 10 pixel border on either side.
    wanted.x = std::max(wanted.x, 3 * (columns + FromDIP(40)));
    const int display = wxDisplay::GetFromWindow(this);
    // A window that lies on no display gives wxNOT_FOUND, which would be no valid index; the first
    // display is used then. The client area leaves out task bars and the like.
    const wxRect area =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    // The order decides which limit wins. Wanted 1500 by 900, on an area of 1366 by 740 and with a
    // least size of 1100 by 760, becomes 1366 by 740 and then 1366 by 760: the controls stay whole
    // even where the screen is too low.
    wanted.DecTo(area.GetSize());
    wanted.IncTo(minimum);
    SetMinSize(minimum);
    SetSize(wanted);
    // SetSize sends no size event when the size stays the same, so both are laid out outright. The
    // frame goes first, since it gives the panel the size that the panel's sizer then divides.
    Layout();
    panel->Layout();
}
