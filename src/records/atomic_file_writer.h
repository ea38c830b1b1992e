#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <wx/string.h>

// Replaces a file only when its new contents are complete: the bytes go to a
// temporary file beside it, which is flushed to disk and then renamed over the
// old one. Until Commit() succeeds the old file is untouched, and a writer
// that is destroyed without a successful Commit() removes its temporary file.
// A large file is flushed on a thread of its own while it is being written,
// so that Commit() has little left to wait for.
class AtomicFileWriter {
public:
    enum class Stage { None, Create, Write, Replace };

    explicit AtomicFileWriter(const wxString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool IsOpen() const { return fd >= 0; }
    bool Write(const char* data, std::size_t size);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    bool Commit();

    // Where and why the first failure happened.
    Stage FailedStage() const { return failedStage; }
    int Error() const { return error; }
    wxString ErrorText() const;
    // The target exists but is no plain file (a FIFO, a device, a socket):
    // refused at Create, since the rename would put a file in its place.
    bool TargetNotAFile() const { return targetNotAFile; }

private:
    void Fail(Stage stage, int err);
    void Discard();
    void NoteWritten(std::size_t n);
    void FlushBehind();
    // Stops the flushing thread; returns the error of a flush that failed, or 0.
    int StopFlushingBehind();
    // Writes some of size bytes (the system's call): how many, or minus the error.
    static long WriteSome(int fd, const char* data, std::size_t size);
    // The file's data on the disk (the system's call); 0 or the error.
    static int FlushData(int fd);
    // Data and metadata on the disk, and closing (the system's calls); 0 or the error.
    static int SyncFile(int fd);
    static int CloseFile(int fd);
    static void RemoveFile(const std::string& path);
    // This process's id (the system's call), for the temporary file's name.
    static unsigned ProcessId();
    // A number for a temporary file's name, another one at each call and in
    // each process.
    static unsigned NextSuffix();
    // Stops the flushing, puts the rest on the disk and closes the file;
    // false (the failure noted) when any of it failed.
    bool FinishData();

    static constexpr std::uint64_t kFlushEvery = 4 << 20;

    std::string target;    // the file to replace, symbolic links resolved
    std::string temporary; // empty when none was created
    int fd = -1;
    Stage failedStage = Stage::None;
    int error = 0;
    bool targetNotAFile = false;

    std::thread flusher;
    std::mutex flushMutex;
    std::condition_variable flushWake;
    std::uint64_t written = 0; // bytes written so far
    std::uint64_t flushed = 0; // bytes the flusher has put on the disk
    bool stopFlushing = false;
    int flushError = 0; // a flush that failed: the final one could no longer report it
};
