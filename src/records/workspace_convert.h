#pragma once
#include <wx/string.h>

#include "records/workspace_file.h"

struct WorkspaceConvertResult {
    WorkspaceReadResult read;     // the input's status and message; it holds no records
    WorkspaceWriteResult written; // ok when the output holds the whole converted file
    bool ok() const { return read.ok() && written.ok; }
};

// Writes the workspace at inPath as a version 4 file at outPath, byte for
// byte what reading it and writing it with the flow-unit selection it
// leaves would give, but with the samples passed straight through instead
// of held in memory. The output is replaced only by a whole conversion;
// inPath and outPath may be the same file.
WorkspaceConvertResult ConvertWorkspace(const wxString& inPath, const wxString& outPath);
