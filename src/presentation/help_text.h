#pragma once
#include <wx/string.h>

// The short help that F1 opens: how the program is used, its keys.
extern const wxString kHelpText;
