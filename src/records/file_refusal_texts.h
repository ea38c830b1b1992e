#pragma once
#include <wx/string.h>

// The window's words for a file that is not written over, together: each is
// the reason after a message that names the file ("Nije moguće ... PATH: ").

// The target exists but is no plain file (a FIFO, a device).
wxString NotARegularFileReason();
// The CSV export would replace the workspace its record comes from.
wxString IsTheOpenWorkspaceReason();
