#pragma once
// The live journal's system calls, one file per system (live_journal_posix.cpp,
// live_journal_win.cpp). Only live_journal.cpp uses them. A journal is held
// while its file is open (a lock on Linux, no sharing on Windows), so that a
// second instance of the program never takes a running recording for a
// left-over one.
#include <cstddef>
#include <string>
#include <vector>

namespace live_journal_system {

// mkdir -p; false with *err set when dir is no folder afterwards.
bool MakeDirectories(const std::string& dir, int* err);
// A new name in dir survives a power cut.
void SyncDirectory(const std::string& dir);

// A new file, held, for appending; -1 with errno set.
int CreateHeldFile(const std::string& path);
// A left-over file, held, for appending; -1 when another process holds it or
// it cannot be opened.
int OpenHeldFile(const std::string& path);
// True unless path is a plain file that no process holds.
bool HeldElsewhere(const std::string& path);
int OpenForReading(const std::string& path);

// Some of size bytes: how many, or -1 with errno set.
long WriteSome(int fd, const char* data, std::size_t size);
long ReadSome(int fd, char* data, std::size_t size);
bool SyncData(int fd);
// Closes the file (and lets it go).
void CloseFile(int fd);
// Removes the held file and closes it; false when it could not be removed.
bool RemoveHeldFile(const std::string& path, int fd);

std::vector<std::string> FileNamesIn(const std::string& dir);
int ProcessId();

} // namespace live_journal_system
