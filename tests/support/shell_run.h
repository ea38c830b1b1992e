#pragma once
// Runs a shell command in a folder and keeps what it printed: the command
// line tests' way of running pmxflow-cli as a user does.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

struct ShellOutcome {
    int status;
    std::string out;
    std::string err;
};

inline ShellOutcome RunShellIn(const std::filesystem::path& dir, const std::string& command) {
    const std::string line = "cd '" + dir.string() + "' && " + command + " >stdout.txt 2>stderr.txt";
    const int raw = std::system(line.c_str());
    auto text = [&dir](const char* name) {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        std::filesystem::remove(dir / name);
        return all.str();
    };
    ShellOutcome run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text("stdout.txt"), text("stderr.txt")};
    return run;
}
