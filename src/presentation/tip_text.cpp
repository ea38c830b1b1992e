/*
 * Splits a text into lines by cutting at blanks from the front.
 */
#include "presentation/tip_text.h"

std::vector<wxString> BreakTipText(const wxString& text, size_t maxChars) {
    std::vector<wxString> lines;
    wxString rest = text;
    while (!rest.empty()) {
        if (rest.length() <= maxChars) {
            lines.push_back(rest);
            break;
        }
        const int blank = rest.Left(maxChars).Find(' ', true);
        // No usable blank: the rest stays whole, even when longer than maxChars.
        if (blank == wxNOT_FOUND || blank < 2) {
            lines.push_back(rest);
            break;
        }
        lines.push_back(rest.Left(blank));
        // Skips the blank itself.
        rest = rest.Mid(blank + 1);
    }
    return lines;
}
