/*
 * Turns samples into text lines and writes them to a file on a second thread. A few batches
 * circulate: the calling thread fills one and queues it in full, and Run writes the oldest and
 * returns it to free. The mutex guards both lists and the done and failed flags, while a batch
 * outside the lists belongs to the thread that took it. Finish comes last, since it queues the
 * partly filled batch and joins the thread.
 */
#include "records/sample_line_writer.h"

SampleLineWriter::SampleLineWriter(AtomicFileWriter& file_) : file(file_) {
    for (Batch& b : batches) {
        // Left uninitialised: memory touched for the first time costs more
        // than formatting into it, and only the part a batch needs is touched.
        b.text.reset(new char[kBatch * kMaxSampleLine]);
    }
    batch = &batches[0];
    for (std::size_t i = 1; i < batches.size(); ++i) free.push_back(&batches[i]);
    // Started last, because Run may use the batches and lists at once.
    worker = std::thread([this] { Run(); });
}

SampleLineWriter::~SampleLineWriter() { Finish(); }

char* SampleLineWriter::FormatLine(char* p, const Numbers& numbers) {
    return FormatSampleLine(p, ScannedValue(numbers[0]), ScannedValue(numbers[1]), ScannedValue(numbers[2]),
                            ScannedValue(numbers[3]));
}

void SampleLineWriter::AppendLine(std::string& out, const Numbers& numbers) {
    char line[kMaxSampleLine];
    out.append(line, static_cast<std::size_t>(FormatLine(line, numbers) - line));
}

void SampleLineWriter::Format(Batch& b) {
    char* p = b.text.get();
    for (std::size_t i = 0; i < b.count; ++i) p = FormatLine(p, b.samples[i]);
    b.length = static_cast<std::size_t>(p - b.text.get());
    b.formatted = true;
}

void SampleLineWriter::HandOver() {
    bool behind;
    {
        std::lock_guard<std::mutex> lock(mutex);
        behind = !full.empty();
    }
    // Formatting costs more than finding the numbers: when the writing thread
    // has batches waiting, this one formats its batch itself.
    if (behind) Format(*batch);
    std::unique_lock<std::mutex> lock(mutex);
    full.push_back(batch);
    changed.notify_all();
    // Blocks only while every other batch is queued or being written, which bounds the memory
    // used. Run returns batches even after a failed write, so this wait still ends.
    changed.wait(lock, [this] { return !free.empty(); });
    batch = free.back();
    free.pop_back();
}

bool SampleLineWriter::Finish() {
    // A second call, such as the destructor's after an explicit Finish, finds no thread to join
    // and just reports the result.
    if (worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // batch still points at the queued batch afterwards, so no sample may be added once
            // Finish has begun.
            if (batch->count > 0) full.push_back(batch);
            done = true;
        }
        changed.notify_all();
        worker.join();
    }
    std::lock_guard<std::mutex> lock(mutex);
    return !failed;
}

bool SampleLineWriter::Failed() {
    std::lock_guard<std::mutex> lock(mutex);
    return failed;
}

void SampleLineWriter::Run() {
    for (;;) {
        Batch* next = nullptr;
        bool dropping = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [this] { return !full.empty() || done; });
            // done alone does not end the loop: batches still queued are taken first.
            if (full.empty()) return;
            next = full.front();
            full.erase(full.begin());
            dropping = failed;
        }
        bool written = true;
        if (!dropping) {
            if (!next->formatted) Format(*next);
            // Runs without the mutex, so the other thread can go on filling and queueing batches
            // meanwhile.
            written = file.Write(next->text.get(), next->length);
        }
        // Reset before the batch enters free, since the other thread may take it from there at
        // once and count from 0.
        next->count = 0;
        next->formatted = false;
        std::lock_guard<std::mutex> lock(mutex);
        if (!written) failed = true;
        free.push_back(next);
        changed.notify_all();
    }
}
