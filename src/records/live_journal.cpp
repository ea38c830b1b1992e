// The live journal on every system: its bytes, writing and reading them, and
// finding left-over journals. The system's calls are in live_journal_posix.cpp
// and live_journal_win.cpp.
#include "records/live_journal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>

#include "records/live_journal_system.h"

namespace sys = live_journal_system;

namespace {

// The reader compares this whole line, so changing the text makes existing journals unreadable.
constexpr std::string_view kMagic = "pmxflow live journal 1";
// After the last sample of a stopped recording; an older reader takes it for
// a torn tail and keeps every sample.
constexpr std::string_view kStoppedLine = "stopped";
// Upper limits the reader puts on a sample; a line beyond them ends the samples like a torn one.
constexpr int kMaxFlowRaw = 16383;
constexpr int kMaxPressureRaw = 1023;

wxString SystemError(const std::string& what, int err) {
    return wxString::FromUTF8(what) + ": " + wxString::FromUTF8(std::strerror(err));
}

// One header value: line breaks would end the field early.
std::string OneLine(const wxString& text) {
    // Replacing single bytes cannot damage a UTF-8 text, since the bytes of a multi-byte character
    // are all 0x80 or above.
    std::string s(text.utf8_str().data());
    std::replace(s.begin(), s.end(), '\n', ' ');
    std::replace(s.begin(), s.end(), '\r', ' ');
    return s;
}

bool TakeLine(std::string_view& bytes, std::string_view& line) {
    // A line counts only with its line end, and bytes stays untouched otherwise. A write cut
    // short, "812 40" instead of "812 405\n", is therefore not mistaken for a smaller pressure.
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) return false;
    line = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    return true;
}

// "key rest": the rest of the line after "key ".
bool Field(std::string_view& bytes, std::string_view key, std::string_view& value) {
    std::string_view line;
    if (!TakeLine(bytes, line)) return false;
    // The blank after the key is required but the value may be empty, so "title " reads as an
    // empty title.
    if (line.size() < key.size() + 1 || line.substr(0, key.size()) != key || line[key.size()] != ' ')
        return false;
    value = line.substr(key.size() + 1);
    return true;
}

// Whole decimal numbers separated by single blanks, each within [0, max].
bool Numbers(std::string_view text, std::span<long> out, long max) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i > 0) {
            if (text.empty() || text[0] != ' ') return false;
            text.remove_prefix(1);
        }
        // from_chars takes no leading blank or plus sign but does take a minus, hence the test
        // below zero. On failure, earlier elements of out may already be overwritten.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out[i]);
        if (ec != std::errc() || end == text.data() || out[i] < 0 || out[i] > max) return false;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    }
    return text.empty();
}

bool NumberField(std::string_view& bytes, std::string_view key, std::span<long> out, long max) {
    std::string_view value;
    return Field(bytes, key, value) && Numbers(value, out, max);
}

} // namespace

// ReadLiveJournalBytes takes the fields in exactly this order, each with its key; a field added,
// dropped or moved here must change there too.
std::string LiveJournalHeader(const Storage& r) {
    std::string h(kMagic);
    h += "\ndate " + OneLine(r.GetDateTimeText());
    h += "\ntitle " + OneLine(r.GetTitle());
    h += "\ninterval " + std::to_string(r.GetSampleIntervalMs());
    h += "\nmetric " + std::to_string(r.GetMetricUnits());
    h += "\nflowunit " + std::to_string(r.GetFlowUnit());
    h += "\ncalibration " + std::to_string(r.GetPressureOffset()) + " " +
         std::to_string(r.GetPressureGainWhole()) + " " + std::to_string(r.GetPressureGainHundredths()) +
         " " + std::to_string(r.GetPressureUnit());
    h += "\nserial " + std::to_string(r.GetSerialNumber());
    h += "\nsamples\n";
    return h;
}

std::string LiveJournalLines(std::span<const JournalSample> samples) {
    std::string lines;
    // Only an estimate: "1234 567\n" is 9 bytes, and the longest line the reader accepts, "16383
    // 1023\n", is 11. The string grows if needed.
    lines.reserve(samples.size() * 10);
    char buffer[24];
    for (const JournalSample& s : samples) {
        char* p = std::to_chars(buffer, buffer + sizeof buffer, s.flowRaw).ptr;
        *p++ = ' ';
        p = std::to_chars(p, buffer + sizeof buffer, s.pressureRaw).ptr;
        *p++ = '\n';
        lines.append(buffer, p);
    }
    return lines;
}

