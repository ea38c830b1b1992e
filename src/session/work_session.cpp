// The work session: records, workspace files, edits and journals. The meter
// workflows are in session_meter.cpp, the live recording in session_live.cpp.
#include "session/work_session.h"

#include <cstdio>

WorkSession::~WorkSession() {
    // The meter must not go on logging into its memory once nobody reads it.
    // The recording was not saved: its journal stays for the next start.
    if (liveSession.Active()) LiveStop();
}

WorkSession::SaveResult WorkSession::SaveAs(const wxString& path) {
    const wxString target = WorkspacePathForSave(path);
    const WorkspaceWriteResult written = WriteWorkspace(target, records);
    if (!written.ok) {
        // The old file is untouched and the records stay unsaved.
        return {SaveResult::Status::Failed, written.message};
    }
    workspacePath = target;
    workSaved = true;
    ReleaseKeptJournals();
    return {SaveResult::Status::Saved, {}};
}

WorkSession::SaveResult WorkSession::Save(SessionQuestions& ask) {
    wxString path = workspacePath;
    if (path.empty() && !ask.ChooseWorkspacePath(path)) return {};
    const SaveResult result = SaveAs(path);
    if (!result.ok()) ask.SaveFailed(result.message);
    return result;
}

WorkspaceReadResult WorkSession::Open(const wxString& path) {
    WorkspaceReadResult result = ReadWorkspace(path);
    // Nothing read: what was open stays as it was.
    if (result.status == WorkspaceReadStatus::CannotOpen) return result;
    shownRecordIndex = -1;
    workspacePath = path;
    records = std::move(result.records);
    history.Clear();
    ApplyWorkspaceUnits(settings, result.units);
    if (result.status == WorkspaceReadStatus::Damaged) {
        // Keep what could be read, but never save it back over the damaged
        // file: the next save asks for a name.
        workspacePath.clear();
        workSaved = false;
        return result;
    }
    workSaved = true;
    return result;
}

namespace {

bool GoOnAfter(SessionQuestions::UnsavedChoice choice, WorkSession& session, SessionQuestions& ask) {
    switch (choice) {
    case SessionQuestions::UnsavedChoice::Save:
        // Not saved (no name given, or the write failed): keep them.
        return session.Save(ask).ok();
    case SessionQuestions::UnsavedChoice::Discard:
        return true;
    case SessionQuestions::UnsavedChoice::Cancel:
        break;
    }
    return false;
}

} // namespace

bool WorkSession::ConfirmReplace(SessionQuestions& ask) {
    if (workSaved || records.empty()) return true;
    return GoOnAfter(ask.SaveBeforeReplacing(), *this, ask);
}

bool WorkSession::ConfirmClose(SessionQuestions& ask) {
    if (liveSession.Active()) {
        const SessionQuestions::UnsavedChoice choice = ask.StopRecordingBeforeClosing();
        if (choice == SessionQuestions::UnsavedChoice::Cancel) return false;
        // Without a save the stopped recording's journal stays for the next start.
        if (!LiveStop().stopped) return false;
        if (choice == SessionQuestions::UnsavedChoice::Discard) return true;
        return workSaved || Save(ask).ok();
    }
    if (workSaved || records.empty()) return true;
    return GoOnAfter(ask.SaveBeforeClosing(), *this, ask);
}

void WorkSession::ReleaseKeptJournals() {
    for (std::unique_ptr<LiveJournal>& journal : keptJournals) journal->Remove();
    keptJournals.clear();
}

void WorkSession::InsertAtTop(Storage record) {
    records.insert(records.begin(), std::move(record));
    if (shownRecordIndex >= 0) ++shownRecordIndex; // the rows below moved down
    history.RowInsertedAtTop();
}

void WorkSession::AddRecords(std::vector<Storage> added) {
    if (added.empty()) return;
    for (Storage& record : added) records.push_back(std::move(record));
    workSaved = false;
}

