#include "records/workspace_parse.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "records/file_text_encoding.h"
#include "records/fixed_decimal.h"
#include "records/regular_file.h"

namespace {
// What scanf's "%d" and "%f" skip before a number.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
} // namespace

// A small input gets a buffer of its own size, not a whole chunk.
WorkspaceScanner::WorkspaceScanner(Fill fill_, std::uint64_t size, std::size_t chunk)
    : fill(std::move(fill_)), totalSize(size),
      buffer(std::max(static_cast<std::size_t>(std::min<std::uint64_t>(chunk, size + 1)), 4 * kMaxToken) +
             4 * kMaxToken) {}

bool WorkspaceScanner::Int(long long& value) {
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

bool WorkspaceScanner::Float(float& value) {
    ScannedFloat number;
    if (!Number(number)) return false;
    value = ScannedValue(number);
    return true;
}

bool WorkspaceScanner::Number(ScannedFloat& number) {
    if (!SkipSpace()) return false;
    Ensure(kMaxToken);
    const char* end = buffer.data() + fill_end;
    const char* next = ScanFloat(buffer.data() + pos, end, number);
    if (!next || (next == end && !atEnd)) return false; // none, or longer than any number
    pos = static_cast<std::size_t>(next - buffer.data());
    return true;
}

bool WorkspaceScanner::SampleNumbers(ScannedFloat (&numbers)[4]) {
    // Room for four numbers at once, so that none of them needs a refill;
    // the usual single line end before them is passed over here.
    if (fill_end - pos > 4 * kMaxToken + 1 && buffer[pos] == '\n' && !IsBlank(buffer[pos + 1])) {
        ++pos;
        ++line;
    } else {
        if (!SkipSpace()) return false;
        Ensure(4 * kMaxToken);
    }
    const char* const end = buffer.data() + fill_end;
    const char* p = buffer.data() + pos;
    for (int k = 0; k < 4; ++k) {
        // Anything but one blank before the next number, or a number that
        // might not be whole in the buffer, goes the general way.
        const bool oneBlank = k == 0 || (end - p >= 2 && p[0] == ' ' && !IsBlank(p[1]));
        if (!oneBlank || (static_cast<std::size_t>(end - p) < kMaxToken + 1 && !atEnd)) {
            pos = static_cast<std::size_t>(p - buffer.data());
            for (; k < 4; ++k)
                if (!Number(numbers[k])) return false;
            return true;
        }
        if (k > 0) ++p;
        const char* next = ScanFloat(p, end, numbers[k]);
        if (!next || (next == end && !atEnd)) {
            pos = static_cast<std::size_t>(p - buffer.data());
            return false;
        }
        p = next;
    }
    pos = static_cast<std::size_t>(p - buffer.data());
    return true;
}

bool WorkspaceScanner::EndOfLine() {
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

bool WorkspaceScanner::TextLine(std::string& out, std::size_t maxLength) {
    out.clear();
    bool any = false;
    for (;;) {
        if (pos == fill_end && !Ensure(1)) break;
        any = true;
        const char* start = buffer.data() + pos;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', fill_end - pos));
        // Never more than the longest line and its "\r" in memory.
        const std::size_t take = newline ? static_cast<std::size_t>(newline - start) : fill_end - pos;
        if (out.size() + take > maxLength + 1) return false;
        out.append(start, take);
        if (newline) {
            pos = static_cast<std::size_t>(newline - buffer.data()) + 1;
            ++line;
            if (!out.empty() && out.back() == '\r') out.pop_back();
            return out.size() <= maxLength;
        }
        pos = fill_end;
    }
    if (!out.empty() && out.back() == '\r') out.pop_back();
    return any && out.size() <= maxLength;
}

bool WorkspaceScanner::SkipBlanks() { return SkipSpace(); }

// Skips blanks and line ends; false at the end of input.
bool WorkspaceScanner::SkipSpace() {
    for (;;) {
        if (pos == fill_end && !Ensure(1)) return false;
        const char c = buffer[pos];
        if (c == '\n') {
            ++line;
        } else if (!IsBlank(c)) {
            return true;
        }
        ++pos;
    }
}

// Makes at least n bytes available from pos unless the input ends first;
// false when none is left.
bool WorkspaceScanner::Ensure(std::size_t n) {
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

namespace {

const wchar_t kCannotOpen[] = L"Cannot open File for Reading";

int VersionOf(long long mark) {
    switch (mark) {
    case 410000:
        return 1;
    case 430000:
        return 2;
    case 460000:
        return 3;
    case kWorkspaceVersionMark:
        return 4;
    default:
        return 0;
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
            // A 16-bit wchar_t (Windows) keeps the pair; a 32-bit one takes the character.
            if constexpr (sizeof(wchar_t) == 2) {
                text += static_cast<wchar_t>(u);
                text += static_cast<wchar_t>(units[i + 1]);
            } else {
                text += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            }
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

// Reads one record's header after its number line, all but the samples;
// false when the input ends or does not hold what the version needs.
bool ReadRecordHeader(WorkspaceScanner& in, int version, int number, Storage& record, WorkspaceUnits& units,
                      long long& count) {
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
        in.SkipBlanks();
        const std::uint64_t notesStart = in.Consumed();
        for (long long code;;) {
            if (!in.Int(code) || in.Consumed() - notesStart > kMaxWorkspaceLine) return false;
            if (code == 0) break;
            codes.push_back(code);
        }
        notes = NotesFromUnits(codes);
        if (!in.Int(notesX) || !in.Int(notesY) || !in.Float(flowTarget)) return false;
    }

    long long interval, pressureCode, metric, flowUnit = 0, spare;
    if (!in.Int(interval) || !in.Int(pressureCode) || !in.Int(metric)) return false;
    if (version >= 3 && !in.Int(flowUnit)) return false;
    if (!in.Int(spare) || !in.Int(count) || count < 0) return false;

    record = Storage(dateTime, static_cast<int>(interval), version >= 3 ? static_cast<int>(metric) : 1,
                     spare != 0 ? 1 : 0, kFlowLitresPerMinute, number);
    record.SetTitle(title);
    record.SetInformation(information);
    record.SetSerialNumber(static_cast<int>(serial));
    record.SetNotes(notes);
    record.SetNotesPosition(static_cast<int>(notesX), static_cast<int>(notesY));
    record.SetFlowTarget(flowTarget);
    record.SetPressureUnit(static_cast<std::uint8_t>(pressureCode));

    units.present = true;
    units.flowUnit = static_cast<std::uint8_t>(version >= 3 ? flowUnit : 0);
    units.pressureUnit = static_cast<std::uint8_t>(pressureCode);
    units.metricUnits = static_cast<std::uint8_t>(metric);
    return true;
}

WorkspaceReadResult CannotOpen() {
    WorkspaceReadResult result;
    result.status = WorkspaceReadStatus::CannotOpen;
    result.message = kCannotOpen;
    return result;
}

} // namespace

WorkspaceReadResult ParseWorkspace(WorkspaceScanner& in, const wxString& name, WorkspaceRecordSink& sink) {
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
    sink.Start(declared, static_cast<std::size_t>(std::min<std::uint64_t>(declared, in.Left() / 16 + 1)));
    for (long long i = 0; i < declared; ++i) {
        Storage record(wxString(), 0, 0, 0, kFlowLitresPerMinute, 0);
        WorkspaceUnits units;
        long long count = 0;
        const bool headerRead =
            ReadRecordHeader(in, result.version, static_cast<int>(i + 1), record, units, count);
        if (headerRead) result.units = units;
        if (!headerRead || !sink.Take(std::move(record), units, count, i + 1 == declared, in)) {
            if (in.Failed()) return CannotOpen();
            result.status = WorkspaceReadStatus::Damaged;
            result.message =
                DamagedMessage(name, in.Line(), static_cast<std::size_t>(i) + (headerRead ? 1 : 0), declared);
            return result;
        }
    }
    // Anything but line ends after the last record would be lost by the next
    // save: the file is damaged, and is not written over unasked.
    const bool rest = in.SkipBlanks();
    if (in.Failed()) return CannotOpen();
    if (rest) {
        result.status = WorkspaceReadStatus::Damaged;
        result.message = DamagedMessage(name, in.Line(), static_cast<std::size_t>(declared), declared);
    }
    return result;
}

WorkspaceReadResult ParseWorkspaceFile(const wxString& path, WorkspaceRecordSink& sink) {
    // A FIFO or a device is refused here, before a read could wait on it.
    const ReadableFile file = OpenRegularFileForReading(path);
    if (file.fd < 0) return CannotOpen();
    const int fd = file.fd;
    WorkspaceScanner in([fd](char* dst, std::size_t max) { return ReadFromFile(fd, dst, max); },
                        // Small enough that the buffer's first use costs little.
                        file.size, 256 << 10);
    WorkspaceReadResult result = ParseWorkspace(in, path, sink);
    CloseReadFile(fd);
    return result;
}

WorkspaceReadResult ParseWorkspaceBytes(std::string_view bytes, const wxString& name, std::size_t chunkSize,
                                        WorkspaceRecordSink& sink) {
    std::size_t at = 0;
    WorkspaceScanner in(
        [&](char* dst, std::size_t max) -> long {
            const std::size_t n = std::min({max, chunkSize, bytes.size() - at});
            if (n > 0) std::memcpy(dst, bytes.data() + at, n);
            at += n;
            return static_cast<long>(n);
        },
        bytes.size(), chunkSize);
    return ParseWorkspace(in, name, sink);
}
