/*
 * Appends an extension unless the last path part contains it, case-sensitively: "a.CSV" becomes
 * "a.CSV.csv".
 */
#include "records/file_extension_rule.h"

wxString PathWithExtension(const wxString& path, const wxString& extension) {
    const size_t slash = path.find_last_of("/");
    const wxString name = slash == wxString::npos ? path : path.Mid(slash + 1);
    if (name.Find(extension) != wxNOT_FOUND) return path;
    return path + extension;
}