LiveJournal::LiveJournal(std::string path_, int fd_, std::chrono::milliseconds syncInterval_)
    : path(std::move(path_)), fd(fd_), syncInterval(syncInterval_),
      lastSync(std::chrono::steady_clock::now()) {}

LiveJournal::~LiveJournal() {
    // The descriptor is negative once Remove has run. Otherwise the file stays on disk after
    // closing, with its last lines synced, and can be found again as a left-over.
    if (fd < 0) return;
    if (dirty) sys::SyncData(fd);
    sys::CloseFile(fd);
}

std::unique_ptr<LiveJournal> LiveJournal::Create(const std::string& dir, const Storage& record,
                                                 wxString* error, std::chrono::milliseconds syncInterval) {
    int err = 0;
    if (!sys::MakeDirectories(dir, &err)) {
        if (error) *error = SystemError(dir, err);
        return nullptr;
    }
    // A name of its own: time of day, process and a counter.
    static unsigned counter = 0;
    // The stamp is in UTC, so a change of the local clock for summer time does not disturb the
    // order of the names.
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::string path;
    int fd = -1;
    // Each attempt uses the next counter value and so a new name. Only a name already taken is
    // worth another try; any other error ends the loop with errno still describing it.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        path = dir + "/live-" + stamp + "-" + std::to_string(sys::ProcessId()) + "-" +
               std::to_string(counter++) + std::string(kLiveJournalSuffix);
        fd = sys::CreateHeldFile(path);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        if (error) *error = SystemError(path, errno);
        return nullptr;
    }
    std::unique_ptr<LiveJournal> journal(new LiveJournal(path, fd, syncInterval));
    // The header is synced before the journal is handed out, so the caller never gets one whose
    // header is still waiting to be written. On failure the file is removed again.
    if (!journal->WriteAll(LiveJournalHeader(record)) || !sys::SyncData(fd)) {
        // Only WriteAll has set errorText by now; if it is empty, the sync failed and errno holds
        // the reason.
        if (error) *error = journal->errorText.empty() ? SystemError(path, errno) : journal->errorText;
        journal->Remove();
        return nullptr;
    }
    sys::SyncDirectory(dir); // the new name must survive a power cut too
    return journal;
}

// Takes over an existing file without reading or checking its header; nullptr when it cannot be
// opened and held.
std::unique_ptr<LiveJournal> LiveJournal::Adopt(const std::string& path) {
    const int fd = sys::OpenHeldFile(path);
    if (fd < 0) return nullptr;
    return std::unique_ptr<LiveJournal>(new LiveJournal(path, fd, std::chrono::seconds(5)));
}

