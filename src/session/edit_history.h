#pragma once
#include <optional>
#include <vector>

#include <wx/string.h>

#include "records/storage.h"

// What the user changed in the record list, step by step, so that each edit
// can be taken back and done again for as long as the program runs. A step
// keeps only what it changed: the edited texts and places, or the deleted
// record itself.
class EditHistory {
public:
    // The parts of a record the user edits by hand.
    struct Fields {
        wxString title, information, notes;
        float flowTarget = 0;
        int notesX = 0, notesY = 0;
        static Fields Of(const Storage& record);
        void ApplyTo(Storage& record) const;
        bool operator==(const Fields&) const = default;
    };
    struct Step {
        int index = 0;
        bool removal = false;           // a delete; otherwise an edit of the record at index
        Fields before, after;           // the edit
        std::optional<Storage> deleted; // a delete's record while it is out of the list
    };

    void Push(Step step);
    bool CanUndo() const { return !done.empty(); }
    bool CanRedo() const { return !undone.empty(); }
    // The step to take back (moved to the redo side), or none.
    std::optional<Step> TakeUndo();
    std::optional<Step> TakeRedo();
    // Back onto the other side after it was carried out (a delete's record
    // moves with it).
    void Undone(Step step) { undone.push_back(std::move(step)); }
    void Redone(Step step) { done.push_back(std::move(step)); }
    // A record came in at the top: every step's row moved down.
    void RowInsertedAtTop();
    // A new document (open, new, download): nothing to take back.
    void Clear();

private:
    std::vector<Step> done, undone;
};
