#include "records/live_journal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>
#include "settings/native_path.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr std::string_view kMagic = "pmxflow live journal 1";
constexpr int kMaxFlowRaw = 16383;
constexpr int kMaxPressureRaw = 1023;

wxString SystemError(const std::string& what, int err) {
    return wxString::FromUTF8(what) + ": " + wxString::FromUTF8(std::strerror(err));
}

#ifdef _WIN32
// A journal is held by keeping its file open without sharing: while it is
// open nobody else can open it, so a second instance of the program never
// takes a running recording for a left-over one.
HANDLE OpenUnshared(const std::string& path, DWORD access, DWORD disposition) {
    HANDLE h =
        CreateFileW(WidePath(path).c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) errno = ErrnoFromWindowsError(GetLastError());
    return h;
}

int DescriptorOf(HANDLE h, int flags) {
    if (h == INVALID_HANDLE_VALUE) return -1;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags | _O_BINARY);
    if (fd < 0) CloseHandle(h);
    return fd;
}

int CreateHeldFile(const std::string& path) {
    return DescriptorOf(OpenUnshared(path, GENERIC_WRITE | DELETE, CREATE_NEW), _O_WRONLY | _O_APPEND);
}

int OpenHeldFile(const std::string& path) {
    return DescriptorOf(OpenUnshared(path, GENERIC_WRITE | DELETE, OPEN_EXISTING), _O_WRONLY | _O_APPEND);
}

bool HeldElsewhere(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return true;
    HANDLE h = OpenUnshared(path, GENERIC_READ, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) return true;
    CloseHandle(h);
    return false;
}

int OpenForReading(const std::string& path) {
    return _wopen(WidePath(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

bool SyncData(int fd) { return _commit(fd) == 0; }

// Marks the open file for deletion, then lets it go: nobody can take it in
// between.
bool RemoveHeldFile(const std::string&, int fd) {
    FILE_DISPOSITION_INFO dispose = {};
    dispose.DeleteFile = TRUE;
    const bool removed = SetFileInformationByHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)),
                                                    FileDispositionInfo, &dispose, sizeof dispose) != 0;
    _close(fd);
    return removed;
}

std::vector<std::string> FileNamesIn(const std::string& dir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(WidePath(dir + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        names.push_back(NativePath(wxString(found.cFileName)));
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
}

// mkdir -p.
bool MakeDirectories(const std::string& dir, int* err) {
    const std::wstring wide = WidePath(dir);
    for (std::size_t at = wide.find_first_of(L"/\\", 1);; at = wide.find_first_of(L"/\\", at + 1)) {
        const std::wstring partial = wide.substr(0, at);
        // "C:" and "\\server\\share" are no folders to create.
        if (!partial.empty() && partial.back() != L':' && !CreateDirectoryW(partial.c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_ACCESS_DENIED) {
            *err = ErrnoFromWindowsError(GetLastError());
            return false;
        }
        if (at == std::wstring::npos) break;
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        *err = ENOTDIR;
        return false;
    }
    return true;
}

// A new name is on the disk with the file's own flush on NTFS.
void SyncDirectory(const std::string&) {}

#else
// mkdir -p, private to the user: the journal holds their measurements.
bool MakeDirectories(const std::string& dir, int* err) {
    std::string partial;
    std::size_t at = 0;
    while (at != std::string::npos) {
        at = dir.find('/', at + 1);
        partial = dir.substr(0, at);
        if (partial.empty()) continue;
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            *err = errno;
            return false;
        }
    }
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *err = ENOTDIR;
        return false;
    }
    return true;
}

void SyncDirectory(const std::string& dir) {
    const int d = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return;
    fsync(d);
    close(d);
}

// A journal is held by a lock on its open file, so a second instance of the
// program never takes a running recording for a left-over one.
int CreateHeldFile(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) flock(fd, LOCK_EX | LOCK_NB); // a fresh file: nobody else can hold it
    return fd;
}

int OpenHeldFile(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool HeldElsewhere(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return !free;
}

int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

bool SyncData(int fd) { return fdatasync(fd) == 0; }

// Removes the file, then lets it go (and its lock).
bool RemoveHeldFile(const std::string& path, int fd) {
    const bool removed = unlink(path.c_str()) == 0;
    close(fd);
    return removed;
}

std::vector<std::string> FileNamesIn(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
    return names;
}

#endif

// One header value: line breaks would end the field early.
std::string OneLine(const wxString& text) {
    std::string s(text.utf8_str().data());
    std::replace(s.begin(), s.end(), '\n', ' ');
    std::replace(s.begin(), s.end(), '\r', ' ');
    return s;
}

bool TakeLine(std::string_view& bytes, std::string_view& line) {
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

#ifdef _WIN32
// The user's local (not roaming) application data: a journal belongs to the
// machine that records.
std::string LiveJournalDirectory() {
    for (const wchar_t* name : {L"LOCALAPPDATA", L"APPDATA"}) {
        const wchar_t* base = _wgetenv(name);
        if (base && base[0]) return NativePath(wxString(base)) + "\\pmxflow";
    }
    return ".\\pmxflow";
}
#else
std::string LiveJournalDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && home[0] ? home : ".") + "/.local/share";
    }
    return base + "/pmxflow";
}
#endif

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
    if (fd < 0) return;
    if (dirty) SyncData(fd);
