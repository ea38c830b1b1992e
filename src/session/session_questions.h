#pragma once
#include <wx/string.h>

#include "meter/memory_image.h"
#include "records/storage.h"

// What a workflow of the work session asks the user, and what it tells them
// on the way. The window answers with its dialogs, pmxflow-cli from its flags;
// the session words nothing itself, so each front end keeps its own texts.
class SessionQuestions {
public:
    virtual ~SessionQuestions() = default;

    // Unsaved records are about to be replaced (open, download): save them
    // first? True: the session saves them and goes on only when that worked.
    virtual bool SaveBeforeReplacing() = 0;
    // The name of a workspace file to save to; false when the user gave none.
    virtual bool ChooseWorkspacePath(wxString& path) = 0;
    // After a download: save the downloaded records now?
    virtual bool SaveDownloaded() = 0;
    // Erase every event on the meter now?
    virtual bool ConfirmErase() = 0;
    // The meter times its stored events by its current interval: change the
    // interval anyway, while it holds eventCount events?
    virtual bool ChangeIntervalOverEvents(unsigned eventCount) = 0;
    // A live recording that did not end cleanly was found: true restores it
    // as a record, false deletes its journal.
    virtual bool RestoreJournal(const Storage& record, int samples) = 0;

    // Progress of a download: the event count once known, then a pulse per
    // step; finished before the next question or the end.
    virtual void DownloadStarted(unsigned /*eventCount*/) {}
    virtual void DownloadPulse() {}
    virtual void DownloadFinished() {}
    // The meter's table of contents is damaged: told before the save question,
    // since what it lost may exist only on the meter.
    virtual void TableDamaged(const MemoryDecodeResult& /*decoded*/) {}
    // A save failed (the message names the file and the reason).
    virtual void SaveFailed(const wxString& /*message*/) {}
};
