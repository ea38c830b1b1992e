/*
 * Keeps two stacks of steps, done and undone, and copies a record's hand-edited fields out and
 * back. Taking a step removes it from its stack; it reaches the other one only when the caller
 * hands it back through Undone or Redone, so a step not handed back is lost to both.
 */
#include "session/edit_history.h"

EditHistory::Fields EditHistory::Fields::Of(const Storage& record) {
    Fields fields;
    fields.title = record.GetTitle();
    fields.information = record.GetInformation();
    fields.notes = record.GetNotes();
    fields.flowTarget = record.GetFlowTarget();
    fields.notesX = record.GetNotesX();
    fields.notesY = record.GetNotesY();
    return fields;
}

void EditHistory::Fields::ApplyTo(Storage& record) const {
    record.SetTitle(title);
    record.SetInformation(information);
    record.SetNotes(notes);
    record.SetFlowTarget(flowTarget);
    record.SetNotesPosition(notesX, notesY);
}

void EditHistory::Push(Step step) {
    done.push_back(std::move(step));
    undone.clear(); // a new edit ends what could be done again
}

std::optional<EditHistory::Step> EditHistory::TakeUndo() {
    if (done.empty()) return std::nullopt;
    Step step = std::move(done.back());
    done.pop_back();
    return step;
}

std::optional<EditHistory::Step> EditHistory::TakeRedo() {
    if (undone.empty()) return std::nullopt;
    Step step = std::move(undone.back());
    undone.pop_back();
    return step;
}

// Steps waiting to be redone hold row numbers too, so both stacks shift: row 0 becomes row 1.
void EditHistory::RowInsertedAtTop() {
    for (Step& step : done) ++step.index;
    for (Step& step : undone) ++step.index;
}

void EditHistory::Clear() {
    done.clear();
    undone.clear();
}
