// Workspace file speed and memory: our reader and writer against the
// straightforward fscanf/fprintf implementation of the same format, in one run.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <sstream>

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include "records/workspace_file.h"

// Heap use of the whole process, through operator new: the peak during one
// call tells how much beyond the records themselves a reader or writer needs.
namespace heap {
// Bytes asked for and not yet released. The headers are not counted, and neither is memory taken
// with malloc directly, such as the C library's file buffers.
std::atomic<std::size_t> current{0};
std::atomic<std::size_t> peak{0};
// Each block starts with its size, and the caller's pointer begins 16 bytes later. A shift of
// sizeof(std::size_t) would do for the size alone, but 16 keeps the 16-byte alignment that malloc
// gives on common 64-bit platforms.
constexpr std::size_t kHeader = 16;

void* Allocate(std::size_t n) {
    void* block = std::malloc(n + kHeader);
    if (!block) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = n;
    // The atomic += returns the total including this block, so the thread has its own consistent
    // value even while others allocate.
    const std::size_t now = current += n;
    // Raises peak to now without ever lowering it. A failed exchange loads the actual peak into p:
    // with now 150 and p 100, another thread storing 180 makes p 180, and the loop ends without
    // overwriting it.
    for (std::size_t p = peak; now > p && !peak.compare_exchange_weak(p, now);) {
    }
    return static_cast<char*>(block) + kHeader;
}
// Needs a pointer that came from Allocate, since it steps back over the header to find the size
// and the address that malloc returned. Null is accepted, as delete requires.
void Release(void* p) {
    if (!p) return;
    void* block = static_cast<char*>(p) - kHeader;
    current -= *static_cast<std::size_t*>(block);
    std::free(block);
}
} // namespace heap

// These replace the global operators for the whole program. They must stay a complete set: a block
// from Allocate that reached the library's own delete would be freed 16 bytes past its real start.
void* operator new(std::size_t n) { return heap::Allocate(n); }
void* operator new[](std::size_t n) { return heap::Allocate(n); }
void operator delete(void* p) noexcept { heap::Release(p); }
void operator delete[](void* p) noexcept { heap::Release(p); }
// The sized forms can ignore their size argument because the header already holds it.
void operator delete(void* p, std::size_t) noexcept { heap::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { heap::Release(p); }

namespace {

constexpr int kSamples = 1000000;

std::string Folder() {
    const char* dir = std::getenv("PMX_BENCH_DIR");
    return dir ? dir : std::filesystem::temp_directory_path().string();
}

// Built once, on the first call, and shared by the check in main and the write benchmarks, so both
// writers get the same data.
const std::vector<Storage>& Records() {
    static const std::vector<Storage> records = [] {
        Storage s("5/03/2010 14:31:00", 1000, 1, 0, kFlowLitresPerMinute, 1);
        s.SetCalibration(102, 3, 25, kPressureBar);
        s.SetTitle("Dugo mjerenje");
        s.SetInformation("Vodovod, glavni ulaz");
        s.SetNotes("Prvi red\nDrugi red");
        // The fixed seed gives the same samples on every run of a build, so its results can be
        // compared between runs.
        std::mt19937 random(7);
        for (int i = 0; i < kSamples; ++i)
            s.AddRawSample(static_cast<int>(random() % 2000), 100 + static_cast<int>(random() % 900));
        return std::vector<Storage>{s};
    }();
    return records;
}

// Four floats a sample: 4 * 4 * 1,000,000 is 16,000,000 bytes, or 16 MB. The texts are left out.
std::size_t RecordBytes() { return 4 * sizeof(float) * static_cast<std::size_t>(kSamples); }

// The straightforward version: the C library's formatted I/O, line by line.
bool PlainWrite(const std::string& path, const std::vector<Storage>& records, int flowUnit) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "%d\n", kWorkspaceVersionMark);
    std::fprintf(f, "%d\n", static_cast<int>(records.size()));
    for (const Storage& r : records) {
        // The buffer from mb_str is a temporary that lives until the end of the full expression,
        // so the pointer is valid during the fprintf call but must not be kept in a variable.
        std::fprintf(f, "%s\n", static_cast<const char*>(r.GetTitle().mb_str(wxConvISO8859_1)));
        std::fprintf(f, "%s\n", static_cast<const char*>(r.GetDateTimeText().mb_str(wxConvISO8859_1)));
        std::fprintf(f, "%s\n", static_cast<const char*>(r.GetInformation().mb_str(wxConvISO8859_1)));
        std::fprintf(f, "%d\n", r.GetSerialNumber());
        // Notes may hold line breaks, so they go out as character codes on one line: the break in
        // "Prvi red\nDrugi red" becomes 10. The 0 written after them marks their end.
        for (const wxUniChar c : r.GetNotes()) std::fprintf(f, "%d ", static_cast<int>(c.GetValue()));
        std::fprintf(f, "%d ", 0);
        std::fprintf(f, "\n");
        std::fprintf(f, "%d %d\n", r.GetNotesX(), r.GetNotesY());
        std::fprintf(f, "%f\n", static_cast<double>(r.GetFlowTarget()));
        std::fprintf(f, "%d\n", r.GetSampleIntervalMs());
        std::fprintf(f, "%d\n", r.GetPressureUnit());
        std::fprintf(f, "%d %d\n", r.GetMetricUnits(), flowUnit);
        std::fprintf(f, "%d\n", r.GetSpareFlag());
        std::fprintf(f, "%d\n", r.SampleCount());
        for (int i = 0; i < r.SampleCount(); ++i) {
            const Sample s = r.SampleAt(i);
            std::fprintf(f, "%f %f %f %f\n", static_cast<double>(s.time), static_cast<double>(s.flow),
                         static_cast<double>(s.pressure), static_cast<double>(s.volume));
        }
    }
    // fclose writes out what is still buffered, so a failure at that point counts as a failed
    // write.
    return std::fclose(f) == 0;
}

