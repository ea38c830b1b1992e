#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "records/file_text_encoding.h"
#include "records/fixed_decimal.h"
#include "records/workspace_file.h"

namespace {

const wchar_t kCannotOpen[] = L"Cannot open File for Reading";

// Reads the file in chunks the way fscanf and fgets would, but with lines of
// any length and without the C library's per-call cost.
class Scanner {
public:
    // Fills dst with up to max bytes; returns the count, 0 at the end, -1 on error.
    using Fill = std::function<long(char* dst, std::size_t max)>;

    // Longest number accepted; a number never needs more.
    static constexpr std::size_t kMaxToken = 4096;

    // A small input gets a buffer of its own size, not a whole chunk.
    Scanner(Fill fill_, std::uint64_t size, std::size_t chunk)
        : fill(std::move(fill_)), totalSize(size),
          buffer(std::max(static_cast<std::size_t>(std::min<std::uint64_t>(chunk, size + 1)), kMaxToken) +
                 kMaxToken) {}

    bool Failed() const { return readError; }
    int Line() const { return line; }
    // Bytes the rest of the input can hold at most.
    std::uint64_t Left() const {
        const std::uint64_t consumed = offset + pos;
        return consumed < totalSize ? totalSize - consumed : 0;
    }

    // "%d": blanks and line ends, an optional sign, decimal digits.
    bool Int(long long& value) {
        if (!SkipSpace()) return false;
        Ensure(kMaxToken);
        const char* p = buffer.data() + pos;
        const char* end = buffer.data() + fill_end;
        bool negative = false;
        if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
        long long v = 0;
        const char* digits = p;
        while (p < end && *p >= '0' && *p <= '9') {
            v = v * 10 + (*p++ - '0');
            if (v > INT_MAX + 1LL) return false;
        }
        if (p == digits || (p == end && !atEnd)) return false;
        value = negative ? -v : v;
        if (value > INT_MAX || value < INT_MIN) return false;
        pos = static_cast<std::size_t>(p - buffer.data());
        return true;
    }

    // "%f".
    bool Float(float& value) {
        if (!SkipSpace()) return false;
        Ensure(kMaxToken);
        const char* end = buffer.data() + fill_end;
        const char* next = ParseFloat(buffer.data() + pos, end, value);
        if (!next || (next == end && !atEnd)) return false; // none, or longer than any number
        pos = static_cast<std::size_t>(next - buffer.data());
        return true;
    }

    // The rest of a line that held numbers: blanks, then the line end.
    bool EndOfLine() {
        for (;;) {
            if (pos == fill_end && !Ensure(1)) return true;
            const char c = buffer[pos];
            if (c == '\n') {
                ++pos;
                ++line;
                return true;
            }
            if (c != ' ' && c != '\t' && c != '\r') return false;
            ++pos;
        }
    }

    // One text line without its line end ("\n" or "\r\n"); false at the end of input.
    bool TextLine(std::string& out) {
        out.clear();
        bool any = false;
        for (;;) {
            if (pos == fill_end && !Ensure(1)) break;
            any = true;
            const char* start = buffer.data() + pos;
            const char* newline = static_cast<const char*>(std::memchr(start, '\n', fill_end - pos));
            if (newline) {
                out.append(start, newline);
                pos = static_cast<std::size_t>(newline - buffer.data()) + 1;
                ++line;
                if (!out.empty() && out.back() == '\r') out.pop_back();
                return true;
            }
            out.append(start, fill_end - pos);
            pos = fill_end;
        }
        if (!out.empty() && out.back() == '\r') out.pop_back();
        return any;
    }

private:
    // Skips blanks and line ends; false at the end of input.
    bool SkipSpace() {
        for (;;) {
            if (pos == fill_end && !Ensure(1)) return false;
            const char c = buffer[pos];
            if (c == '\n') {
                ++line;
            } else if (c != ' ' && c != '\t' && c != '\r' && c != '\v' && c != '\f') {
                return true;
            }
            ++pos;
        }
    }

