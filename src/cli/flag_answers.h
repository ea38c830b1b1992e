#pragma once
#include <wx/string.h>

#include "session/session_questions.h"

// The work session's questions answered from the command line's flags: a
// command never waits for a person.
class FlagAnswers : public SessionQuestions {
public:
    // savePath: where the records go when a workflow saves (empty: nowhere);
    // erase: the answer to "erase the meter now?".
    FlagAnswers(const wxString& savePath, bool erase) : savePath(savePath), erase(erase) {}

    UnsavedChoice SaveBeforeReplacing() override { return UnsavedChoice::Discard; }
    bool ChooseWorkspacePath(wxString& path) override {
        path = savePath;
        return !savePath.empty();
    }
    bool SaveDownloaded() override { return !savePath.empty(); }
    bool ConfirmErase(unsigned) override { return erase; }
    bool ChangeIntervalOverEvents(unsigned) override { return force; }
    // Journals are the window's to offer at its start.
    JournalChoice RestoreJournal(const Storage&, int, bool) override { return JournalChoice::Keep; }

    // --force: go on where the meter's data would change meaning.
    bool force = false;

private:
    wxString savePath;
    bool erase;
};
