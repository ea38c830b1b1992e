#include "window/language.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

void SelectCroatian() {
    static bool selected = false;
    if (selected) return;
    selected = true;

    // GTK's buttons and dialogs translate through gettext, which follows
    // LANGUAGE unless the message locale is plain C: C.UTF-8 always exists.
    setenv("LANGUAGE", "hr", 1);
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!messages || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
        std::setlocale(LC_MESSAGES, "C.UTF-8");

    // Installed: <prefix>/bin/pmxflow and <prefix>/share/locale; in the build
    // tree the catalogue is compiled next to the programs.
    wxFileName installed(wxStandardPaths::Get().GetExecutablePath());
    installed.RemoveLastDir();
    installed.AppendDir("share");
    installed.AppendDir("locale");
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(installed.GetPath());
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(PMX_BUILD_LOCALE_DIR);
    auto* translations = new wxTranslations();
    translations->SetLanguage("hr");
    translations->AddCatalog("pmxflow-wx");
    wxTranslations::Set(translations);
}
