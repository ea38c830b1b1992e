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

// Turns each record into its version 4 text as it is read, with the flow
// unit its samples are in.
class ConvertingSink : public WorkspaceRecordSink {
public:
    explicit ConvertingSink(const wxString& path_) : path(path_) {}

    void Start(long long declared, std::size_t) override {
        AppendWorkspaceStart(out, static_cast<std::size_t>(declared));
    }

    bool Take(Storage&& record, const WorkspaceUnits& units, long long count, bool,
              WorkspaceScanner& in) override {
        record.SetFlowUnit(units.flowUnit);
        AppendRecordHeader(out, record, static_cast<std::size_t>(count));
        return Flush() && StreamSamples(in, count);
    }

    // Writes what is left and replaces the file; false when that fails.
    bool Finish() { return Flush() && Writer().Commit(); }

    bool WriteFailed() const { return writeFailed; }
    wxString WriteFailure() { return WorkspaceWriteFailure(path, Writer()); }

private:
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
