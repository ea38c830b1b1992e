#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Called from SetUp with the exit code of `pmx-meter-sim --self-test`. A
// machine where umockdev cannot run at all may opt out with
// PMX_ALLOW_NO_UMOCKDEV=1; anywhere else the tests fail rather than skip,
// because a suite that silently skips tests nothing.
inline void RequireUmockdev(int selfTestExit) {
    if (selfTestExit != 77) return;
    const char* optOut = std::getenv("PMX_ALLOW_NO_UMOCKDEV");
    if (optOut != nullptr && std::string(optOut) == "1") GTEST_SKIP() << "umockdev does not work here";
    FAIL() << "umockdev does not work here (PMX_ALLOW_NO_UMOCKDEV=1 skips these tests)";
}
