/*
 * Converts file names between wxString and std::string, and opens or removes files by them, with
 * one set of functions per platform. On Windows a name is kept as UTF-8 and widened through
 * FromNativePath and WidePath for the wide C calls; elsewhere its bytes go to the C library
 * unchanged.
 */
#include "settings/native_path.h"

#ifdef _WIN32

#include <cerrno>
#include <windows.h>

int ErrnoFromWindowsError(unsigned long error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    default:
        return EIO;
    }
}

std::string NativePath(const wxString& path) { return std::string(path.utf8_str().data()); }

wxString FromNativePath(const std::string& path) { return wxString::FromUTF8(path.data(), path.size()); }

std::wstring WidePath(const std::string& path) { return std::wstring(FromNativePath(path).wc_str()); }

std::FILE* OpenNativeFile(const std::string& path, const char* mode) {
    std::wstring wideMode(wxString(mode).wc_str());
    // Adds binary mode when the caller left it out, so "r" becomes "rb" and "w+" becomes "w+b". In
    // text mode Windows would write each "\n" as "\r\n".
    if (wideMode.find(L'b') == std::wstring::npos) wideMode += L'b';
    return _wfopen(WidePath(path).c_str(), wideMode.c_str());
}

bool RemoveNativeFile(const std::string& path) { return _wremove(WidePath(path).c_str()) == 0; }

#else

std::string NativePath(const wxString& path) {
    const wxCharBuffer name = path.fn_str();
    // A buffer without data gives an empty name, since building a std::string from a null pointer
    // is undefined.
    return name.data() ? std::string(name.data(), name.length()) : std::string();
}

wxString FromNativePath(const std::string& path) { return wxString(path); }

std::FILE* OpenNativeFile(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

bool RemoveNativeFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

#endif
