#pragma once
#include <sys/types.h>

#include <string>

// An X server of this process's own (Xvfb on a free display number) for
// drawing without a screen. It is stopped when the object goes away and,
// should this process die first, by the kernel (parent-death signal), so it
// never outlives the command.
class PrivateDisplay {
public:
    PrivateDisplay() = default;
    ~PrivateDisplay() { Stop(); }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Starts the server and waits until it accepts connections. On failure
    // error says why and nothing is left running.
    bool Start(std::string& error) { return Launch(error) && WaitReady(error); }
    // The same in two steps, so that other work can be done while the
    // server starts.
    bool Launch(std::string& error);
    bool WaitReady(std::string& error);
    // A launched server passed on through exec (the program that starts
    // without the GUI toolkit launches it, so that it starts while the
    // other program loads): HandOver puts it in the environment and keeps it
    // open across exec; Adopt takes it from there, when it is this
    // process's own child, and clears the variable either way.
    bool HandOver();
    bool Adopt();
    void Stop();
    // ":N", valid after a successful Start.
    const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = -1;
    int m_readyFd = -1; // the server writes its display number here
    std::string m_name;
};
