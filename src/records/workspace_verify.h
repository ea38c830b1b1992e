#pragma once
#include <vector>
#include <wx/string.h>

#include "records/storage.h"

// Reads the workspace at path back and compares it with the records that
// were written to it. Empty when the
// file holds exactly those records; otherwise what is wrong. Nothing is
// erased from the meter on the strength of a file that fails this.
wxString WorkspaceReadBackProblem(const wxString& path, const std::vector<Storage>& records);
