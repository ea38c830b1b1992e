#pragma once
#include <cstddef>
#include <cstdint>
#include <wx/string.h>

// The program reads and replaces plain files only. A FIFO would block a
// read forever, a device could feed it without end, and putting a file in
// the place of either (or of a folder) would break whatever uses it.

enum class PathKind {
    Missing,     // nothing there (or nothing that can be looked at)
    RegularFile, // a plain file, or a link to one
    Folder,
    Other, // a FIFO, a device, a socket
};

// What path names, links followed.
PathKind KindOfPath(const wxString& path);

// True when a and b name one existing file, through links or other names of
// it (on POSIX the device and inode, on Windows the volume and file index).
bool IsSameFile(const wxString& a, const wxString& b);

// A plain file open for reading, or fd -1.
struct ReadableFile {
    int fd = -1;
    std::uint64_t size = 0;
};

// Opens path for reading when it is a plain file; never waits on what is not.
ReadableFile OpenRegularFileForReading(const wxString& path);
// Reads up to max bytes: the count, 0 at the end, -1 on an error.
long ReadFromFile(int fd, char* dst, std::size_t max);
void CloseReadFile(int fd);
