/*
 * Runs an Xvfb server as a child process and learns its display number through a pipe. Launch
 * forks the child and keeps its pid and the pipe's read end; WaitReady reads the number from there
 * and gives up the descriptor. Between these two steps HandOver and Adopt can carry both values
 * through an exec in an environment variable. Stop ends and reaps the child; Launch and Adopt call
 * it first, so an earlier server is not lost.
 */
#include "cli/private_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kStartTimeoutMs = 15000;
constexpr const char* kHandOverVariable = "PMX_PRIVATE_DISPLAY_HANDOVER";
constexpr int kExecFailed = 127;

long long NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Waits up to timeoutMs for the child to end; true when it has been reaped.
bool ReapWithin(pid_t pid, int timeoutMs, int* status) {
    const long long end = NowMs() + timeoutMs;
    for (;;) {
        const pid_t r = waitpid(pid, status, WNOHANG);
        // Any error but EINTR, such as no child with this pid, counts as ended; status then keeps
        // the 0 the callers gave it.
        if (r == pid || (r < 0 && errno != EINTR)) return true;
        if (NowMs() >= end) return false;
        usleep(2000);
    }
}

} // namespace

bool PrivateDisplay::Launch(std::string& error) {
    Stop();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("cannot start a virtual display: ") + std::strerror(errno);
        return false;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("cannot start a virtual display: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers only a parent that dies after prctl; one that died before it
        // shows as a changed parent pid.
        if (getppid() != parent) _exit(kExecFailed); // the parent is already gone
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, 0);
            dup2(devNull, 1);
            dup2(devNull, 2);
        }
        // The server writes its display number to this descriptor when ready.
        if (fds[1] == 3 ? fcntl(3, F_SETFD, 0) < 0 : dup2(fds[1], 3) < 0) _exit(kExecFailed);
        // Names the descriptor set up just above. dup2 onto the same number would leave
        // close-on-exec set, hence the separate case for a pipe end that is already 3.
        char fd[] = "3";
        // Without GLX: the server then loads no OpenGL driver, which took
        // half of its start, and the charts draw into memory bitmaps anyway.
        char* const argv[] = {const_cast<char*>("Xvfb"),
                              const_cast<char*>("-displayfd"),
                              fd,
                              const_cast<char*>("-screen"),
                              const_cast<char*>("0"),
                              const_cast<char*>("1024x768x24"),
                              const_cast<char*>("-nolisten"),
                              const_cast<char*>("tcp"),
                              const_cast<char*>("-extension"),
                              const_cast<char*>("GLX"),
                              nullptr};
        execvp("Xvfb", argv);
        _exit(kExecFailed);
    }
    // If the parent kept its write end, a server that died would never show as end of file, and
    // WaitReady would sit out its full timeout.
    close(fds[1]);
    m_pid = pid;
    m_readyFd = fds[0];
    return true;
}

bool PrivateDisplay::WaitReady(std::string& error) {
    if (m_readyFd < 0) {
        error = "cannot start a virtual display: Xvfb did not start";
        return false;
    }
    const int readyFd = m_readyFd;
    // This function closes the descriptor itself, so the Stop on the failure path must not find
    // it.
    m_readyFd = -1;
    std::string number;
    bool complete = false;
    const long long end = NowMs() + kStartTimeoutMs;
    while (!complete) {
        // Worked out anew on each pass, so signals and partial reads do not stretch the 15
        // seconds.
        const long long left = end - NowMs();
        if (left <= 0) break;
        pollfd p{readyFd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[16];
        const ssize_t got = read(readyFd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break; // the server closed the pipe without a number: it failed
        // The number may come in pieces: "1" and then "2\n" give :12. A seventh digit or any other
        // character also ends it.
        for (ssize_t i = 0; i < got && !complete; ++i) {
            if (buffer[i] == '\n')
                complete = true;
            else if (buffer[i] >= '0' && buffer[i] <= '9' && number.size() < 6)
                number += buffer[i];
            else
                complete = true;
        }
    }
    close(readyFd);
    if (complete && !number.empty()) {
        m_name = ":" + number;
        return true;
    }

    int status = 0;
    // Time to end by itself, so that its own exit status is seen before Stop sends a signal.
    const bool ended = ReapWithin(m_pid, 2000, &status);
    // A reaped pid may be given to another process, which Stop must not signal.
    if (ended) m_pid = -1;
    Stop();
    if (ended && WIFEXITED(status) && WEXITSTATUS(status) == kExecFailed)
        error = "cannot start a virtual display: Xvfb is not installed (or set DISPLAY)";
    else
        error = "cannot start a virtual display: Xvfb did not start";
    return false;
}

void PrivateDisplay::Stop() {
    m_name.clear();
    if (m_readyFd >= 0) {
        close(m_readyFd);
        m_readyFd = -1;
    }
    // kill with 0 or -1 would reach a whole group of processes or more, not one server.
    if (m_pid <= 0) return;
    int status = 0;
    kill(m_pid, SIGTERM);
    if (!ReapWithin(m_pid, 3000, &status)) {
        kill(m_pid, SIGKILL);
        ReapWithin(m_pid, 3000, &status);
    }
    m_pid = -1;
}

bool PrivateDisplay::HandOver() {
    // Works only between Launch and WaitReady, while the descriptor is held. Clearing the flag
    // matters because Launch made the pipe close-on-exec.
    if (m_pid <= 0 || m_readyFd < 0 || fcntl(m_readyFd, F_SETFD, 0) != 0) return false;
    const std::string value = std::to_string(m_pid) + ":" + std::to_string(m_readyFd);
    if (setenv(kHandOverVariable, value.c_str(), 1) != 0) return false;
    // Passed on: nothing to stop here, whatever exec does.
    m_pid = -1;
    m_readyFd = -1;
    return true;
}

bool PrivateDisplay::Adopt() {
    Stop();
    const char* value = std::getenv(kHandOverVariable);
    const std::string text = value ? value : "";
    unsetenv(kHandOverVariable);
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size() ||
        text.find_first_not_of("0123456789:") != std::string::npos || text.size() > 24)
        return false;
    const pid_t pid = static_cast<pid_t>(std::atol(text.substr(0, colon).c_str()));
    const int fd = std::atoi(text.c_str() + colon + 1);
    // Only a server this process started itself: the variable may come from
    // anywhere, and Stop signals the pid.
    int status = 0;
    struct stat info {};
    // 0 means a child that still runs. A pid that is not our child gives -1, and a child that has
    // ended is reaped right here.
    if (pid <= 0 || waitpid(pid, &status, WNOHANG) != 0) return false;
    if (fd < 3 || fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode)) {
        m_pid = pid;
        Stop();
        return false;
    }
    // Undoes HandOver's change, so programs started later do not inherit the pipe.
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    m_pid = pid;
    m_readyFd = fd;
    return true;
}
