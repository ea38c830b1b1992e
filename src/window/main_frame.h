#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "drawing/chart_layers.h"
#include "meter/live_session.h"
#include "device/pelk_usb.h"
#include "records/storage.h"
#include "session/work_session.h"
#include "settings/app_settings.h"
#include "settings/desktop_preferences.h"
#include "analysis/record_analysis.h"

struct RecordTextDialog;

class wxBitmapButton;
class wxButton;
class wxListCtrl;
class wxListEvent;
class wxMenu;
class wxMenuItem;
class wxPanel;
class wxStaticText;
class ChartComposer;
class LcdClock;
class LevelGauge;
struct MeterDownload;
class LcdDisplay;
class mpWindow;
class wxPelkButton;
class StatisticsDialog;

// The one main window. Its member functions are all defined in src/window/,
// one file per group of commands (main_frame.cpp: start-up, preferences,
// close; record_list_handlers.cpp: the record list; and so on).
class MainFrame : public wxFrame {
public:
    MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size);
    ~MainFrame() override;

    // The work session: the records and their workspace, the meter, the live
    // recording and its journals. The window shows it and asks the user.
    WorkSession session{gAppSettings};
    // Stop live recording (button 18, a lost meter, a lost live record).
    void StopLiveRecording();
    // Offers every left-over journal of a recording that did not end cleanly
    // as a record (unsaved).
    void OfferJournalRestore();

    // Rebuilds every row of the record list from records.
    void RefreshRecordList();
    // Puts record index on the chart; a negative index changes nothing.
    void ShowRecord(int index);
    // Workspace files: save (asks for a name when there is none yet), save
    // under a new name, open (replaces every record).
    void SaveWorkspace();
    void SaveWorkspaceAs();
    void OpenWorkspace(const wxString& path);
    // Before the record list is replaced (download, open): when it holds
    // unsaved records, asks as closing does; true when the caller may go on
    // (nothing unsaved, saved now, or the user agreed to lose them).
    bool ConfirmDiscardUnsaved();
    // Every event in the meter's memory into records; offers to save them and,
    // once they are safely saved, to erase the meter.
    void DownloadEvents();
    // The erase question; on OK erases the meter's memory. True when erased.
    bool ConfirmAndEraseMemory();
    // While a live recording runs: says so and returns true (the download,
    // the erase, the settings and Open must wait for its stop).
    bool RefuseWhileRecording();
    // The controls of those commands, off while recording.
    void EnableMeterCommands(bool enable);
    // The meter's error code (0: the connection failed) to the error log.
    void ReportUsbFailure(std::uint8_t meterErrorCode);
    // The chart: layers of the current mode, units from a record (-1: from
    // the settings), and the layers created once at start-up.
    void RebuildChart();
    void ApplyUnits(int index);
    void SetUpChart();
    ChartLayers layers;
    ChartState chartState;
    std::unique_ptr<ChartComposer> composer;
    wxColour lastChosenColour;

    // Exactly one row selected: the list's focused row; otherwise -1.
    int ActionRecordIndex() const;
    // Checks exactly the flow-unit menu item of gAppSettings.flowUnit.
    void RefreshFlowUnitChecks();
    // The path of the preferences file this frame reads and writes.
    static wxString PreferencesFilePath();

    // Controls other code addresses (created by BuildControls).
    wxPanel* panel = nullptr;
    mpWindow* chart = nullptr;
    wxPelkButton* openButton = nullptr;
    wxPelkButton* saveButton = nullptr;
    wxPelkButton* printButton = nullptr;
    wxPelkButton* pictureButton = nullptr;
    wxPelkButton* versionButton = nullptr;
    wxPelkButton* flowModeButton = nullptr;
    wxPelkButton* volumeModeButton = nullptr;
    wxPelkButton* pressureModeButton = nullptr;
    wxPelkButton* zoomInButton = nullptr;
    wxPelkButton* zoomOutButton = nullptr;
    wxPelkButton* measurePrimaryButton = nullptr;
    wxPelkButton* measureSecondaryButton = nullptr;
    wxPelkButton* gridButton = nullptr;
    wxPelkButton* thickLinesButton = nullptr;
    wxPelkButton* filterButton = nullptr;
    wxBitmapButton* liveStartButton = nullptr;
    wxBitmapButton* liveStopButton = nullptr;
    wxBitmapButton* deviceSettingsButton = nullptr;
    wxBitmapButton* eraseButton = nullptr;
    wxBitmapButton* downloadButton = nullptr;
    LcdClock* lcdClock = nullptr;
    LcdDisplay* flowLcd = nullptr;
    LcdDisplay* pressureLcd = nullptr;
    wxStaticText* flowUnitLabel = nullptr;
    wxStaticText* pressureUnitLabel = nullptr;
    wxListCtrl* recordList = nullptr;
    wxButton* deleteButton = nullptr;
    wxButton* renameButton = nullptr;
    wxButton* informationButton = nullptr;
    wxButton* notesButton = nullptr;
    wxButton* flowTargetButton = nullptr;
    LevelGauge* batteryGauge = nullptr;
    LevelGauge* memoryGauge = nullptr;
    wxStaticText* memoryText = nullptr;
    // Menu items other code changes.
    wxMenuItem* flowUnitItems[4] = {nullptr, nullptr, nullptr, nullptr};
    wxMenuItem* absoluteTimeItem = nullptr;
    wxMenu* dataMenu = nullptr;

    wxTimer statusTimer;
    wxTimer liveTimer;

    // Command handlers (bound in the event table, command_table.cpp).
    void OnExit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    // The close question (and with a recording running, its stop): true
    // when the window may go.
    bool MayClose();
    // File name, unsaved mark and the program's name in the title bar.
    void RefreshTitle();
    void OnFlowUnit(wxCommandEvent& event);
    void OnShowTips(wxCommandEvent& event);
    void OnShowTipsChanged(wxCommandEvent& event);
    void OnZoomIn(wxCommandEvent& event);
    void OnZoomOut(wxCommandEvent& event);
    void OnAbsoluteTime(wxCommandEvent& event);
    void OnListSelected(wxListEvent& event);
    void OnListDeselected(wxListEvent& event);
    void OnListActivated(wxListEvent& event);
    void OnRename(wxCommandEvent& event);
    void OnAdditionalInformation(wxCommandEvent& event);
    void OnNotes(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    // Commands whose behaviour arrives with later subsystems.
    void OnLiveStart(wxCommandEvent& event);
    void OnLiveStop(wxCommandEvent& event);
    void OnDeviceSettings(wxCommandEvent& event);
    void OnEraseMemory(wxCommandEvent& event);
    void OnDownload(wxCommandEvent& event);
    void OnSeriesColour(wxCommandEvent& event);
    void OnLineWidth(wxCommandEvent& event);
    void OnOpenWorkspace(wxCommandEvent& event);
    void OnSaveWorkspace(wxCommandEvent& event);
    void OnSaveWorkspaceAs(wxCommandEvent& event);
    void OnStatusTimer(wxTimerEvent& event);
    void OnLiveTimer(wxTimerEvent& event);
    void OnMeasurePrimary(wxCommandEvent& event);
    void OnMeasureSecondary(wxCommandEvent& event);
    void OnThickLines(wxCommandEvent& event);
    void OnGrid(wxCommandEvent& event);
    void OnFlowMode(wxCommandEvent& event);
    void OnVolumeMode(wxCommandEvent& event);
    void OnPressureMode(wxCommandEvent& event);
    void OnPrintPreview(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnSavePicture(wxCommandEvent& event);
    void OnFieldReport(wxCommandEvent& event);
    void OnFieldReportPreview(wxCommandEvent& event);
    void OnExportCsv(wxCommandEvent& event);
    void OnFilter(wxCommandEvent& event);
    void OnFilterSettings(wxCommandEvent& event);
    void OnFlowTarget(wxCommandEvent& event);
    void OnSeriesMeasured(wxCommandEvent& event);
    void OnTextBoxPlotted(wxCommandEvent& event);
    // The sample under the pointer, in the status bar (bound on the chart).
    void OnChartPointer(wxMouseEvent& event);
    // Statistics of the shown record, and the nights on the chart.
    void OnStatistics(wxCommandEvent& event);
    void OnNightShading(wxCommandEvent& event);
    // The nights layer on or off; analysis of the shown record gives its spans.
    void SetNightShading(bool shown, const RecordAnalysis* analysis = nullptr);
    // Shows the elapsed seconds [from, to] across the chart's width.
    void ShowTimeSpan(double from, double to);
    // A night of the statistics across the chart, values fitted, its MNF marked.
    void ShowNight(const NightFlow& night, const RecordAnalysis& analysis);
    // The open statistics dialog brought up to date with the shown record.
    void FollowStatistics();
    StatisticsDialog* OpenStatistics() const;
    const Storage* ShownRecord() const;
    wxWeakRef<wxDialog> statisticsDialog; // a StatisticsDialog while one is open
    // The options of the statistics dialog, kept for the session.
    AnalysisOptions statisticsOptions;
    wxMenuItem* nightShadingItem = nullptr;
    // The nights side by side, and the files for a hydraulic model.
    void OnNightsSideBySide(wxCommandEvent& event);
    void OnExportEpanet(wxCommandEvent& event);
    wxWeakRef<wxFrame> nightsView; // a NightsView while one is open
    // The same read-out again after the view, the mode or the time axis changed.
    void OnChartViewChanged(wxCommandEvent& event);
    void RefreshPointerReadout();
    // Client column of the pointer over the chart at its last move; -1: none yet.
    int chartPointerColumn = -1;

private:
    void BuildMenuBar();
    void BuildControls();
    // Opens the frame where every text fits (within the screen's work area);
    // the minimum size stays the layout's.
    void OpenAtComfortableSize();
    void SetInitialState();
    void SetUpRecordListColumns();
    void SetListButtonsEnabled(bool enabled);
    void ReselectRow(int index);
    // problem, when given, names what is wrong with a typed text (empty: it
    // is fine); the dialog opens again over the text until it is fine.
    bool EditRecordText(const RecordTextDialog& texts, bool multiLine, wxString& text,
                        const std::function<wxString(const wxString&)>& problem = nullptr);
    // The text dialog over the selected record's current text; apply stores
    // the entered text through the session (false: nothing changed).
    void EditSelectedRecord(const RecordTextDialog& texts, bool multiLine,
                            const std::function<wxString(const Storage&)>& current,
                            const std::function<bool(int, const wxString&)>& apply,
                            const std::function<wxString(const wxString&)>& problem = nullptr);
    void ShowSplash();
    void ShowModeButtons();
    // The shown record when there is one (its units label the chart), else -1.
    int ShownRecordForUnits() const;
    // The buttons and the timer after a recording stopped.
    void ShowLiveStopped(bool stopRefused, bool recordKept);

    // ---- As desktop programs do (desktop_handlers.cpp): a new workspace,
    // undo and redo of record edits, recent files and the folder dialogs
    // open in, the window's place, help and About, dropped files.
public:
    wxMenu* recentMenu = nullptr;
    DesktopPreferences desktop;
    // The open workspace's folder, otherwise the last folder used.
    wxString DialogFolder() const;
    // The list and the chart after an undo or a redo.
    void ShowUndoneEdit();
    // Opens path after the replace question (dropped or recent files).
    void OpenAfterQuestion(const wxString& path);
    void OnNewWorkspace(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnHelpText(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnFitChart(wxCommandEvent& event);

private:
    void BindDesktopCommands();
    void RefreshRecentMenu();
    // The open workspace's file goes first in the recent files.
    void RememberWorkspaceFile();
    void RestoreWindowPlace();
    void RememberWindowPlace();
    wxString rememberedPath;

    // ---- The site archive (archive_handlers.cpp): a saved download and
    // chosen records into it, and its view.
public:
    std::string ArchivePath() const;
    // The records a download just saved, into the archive (unless the
    // preferences turned that off); asks the site when the meter has none.
    void ArchiveDownloaded(const std::vector<Storage>& downloaded, const wxString& path);
    void OnAddToArchive(wxCommandEvent& event);
    void OnArchiveView(wxCommandEvent& event);
    wxWeakRef<wxDialog> archiveDialog; // an ArchiveDialog while one is open

private:
    void BindArchiveCommands();
    // The site typed by the user, proposed first; false when cancelled.
    bool AskArchiveSite(const wxString& prompt, const wxString& proposed, wxString& site);

    // The tips dialog, shown again rather than made anew.
    wxWeakRef<wxDialog> tipsDialog;

    wxDECLARE_EVENT_TABLE();
};
