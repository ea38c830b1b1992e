// The live journal's system calls on Windows.
#include "records/live_journal.h"
#include "records/live_journal_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>

#include "settings/native_path.h"

// The user's local (not roaming) application data: a journal belongs to the
// machine that records.
std::string LiveJournalDirectory() {
    for (const wchar_t* name : {L"LOCALAPPDATA", L"APPDATA"}) {
        const wchar_t* base = _wgetenv(name);
        if (base && base[0]) return NativePath(wxString(base)) + "\\pmxflow";
    }
    return ".\\pmxflow";
}

namespace {

// Held means open without sharing: while it is open nobody else can open it.
HANDLE OpenUnshared(const std::string& path, DWORD access, DWORD disposition) {
    HANDLE h =
        CreateFileW(WidePath(path).c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) errno = ErrnoFromWindowsError(GetLastError());
    return h;
}

int DescriptorOf(HANDLE h, int flags) {
    if (h == INVALID_HANDLE_VALUE) return -1;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags | _O_BINARY);
    if (fd < 0) CloseHandle(h);
    return fd;
}

// _write and _read take an unsigned count.
unsigned Chunk(std::size_t size) { return static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)); }

} // namespace

namespace live_journal_system {

bool MakeDirectories(const std::string& dir, int* err) {
    const std::wstring wide = WidePath(dir);
    for (std::size_t at = wide.find_first_of(L"/\\", 1);; at = wide.find_first_of(L"/\\", at + 1)) {
        const std::wstring partial = wide.substr(0, at);
        // "C:" and "\\server\\share" are no folders to create.
        if (!partial.empty() && partial.back() != L':' && !CreateDirectoryW(partial.c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_ACCESS_DENIED) {
            *err = ErrnoFromWindowsError(GetLastError());
            return false;
        }
        if (at == std::wstring::npos) break;
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        *err = ENOTDIR;
        return false;
    }
    return true;
}

// A new name is on the disk with the file's own flush on NTFS.
void SyncDirectory(const std::string&) {}

int CreateHeldFile(const std::string& path) {
    return DescriptorOf(OpenUnshared(path, GENERIC_WRITE | DELETE, CREATE_NEW), _O_WRONLY | _O_APPEND);
}

int OpenHeldFile(const std::string& path) {
    return DescriptorOf(OpenUnshared(path, GENERIC_WRITE | DELETE, OPEN_EXISTING), _O_WRONLY | _O_APPEND);
}

bool HeldElsewhere(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return true;
    HANDLE h = OpenUnshared(path, GENERIC_READ, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) return true;
    CloseHandle(h);
    return false;
}

int OpenForReading(const std::string& path) {
    return _wopen(WidePath(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

long WriteSome(int fd, const char* data, std::size_t size) { return _write(fd, data, Chunk(size)); }

long ReadSome(int fd, char* data, std::size_t size) { return _read(fd, data, Chunk(size)); }

bool SyncData(int fd) { return _commit(fd) == 0; }

void CloseFile(int fd) { _close(fd); }

// Marks the open file for deletion, then lets it go: nobody can take it in
// between.
bool RemoveHeldFile(const std::string&, int fd) {
    FILE_DISPOSITION_INFO dispose = {};
    dispose.DeleteFile = TRUE;
    const bool removed = SetFileInformationByHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)),
                                                    FileDispositionInfo, &dispose, sizeof dispose) != 0;
    _close(fd);
    return removed;
}

std::vector<std::string> FileNamesIn(const std::string& dir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(WidePath(dir + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        names.push_back(NativePath(wxString(found.cFileName)));
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
}

int ProcessId() { return _getpid(); }

} // namespace live_journal_system
