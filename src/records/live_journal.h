#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <wx/string.h>

#include "records/storage.h"

// The crash journal of a live recording. A recording of days cannot be taken
// again, so every batch of raw samples is appended to a file in the user's
// data folder as it arrives; a program that dies leaves the file behind and
// the next start can rebuild the record from it.
//
// The file is text: a header with what the record needs besides its samples,
// then one line "FLOW PRESSURE" per raw sample. A power cut can leave a torn
// or zero-filled tail; reading stops at the first line that is not whole and
// valid, and keeps everything before it.
//
// While a journal is open its file is locked (flock), so a second instance of
// the program never takes a running recording for a left-over one.

// $XDG_DATA_HOME/pmxflow, or ~/.local/share/pmxflow (a relative
// XDG_DATA_HOME is ignored, as the base directory rules say).
std::string LiveJournalDirectory();
// The file name ending that marks a journal.
constexpr std::string_view kLiveJournalSuffix = ".pmxlive";

struct JournalSample {
    std::uint16_t flowRaw = 0;
    std::uint16_t pressureRaw = 0;
};

class LiveJournal {
public:
    // Creates a new journal for record (its header: texts, units,
    // calibration) in dir, creating dir when needed. Null with *error set on
    // failure.
    static std::unique_ptr<LiveJournal>
    Create(const std::string& dir, const Storage& record, wxString* error,
           std::chrono::milliseconds syncInterval = std::chrono::seconds(5));
    // Takes over a left-over journal (locks it); null when another process
    // holds it or it cannot be opened.
    static std::unique_ptr<LiveJournal> Adopt(const std::string& path);

    ~LiveJournal();
    LiveJournal(const LiveJournal&) = delete;
    LiveJournal& operator=(const LiveJournal&) = delete;

    // Appends the samples in one write; forced to disk when the last sync is
    // syncInterval ago. False with ErrorText() set when the write failed.
    bool Append(std::span<const JournalSample> samples);
    // Removes the file (the recording is safe elsewhere or was discarded).
    bool Remove();
    // Marks the end of a recording that was stopped, so that a journal left
    // behind by a program closed without saving is not taken for a crash.
    bool MarkStopped();

    const std::string& Path() const { return path; }
    int SyncCount() const { return syncs; }
    const wxString& ErrorText() const { return errorText; }

private:
    LiveJournal(std::string path, int fd, std::chrono::milliseconds syncInterval);
    bool WriteAll(const std::string& bytes);

    std::string path;
    int fd = -1;
    std::chrono::milliseconds syncInterval;
    std::chrono::steady_clock::time_point lastSync;
    bool dirty = false;
    int syncs = 0;
    wxString errorText;
};

// The header and sample lines of a journal for record (used by Create and by tests).
std::string LiveJournalHeader(const Storage& record);
std::string LiveJournalLines(std::span<const JournalSample> samples);

struct LiveJournalContents {
    std::optional<Storage> record; // none when the header is not whole and valid
    int samples = 0;               // raw samples rebuilt into record
    bool tailDropped = false;      // bytes after the last whole, valid sample line
    bool cleanStop = false;        // the recording was stopped, not cut off
};

// Rebuilds the record from journal bytes: header fields, then every valid
// sample through AddRawSample, so it equals the record the recording held.
LiveJournalContents ReadLiveJournalBytes(std::string_view bytes);
LiveJournalContents ReadLiveJournal(const std::string& path);

// Journals in dir that no running program holds, oldest name first.
std::vector<std::string> LeftoverLiveJournals(const std::string& dir);
