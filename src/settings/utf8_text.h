#pragma once
#include <string>
#include <string_view>

#include <wx/string.h>

// Texts between the toolkit's strings and UTF-8 bytes (the console, our text
// tables, messages of the plain libraries): the one place that converts.
inline std::string Utf8Bytes(const wxString& text) { return text.utf8_string(); }
inline wxString FromUtf8Bytes(std::string_view bytes) {
    return wxString::FromUTF8(bytes.data(), bytes.size());
}
