#pragma once
#include <string>
#include <string_view>
#include <wx/string.h>

// Encoding of the one-line texts in workspace files. Older files and readers
// expect ISO 8859-1, which has no room for the Croatian š, ž, č, ć, đ. A text
// is written in ISO 8859-1 whenever that keeps it, otherwise in UTF-8; a line
// that is valid UTF-8 and not plain ASCII is read as UTF-8, any other line as
// ISO 8859-1.

bool FitsLatin1(const wxString& text);
bool IsValidUtf8(std::string_view bytes);
std::string ToLatin1(const wxString& text); // characters above U+00FF become '?'
std::string ToUtf8(const wxString& text);   // invalid code points become U+FFFD

// The bytes of a text line (without its line end).
std::string EncodeFileText(const wxString& text);
wxString DecodeFileText(std::string_view bytes);
