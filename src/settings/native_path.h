#pragma once
#include <cstdio>
#include <string>
#include <wx/string.h>

// File names held in a std::string: in the system's own encoding on Linux,
// in UTF-8 on Windows (whose narrow C calls take the ANSI code page and would
// lose letters such as č and ž). Every open of such a name goes through here
// or through the Windows wide calls.
std::string NativePath(const wxString& path);
wxString FromNativePath(const std::string& path);

// fopen for such a name; mode as fopen's, always binary on Windows so the
// bytes are the same as on Linux.
std::FILE* OpenNativeFile(const std::string& path, const char* mode);
bool RemoveNativeFile(const std::string& path);

#ifdef _WIN32
// The wide form of a UTF-8 name, for the Windows calls.
std::wstring WidePath(const std::string& path);
// The errno value nearest to a Windows error code (EIO for the rest).
int ErrnoFromWindowsError(unsigned long error);
#endif
