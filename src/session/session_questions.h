#pragma once
#include <cstddef>

#include <wx/string.h>

#include "meter/memory_image.h"
#include "records/storage.h"

// What a workflow of the work session asks the user, and what it tells them
// on the way. The window answers with its dialogs, pmxflow-cli from its flags;
// the session words nothing itself, so each front end keeps its own texts.
class SessionQuestions {
public:
    virtual ~SessionQuestions() = default;

    // What to do with unsaved records before they go: save them (the
    // session goes on only when that worked), let them go, or stop.
    enum class UnsavedChoice { Save, Discard, Cancel };
    // Unsaved records are about to be replaced (open, download).
    virtual UnsavedChoice SaveBeforeReplacing() = 0;
    // The program is closing with unsaved records.
    virtual UnsavedChoice SaveBeforeClosing() { return UnsavedChoice::Cancel; }
    // The program is closing while a recording runs: stop it and save, stop
    // it without saving (its journal stays), or keep recording.
    virtual UnsavedChoice StopRecordingBeforeClosing() { return UnsavedChoice::Cancel; }
    // The name of a workspace file to save to; false when the user gave none.
    virtual bool ChooseWorkspacePath(wxString& path) = 0;
    // After a download: save the downloaded records now?
    virtual bool SaveDownloaded() = 0;
    // Erase every event on the meter now? unsavedEvents: how many of them
    // were not downloaded into a saved workspace in this run.
    virtual bool ConfirmErase(unsigned unsavedEvents) = 0;
    // The meter times its stored events by its current interval: change the
    // interval anyway, while it holds eventCount events?
    virtual bool ChangeIntervalOverEvents(unsigned eventCount) = 0;
    // A live recording that was never saved was found (cleanStop: it was
    // stopped, then the program ended without a save; otherwise it was cut
    // off). Restore it as a record, keep its journal for the next start, or
    // delete it.
    enum class JournalChoice { Restore, Keep, Discard };
    virtual JournalChoice RestoreJournal(const Storage& record, int samples, bool cleanStop) = 0;

    // Progress of a download: the event count once known, then the bytes
    // of the meter's memory read so far of all there are to read; finished
    // before the next question or the end.
    virtual void DownloadStarted(unsigned /*eventCount*/) {}
    virtual void DownloadProgressed(std::size_t /*bytesRead*/, std::size_t /*bytesTotal*/) {}
    virtual void DownloadFinished() {}
    // The meter's table of contents is damaged: told before the save question,
    // since what it lost may exist only on the meter.
    virtual void TableDamaged(const MemoryDecodeResult& /*decoded*/) {}
    // A save failed (the message names the file and the reason).
    virtual void SaveFailed(const wxString& /*message*/) {}
};
