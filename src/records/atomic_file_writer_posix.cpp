// AtomicFileWriter on Linux and other POSIX systems: the system's calls.
#include "records/atomic_file_writer.h"

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The temporary file's name: "." + base + "." + up to six digits + ".tmp",
// with base shortened (never inside a UTF-8 sequence) so that the whole name
// stays within the folder's name limit.
std::string TemporaryName(const std::string& dir, const std::string& base, unsigned suffix) {
    long limit = pathconf(dir.c_str(), _PC_NAME_MAX);
    if (limit <= 0) limit = NAME_MAX;
    // Appended, not "." + std::to_string(): GCC 12 warns falsely (-Wrestrict)
    // on that form in an optimised build.
    std::string tail = ".";
    tail += std::to_string(suffix % 1000000u);
    tail += ".tmp";
    const std::size_t room = static_cast<std::size_t>(limit) - 1 - tail.size();
    std::size_t keep = std::min(base.size(), room);
    while (keep > 0 && keep < base.size() && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
    return dir + "/." + base.substr(0, keep) + tail;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const wxString& path) {
    const wxCharBuffer name = path.fn_str();
    if (path.empty() || !name.data() || name.length() == 0) {
        Fail(Stage::Create, ENOENT);
        return;
    }
    target.assign(name.data(), name.length());

    // Saving through a symbolic link replaces the file it points to, not the link.
    struct stat st;
    if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* resolved = realpath(target.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        Fail(Stage::Create, EISDIR);
        return;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        targetNotAFile = true;
        Fail(Stage::Create, EINVAL);
        return;
    }
    // The rename would replace a file that we may not or must not change
    // (read-only even for root), cutting its hard links: refuse instead.
    if (exists && ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
                   faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)) {
        Fail(Stage::Create, EACCES);
        return;
    }

    const std::string base =
        target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
    const std::string dir = DirectoryOf(target);
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const std::string candidate = TemporaryName(dir, base, NextSuffix());
        fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary = candidate;
        } else if (errno != EEXIST) {
            Fail(Stage::Create, errno);
            return;
        }
    }
    if (fd < 0) {
        Fail(Stage::Create, EEXIST);
        return;
    }
    // The new file keeps the owner, group and permissions of the one it
    // replaces, as far as the system lets us (ownership first: chown clears
    // the set-id bits).
    if (exists) {
        (void)fchown(fd, st.st_uid, st.st_gid);
        (void)fchmod(fd, st.st_mode & 07777);
    }
}

void AtomicFileWriter::RemoveFile(const std::string& path) { unlink(path.c_str()); }

unsigned AtomicFileWriter::ProcessId() { return static_cast<unsigned>(getpid()); }

long AtomicFileWriter::WriteSome(int fd, const char* data, std::size_t size) {
    for (;;) {
        const ssize_t n = write(fd, data, size);
        if (n >= 0) return static_cast<long>(n);
        if (errno != EINTR) return -errno;
    }
}

int AtomicFileWriter::FlushData(int fd) { return fdatasync(fd) == 0 ? 0 : errno; }

int AtomicFileWriter::SyncFile(int fd) { return fsync(fd) == 0 ? 0 : errno; }

int AtomicFileWriter::CloseFile(int fd) { return close(fd) == 0 ? 0 : errno; }

bool AtomicFileWriter::Commit() {
    if (fd < 0 || !FinishData()) return false;
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        Fail(Stage::Replace, errno);
        return false;
    }
    temporary.clear();
    // Make the rename itself durable; a failure here loses nothing.
    const int dirFd = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)fsync(dirFd);
        close(dirFd);
    }
    return true;
}
