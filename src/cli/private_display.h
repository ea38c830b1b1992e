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
    bool Start(std::string& error);
    void Stop();
    // ":N", valid after a successful Start.
    const std::string& Name() const { return m_name; }

  private:
    pid_t m_pid = -1;
    std::string m_name;
};
