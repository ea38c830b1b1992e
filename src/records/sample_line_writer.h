#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "records/atomic_file_writer.h"
#include "records/fixed_decimal.h"
#include "records/workspace_format.h"

// Writes sample lines ("%f %f %f %f\n") to a file on a thread of its own,
// working out the numbers' values there too, so that reading the next
// samples and writing the last ones overlap. When that thread falls behind,
// the reading thread formats its batch itself.
class SampleLineWriter {
public:
    using Numbers = ScannedFloat[4];

    explicit SampleLineWriter(AtomicFileWriter& file);
    ~SampleLineWriter();
    SampleLineWriter(const SampleLineWriter&) = delete;
    SampleLineWriter& operator=(const SampleLineWriter&) = delete;

    // Where the next sample's numbers go (see Added).
    Numbers& Next() { return batch->samples[batch->count]; }
    // Counts the sample written into Next().
    void Added() {
        if (++batch->count == kBatch) HandOver();
    }
    // Waits until every sample added is written; false when a write failed.
    bool Finish();
    // Whether a write has failed (the rest is then dropped).
    bool Failed();

    // Appends the line of one sample's numbers to out.
    static void AppendLine(std::string& out, const Numbers& numbers);
    // The same at p, which has room for kMaxSampleLine characters; returns the end.
    static char* FormatLine(char* p, const Numbers& numbers);

private:
    static constexpr std::size_t kBatch = 4096;
    struct Batch {
        std::vector<Numbers> samples = std::vector<Numbers>(kBatch);
        std::size_t count = 0;
        std::unique_ptr<char[]> text; // the lines, once formatted
        std::size_t length = 0;
        bool formatted = false;
    };

    static void Format(Batch& b);
    void HandOver();
    void Run();

    AtomicFileWriter& file;
    std::vector<Batch> batches = std::vector<Batch>(4);
    Batch* batch; // the one being filled
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Batch*> full; // in order, oldest first
    std::vector<Batch*> free;
    bool done = false;
    bool failed = false;
    std::thread worker;
};
