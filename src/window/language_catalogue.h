#pragma once
#include <wx/string.h>

// Our Croatian catalogue for the toolkit's texts, from where it is installed
// (<prefix>/share/locale beside <prefix>/bin) or from buildTreeDir, made
// the current translations.
void UseCroatianCatalogue(const wxString& buildTreeDir);
