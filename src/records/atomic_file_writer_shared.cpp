// What AtomicFileWriter does alike on every system: giving up, writing,
// flushing what has been written on a thread of its own while the writing
// goes on, and putting the rest on the disk before the file may replace the
// old one; the temporary file's number and the error's text. The system's
// calls are in atomic_file_writer_posix.cpp and atomic_file_writer_win.cpp.
#include "records/atomic_file_writer.h"

#include <ctime>
#include <system_error>

#include "records/file_refusal_texts.h"

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Fail(Stage stage, int err) {
    if (failedStage == Stage::None) {
        failedStage = stage;
        error = err;
    }
    Discard();
}

void AtomicFileWriter::Discard() {
    StopFlushingBehind();
    if (fd >= 0) {
        (void)CloseFile(fd);
        fd = -1;
    }
    if (!temporary.empty()) {
        RemoveFile(temporary);
        temporary.clear();
    }
}

bool AtomicFileWriter::Write(const char* data, std::size_t size) {
    if (fd < 0) return false;
    while (size > 0) {
        const long n = WriteSome(fd, data, size);
        if (n < 0) {
            Fail(Stage::Write, static_cast<int>(-n));
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        NoteWritten(static_cast<std::size_t>(n));
    }
    return true;
}

void AtomicFileWriter::NoteWritten(std::size_t n) {
    std::lock_guard<std::mutex> lock(flushMutex);
    written += n;
    if (written - flushed < kFlushEvery) return;
    if (!flusher.joinable()) {
        flusher = std::thread([this] { FlushBehind(); });
    } else {
        flushWake.notify_one();
    }
}

// Flushes what has been written whenever kFlushEvery more bytes are there.
// A flush waits for the disk, not for the processor, so it runs beside the
// writing; the final flush then has only the rest to do.
void AtomicFileWriter::FlushBehind() {
    std::unique_lock<std::mutex> lock(flushMutex);
    for (;;) {
        flushWake.wait(lock, [this] { return stopFlushing || written - flushed >= kFlushEvery; });
        if (stopFlushing) return;
        const std::uint64_t upTo = written;
        lock.unlock();
        const int err = FlushData(fd);
        lock.lock();
        if (err != 0 && flushError == 0) flushError = err;
        flushed = upTo;
    }
}

int AtomicFileWriter::StopFlushingBehind() {
    if (flusher.joinable()) {
        {
            std::lock_guard<std::mutex> lock(flushMutex);
            stopFlushing = true;
        }
        flushWake.notify_one();
        flusher.join();
    }
    return flushError;
}

bool AtomicFileWriter::FinishData() {
    if (const int err = StopFlushingBehind()) {
        Fail(Stage::Write, err);
        return false;
    }
    if (const int err = SyncFile(fd)) {
        Fail(Stage::Write, err);
        return false;
    }
    const int err = CloseFile(fd);
    fd = -1;
    if (err != 0) {
        Fail(Stage::Write, err);
        return false;
    }
    return true;
}

// Process id, call count and time mixed, so that two writers seldom pick the
// same name; the exclusive create catches the rest.
unsigned AtomicFileWriter::NextSuffix() {
    static unsigned counter = 0;
    return (ProcessId() << 12) ^ (counter++ * 2654435761u) ^ static_cast<unsigned>(std::time(nullptr));
}

wxString AtomicFileWriter::ErrorText() const {
    if (targetNotAFile) return NotARegularFileReason();
    if (error == 0) return wxString();
    return wxString::FromUTF8(std::generic_category().message(error).c_str());
}
