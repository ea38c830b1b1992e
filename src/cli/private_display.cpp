#include "cli/private_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr int kStartTimeoutMs = 15000;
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
        if (r == pid || (r < 0 && errno != EINTR)) return true;
        if (NowMs() >= end) return false;
        usleep(2000);
    }
}

} // namespace

bool PrivateDisplay::Start(std::string& error) {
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
        if (getppid() != parent) _exit(kExecFailed); // the parent is already gone
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, 0);
            dup2(devNull, 1);
            dup2(devNull, 2);
        }
        // The server writes its display number to this descriptor when ready.
        if (fds[1] == 3 ? fcntl(3, F_SETFD, 0) < 0 : dup2(fds[1], 3) < 0) _exit(kExecFailed);
        char fd[] = "3";
        // Without GLX: the server then loads no OpenGL driver, which took
        // half of its start, and the charts draw into memory bitmaps anyway.
        char* const argv[] = {
            const_cast<char*>("Xvfb"),      const_cast<char*>("-displayfd"), fd,
            const_cast<char*>("-screen"),   const_cast<char*>("0"),          const_cast<char*>("1024x768x24"),
            const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),        const_cast<char*>("-extension"),
            const_cast<char*>("GLX"),       nullptr};
        execvp("Xvfb", argv);
        _exit(kExecFailed);
    }
    close(fds[1]);
    m_pid = pid;

    std::string number;
    bool complete = false;
    const long long end = NowMs() + kStartTimeoutMs;
    while (!complete) {
        const long long left = end - NowMs();
        if (left <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[16];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break; // the server closed the pipe without a number: it failed
        for (ssize_t i = 0; i < got && !complete; ++i) {
            if (buffer[i] == '\n')
                complete = true;
            else if (buffer[i] >= '0' && buffer[i] <= '9' && number.size() < 6)
                number += buffer[i];
            else
                complete = true;
        }
    }
    close(fds[0]);
    if (complete && !number.empty()) {
        m_name = ":" + number;
        return true;
    }

    int status = 0;
    const bool ended = ReapWithin(m_pid, 2000, &status);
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
    if (m_pid <= 0) return;
    int status = 0;
    kill(m_pid, SIGTERM);
    if (!ReapWithin(m_pid, 3000, &status)) {
        kill(m_pid, SIGKILL);
        ReapWithin(m_pid, 3000, &status);
    }
    m_pid = -1;
}
