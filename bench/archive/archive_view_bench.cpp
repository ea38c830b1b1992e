// What the archive view reads when it opens: the site list (records, first
// and last night, last MNF, flagged nights of every site) and the first
// site's records and trend, on 100 sites of five years of weekly downloads
// (260 records of a week at one minute each). Beside it, the first site's
// records read with their samples, as a view that read the blobs would.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive/site_archive.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSites = 100, kRecordsPerSite = 260, kSamplesPerRecord = 7 * 1440;
// Ids of the copies of the first site's records: its own plus site × this.
constexpr int kIdStep = 1000;

std::string ArchivePath() {
    if (const char* given = std::getenv("PMX_BENCH_ARCHIVE"); given && *given) return given;
    return "/tmp/pmx-bench-archive-view/archive.sqlite";
}

// Week r of the five years from 4 January 2021: a daily profile with a night
// minimum, at one minute.
Storage WeekRecord(int r) {
    const std::int64_t day = 18631 + 7 * r; // 2021-01-04
    const std::time_t clock = static_cast<std::time_t>(day * 86400);
    std::tm utc{};
    gmtime_r(&clock, &utc);
    char date[48];
    std::snprintf(date, sizeof date, "%d/%02d/%d 0:00:00", utc.tm_mday, utc.tm_mon + 1, utc.tm_year + 1900);
    Storage record(date, 60000, 1, 0, 0, 1);
    record.SetTitle(wxString::Format("Zona %d", r + 1));
    record.SetSerialNumber(1234);
    record.SetPressureUnit('b');
    record.ReserveSamples(kSamplesPerRecord);
    float volume = 0;
    for (int i = 1; i <= kSamplesPerRecord; ++i) {
        const double hour = std::fmod(i / 60.0, 24.0);
        const float q = static_cast<float>(20 + 15 * std::sin((hour - 9) / 24 * 2 * M_PI) + (i % 13) * 0.37 +
                                           (r % 9) * 0.2);
        volume += q;
        record.AddSample(static_cast<float>(i * 60), q, 3.2f, volume);
    }
    return record;
}

bool Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return true;
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), error ? error : "?");
    sqlite3_free(error);
    return false;
}

std::int64_t Count(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    std::int64_t n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

bool Complete(const std::string& path) {
    if (!fs::exists(path)) return false;
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              Count(db, "SELECT COUNT(*) FROM sites") == kSites &&
              Count(db, "SELECT COUNT(*) FROM records") == kSites * kRecordsPerSite;
    sqlite3_close_v2(db);
    return ok;
}

// The first site through the archive's own add (samples, hash, nights), the
// other 99 as copies of its rows under their own names and hashes: the same
// file as 26,000 adds, made in a minute instead of an hour.
bool Build(const std::string& path) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    for (const char* end : {"", "-wal", "-shm"}) fs::remove(path + end, ec);
    std::fprintf(stderr, "making %s (about 4 GB, once)...\n", path.c_str());
    {
        std::string problem;
        const std::unique_ptr<ArchiveStore> store = OpenSqliteArchive(path, true, problem);
        if (!store) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return false;
        }
        for (int r = 0; r < kRecordsPerSite; ++r) {
            const ArchiveAddResult added = AddToArchive(*store, WeekRecord(r), "Zona 001", "bench");
            if (added.status != ArchiveAddResult::Status::Added) {
                std::fprintf(stderr, "record %d: %s\n", r, added.message.c_str());
                return false;
            }
        }
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
    const std::string recordColumns =
        "serial, title, date_text, start_time, interval_ms, flow_unit, metric_units, spare_flag, "
        "pressure_unit, pressure_offset, gain_whole, gain_hundredths, flow_description, "
        "pressure_description, "
        "information, notes, sample_count, times, flows, pressures, volumes";
    const std::string nightColumns = "night_day, coverage, defined, mnf, mnf_at, pressure_at_mnf, net, ndf, "
                                     "daily_leakage, leakage_share, leakage_per_connection, leakage_per_km";
    bool ok = true;
    for (int k = 1; ok && k < kSites; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "Zona %03d", k + 1);
        const std::string offset = std::to_string(k * kIdStep), site = std::to_string(k + 1);
        ok =
            Exec(db, "BEGIN") &&
            Exec(db, "INSERT INTO sites (id, name) VALUES (" + site + ", '" + name + "')") &&
            Exec(db, "INSERT INTO records (id, site_id, " + recordColumns +
                         ", content_hash, added_at, source) SELECT id + " + offset + ", " + site + ", " +
                         recordColumns + ", content_hash || '-" + site +
                         "', added_at, source FROM records WHERE site_id = 1") &&
            Exec(db, "INSERT INTO nights (record_id, " + nightColumns + ") SELECT record_id + " + offset +
                         ", " + nightColumns + " FROM nights WHERE record_id < " + std::to_string(kIdStep)) &&
            Exec(db, "COMMIT");
        if (k % 10 == 0) std::fprintf(stderr, "  %d sites\n", k + 1);
    }
    ok = ok && Exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close_v2(db);
    return ok && Complete(path);
}