// Reads the fields in the order PlainWrite puts them. A file that cannot be opened, or lacks the
// two leading numbers, gives an empty list.
std::vector<Storage> PlainRead(const std::string& path) {
    std::vector<Storage> records;
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return records;
    int version = 0, count = 0;
    if (std::fscanf(f, "%d\n", &version) != 1 || std::fscanf(f, "%d\n", &count) != 1) {
        std::fclose(f);
        return records;
    }
    char line[199];
    auto text = [&]() {
        // At the end of the file the buffer is emptied, otherwise the previous line would be
        // returned again.
        if (!std::fgets(line, sizeof line, f)) line[0] = 0;
        // strcspn gives the index of the first line-end character, or the length if there is none,
        // so the assignment cuts "abc\r\n" to "abc" and leaves "abc" alone.
        line[std::strcspn(line, "\r\n")] = 0;
        return wxString(line, wxConvISO8859_1);
    };
    for (int i = 0; i < count; ++i) {
        // Declarators are initialised from left to right, so these three calls must stay in the
        // order of the lines in the file.
        const wxString title = text(), dateTime = text(), information = text();
        int serial = 0, code = 0, x = 0, y = 0, interval = 0, pressure = 0, metric = 0, flowUnit = 0,
            spare = 0, m = 0;
        float target = 0;
        std::fscanf(f, "%d\n", &serial);
        // Codes are collected up to the closing 0: "80 114 0" gives "Pr". Anything that is not a
        // number also ends the loop.
        wxString notes;
        while (std::fscanf(f, "%d ", &code) == 1 && code != 0) notes += wxUniChar(code);
        std::fscanf(f, "%d %d\n", &x, &y);
        std::fscanf(f, "%f\n", &target);
        std::fscanf(f, "%d\n", &interval);
        std::fscanf(f, "%d\n", &pressure);
        std::fscanf(f, "%d %d\n", &metric, &flowUnit);
        std::fscanf(f, "%d\n", &spare);
        std::fscanf(f, "%d\n", &m);
        records.emplace_back(dateTime, interval, metric, spare != 0, 0, i + 1);
        // Valid until the next emplace_back, which may move the records; that comes only in the
        // next turn of the outer loop.
        Storage& r = records.back();
        r.SetTitle(title);
        r.SetInformation(information);
        r.SetSerialNumber(serial);
        r.SetNotes(notes);
        r.SetNotesPosition(x, y);
        r.SetFlowTarget(target);
        r.SetPressureUnit(static_cast<std::uint8_t>(pressure));
        float t, fl, p, v;
        // k < m is tested first, so after the last sample the scan does not run on into the next
        // record's title. A count larger than the samples present ends at the first failed scan.
        for (int k = 0; k < m && std::fscanf(f, "%f %f %f %f\n", &t, &fl, &p, &v) == 4; ++k)
            r.AddSample(t, fl, p, v);
    }
    std::fclose(f);
    return records;
}

