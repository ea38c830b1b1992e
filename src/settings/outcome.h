#pragma once
#include <wx/string.h>

// What an operation of the plain libraries that can fail returns: whether it
// worked and, when not, the message for the user (naming the file and the
// reason). Workflows whose callers branch on more than that return a status
// enum of their own instead.
struct Outcome {
    bool ok = false;
    wxString message; // empty when ok
};
