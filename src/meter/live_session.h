#pragma once
#include <memory>
#include <optional>
#include <string>

#include <wx/datetime.h>
#include <wx/string.h>

#include "settings/app_settings.h"
#include "device/device_replies.h"
#include "device/pelk_usb.h"
#include "records/live_journal.h"
#include "records/storage.h"

// A live recording over the meter: starts the meter's continuous logging,
// builds the live record, appends each batch of live samples to it (and to
// the crash journal), and stops. No window: the main window's timer and
// pmxflow-cli record drive the same object. The record itself is the
// caller's (the window keeps it in its record list), passed to each tick.
class LiveSession {
public:
    explicit LiveSession(PelkUSB& usb) : usb(usb) {}

    // MeterBusy: another program holds the meter (the work session's lock).
    enum class StartStatus { Started, NoMeter, LoggingRefused, MeterBusy };
    struct StartResult {
        StartStatus status = StartStatus::NoMeter;
        bool settingsApplied = false;  // the block was read and settings updated
        std::optional<Storage> record; // the new live record when Started
        int timerMs = 0;               // the tick period: the interval, at least 1000 ms
        wxString journalProblem;       // not empty: recording without a journal (why)
    };
    // Firmware word and settings block into settings, then SetLogging(start),
    // then the record: dated now (the computer's local time), titled "Uživo <recordNumber>",
    // with the meter's calibration and serial number. journalDir empty: no
    // journal.
    // flowUnit, when given, is the record's flow unit instead of the one in
    // settings.
    StartResult Start(AppSettings& settings, int recordNumber, const wxDateTime& now,
                      const std::string& journalDir, std::optional<int> flowUnit = std::nullopt);

    struct TickResult {
        // false: the meter is gone, failed too often in a row, or stopped logging
        bool ok = false;
        bool notLogging = false; // the meter answers but has stopped logging
        int added = 0;           // samples appended to the record, the newest last
        wxString journalProblem; // not empty the first time the journal fails (why)
        bool dropped = false;    // the reply was garbage: nothing of it was taken
        bool firstDrop = false;  // ...and it is the recording's first
        bool readLost = false;   // no reply even when tried again: what it held may be lost
    };
    // Failed or garbled reads in a row that count as a lost meter.
    static constexpr int kFailedReadsLost = 3;
    // Sample intervals without a sample from a meter that answers, after
    // which it counts as no longer logging.
    static constexpr int kSilentIntervals = 3;
    // One live read (tried once more when it fails); its whole samples go
    // into record and the journal. tickMs: the time since the previous tick.
    TickResult Tick(Storage& record, int tickMs);

    // SetLogging(stop); when the meter took it, one more live read whose
    // samples (logged after the last tick) go into record and the journal
    // when record is given. False when the meter refused the stop. The
    // journal stays open: the caller removes it once the recording is safe
    // (RemoveJournal) or keeps it (TakeJournal).
    bool Stop(Storage* record);
    void RemoveJournal();

    bool Active() const { return active; }
    // Whether record is the one this session is filling (the window's list
    // may have lost it to a delete, an open or a download).
    bool IsLiveRecord(const Storage& record) const;
    // Time of the newest sample, seconds from the start.
    float ElapsedSeconds() const { return elapsed; }
    int SamplesAdded() const { return samplesAdded; }
    // Garbled live replies dropped during this recording.
    int DroppedReplies() const { return droppedReplies; }
    // Live reads that failed even when tried again.
    int LostReads() const { return lostReads; }
    // Samples the last Stop took into the record.
    int StopAdded() const { return lastStopAdded; }
    // The journal, to keep after the session; null when there is none.
    std::unique_ptr<LiveJournal> TakeJournal() { return std::move(journal); }

private:
    PelkUSB& usb;
    bool active = false;
    std::unique_ptr<LiveJournal> journal;
    bool journalBroken = false;
    wxString recordDateTime;
    int samplesAdded = 0;
    float elapsed = 0;
    int droppedReplies = 0;
    int lostReads = 0;
    int failedInARow = 0;
    int intervalMs = 0;
    int silentMs = 0;
    int lastStopAdded = 0;

    void Append(Storage& record, const std::vector<RawSample>& samples, TickResult& result);
};

// The live record's date and time text: now in local time, "%d/%m/%Y %H:%M:%S".
wxString LiveRecordDateTimeText(const wxDateTime& now);