bool LiveJournal::WriteAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from done. An interrupted
        // call is simply repeated.
        const long n = sys::WriteSome(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            errorText = SystemError(path, errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// An empty span is useful too: it writes nothing but still syncs earlier lines once the interval
// has passed. After a failed sync dirty and lastSync keep their values, so the next call tries
// again.
bool LiveJournal::Append(std::span<const JournalSample> samples) {
    if (fd < 0) return false;
    if (!samples.empty()) {
        if (!WriteAll(LiveJournalLines(samples))) return false;
        dirty = true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (dirty && now - lastSync >= syncInterval) {
        if (!sys::SyncData(fd)) {
            errorText = SystemError(path, errno);
            return false;
        }
        lastSync = now;
        dirty = false;
        ++syncs;
    }
    return true;
}

// Must be the last write, as the reader takes no samples after this line. It syncs at once,
// without waiting for the interval.
bool LiveJournal::MarkStopped() {
    if (fd < 0) return false;
    if (!WriteAll(std::string(kStoppedLine) + "\n")) return false;
    dirty = true;
    if (!sys::SyncData(fd)) {
        errorText = SystemError(path, errno);
        return false;
    }
    dirty = false;
    return true;
}

bool LiveJournal::Remove() {
    if (fd < 0) return false;
    // Whatever the result, the descriptor is given up here: the destructor then does nothing, and
    // Append, MarkStopped or a second Remove return false.
    const bool removed = sys::RemoveHeldFile(path, fd);
    fd = -1;
    dirty = false;
    return removed;
}

// Any fault in the header returns the contents as constructed, with no record set. A fault among
// the samples only ends the reading, and the samples before it are kept.
LiveJournalContents ReadLiveJournalBytes(std::string_view bytes) {
    LiveJournalContents contents;
    std::string_view line, date, title;
    long interval[1], metric[1], flowUnit[1], calibration[4], serial[1];
    if (!TakeLine(bytes, line) || line != kMagic) return contents;
    if (!Field(bytes, "date", date) || !Field(bytes, "title", title) ||
        !NumberField(bytes, "interval", interval, 100000000) || !NumberField(bytes, "metric", metric, 1) ||
        !NumberField(bytes, "flowunit", flowUnit, 3) ||
        !NumberField(bytes, "calibration", calibration, 255) ||
        !NumberField(bytes, "serial", serial, 0x7FFFFFFF) || !TakeLine(bytes, line) || line != "samples")
        return contents;
    // A record without an interval has no time axis.
    if (interval[0] < 1) return contents;

    Storage record(wxString::FromUTF8(date.data(), date.size()), static_cast<int>(interval[0]),
                   static_cast<int>(metric[0]), 0, static_cast<int>(flowUnit[0]), 1);
    record.SetTitle(wxString::FromUTF8(title.data(), title.size()));
    // The casts lose nothing, as NumberField has limited all four values to 0..255.
    record.SetCalibration(
        static_cast<std::uint8_t>(calibration[0]), static_cast<std::uint8_t>(calibration[1]),
        static_cast<std::uint8_t>(calibration[2]), static_cast<std::uint8_t>(calibration[3]));
    record.SetSerialNumber(static_cast<int>(serial[0]));
    // An estimate from lines such as "1234 56\n", which is 8 bytes.
    record.ReserveSamples(bytes.size() / 8);
    long sample[2];
    while (!bytes.empty()) {
        // Works on a copy, so that bytes moves on only after a complete sample. When the loop
        // breaks, it still starts with the rejected line, which is then compared with the stop
        // line.
        std::string_view rest = bytes;
        if (!TakeLine(rest, line)) break;
        std::string_view flow = line.substr(0, line.find(' '));
        // "812 405" splits into "812" and "405". A flow as long as the line means there is no
        // blank; that test must come before the second substr, which would throw for a start
        // beyond the end.
        if (!Numbers(flow, std::span<long>(sample, 1), kMaxFlowRaw) || flow.size() == line.size() ||
            !Numbers(line.substr(flow.size() + 1), std::span<long>(sample + 1, 1), kMaxPressureRaw))
            break;
        record.AddRawSample(static_cast<int>(sample[0]), static_cast<int>(sample[1]));
        ++contents.samples;
        bytes = rest;
    }
    std::string_view rest = bytes;
    if (TakeLine(rest, line) && line == kStoppedLine) {
        contents.cleanStop = true;
        bytes = rest;
    }
    // True for a torn or invalid line and everything behind it, and also for bytes that follow the
    // stop line.
    contents.tailDropped = !bytes.empty();
    contents.record = std::move(record);
    return contents;
}

LiveJournalContents ReadLiveJournal(const std::string& path) {
    const int fd = sys::OpenForReading(path);
    if (fd < 0) return {};
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const long n = sys::ReadSome(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // A read error ends the loop like the end of the file; what was read so far is still
        // parsed.
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    sys::CloseFile(fd);
    return ReadLiveJournalBytes(bytes);
}

std::vector<std::string> LeftoverLiveJournals(const std::string& dir) {
    std::vector<std::string> found;
    for (const std::string& entry : sys::FileNamesIn(dir)) {
        const std::string_view name(entry);
        // A name that is nothing but the suffix is passed over as well.
        if (name.size() <= kLiveJournalSuffix.size() ||
            name.substr(name.size() - kLiveJournalSuffix.size()) != kLiveJournalSuffix)
            continue;
        const std::string path = dir + "/" + entry;
        // A journal another running program holds is not left over.
        if (!sys::HeldElsewhere(path)) found.push_back(path);
    }
    // Names made by Create begin with the UTC time, so sorting puts the older journals of a
    // directory first, to the second.
    std::sort(found.begin(), found.end());
    return found;
}
