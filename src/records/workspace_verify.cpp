#include "records/workspace_verify.h"

#include "records/workspace_file.h"

wxString WorkspaceReadBackProblem(const wxString& path, const std::vector<Storage>& records) {
    const WorkspaceReadResult read = ReadWorkspace(path);
    if (!read.ok()) return read.message + ": " + path;
    // The text form compares every field and sample as the file stores them.
    if (read.records.size() != records.size() || WorkspaceBytes(read.records) != WorkspaceBytes(records))
        return "the records read back from " + path + " differ from those written";
    return wxString();
}