std::string ReadAll(const std::string& path) {
    // Binary mode keeps line ends as they are on disk, so the comparison in main is truly byte for
    // byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const std::string& PlainPath() {
    static const std::string path = Folder() + "/pmx_bench_plain.vqd";
    return path;
}
const std::string& OurPath() {
    static const std::string path = Folder() + "/pmx_bench_ours.vqd";
    return path;
}

// The sizes are unsigned, so peak must not be below before; the callers see to that by setting
// heap::peak to before ahead of each call. A rise of 32 MB over 16 MB of samples is reported as 32
// and 2.0.
void ReportPeak(benchmark::State& state, std::size_t before, std::size_t peak) {
    state.counters["peak_heap_MB"] = static_cast<double>(peak - before) / 1e6;
    state.counters["peak_per_record_size"] =
        static_cast<double>(peak - before) / static_cast<double>(RecordBytes());
}

void BM_WritePlain(benchmark::State& state) {
    const auto& records = Records();
    for (auto _ : state) benchmark::DoNotOptimize(PlainWrite(PlainPath(), records, 0));
}

void BM_WriteOurs(benchmark::State& state) {
    const auto& records = Records();
    std::size_t before = heap::current, peak = 0;
    for (auto _ : state) {
        before = heap::current;
        // Without this reset the figure would include peaks from main's check or an earlier
        // benchmark. The values reported are those of the last iteration.
        heap::peak = before;
        benchmark::DoNotOptimize(WriteWorkspace(wxString(OurPath()), records).ok);
        peak = heap::peak;
    }
    ReportPeak(state, before, peak);
}

void BM_ReadPlain(benchmark::State& state) {
    std::size_t before = heap::current, peak = 0;
    for (auto _ : state) {
        before = heap::current;
        heap::peak = before;
        // The records are a temporary, alive when the peak is reached and freed at the end of this
        // statement, so they count in the peak but not in the next iteration's starting level.
        benchmark::DoNotOptimize(PlainRead(PlainPath()));
        peak = heap::peak;
    }
    ReportPeak(state, before, peak);
}

void BM_ReadOurs(benchmark::State& state) {
    std::size_t before = heap::current, peak = 0;
    for (auto _ : state) {
        before = heap::current;
        heap::peak = before;
        WorkspaceReadResult r = ReadWorkspace(wxString(OurPath()));
        if (!r.ok()) state.SkipWithError("read failed");
        peak = heap::peak;
    }
    ReportPeak(state, before, peak);
}

// Real time is used because waiting for the disk does not show up as CPU time. Only the statistics
// over the five repetitions are printed.
BENCHMARK(BM_WritePlain)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteOurs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// The file exists even when a filter leaves out the write benchmarks, because main writes both
// files before the run.
BENCHMARK(BM_ReadPlain)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadOurs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    wxInitializer initializer;
    benchmark::Initialize(&argc, argv);
    // Both writers must give the same bytes, and both readers the same samples.
    const auto& records = Records();
    // The flow unit 0 passed here goes into the file, so it has to match what WriteWorkspace puts
    // there for the outputs to be identical.
    if (!PlainWrite(PlainPath(), records, 0) || !WriteWorkspace(wxString(OurPath()), records).ok) {
        std::fprintf(stderr, "cannot write the benchmark files in %s\n", Folder().c_str());
        return 1;
    }
    const std::string plain = ReadAll(PlainPath());
    const bool identical = plain == ReadAll(OurPath());
    const std::vector<Storage> a = PlainRead(PlainPath());
    const WorkspaceReadResult b = ReadWorkspace(wxString(OurPath()));
    // The status and both sizes are tested before the records are indexed, so an empty result
    // gives false. The floats must match exactly.
    const bool sameSamples =
        b.ok() && a.size() == 1 && b.records.size() == 1 && a[0].GetTimes() == b.records[0].GetTimes() &&
        a[0].GetFlows() == b.records[0].GetFlows() && a[0].GetPressures() == b.records[0].GetPressures() &&
        a[0].GetVolumes() == b.records[0].GetVolumes();
    std::printf("file: %.1f MB, %d samples; records' own size %.1f MB\n",
                static_cast<double>(plain.size()) / 1e6, kSamples, static_cast<double>(RecordBytes()) / 1e6);
    std::printf("byte-identical output: %s; identical samples read: %s\n", identical ? "yes" : "NO",
                sameSamples ? "yes" : "NO");
    // A mismatch ends the program before any timing, and the two files stay on disk.
    if (!identical || !sameSamples) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(PlainPath().c_str());
    std::remove(OurPath().c_str());
    return 0;
}
