#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <wx/string.h>

#include "settings/app_settings.h"
#include "settings/outcome.h"
#include "records/storage.h"

// The workspace file (".vqd"): every record of the record list in one text
// file. Versions 0 to 4 are read; version 4 is written.

constexpr int kWorkspaceVersionMark = 480000;

// The unit settings that opening a workspace leaves in AppSettings: those of
// its last record. Returned by the reader, applied by the caller.
struct WorkspaceUnits {
    bool present = false; // false when the file held no record: nothing to apply
    std::uint8_t flowUnit = 0;
    std::uint8_t pressureUnit = 0;
    std::uint8_t metricUnits = 0;
};

void ApplyWorkspaceUnits(AppSettings& settings, const WorkspaceUnits& units);

enum class WorkspaceReadStatus {
    Ok,
    CannotOpen, // nothing read; message is "Cannot open File for Reading"
    Damaged,    // short or malformed; records holds what was read before the damage
};

struct WorkspaceReadResult {
    WorkspaceReadStatus status = WorkspaceReadStatus::Ok;
    std::vector<Storage> records; // in list order, index 0 the top row
    WorkspaceUnits units;         // of the last record in records
    int version = 0;              // 0..4, the version the file was read as
    wxString message;             // empty when Ok; otherwise the text for the error log

    bool ok() const { return status == WorkspaceReadStatus::Ok; }
};

// The longest line the reader takes, line end not counted: a title, date or
// information line, or a note's character codes up to the closing 0. Far
// beyond what anyone types (a note of a million characters stays under
// 7 MB of codes), yet small enough that a damaged or hostile file with one
// endless line is refused before it fills the memory. A longer line is
// damage: it is never cut to fit.
constexpr std::size_t kMaxWorkspaceLine = std::size_t{8} << 20;

WorkspaceReadResult ReadWorkspace(const wxString& path);
// The same from bytes in memory; name stands for the file in messages. The
// reader never needs more than chunkSize bytes of the input at once.
WorkspaceReadResult ReadWorkspaceBytes(std::string_view bytes, const wxString& name,
                                       std::size_t chunkSize = 1 << 20);

using WorkspaceWriteResult = Outcome;

// Writes a version 4 file, each record with the flow unit its samples are
// in. The old file at path is replaced only when the new one is complete on disk.
WorkspaceWriteResult WriteWorkspace(const wxString& path, const std::vector<Storage>& records);
// The bytes WriteWorkspace writes.
std::string WorkspaceBytes(const std::vector<Storage>& records);

// The path a workspace chosen in the save dialog is written to: ".vqd" is
// appended when the file name does not contain it.
wxString WorkspacePathForSave(const wxString& chosenPath);
