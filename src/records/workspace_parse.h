#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "records/fixed_decimal.h"
#include "records/storage.h"
#include "records/workspace_file.h"

// The workspace file's grammar, shared by the reader (records into memory)
// and the converter (records straight into a new file).

// Reads the file in chunks the way fscanf and fgets would, but with lines of
// any length and without the C library's per-call cost.
class WorkspaceScanner {
public:
    // Fills dst with up to max bytes; returns the count, 0 at the end, -1 on error.
    using Fill = std::function<long(char* dst, std::size_t max)>;

    // Longest number accepted; a number never needs more.
    static constexpr std::size_t kMaxToken = 4096;

    WorkspaceScanner(Fill fill, std::uint64_t size, std::size_t chunk);

    bool Failed() const { return readError; }
    int Line() const { return line; }
    // Bytes taken from the input so far.
    std::uint64_t Consumed() const { return offset + pos; }
    // Bytes the rest of the input can hold at most.
    std::uint64_t Left() const {
        const std::uint64_t consumed = Consumed();
        return consumed < totalSize ? totalSize - consumed : 0;
    }

    // "%d": blanks and line ends, an optional sign, decimal digits.
    bool Int(long long& value);
    // "%f".
    bool Float(float& value);
    // "%f %f %f %f": one sample's four numbers, their values not yet
    // worked out (see ScannedValue).
    bool SampleNumbers(ScannedFloat (&numbers)[4]);
    // The rest of a line that held numbers: blanks, then the line end.
    bool EndOfLine();
    // One text line without its line end ("\n" or "\r\n"); false at the end
    // of input and when the line is longer than maxLength bytes.
    bool TextLine(std::string& out, std::size_t maxLength = kMaxWorkspaceLine);
    // Skips blanks and line ends; false when nothing else follows.
    bool SkipBlanks();

private:
    bool SkipSpace();
    bool Number(ScannedFloat& number);
    bool Ensure(std::size_t n);

    Fill fill;
    std::uint64_t totalSize;
    std::vector<char> buffer;
    std::size_t pos = 0;      // next byte
    std::size_t fill_end = 0; // end of the bytes read into buffer
    std::uint64_t offset = 0; // file offset of buffer[0]
    bool atEnd = false;
    bool readError = false;
    int line = 1;
};

// Where the records of a workspace go once their headers are read.
class WorkspaceRecordSink {
public:
    virtual ~WorkspaceRecordSink() = default;
    // Called once before the first record: the number of records the file
    // declares, and the number it can hold at most.
    virtual void Start(long long /*declared*/, std::size_t /*atMost*/) {}
    // Takes record (all but its samples) and reads its count samples from
    // in; units are the unit settings it leaves, last tells whether it is the
    // file's last record. False when the samples are damaged or cannot be kept.
    virtual bool Take(Storage&& record, const WorkspaceUnits& units, long long count, bool last,
                      WorkspaceScanner& in) = 0;
};

// Parses a workspace from in, handing each record to sink. The result holds
// no records (the sink has them); its status, version, units and message are
// those of the file.
WorkspaceReadResult ParseWorkspace(WorkspaceScanner& in, const wxString& name, WorkspaceRecordSink& sink);
// The same for a file; the status is CannotOpen when it cannot be read.
WorkspaceReadResult ParseWorkspaceFile(const wxString& path, WorkspaceRecordSink& sink);
// The same from memory, in chunks of at most chunkSize bytes.
WorkspaceReadResult ParseWorkspaceBytes(std::string_view bytes, const wxString& name, std::size_t chunkSize,
                                        WorkspaceRecordSink& sink);
