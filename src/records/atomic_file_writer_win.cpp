// AtomicFileWriter on Windows: the same steps as on Linux (a temporary file
// beside the target, flushed, then put in its place), with the Windows calls.
#include "records/atomic_file_writer.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include "records/regular_file.h"
#include "settings/native_path.h"

namespace {

// "." + base + "." + up to six digits + ".tmp", base shortened (never inside
// a surrogate pair) so that the name stays within 255 UTF-16 units.
std::wstring TemporaryName(const std::wstring& dir, const std::wstring& base, unsigned suffix) {
    // Appended, as on Linux: GCC warns falsely (-Wrestrict) on L"." + std::to_wstring().
    std::wstring tail = L".";
    tail += std::to_wstring(suffix % 1000000u);
    tail += L".tmp";
    std::size_t keep = std::min(base.size(), std::size_t(255) - 1 - tail.size());
    while (keep > 0 && keep < base.size() && base[keep] >= 0xDC00 && base[keep] <= 0xDFFF) --keep;
    return dir + L"." + base.substr(0, keep) + tail;
}

// A link or junction is followed, as on Linux: the file it points to is
// replaced, not the link.
std::wstring ResolveLink(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return path;
    wchar_t buffer[32768];
    const DWORD n = GetFinalPathNameByHandleW(h, buffer, 32768, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(h);
    return n > 0 && n < 32768 ? std::wstring(buffer, n) : path;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const wxString& path) {
    if (path.empty()) {
        Fail(Stage::Create, ENOENT);
        return;
    }
    const std::wstring wideTarget = ResolveLink(std::wstring(path.wc_str()));
    target = NativePath(wxString(wideTarget.c_str()));
    const DWORD attributes = GetFileAttributesW(wideTarget.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        Fail(Stage::Create, EISDIR);
        return;
    }
    if (exists && KindOfPath(wxString(wideTarget.c_str())) == PathKind::Other) {
        targetNotAFile = true;
        Fail(Stage::Create, EINVAL);
        return;
    }
    // The move would replace a file marked read-only: refuse instead.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) {
        Fail(Stage::Create, EACCES);
        return;
    }
    const std::size_t slash = wideTarget.find_last_of(L"/\\");
    const std::wstring dir = slash == std::wstring::npos ? std::wstring() : wideTarget.substr(0, slash + 1);
    const std::wstring base = slash == std::wstring::npos ? wideTarget : wideTarget.substr(slash + 1);
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const std::wstring candidate = TemporaryName(dir, base, NextSuffix());
        fd = _wopen(candidate.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            temporary = NativePath(wxString(candidate.c_str()));
        } else if (errno != EEXIST) {
            Fail(Stage::Create, errno);
            return;
        }
    }
    if (fd < 0) Fail(Stage::Create, EEXIST);
}

void AtomicFileWriter::RemoveFile(const std::string& path) { _wunlink(WidePath(path).c_str()); }

unsigned AtomicFileWriter::ProcessId() { return static_cast<unsigned>(_getpid()); }

long AtomicFileWriter::WriteSome(int fd, const char* data, std::size_t size) {
    // _write takes an unsigned count: at most 1 GiB per call.
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
    const int n = _write(fd, data, chunk);
    return n < 0 ? -errno : n;
}

int AtomicFileWriter::FlushData(int fd) { return _commit(fd) == 0 ? 0 : errno; }

int AtomicFileWriter::SyncFile(int fd) { return _commit(fd) == 0 ? 0 : errno; }

int AtomicFileWriter::CloseFile(int fd) { return _close(fd) == 0 ? 0 : errno; }

bool AtomicFileWriter::Commit() {
    if (fd < 0 || !FinishData()) return false;
    // One call replaces the old file by the new one; with WRITE_THROUGH it
    // returns once the move is on the disk. On failure the old file is as it
    // was and the temporary one is removed.
    if (!MoveFileExW(WidePath(temporary).c_str(), WidePath(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Fail(Stage::Replace, ErrnoFromWindowsError(GetLastError()));
        return false;
    }
    temporary.clear();
    return true;
}
