#pragma once
// pmxflow-cli on Windows: UTF-8 arguments and output, and the hand-over to
// the program beside it.
#ifdef _WIN32
#include <string>
#include <vector>

// The command line's arguments in UTF-8, from the wide command line (the
// narrow one has the ANSI code page, which loses letters such as č and ž).
std::vector<std::string> Utf8Arguments();

// stdout and stderr write the bytes as given (UTF-8, "\n" line ends, as on
// Linux), and the console shows UTF-8.
void UseUtf8Console();

// Runs the program dir/name (dir relative to this program's folder) with this
// process's arguments and waits for it; its exit code (2 when it crashed),
// or -1 when it is not there.
int RunProgramBeside(const std::string& relativeDir, const std::string& name);
#endif
