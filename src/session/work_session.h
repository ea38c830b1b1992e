#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "device/device_replies.h"
#include "device/meter_lock.h"
#include "device/pelk_usb.h"
#include "device/settings_edit.h"
#include "meter/live_session.h"
#include "meter/meter_download.h"
#include "records/live_journal.h"
#include "records/storage.h"
#include "records/workspace_file.h"
#include "session/edit_history.h"
#include "session/session_questions.h"
#include "settings/app_settings.h"

// The work of one program run: the records and the workspace they belong to,
// the meter link, the live recording and its journals. Every workflow is a
// call that returns what happened; where it needs the user it asks through
// SessionQuestions. The main window holds one, and so does each pmxflow-cli
// command that works on the meter or a workspace: a behaviour is written once.
class WorkSession {
public:
    // settings: the program's settings (the window's gAppSettings, or a
    // command's own), which downloads, opens and live starts update.
    explicit WorkSession(AppSettings& settings) : settings(settings) {}
    ~WorkSession();
    WorkSession(const WorkSession&) = delete;
    WorkSession& operator=(const WorkSession&) = delete;

    AppSettings& settings;
    // The meter: every operation opens and closes it.
    PelkUSB usb;
    // Records and the workspace they belong to.
    std::vector<Storage> records;
    bool workSaved = false;
    wxString workspacePath;
    // The record on the chart; -1: none. Kept right when rows come and go.
    int shownRecordIndex = -1;
    // The folder of live-recording journals (empty: none are written).
    std::string journalDirectory;
    // Journals of recordings that live only in memory until a save.
    std::vector<std::unique_ptr<LiveJournal>> keptJournals;

    // ---- Workspace files
    struct SaveResult {
        enum class Status { Saved, NoPath, Failed } status = Status::NoPath;
        wxString message; // Failed: names the file and the reason
        bool ok() const { return status == Status::Saved; }
    };
    // Writes the records to path (".vqd" added when the name lacks it); on
    // success it becomes the workspace and kept journals go.
    SaveResult SaveAs(const wxString& path);
    // Saves to the workspace's path, asking for one when there is none.
    SaveResult Save(SessionQuestions& ask);
    // Replaces every record with the workspace at path. A damaged file keeps
    // what could be read but is never the save target: the next save asks.
    // A file that cannot be read at all changes nothing.
    WorkspaceReadResult Open(const wxString& path);
    // Before the records are replaced: true when the caller may go on
    // (nothing unsaved, saved now, or the user agreed to lose them).
    bool ConfirmReplace(SessionQuestions& ask);
    // Before the program closes: the same question, asked as closing; while
    // a recording runs, whether to stop it and save, or stop it and keep
    // only its journal. True when the program may close.
    bool ConfirmClose(SessionQuestions& ask);

    // ---- The meter
    // What happened to the meter's events after a download.
    enum class EraseStep {
        NotOffered,   // not saved, not sound, or nothing asked for
        Declined,     // the user kept them
        Erased,       // erased, the event count read back as 0
        MeterChanged, // the meter logged since the download: kept
        CheckFailed,  // the meter could not be read again: kept
        EraseFailed,  // the meter did not take the erase
        NotErased,    // the meter took it but still counts eventsLeft events
        Unconfirmed,  // the count could not be read back: the events may still be there
    };
    struct DownloadResult {
        bool refused = false;   // a live recording runs: nothing was read
        bool meterBusy = false; // another program holds the meter: nothing was read
        bool cancelled = false; // the unsaved records were kept: nothing was read
        DownloadStatus status = DownloadStatus::SettingsReadFailed;
        bool settingsRead = false;   // the settings block reached settings
        bool replaced = false;       // records hold the download now
        bool emptyMeter = false;     // the meter holds no event: the list is as it was
        bool damaged = false;        // the table lost events: no erase offered
        MemoryDecodeResult decoded;  // the table's findings (its records are in records now)
        SaveResult save;             // NoPath when not saved
        wxString path;               // the file chosen for the save
        bool readBackFailed = false; // the staged file did not read back the same: not saved
        EraseStep erase = EraseStep::NotOffered;
        std::uint16_t eventsLeft = 0;    // NotErased
        std::uint8_t meterErrorCode = 0; // after a failed read or erase
    };
    // Every event in the meter's memory into records (after ConfirmReplace);
    // offers to save them to a new file and, once that file reads back the
    // same and the table was sound, to erase the meter. flowUnit, when given,
    // wins over the unit the meter's settings select.
    DownloadResult Download(SessionQuestions& ask, std::optional<int> flowUnit = std::nullopt);

    // Erased: the meter's event count read back as 0.
    enum class EraseStatus { Erased, Declined, Refused, Failed, NotErased, Unconfirmed, MeterBusy };
    struct EraseResult {
        EraseStatus status = EraseStatus::Declined;
        std::uint8_t meterErrorCode = 0;
        std::uint16_t eventsLeft = 0; // NotErased
    };
    // The erase button: asks, then erases every event on the meter and reads
    // the count back. Refused while a live recording runs.
    EraseResult Erase(SessionQuestions& ask);

