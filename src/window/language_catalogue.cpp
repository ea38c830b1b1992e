/*
 * Finds the catalogue relative to the executable, so an installation can be moved as a whole: from
 * /opt/pmx/bin, dropping the last folder and adding two gives /opt/pmx/share/locale.
 */
#include "window/language_catalogue.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

void UseCroatianCatalogue(const wxString& buildTreeDir) {
    wxFileName installed(wxStandardPaths::Get().GetExecutablePath());
    installed.RemoveLastDir();
    installed.AppendDir("share");
    installed.AppendDir("locale");
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(installed.GetPath());
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(buildTreeDir);
    auto* translations = new wxTranslations();
    translations->SetLanguage("hr");
    // The search paths must be registered before this call, which looks for the catalogue at once.
    translations->AddCatalog("pmxflow-wx");
    // wxWidgets takes ownership of the object here, so it is not deleted in this function.
    wxTranslations::Set(translations);
}
