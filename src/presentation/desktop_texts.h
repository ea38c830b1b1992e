#pragma once
#include <optional>

#include <wx/string.h>

// The window's questions about unsaved work, the meter's memory and left-over
// recordings, with the labels of their buttons; and the download's progress.

// The name the save dialog proposes for a workspace without one.
extern const wxString kProposedWorkspaceName;
// Menus.
extern const wxString kNewWorkspaceItem, kNewWorkspaceHelp;
extern const wxString kRecentFilesItem, kRecentFilesHelp;
extern const wxString kUndoItem, kUndoHelp, kRedoItem, kRedoHelp;
extern const wxString kFitChartItem, kFitChartHelp;
extern const wxString kHelpItem, kHelpHelp, kAboutItem, kAboutHelp;
// The chart's tooltip: its keys and the wheel.
extern const wxString kChartKeysTip;
// "Pomoć → O programu": version, build date, licence.
wxString AboutText(const wxString& version, const wxString& buildDate);
extern const wxString kAboutCaption;
extern const wxString kHelpCaption;
// A recent file that is gone (path inserted).
wxString RecentFileGoneText(const wxString& path);
// The status bar's meter field: whether a meter answers, with its serial
// number once read (none, or 0 for firmware that keeps none: without).
wxString MeterStatusText(bool answers, std::optional<int> serialNumber);

// Closing with unsaved records.
extern const wxString kCloseQuestionCaption;
extern const wxString kCloseQuestionText;
extern const wxString kCloseSaveLabel;
extern const wxString kCloseDiscardLabel;
// Closing while a recording runs.
extern const wxString kRecordingCloseQuestionText;
extern const wxString kStopAndSaveLabel;
extern const wxString kStopWithoutSavingLabel;
// The title bar: the workspace's file name (or "Bez naslova"), an unsaved
// mark, the program's name.
wxString WindowTitleText(const wxString& workspacePath, bool unsaved);
// Replacing unsaved records (open, download).
extern const wxString kReplaceQuestionCaption;
extern const wxString kReplaceQuestionText;
extern const wxString kReplaceDiscardLabel;
extern const wxString kSaveLabel;
extern const wxString kCancelLabel;

// The erase question; unsavedEvents > 0 puts a warning first.
wxString EraseQuestionText(unsigned unsavedEvents);
extern const wxString kEraseConfirmLabel;

// A workspace file that could not be read at all (path inserted).
wxString CannotOpenWorkspaceText(const wxString& path);
// A download found no event on the meter.
extern const wxString kMeterEmptyText;
extern const wxString kMeterEmptyCaption;
// The download's progress window.
extern const wxString kDownloadProgressCaption;
wxString DownloadProgressText(unsigned eventCount);

// A recording left over from an earlier run (cleanStop: stopped but never
// saved; otherwise cut off).
wxString JournalQuestionText(const wxString& title, const wxString& date, int samples, bool cleanStop);
extern const wxString kJournalQuestionCaption;
extern const wxString kJournalRestoreLabel;
extern const wxString kJournalLaterLabel;
extern const wxString kJournalDiscardLabel;
wxString JournalDiscardQuestionText(const wxString& title);
extern const wxString kJournalDiscardConfirmLabel;