int WorkSession::RestoreJournals(SessionQuestions& ask) {
    if (journalDirectory.empty()) return 0;
    int restored = 0;
    for (const std::string& path : LeftoverLiveJournals(journalDirectory)) {
        LiveJournalContents contents = ReadLiveJournal(path);
        if (!contents.record) {
            // Not ours to judge: keep it aside instead of asking every start.
            std::rename(path.c_str(), (path + ".damaged").c_str());
            continue;
        }
        std::unique_ptr<LiveJournal> journal = LiveJournal::Adopt(path);
        if (!journal) continue; // another program took it meanwhile
        if (contents.samples == 0) {
            journal->Remove();
            continue;
        }
        switch (ask.RestoreJournal(*contents.record, contents.samples, contents.cleanStop)) {
        case SessionQuestions::JournalChoice::Restore:
            break;
        case SessionQuestions::JournalChoice::Keep:
            continue; // asked again at the next start
        case SessionQuestions::JournalChoice::Discard:
            journal->Remove();
            continue;
        }
        InsertAtTop(std::move(*contents.record));
        keptJournals.push_back(std::move(journal)); // until the record is saved
        workSaved = false;
        ++restored;
    }
    return restored;
}

template <class Change> bool WorkSession::EditRecord(int index, Change change) {
    if (!ValidIndex(index)) return false;
    Storage& record = records[index];
    EditHistory::Step step;
    step.index = index;
    step.before = EditHistory::Fields::Of(record);
    change(record);
    step.after = EditHistory::Fields::Of(record);
    if (step.after == step.before) return false;
    history.Push(std::move(step));
    workSaved = false;
    return true;
}

bool WorkSession::EditText(int index, RecordText field, const wxString& text) {
    if (!ValidIndex(index)) return false;
    EditRecord(index, [&](Storage& record) {
        switch (field) {
        case RecordText::Title:
            record.SetTitle(text.empty() ? wxString("-") : text);
            break;
        case RecordText::Information:
            record.SetInformation(text);
            break;
        case RecordText::Notes:
            record.SetNotes(text);
            break;
        }
    });
    return true;
}

bool WorkSession::SetFlowTarget(int index, float target) {
    if (!ValidIndex(index)) return false;
    EditRecord(index, [&](Storage& record) { record.SetFlowTarget(target); });
    return true;
}

bool WorkSession::MoveNoteBox(int index, int x, int y) {
    return EditRecord(index, [&](Storage& record) { record.SetNotesPosition(x, y); });
}

void WorkSession::InsertRow(int index, Storage record) {
    records.insert(records.begin() + index, std::move(record));
    if (shownRecordIndex >= index) ++shownRecordIndex;
}

void WorkSession::EraseRow(int index) {
    records.erase(records.begin() + index);
    if (shownRecordIndex == index)
        shownRecordIndex = -1;
    else if (shownRecordIndex > index)
        --shownRecordIndex;
}

bool WorkSession::Delete(int index) {
    if (!ValidIndex(index)) return false;
    EditHistory::Step step;
    step.index = index;
    step.removal = true;
    step.deleted = std::move(records[index]);
    EraseRow(index);
    history.Push(std::move(step));
    workSaved = false;
    return true;
}

bool WorkSession::Undo() {
    std::optional<EditHistory::Step> step = history.TakeUndo();
    if (!step) return false;
    if (step->removal) {
        if (!step->deleted || step->index > static_cast<int>(records.size())) return false;
        InsertRow(step->index, std::move(*step->deleted));
        step->deleted.reset();
    } else {
        if (!ValidIndex(step->index)) return false;
        step->before.ApplyTo(records[step->index]);
    }
    workSaved = false;
    history.Undone(std::move(*step));
    return true;
}

bool WorkSession::Redo() {
    std::optional<EditHistory::Step> step = history.TakeRedo();
    if (!step || !ValidIndex(step->index)) return false;
    if (step->removal) {
        // Deleted again: the record goes back into the step.
        step->deleted = std::move(records[step->index]);
        EraseRow(step->index);
    } else {
        step->after.ApplyTo(records[step->index]);
    }
    workSaved = false;
    history.Redone(std::move(*step));
    return true;
}

bool WorkSession::NewWorkspace() {
    if (liveSession.Active()) return false;
    records.clear();
    shownRecordIndex = -1;
    workspacePath.clear();
    workSaved = false;
    history.Clear();
    return true;
}
