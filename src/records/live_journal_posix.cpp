// The live journal's system calls on Linux and other POSIX systems.
#include "records/live_journal.h"
#include "records/live_journal_system.h"

#include <cerrno>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::string LiveJournalDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // With HOME unset or empty the path starts at ".", so the journals land below the working
        // directory.
        base = std::string(home && home[0] ? home : ".") + "/.local/share";
    }
    return base + "/pmxflow";
}

namespace live_journal_system {

// Private to the user: the journal holds their measurements.
bool MakeDirectories(const std::string& dir, int* err) {
    // For "/a/b" the search starts at index 1, past the leading slash, so the rounds create "/a"
    // and then "/a/b"; npos makes substr take the whole path and ends the loop.
    std::string partial;
    std::size_t at = 0;
    while (at != std::string::npos) {
        at = dir.find('/', at + 1);
        partial = dir.substr(0, at);
        if (partial.empty()) continue;
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            *err = errno;
            return false;
        }
    }
    // EEXIST above also covers a plain file of that name, so only this check proves that dir is a
    // folder. An empty dir fails here too.
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *err = ENOTDIR;
        return false;
    }
    return true;
}

void SyncDirectory(const std::string& dir) {
    const int d = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return;
    fsync(d);
    close(d);
}

int CreateHeldFile(const std::string& path) {
    // O_EXCL makes an existing name fail with EEXIST, so a journal already there is never written
    // to.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) flock(fd, LOCK_EX | LOCK_NB); // a fresh file: nobody else can hold it
    return fd;
}

int OpenHeldFile(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return -1;
    // LOCK_NB gives up at once; without it the call would wait until the other holder closes its
    // file.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool HeldElsewhere(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a symbolic link counts as held, as does whatever cannot be
    // examined.
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    // The lock taken for this test ends with the close below, so the answer can be outdated at
    // once; OpenHeldFile has to take the lock itself.
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return !free;
}

int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

long WriteSome(int fd, const char* data, std::size_t size) { return write(fd, data, size); }

long ReadSome(int fd, char* data, std::size_t size) { return read(fd, data, size); }

// fdatasync also flushes the file size needed to read appended data back, but may leave out
// timestamps.
bool SyncData(int fd) { return fdatasync(fd) == 0; }

void CloseFile(int fd) { close(fd); } // also releases the lock

// Removes the file, then lets it go (and its lock).
bool RemoveHeldFile(const std::string& path, int fd) {
    // The name goes while the lock is still held, so no other instance can find the file free in
    // between.
    const bool removed = unlink(path.c_str()) == 0;
    close(fd);
    return removed;
}

std::vector<std::string> FileNamesIn(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
    return names;
}

int ProcessId() { return getpid(); }

} // namespace live_journal_system
