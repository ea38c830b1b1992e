// Plain files on Windows.
#include "records/regular_file.h"

#include <algorithm>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace {

// A path in the device namespace ("\\.\pipe\x", "\\.\COM1") names no file;
// opening it could connect to a pipe or take a port.
bool IsDevicePath(const std::wstring& path) {
    // The length test comes first and guards the indexing. "\\.\COM1" matches, while
    // "\\server\share" does not, its third character being no dot.
    return path.size() >= 4 && (path[0] == L'\\' || path[0] == L'/') &&
           (path[1] == L'\\' || path[1] == L'/') && path[2] == L'.' && (path[3] == L'\\' || path[3] == L'/');
}

// The file's handle for looking at it only (links followed), or INVALID_HANDLE_VALUE.
HANDLE OpenToLookAt(const std::wstring& path) {
    // Only attributes are requested and all sharing is allowed, so looking does not get in the way
    // of programs using the file. CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS.
    return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

} // namespace

PathKind KindOfPath(const wxString& path) {
    if (path.empty()) return PathKind::Missing;
    const std::wstring wide(path.wc_str());
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    // Device paths are sorted out before OpenToLookAt, so they are never opened here.
    if (IsDevicePath(wide) || (attributes & FILE_ATTRIBUTE_DEVICE)) return PathKind::Other;
    HANDLE h = OpenToLookAt(wide);
    // A link whose target is gone has attributes of its own but cannot be opened through, and so
    // counts as missing.
    if (h == INVALID_HANDLE_VALUE) return PathKind::Missing;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    const DWORD type = GetFileType(h);
    CloseHandle(h);
    // The attributes read from the handle are those of a link's target; the earlier ones describe
    // the link itself.
    if (known && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return PathKind::Folder;
    return known && type == FILE_TYPE_DISK ? PathKind::RegularFile : PathKind::Other;
}

// A path that cannot be opened equals nothing, so two identical names of a missing file give
// false.
bool IsSameFile(const wxString& a, const wxString& b) {
    if (a.empty() || b.empty()) return false;
    BY_HANDLE_FILE_INFORMATION info[2];
    const wxString* paths[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        const std::wstring wide(paths[i]->wc_str());
        if (IsDevicePath(wide)) return false;
        HANDLE h = OpenToLookAt(wide);
        if (h == INVALID_HANDLE_VALUE) return false;
        const bool known = GetFileInformationByHandle(h, &info[i]) != 0;
        CloseHandle(h);
        if (!known) return false;
    }
    // A file index is unique only within its volume, so the serial number has to match as well.
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

ReadableFile OpenRegularFileForReading(const wxString& path) {
    ReadableFile file;
    if (KindOfPath(path) != PathKind::RegularFile) return file;
    // Binary mode keeps line ends and Ctrl-Z as they are, so the bytes read agree with the size
    // reported below.
    const int fd = _wopen(path.wc_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) return file;
    struct _stat64 st;
    // The name may have changed since KindOfPath looked, so the opened file itself is checked
    // again.
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) != FILE_TYPE_DISK ||
        _fstat64(fd, &st) != 0 || !(st.st_mode & _S_IFREG)) {
        _close(fd);
        return file;
    }
    file.fd = fd;
    file.size = static_cast<std::uint64_t>(st.st_size);
    return file;
}

// A larger request yields at most 1 GiB per call, so a short count is not the end of the file;
// only 0 is.
long ReadFromFile(int fd, char* dst, std::size_t max) {
    // _read takes an unsigned count.
    return _read(fd, dst, static_cast<unsigned>(std::min<std::size_t>(max, 1u << 30)));
}

void CloseReadFile(int fd) { _close(fd); }
