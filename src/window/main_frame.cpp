// Main frame lifecycle: start-up order, preferences, closing, flow units, tips.
#include "window/main_frame.h"

#include <wx/bmpbuttn.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/splash.h>
#include <wx/statusbr.h>

#include "settings/app_settings.h"
#include "settings/native_path.h"
#include "settings/preferences_file.h"
#include "drawing/chart_composer.h"
#include "window/dialogs/tips_dialog.h"
#include "chartkit/mp_window.h"
#include "window/command_ids.h"
#include "window/widgets/level_gauge.h"
#include "resources/pictures.h"
#include "presentation/desktop_texts.h"
#include "presentation/status_readouts.h"
#include "window/window_questions.h"

MainFrame::MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, pos, size, wxDEFAULT_FRAME_STYLE, "frame") {
    // The close handler is in the event table (command_table.cpp).

    gAppSettings = ReadPreferences(NativePath(PreferencesFilePath()), gAppSettings);

    BuildMenuBar();
    BuildControls();
    SetInitialState();

    // Menu help in field 0, the pointer's read-out in 1, the meter in 2.
    CreateStatusBar(3, wxSTB_DEFAULT_STYLE, 0, "status_line");
    const int statusWidths[] = {-1, -1, FromDIP(260)};
    SetStatusWidths(3, statusWidths);
    SetStatusText(L"Dobrodošli u software PMX-4.8 Flow Monitoring", 0);
    OpenAtComfortableSize();

    ShowSplash();

    if (gAppSettings.showTipsAtStartup) {
        tipsDialog = new TipsDialog(this, true);
        // Shown after the main window: shown first, the window manager puts
        // the main window over it.
        CallAfter([this] {
            if (!tipsDialog) return;
            tipsDialog->Show();
            tipsDialog->Raise();
        });
    }
    BindDesktopCommands();
    BindArchiveCommands();
    // Whatever changed the records or their file, the title bar and the
    // recent files follow.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        RefreshTitle();
        RememberWorkspaceFile();
        event.Skip();
    });
    // No USB request here: the first one is the status timer's.
    session.journalDirectory = LiveJournalDirectory();
    CallAfter([this] { OfferJournalRestore(); });
}

MainFrame::~MainFrame() {
    // Nothing to report if it cannot be written: the values of this run are lost.
    WritePreferences(NativePath(PreferencesFilePath()), gAppSettings);
    // The session tells the meter to stop logging as it goes.
    liveTimer.Stop();
    // The layers go with this frame; the chart window must not keep them.
    chart->DelAllLayers();
    statusTimer.Stop();
    liveTimer.Stop();
}

wxString MainFrame::PreferencesFilePath() { return FromNativePath(PreferencesPath()); }

void MainFrame::SetInitialState() {
    // The chart opens in flow mode, without the pressure overlay, with
    // ticks, thin lines and no measuring tool.
    chartState = ChartState{};
    wxCommandEvent flow;
    OnFlowMode(flow);
    chartState.volumeMode = false;
    chartState.pressure = false;
    RebuildChart();
    SetUpRecordListColumns();
    SetListButtonsEnabled(false);
    liveStartButton->Enable(true);
    liveStopButton->Enable(false);
    batteryGauge->SetRange(700);
    batteryGauge->SetValue(0);
    batteryGauge->SetForegroundColour(wxColour(255, 0, 0));
    // Empty until the first reading: the dark grey of an empty bar looked
    // like a black, full one.
    batteryGauge->SetBackgroundColour(
        wxColour(kBatteryGaugeBackground.red, kBatteryGaugeBackground.green, kBatteryGaugeBackground.blue));
    memoryGauge->SetRange(700);
    memoryGauge->SetValue(0);
    statusTimer.SetOwner(this, ID_STATUS_TIMER);
    statusTimer.Start(5000, wxTIMER_CONTINUOUS);
    liveTimer.SetOwner(this, ID_LIVE_TIMER);
}

void MainFrame::ShowSplash() {
    static bool handlersRegistered = false;
    if (!handlersRegistered) {
        wxInitAllImageHandlers();
        handlersRegistered = true;
    }
    wxBitmap picture = pmx::Picture("splash", wxSize(640, 540));
    if (!picture.IsOk()) return;
    new wxSplashScreen(picture, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 2000, nullptr, wxID_ANY,
                       wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxSTAY_ON_TOP);
    wxYield();
}

void MainFrame::RefreshFlowUnitChecks() {
    const int unit = gAppSettings.flowUnit;
    if (unit > 3) return; // an unknown unit leaves the marks as they are
    for (int i = 0; i < 4; ++i)
        if (flowUnitItems[i]) flowUnitItems[i]->Check(unit == i);
}

// The menu's exit asks as the close box does.
void MainFrame::OnExit(wxCommandEvent&) { Close(false); }

void MainFrame::OnClose(wxCloseEvent& event) {
    // A close that cannot be refused (the session ends) still offers the save.
    if (!MayClose() && event.CanVeto()) {
        event.Veto();
        return;
    }
    Destroy();
}

bool MainFrame::MayClose() {
    WindowQuestions ask(this, DialogFolder());
    const bool wasRecording = session.Recording();
    const bool mayClose = session.ConfirmClose(ask);
    // Stopped, then the save failed or was cancelled: the window stays.
    if (wasRecording && !session.Recording()) ShowLiveStopped(false, true);
    return mayClose;
}

void MainFrame::RefreshTitle() {
    const wxString title =
        WindowTitleText(session.workspacePath, !session.workSaved && !session.records.empty());
    if (GetTitle() != title) SetTitle(title);
}

void MainFrame::OnFlowUnit(wxCommandEvent& event) {
    switch (event.GetId()) {
    case ID_FLOW_UNITS_LPM:
        gAppSettings.flowUnit = 0;
        break;
    case ID_FLOW_UNITS_LPS:
        gAppSettings.flowUnit = 1;
        break;
    case ID_FLOW_UNITS_M3H:
        gAppSettings.flowUnit = 2;
        break;
    case ID_FLOW_UNITS_GPM:
        gAppSettings.flowUnit = 3;
        break;
    default:
        return;
    }
    RefreshFlowUnitChecks();
    // Every record converts into the unit chosen: the list and the chart follow at once.
    RefreshRecordList();
    if (session.shownRecordIndex >= 0 && session.shownRecordIndex < static_cast<int>(session.records.size()))
        ShowRecord(session.shownRecordIndex);
    else
        ApplyUnits(-1);
}

void MainFrame::OnShowTips(wxCommandEvent&) {
    // Closing only hides the dialog: show the same one again.
    if (tipsDialog) {
        // Shown anew: the window manager does not raise a window on request.
        tipsDialog->Hide();
        tipsDialog->Show();
        tipsDialog->Raise();
        return;
    }
    auto* tips = new TipsDialog(this, gAppSettings.showTipsAtStartup);
    tipsDialog = tips;
    tips->Show();
}

void MainFrame::OnShowTipsChanged(wxCommandEvent& event) {
    gAppSettings.showTipsAtStartup = event.GetId() == 1;
}