const std::string& Archive() {
    static const std::string path = [] {
        const std::string p = ArchivePath();
        if (!Complete(p) && !Build(p)) return std::string();
        // An archive of an older schema is brought up to date here, not in a timed run.
        std::string problem;
        if (!OpenSqliteArchive(p, false, problem)) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return std::string();
        }
        return p;
    }();
    return path;
}

// Drops the archive's pages from the system's cache: the first open of the
// day, with nothing read yet.
void Uncache(const std::string& path) {
    for (const char* end : {"", "-wal"}) {
        const int fd = open((path + end).c_str(), O_RDONLY);
        if (fd < 0) continue;
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}

// What the view does when it opens: the site list, then the first site's
// records and trend (each on the archive opened anew, as the view does).
bool OpenView(const std::string& path, std::string& problem) {
    std::vector<SiteSummary> sites;
    std::vector<ArchivedRecord> records;
    std::vector<TrendNight> trend;
    {
        const std::unique_ptr<ArchiveStore> store = OpenSqliteArchive(path, false, problem);
        if (!store || !(problem = SiteSummaries(*store, sites)).empty()) return false;
    }
    const std::unique_ptr<ArchiveStore> store = OpenSqliteArchive(path, false, problem);
    if (!store || !(problem = SiteRecordList(*store, sites.front().site, records)).empty() ||
        !(problem = SiteTrend(*store, sites.front().site, 0, std::nullopt, std::nullopt, trend)).empty())
        return false;
    benchmark::DoNotOptimize(trend.data());
    if (sites.size() != kSites || records.size() != kRecordsPerSite || trend.size() < 5 * 364u) {
        problem = "the archive is not the one expected";
        return false;
    }
    return true;
}

void BM_OpenArchiveView(benchmark::State& state) {
    const std::string& path = Archive();
    if (path.empty()) return state.SkipWithError("no archive");
    const bool cold = state.range(0) != 0;
    std::string problem;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            Uncache(path);
            state.ResumeTiming();
        }
        if (!OpenView(path, problem)) return state.SkipWithError(problem.c_str());
    }
    state.SetLabel(cold ? "archive not in the system's cache" : "archive in the system's cache");
}
BENCHMARK(BM_OpenArchiveView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts: the site list of all 100 sites; one site's records; its trend.
void BM_SiteList(benchmark::State& state) {
    const std::string& path = Archive();
    if (path.empty()) return state.SkipWithError("no archive");
    std::string problem;
    const std::unique_ptr<ArchiveStore> store = OpenSqliteArchive(path, false, problem);
    std::vector<SiteSummary> sites;
    for (auto _ : state)
        if (!(problem = SiteSummaries(*store, sites)).empty()) return state.SkipWithError(problem.c_str());
}
BENCHMARK(BM_SiteList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstSiteRecordList(benchmark::State& state) {
    const std::string& path = Archive();
    if (path.empty()) return state.SkipWithError("no archive");
    std::string problem;
    const std::unique_ptr<ArchiveStore> store = OpenSqliteArchive(path, false, problem);
    std::vector<ArchivedRecord> records;
    for (auto _ : state)
        if (!(problem = SiteRecordList(*store, "Zona 001", records)).empty())
            return state.SkipWithError(problem.c_str());
}
BENCHMARK(BM_FirstSiteRecordList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstSiteTrend(benchmark::State& state) {
    const std::string& path = Archive();
    if (path.empty()) return state.SkipWithError("no archive");
    std::string problem;
    const std::unique_ptr<ArchiveStore> store = OpenSqliteArchive(path, false, problem);
    std::vector<TrendNight> trend;
    for (auto _ : state)
        if (!(problem = SiteTrend(*store, "Zona 001", 0, std::nullopt, std::nullopt, trend)).empty())
            return state.SkipWithError(problem.c_str());
}
BENCHMARK(BM_FirstSiteTrend)->Unit(benchmark::kMillisecond)->UseRealTime();

// The straightforward view: the first site's records with their samples.
void BM_FirstSiteWithSamples(benchmark::State& state) {
    const std::string& path = Archive();
    if (path.empty()) return state.SkipWithError("no archive");
    std::string problem;
    const std::unique_ptr<ArchiveStore> store = OpenSqliteArchive(path, false, problem);
    for (auto _ : state) {
        for (int id = 1; id <= kRecordsPerSite; ++id) {
            ArchivedRecord record;
            if (!(problem = store->LoadRecord(id, record)).empty())
                return state.SkipWithError(problem.c_str());
            benchmark::DoNotOptimize(record.flows.data());
        }
    }
}
BENCHMARK(BM_FirstSiteWithSamples)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