    // The meter's settings: read (firmware word and settings block into
    // settings; with readClock the clock too), sent from the settings
    // dialog's edit, or changed as pmxflow-cli configure asks. Both sends
    // ask before an interval change re-times events on the meter; configure
    // sends nothing when its thresholds are refused.
    MeterSettingsRead ReadSettings(bool readClock);
    ConfigureOutcome UploadSettings(SettingsEdit& edit, bool autoLoggingOn, const AutoLoggingEntries& entries,
                                    SessionQuestions& ask, const SettingsMessageSink& sink);
    ConfigureOutcome Configure(const SettingsBlock& block, const ConfigureRequest& request,
                               SessionQuestions& ask, const SettingsMessageSink& sink);

    // The meter's status (free memory, battery, read-outs); no reply when no
    // meter answers or another program holds it.
    struct StatusRead {
        std::optional<StatusReply> reply;
        bool meterBusy = false;
        // The answering meter's serial number (0: its firmware keeps none),
        // read from its settings block once when it is first seen; none
        // while it could not be read or a recording runs.
        std::optional<int> serialNumber;
    };
    StatusRead ReadStatus();

    // ---- Live recording
    LiveSession liveSession{usb};
    bool Recording() const { return liveSession.Active(); }
    // Starts the meter's logging and puts the live record at the top. A
    // refused start leaves the meter told to stop, whatever it did.
    LiveSession::StartResult LiveStart(const wxDateTime& now, std::optional<int> flowUnit = std::nullopt);
    struct LiveTickResult {
        enum class Status {
            Recording,
            RecordGone,
            ConnectionLost,
            MeterStoppedLogging, // the meter answers but logs no more
            NotRecording
        } status = Status::NotRecording;
        int added = 0;           // samples appended to records[0], the newest last
        wxString journalProblem; // the journal failed (why), the first time
        bool firstDrop = false;  // the recording's first garbled reply was dropped
        // A read failed even when tried again; a line in the live record's
        // information says when.
        std::optional<wxDateTime> readLostAt;
        bool stopRefused = false; // after a loss: the meter did not take the stop
        int stopAdded = 0;        // after a loss: samples the stop's read still brought
    };
    // One live read into the live record (records[0]); when that record is
    // gone from the list or the meter is lost, the recording stops.
    // now: the computer's clock, for the note of a lost read.
    LiveTickResult LiveTick(const wxDateTime& now = wxDateTime::Now());
    struct LiveStopResult {
        bool stopped = false; // the meter took the stop
        int added = 0;        // samples the stop's read brought
        bool recordKept = false;
    };
    // Stops the meter's logging; the samples logged since the last tick go
    // into the live record while the list holds it. Its journal stays until
    // a save.
    LiveStopResult LiveStop();

    // ---- Journals of recordings a crash interrupted
    // Offers each left-over journal: restored ones become unsaved records at
    // the top; unreadable ones are renamed aside. Returns how many came back.
    int RestoreJournals(SessionQuestions& ask);
    // After a save: kept journals are no longer needed.
    void ReleaseKeptJournals();

    // ---- Editing records
    enum class RecordText { Title, Information, Notes };
    // Sets a record's text (an empty title becomes "-"); false for a bad index.
    bool EditText(int index, RecordText field, const wxString& text);
    // A record's flow target (the chart's target line).
    bool SetFlowTarget(int index, float target);
    // The note box's place on the chart for a record; false when unchanged.
    bool MoveNoteBox(int index, int x, int y);
    // Removes a record; the shown index follows the rows that moved.
    bool Delete(int index);
    // The record edits above, taken back and done again one at a time;
    // false when there is none. Opening, a new workspace and a download
    // start a new history.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return history.CanUndo(); }
    bool CanRedo() const { return history.CanRedo(); }
    // An empty, unnamed workspace (refused while a recording runs).
    bool NewWorkspace();
    // Records from elsewhere (the archive) below the list's rows, unsaved;
    // nothing already in the list moves.
    void AddRecords(std::vector<Storage> added);

private:
    // The meter's lock, held through one workflow, or from a live start to
    // its stop.
    std::unique_ptr<MeterLock> meterLock;
    // The meter the status last found and its serial number, so that the
    // settings block is read once per meter, not at every status tick.
    std::string statusMeterKey;
    std::optional<int> statusMeterSerial;
    // The last download of this run that went into a saved workspace (its
    // records moved out): the erase button does not warn about those events.
    std::optional<MeterDownload> savedDownload;
    EditHistory history;
    // Carries out an edit of one record and keeps it for Undo.
    template <class Change> bool EditRecord(int index, Change change);
    void InsertRow(int index, Storage record);
    void EraseRow(int index);
    class MeterUse;
    int liveTickMs = 0;

    bool ValidIndex(int index) const { return index >= 0 && index < static_cast<int>(records.size()); }
    void InsertAtTop(Storage record);
    SaveResult SaveDownloadedVerified(const wxString& path, bool& readBackFailed);
    // False (with the outcome filled in) when the user keeps the interval.
    static bool ConfirmIntervalChange(const SettingsPlan& plan, SessionQuestions& ask,
                                      ConfigureOutcome& declined);
};
