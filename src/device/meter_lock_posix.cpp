// The meter lock on POSIX: flock on a file in the system's lock folder. The
// lock goes with the descriptor, so a crash cannot leave it behind.
#include "device/meter_lock.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string LockFolder() {
    if (const char* dir = std::getenv("PMX_METER_LOCK_DIR"); dir != nullptr && *dir != '\0') {
        std::error_code ignored; // a test's folder may not exist yet
        std::filesystem::create_directories(dir, ignored);
        return dir;
    }
    struct stat st {};
    if (::stat("/run/lock", &st) == 0 && S_ISDIR(st.st_mode)) return "/run/lock";
    return "/var/lock";
}

int OpenLockFile(const std::string& path) {
    // Opened read-only: flock needs no more, and another user's file can be
    // used as it is. Without O_CREAT first, since a sticky folder refuses
    // O_CREAT on a file someone else made.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path.c_str(), flags);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0644);
        if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), flags);
    }
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

std::unique_ptr<MeterLock> MeterLock::Take(const std::string& key, Status& status) {
    status = Status::Unused;
    const int fd = OpenLockFile(LockFolder() + "/pmxflow-meter-" + key + ".lock");
    if (fd < 0) return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        status = errno == EWOULDBLOCK ? Status::Busy : Status::Unused;
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<MeterLock> lock(new MeterLock);
    lock->fd = fd;
    status = Status::Held;
    return lock;
}

MeterLock::~MeterLock() {
    if (fd >= 0) ::close(fd); // releases the flock
}
