// SelectCroatian on Windows: the toolkit draws its own buttons and dialogs
// there, so our catalogue is all it needs; there are no GTK stock labels.
#include "window/language.h"
#include "window/language_catalogue.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

void SelectCroatian() {
    static bool selected = false;
    if (selected) return;
    selected = true;

    // Installed as on Linux: <folder>\bin\pmxflow.exe and <folder>\share\locale;
    // in the build tree the catalogue is compiled next to the programs.
    wxFileName built(wxStandardPaths::Get().GetExecutablePath());
    built.AppendDir("locale");
    UseCroatianCatalogue(built.GetPath());
}

wxString StockButtonLabel(const char*) { return wxString(); }

// Windows' own dialogs follow the system's language by themselves.
void FollowDesktopLanguage() {}
