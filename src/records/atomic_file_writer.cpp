/*
 * Writes new contents to a hidden temporary file in the target's own folder, then renames it over
 * the target, which needs both on one file system. The constructor opens the temporary file, Write
 * fills it and Commit ends the sequence. They share fd: once it is -1, Write and Commit return
 * false. Failures go through Fail, which records the cause and cleans up.
 */
#include "records/atomic_file_writer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string DirectoryOf(const std::string& path) {
    // "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".", so the result can always be
    // opened as a folder name.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

unsigned NextSuffix() {
    static unsigned counter = 0;
    return (static_cast<unsigned>(getpid()) << 12) ^ (counter++ * 2654435761u) ^ static_cast<unsigned>(time(nullptr));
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

    const std::string base = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
    const std::string dir = DirectoryOf(target);
    // O_EXCL refuses a name already in use instead of overwriting that file. Only this clash earns
    // another try with a new suffix; any other error would repeat, so it ends the loop.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        std::string candidate = dir + "/." + base + "." + std::to_string(NextSuffix() % 1000000u) + ".tmp";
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
    // The new file keeps the permissions of the one it replaces.
    if (exists) (void)fchmod(fd, st.st_mode & 07777);
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Fail(Stage stage, int err) {
    // The first failure is kept, so a later one cannot hide the cause.
    if (failedStage == Stage::None) {
        failedStage = stage;
        error = err;
    }
    Discard();
}

void AtomicFileWriter::Discard() {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
    // Commit empties this name after the rename, so the destructor then has nothing to remove.
    if (!temporary.empty()) {
        unlink(temporary.c_str());
        temporary.clear();
    }
}

bool AtomicFileWriter::Write(const char* data, std::size_t size) {
    if (fd < 0) return false;
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(Stage::Write, errno);
            return false;
        }
        // The system may take less than asked: of 10000 bytes with n = 4096, 5904 remain for the
        // next pass.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::Commit() {
    if (fd < 0) return false;
    // The data must be on the disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    if (fsync(fd) != 0) {
        Fail(Stage::Write, errno);
        return false;
    }
    const int closed = close(fd);
    // Cleared before the result is checked, so that Fail does not close the same descriptor again.
    fd = -1;
    if (closed != 0) {
        Fail(Stage::Write, errno);
        return false;
    }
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

wxString AtomicFileWriter::ErrorText() const {
    if (error == 0) return wxString();
    return wxString::FromUTF8(std::generic_category().message(error).c_str());
}
