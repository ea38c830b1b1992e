// Plain files on Linux and other POSIX systems.
#include "records/regular_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool StatOf(const wxString& path, struct stat& st) {
    const wxCharBuffer name = path.fn_str();
    return !path.empty() && name.data() && stat(name.data(), &st) == 0;
}
} // namespace

PathKind KindOfPath(const wxString& path) {
    struct stat st;
    if (!StatOf(path, st)) return PathKind::Missing;
    if (S_ISREG(st.st_mode)) return PathKind::RegularFile;
    if (S_ISDIR(st.st_mode)) return PathKind::Folder;
    return PathKind::Other;
}

bool IsSameFile(const wxString& a, const wxString& b) {
    struct stat sa, sb;
    return StatOf(a, sa) && StatOf(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

ReadableFile OpenRegularFileForReading(const wxString& path) {
    ReadableFile file;
    // Looked at before the open, so that no device is opened at all; the
    // open does not wait (a FIFO without a writer would block it), and the
    // open file is looked at again in case the name changed in between.
    if (KindOfPath(path) != PathKind::RegularFile) return file;
    const int fd = open(path.fn_str().data(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return file;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
        close(fd);
        return file;
    }
    file.fd = fd;
    file.size = static_cast<std::uint64_t>(st.st_size);
    return file;
}

long ReadFromFile(int fd, char* dst, std::size_t max) {
    for (;;) {
        const ssize_t n = read(fd, dst, max);
        if (n < 0 && errno == EINTR) continue;
        return static_cast<long>(n);
    }
}

void CloseReadFile(int fd) { close(fd); }
