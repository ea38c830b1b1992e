#pragma once
#include <wx/string.h>

// The extension rule of the save dialogs: the extension (".vqd", ".csv") is
// appended when the file name does not already contain it anywhere, so that
// "a.vqd.old" stays as it is. Only the file name counts: a folder named
// "x.vqd" does not spare its files the extension.
wxString PathWithExtension(const wxString& path, const wxString& extension);