#ifdef _WIN32
    _close(fd);
#else
    close(fd); // also releases the lock
#endif
}

std::unique_ptr<LiveJournal> LiveJournal::Create(const std::string& dir, const Storage& record,
                                                 wxString* error, std::chrono::milliseconds syncInterval) {
    int err = 0;
    if (!MakeDirectories(dir, &err)) {
        if (error) *error = SystemError(dir, err);
        return nullptr;
    }
    // A name of its own: time of day, process and a counter.
    static unsigned counter = 0;
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::string path;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        path = dir + "/live-" + stamp + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++) +
               std::string(kLiveJournalSuffix);
        fd = CreateHeldFile(path);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        if (error) *error = SystemError(path, errno);
        return nullptr;
    }
    std::unique_ptr<LiveJournal> journal(new LiveJournal(path, fd, syncInterval));
    if (!journal->WriteAll(LiveJournalHeader(record)) || !SyncData(fd)) {
        if (error) *error = journal->errorText.empty() ? SystemError(path, errno) : journal->errorText;
        journal->Remove();
        return nullptr;
    }
    SyncDirectory(dir); // the new name must survive a power cut too
    return journal;
}

std::unique_ptr<LiveJournal> LiveJournal::Adopt(const std::string& path) {
    const int fd = OpenHeldFile(path);
    if (fd < 0) return nullptr;
    return std::unique_ptr<LiveJournal>(new LiveJournal(path, fd, std::chrono::seconds(5)));
}

bool LiveJournal::WriteAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            errorText = SystemError(path, errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool LiveJournal::Append(std::span<const JournalSample> samples) {
    if (fd < 0) return false;
    if (!samples.empty()) {
        if (!WriteAll(LiveJournalLines(samples))) return false;
        dirty = true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (dirty && now - lastSync >= syncInterval) {
        if (!SyncData(fd)) {
            errorText = SystemError(path, errno);
            return false;
        }
        lastSync = now;
        dirty = false;
        ++syncs;
    }
    return true;
}

bool LiveJournal::Remove() {
    if (fd < 0) return false;
    const bool removed = RemoveHeldFile(path, fd);
    fd = -1;
    dirty = false;
    return removed;
}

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
    record.SetCalibration(
        static_cast<std::uint8_t>(calibration[0]), static_cast<std::uint8_t>(calibration[1]),
        static_cast<std::uint8_t>(calibration[2]), static_cast<std::uint8_t>(calibration[3]));
    record.SetSerialNumber(static_cast<int>(serial[0]));
    record.ReserveSamples(bytes.size() / 8);
    long sample[2];
    while (!bytes.empty()) {
        std::string_view rest = bytes;
        if (!TakeLine(rest, line)) break;
        std::string_view flow = line.substr(0, line.find(' '));
        if (!Numbers(flow, std::span<long>(sample, 1), kMaxFlowRaw) || flow.size() == line.size() ||
            !Numbers(line.substr(flow.size() + 1), std::span<long>(sample + 1, 1), kMaxPressureRaw))
            break;
        record.AddRawSample(static_cast<int>(sample[0]), static_cast<int>(sample[1]));
        ++contents.samples;
        bytes = rest;
    }
    contents.tailDropped = !bytes.empty();
    contents.record = std::move(record);
    return contents;
}

LiveJournalContents ReadLiveJournal(const std::string& path) {
    const int fd = OpenForReading(path);
    if (fd < 0) return {};
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return ReadLiveJournalBytes(bytes);
}

std::vector<std::string> LeftoverLiveJournals(const std::string& dir) {
    std::vector<std::string> found;
    for (const std::string& entry : FileNamesIn(dir)) {
        const std::string_view name(entry);
        if (name.size() <= kLiveJournalSuffix.size() ||
            name.substr(name.size() - kLiveJournalSuffix.size()) != kLiveJournalSuffix)
            continue;
        const std::string path = dir + "/" + entry;
        // A journal another running program holds is not left over.
        if (!HeldElsewhere(path)) found.push_back(path);
    }
    std::sort(found.begin(), found.end());
    return found;
}
