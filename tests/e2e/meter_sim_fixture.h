/*
 * Gives end-to-end tests a fixture that runs real programs to completion and hands back their exit
 * code and output. Image prepares a memory image, Cli puts the command-line program in front of
 * its arguments, Sim wraps that in the simulator's command line, and Run starts the result and
 * waits. All files live in dir, which is made afresh for each test. Free functions read, write and
 * filter the text files, such as traces and fault scripts, that pass between a test and the
 * simulator.
 */
#pragma once
// The real binaries under pmx-meter-sim: spawn, capture, files, images and traces.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "umockdev_gate.h"

extern char** environ;

namespace e2e {
struct Result {
    // Stays -1 when the program could not be started, which no exit code equals.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as empty text, so a test expecting some content fails in its
// comparison.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the file is complete before a
// program is started on it.
inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The vendor transfers of a trace file, without opens, closes, the
// configuration request or results: "40 4 f800 0000 1 500".
inline std::string VendorTransfers(const std::string& trace) {
    // "ctrl 40 4 f800 0000 1 500 -> 1" becomes "40 4 f800 0000 1 500": five characters go from the
    // front and the cut is made at " ->". With the result gone, a failed transfer and its repeat
    // look the same.
    std::istringstream in(trace);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("ctrl ", 0) == 0 && line.rfind("ctrl 00 ", 0) != 0 && line.rfind("ctrl 80 ", 0) != 0)
            out += line.substr(5, line.find(" ->") - 5) + "\n";
    return out;
}

// Counts occurrences of a text, which need not be a whole line. The search resumes one character
// after each match, so overlapping matches count too.
inline int CountLines(const std::string& text, const std::string& line) {
    int n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

class MeterSim : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ::testing::TempDir() + "pmx-e2e-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
        // The programs keep their data (the site archive) in the test's folder.
        setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
        // Needs dir to exist already, since Run opens the capture files in it.
        RequireUmockdev(Run({PMX_METER_SIM, "--self-test"}).exitCode);
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    Result Run(const std::vector<std::string>& args) {
        // Each run reuses and truncates these two files, so the output is copied into the Result
        // before the next run can overwrite it.
        const std::string out = dir + "/stdout", err = dir + "/stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Holds pointers into args, which must stay unchanged until posix_spawn has returned.
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        Result r;
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            // A program ended by a signal gives 128 plus its number, for example 139 for signal
            // 11.
            r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        r.out = ReadFile(out);
        r.err = ReadFile(err);
        return r;
    }

    // pmx-meter-sim [options] -- PROGRAM ARGS
    Result Sim(std::vector<std::string> simOptions, const std::vector<std::string>& program) {
        simOptions.insert(simOptions.begin(), PMX_METER_SIM);
        simOptions.push_back("--");
        simOptions.insert(simOptions.end(), program.begin(), program.end());
        return Run(simOptions);
    }

    // pmx-meter-sim [options] -- pmxflow-cli ARGS
    Result Cli(const std::vector<std::string>& simOptions, std::vector<std::string> cliArgs) {
        cliArgs.insert(cliArgs.begin(), PMX_CLI);
        return Sim(simOptions, cliArgs);
    }

    // The path is the same at each call, so a second image in a test replaces the first. A failing
    // generator is recorded as a test failure, but the path is still returned.
    std::string Image(std::vector<std::string> options) {
        const std::string path = dir + "/image.bin";
        options.insert(options.begin(), PMX_IMAGE_GEN);
        options.push_back(path);
        EXPECT_EQ(Run(options).exitCode, 0);
        return path;
    }

    std::string dir;
};
} // namespace e2e