    // Makes at least n bytes available from pos unless the input ends first;
    // false when none is left.
    bool Ensure(std::size_t n) {
        while (fill_end - pos < n && !atEnd) {
            if (pos > 0 && buffer.size() - fill_end < n) {
                std::memmove(buffer.data(), buffer.data() + pos, fill_end - pos);
                offset += pos;
                fill_end -= pos;
                pos = 0;
            }
            const long got = fill(buffer.data() + fill_end, buffer.size() - fill_end);
            if (got < 0) readError = true;
            if (got <= 0) {
                atEnd = true;
                break;
            }
            fill_end += static_cast<std::size_t>(got);
        }
        return fill_end > pos;
    }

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

int VersionOf(long long mark) {
    switch (mark) {
    case 410000: return 1;
    case 430000: return 2;
    case 460000: return 3;
    case kWorkspaceVersionMark: return 4;
    default: return 0;
    }
}

// Notes are stored as UTF-16 units; a unit that is not one, or a surrogate
// without its partner, becomes U+FFFD.
wxString NotesFromUnits(const std::vector<long long>& units) {
    std::wstring text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const long long u = units[i];
        if (u < 1 || u > 0xFFFF) {
            text += L'\uFFFD';
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                   units[i + 1] <= 0xDFFF) {
            text += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            text += L'\uFFFD';
        } else {
            text += static_cast<wchar_t>(u);
        }
    }
    return wxString(text);
}

wxString DamagedMessage(const wxString& name, int line, std::size_t recordsRead, long long recordsDeclared) {
    wxString text(L"Datoteka radnog prostora je o\u0161te\u0107ena ili nepotpuna: ");
    text << name << L" (red " << line << L"). U\u010ditani zapisi: " << recordsRead << L" od "
         << static_cast<wxLongLong_t>(recordsDeclared) << L".";
    return text;
}

wxString NotWorkspaceMessage(const wxString& name) {
    return wxString(L"Datoteka nije radni prostor ili je o\u0161te\u0107ena: ") + name;
}

// Reads one record after its number line; false when the input ends or does
// not hold what the version needs. headerRead tells whether the record was
// appended (its samples may then be incomplete).
bool ReadRecord(Scanner& in, int version, int number, std::vector<Storage>& records, WorkspaceUnits& units,
                bool& headerRead) {
    headerRead = false;
    std::string bytes;
    if (!in.EndOfLine() || !in.TextLine(bytes)) return false;
    const wxString title = DecodeFileText(bytes);
    wxString dateTime, information;
    if (version >= 1) {
        if (!in.TextLine(bytes)) return false;
        dateTime = DecodeFileText(bytes);
        if (!in.TextLine(bytes)) return false;
        information = DecodeFileText(bytes);
    }
    long long serial = 0;
    if (version >= 2 && !in.Int(serial)) return false;

    wxString notes;
    long long notesX = 0, notesY = 0;
    float flowTarget = 0;
    if (version == 4) {
        std::vector<long long> codes;
        for (long long code;;) {
            if (!in.Int(code)) return false;
            if (code == 0) break;
            codes.push_back(code);
        }
        notes = NotesFromUnits(codes);
        if (!in.Int(notesX) || !in.Int(notesY) || !in.Float(flowTarget)) return false;
    }

    long long interval, pressureCode, metric, flowUnit = 0, spare, count;
    if (!in.Int(interval) || !in.Int(pressureCode) || !in.Int(metric)) return false;
    if (version >= 3 && !in.Int(flowUnit)) return false;
    if (!in.Int(spare) || !in.Int(count) || count < 0) return false;

    Storage record(dateTime, static_cast<int>(interval), version >= 3 ? static_cast<int>(metric) : 1,
                   spare != 0 ? 1 : 0, kFlowLitresPerMinute, number);
    record.SetTitle(title);
    record.SetInformation(information);
    record.SetSerialNumber(static_cast<int>(serial));
    record.SetNotes(notes);
    record.SetNotesPosition(static_cast<int>(notesX), static_cast<int>(notesY));
    record.SetFlowTarget(flowTarget);
    record.SetPressureUnit(static_cast<std::uint8_t>(pressureCode));
    // Never reserve more samples than the rest of the file can hold ("0 0 0 0\n").
    record.ReserveSamples(static_cast<std::size_t>(std::min<std::uint64_t>(count, in.Left() / 8 + 1)));

    units.present = true;
    units.flowUnit = static_cast<std::uint8_t>(version >= 3 ? flowUnit : 0);
    units.pressureUnit = static_cast<std::uint8_t>(pressureCode);
    units.metricUnits = static_cast<std::uint8_t>(metric);
    records.push_back(std::move(record));
    headerRead = true;

    Storage& r = records.back();
    // Samples are parsed in batches and handed over together; a batch cut
    // short by damage still keeps the samples before it.
    constexpr long long kBatch = 1024;
    Sample batch[kBatch];
    for (long long done = 0; done < count;) {
        const long long n = std::min(kBatch, count - done);
        for (long long i = 0; i < n; ++i) {
            Sample& s = batch[i];
            if (!in.Float(s.time) || !in.Float(s.flow) || !in.Float(s.pressure) || !in.Float(s.volume)) {
                r.AddSamples(batch, static_cast<std::size_t>(i));
                return false;
            }
        }
        r.AddSamples(batch, static_cast<std::size_t>(n));
        done += n;
    }
    return true;
}

WorkspaceReadResult Read(Scanner& in, const wxString& name) {
    WorkspaceReadResult result;
    long long first;
    long long declared = 0;
    bool ok = in.Int(first);
    if (ok) {
        result.version = VersionOf(first);
        declared = first;
        if (result.version != 0) ok = in.Int(declared);
    }
    if (!ok || declared < 0) {
        result.status = in.Failed() ? WorkspaceReadStatus::CannotOpen : WorkspaceReadStatus::Damaged;
        result.message = in.Failed() ? wxString(kCannotOpen) : NotWorkspaceMessage(name);
        return result;
    }
    // A record takes a dozen lines at least; a count beyond the file is not believed.
    result.records.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(declared, in.Left() / 16 + 1)));
    for (long long i = 0; i < declared; ++i) {
        bool headerRead = false;
        if (!ReadRecord(in, result.version, static_cast<int>(i + 1), result.records, result.units, headerRead)) {
            if (in.Failed()) {
                result = WorkspaceReadResult{};
                result.status = WorkspaceReadStatus::CannotOpen;
                result.message = kCannotOpen;
                return result;
            }
            result.status = WorkspaceReadStatus::Damaged;
            result.message = DamagedMessage(name, in.Line(), result.records.size(), declared);
            return result;
        }
    }
    if (in.Failed()) {
        result = WorkspaceReadResult{};
        result.status = WorkspaceReadStatus::CannotOpen;
        result.message = kCannotOpen;
    }
    return result;
}

} // namespace

