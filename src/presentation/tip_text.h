#pragma once
#include <vector>
#include <wx/string.h>

// Breaks a tip's text into the lines the tips dialog paints: at most
// maxChars characters a line, broken at the last blank among the first
// maxChars characters when that blank is at position 2 or later; otherwise
// the whole remaining text is one line.
std::vector<wxString> BreakTipText(const wxString& text, size_t maxChars = 40);
