#include "records/workspace_convert.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records/atomic_file_writer.h"
#include "records/sample_line_writer.h"
#include "records/workspace_format.h"
#include "records/workspace_parse.h"

namespace {

// Turns each record into its version 4 text as it is read. Every record
// carries the last record's flow-unit selection, so the records before the
// last wait in memory as text; the last one streams to the file.
class ConvertingSink : public WorkspaceRecordSink {
public:
    explicit ConvertingSink(const wxString& path_) : path(path_) {}

    void Start(long long declared, std::size_t) override {
        AppendWorkspaceStart(out, static_cast<std::size_t>(declared));
    }

    bool Take(Storage&& record, const WorkspaceUnits& units, long long count, bool last,
              WorkspaceScanner& in) override {
        if (!last) {
            pending.push_back({std::move(record), count, std::string()});
            return SamplesAsText(in, count, pending.back().samples);
        }
        const int selection = units.flowUnit;
        for (Pending& p : pending) {
            AppendRecordHeader(out, p.record, selection, static_cast<std::size_t>(p.count));
            if (!Flush() || !Write(p.samples)) return false;
            std::string().swap(p.samples);
        }
        pending.clear();
        AppendRecordHeader(out, record, selection, static_cast<std::size_t>(count));
        return Flush() && StreamSamples(in, count);
    }

    // Writes what is left and replaces the file; false when that fails.
    bool Finish() { return Flush() && Writer().Commit(); }

    bool WriteFailed() const { return writeFailed; }
    wxString WriteFailure() { return WorkspaceWriteFailure(path, Writer()); }

private:
    struct Pending {
        Storage record;
        long long count;
        std::string samples;
    };

    // Appends the lines of count samples to text.
    static bool SamplesAsText(WorkspaceScanner& in, long long count, std::string& text) {
        SampleLineWriter::Numbers numbers;
        for (long long i = 0; i < count; ++i) {
            if (!in.SampleNumbers(numbers)) return false;
            SampleLineWriter::AppendLine(text, numbers);
        }
        return true;
    }

    // Writes the lines of count samples to the file while they are read.
    bool StreamSamples(WorkspaceScanner& in, long long count) {
        SampleLineWriter lines(Writer());
        for (long long i = 0; i < count; ++i) {
            if (!in.SampleNumbers(lines.Next())) return false;
            lines.Added();
            if ((i & 0xFFFF) == 0 && lines.Failed()) break;
        }
        if (!lines.Finish()) {
            writeFailed = true;
            return false;
        }
        return true;
    }

    AtomicFileWriter& Writer() {
        if (!writer) writer = std::make_unique<AtomicFileWriter>(path);
        return *writer;
    }

    bool Write(const std::string& bytes) {
        if (bytes.empty()) return true;
        if (!Writer().Write(bytes)) {
            writeFailed = true;
            return false;
        }
        return true;
    }

    bool Flush() {
        if (!Write(out)) return false;
        out.clear();
        return true;
    }

    wxString path;
    std::unique_ptr<AtomicFileWriter> writer;
    std::string out;
    std::vector<Pending> pending;
    bool writeFailed = false;
};

} // namespace

WorkspaceConvertResult ConvertWorkspace(const wxString& inPath, const wxString& outPath) {
    WorkspaceConvertResult result;
    ConvertingSink sink(outPath);
    result.read = ParseWorkspaceFile(inPath, sink);
    if (result.read.status == WorkspaceReadStatus::CannotOpen) return result;
    if (!sink.WriteFailed() && result.read.ok() && sink.Finish()) {
        result.written.ok = true;
        return result;
    }
    if (sink.WriteFailed() || result.read.ok()) {
        // The reader stopped because the output could not be written, not
        // because of the input.
        result.read = WorkspaceReadResult{};
        result.written.message = sink.WriteFailure();
    }
    return result;
}