WorkspaceReadResult ReadWorkspace(const wxString& path) {
    WorkspaceReadResult failed;
    failed.status = WorkspaceReadStatus::CannotOpen;
    failed.message = kCannotOpen;
    const wxCharBuffer name = path.fn_str();
    if (path.empty() || !name.data()) return failed;
    const int fd = open(name.data(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failed;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return failed;
    }
    Scanner in(
        [fd](char* dst, std::size_t max) -> long {
            for (;;) {
                const ssize_t n = read(fd, dst, max);
                if (n < 0 && errno == EINTR) continue;
                return static_cast<long>(n);
            }
        },
        static_cast<std::uint64_t>(st.st_size), 1 << 20);
    WorkspaceReadResult result = Read(in, path);
    close(fd);
    return result;
}

WorkspaceReadResult ReadWorkspaceBytes(std::string_view bytes, const wxString& name, std::size_t chunkSize) {
    std::size_t at = 0;
    Scanner in(
        [&](char* dst, std::size_t max) -> long {
            const std::size_t n = std::min({max, chunkSize, bytes.size() - at});
            if (n > 0) std::memcpy(dst, bytes.data() + at, n);
            at += n;
            return static_cast<long>(n);
        },
        bytes.size(), chunkSize);
    return Read(in, name);
}
