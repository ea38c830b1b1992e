#pragma once
#include <functional>

// Runs the registered benchmarks inside an initialised wx application:
// setUp after wx is up, tearDown after the run. Returns the exit code.
int RunWxBenchmarks(int argc, char** argv, const std::function<void()>& setUp,
                    const std::function<void()>& tearDown);
