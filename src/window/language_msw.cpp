// SelectCroatian on Windows: the toolkit draws its own buttons and dialogs
// there, so our catalogue is all it needs; there are no GTK stock labels.
#include "window/language.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

void SelectCroatian() {
    static bool selected = false;
    if (selected) return;
    selected = true;

    // Installed as on Linux: <folder>\bin\pmxflow.exe and <folder>\share\locale.
    wxFileName installed(wxStandardPaths::Get().GetExecutablePath());
    installed.RemoveLastDir();
    installed.AppendDir("share");
    installed.AppendDir("locale");
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(installed.GetPath());
    // In the build tree the catalogue is compiled next to the programs.
    wxFileName built(wxStandardPaths::Get().GetExecutablePath());
    built.AppendDir("locale");
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(built.GetPath());
    auto* translations = new wxTranslations();
    translations->SetLanguage("hr");
    translations->AddCatalog("pmxflow-wx");
    wxTranslations::Set(translations);
}

wxString StockButtonLabel(const char*) { return wxString(); }
