// The SQLite archive: what goes in, what is refused, and that a refused file
// is never written.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive/site_archive.h"
#include "records/flow_units.h"
#include "records/workspace_file.h"

namespace fs = std::filesystem;

namespace {

// Nights at one-minute samples from dateText on: 12 L/min, low (mnf) from
// 02:30 to 03:30 each night.
Storage NightRecord(const char* dateText, int days, double mnf, int serial = 4321) {
    Storage r(dateText, 60000, 1, 0, 0, 1);
    r.SetTitle(wxString::FromUTF8("Zona čvor"));
    r.SetSerialNumber(serial);
    r.SetPressureUnit('b');
    float volume = 0;
    for (int m = 1; m <= days * 1440; ++m) {
        const int minuteOfDay = m % 1440;
        const float q = minuteOfDay >= 150 && minuteOfDay < 210 ? static_cast<float>(mnf) : 12.0f;
        volume += q;
        r.AddSample(m * 60.0f, q, 3.0f + (m % 7) * 0.01f, volume);
    }
    return r;
}

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class Archive : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("pmx-archive-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::unique_ptr<ArchiveStore> Open(const std::string& name = "a.sqlite", bool create = true) {
        problem.clear();
        return OpenSqliteArchive((dir / name).string(), create, problem);
    }
    fs::path dir;
    std::string problem;
};

TEST(ContentHash, SameSamplesWhateverTheUnitTitleOrFile) {
    const Storage litres = NightRecord("6/03/2026 0:00:00", 2, 4);
    const std::string hash = RecordContentHash(litres);
    EXPECT_EQ(hash.size(), 64u);
    Storage titled = litres;
    titled.SetTitle("Drugo ime");
    EXPECT_EQ(RecordContentHash(titled), hash);
    for (int unit = 1; unit <= 3; ++unit) {
        SCOPED_TRACE(unit);
        const Storage converted = RecordInFlowUnit(litres, unit);
        ASSERT_EQ(converted.GetFlowUnit(), unit);
        EXPECT_EQ(RecordContentHash(converted), hash);
        // Saved and read back: the six decimals of the file.
        const WorkspaceReadResult read = ReadWorkspaceBytes(WorkspaceBytes({converted}), "x.vqd");
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(RecordContentHash(read.records[0]), hash);
    }
    Storage filtered = litres;
    filtered.ApplyFilter(true, 5);
    EXPECT_EQ(RecordContentHash(filtered), hash); // the unfiltered samples count
    EXPECT_NE(RecordContentHash(NightRecord("6/03/2026 0:00:00", 2, 5)), hash);
    EXPECT_NE(RecordContentHash(NightRecord("7/03/2026 0:00:00", 2, 4)), hash);
}

TEST_F(Archive, AddsOnceKeepsTheSamplesAndListsWithoutThem) {
    auto store = Open();
    ASSERT_TRUE(store) << problem;
    const Storage record = NightRecord("6/03/2026 0:00:00", 3, 4);
    const ArchiveAddResult first = AddToArchive(*store, record, "Zona A", "test");
    ASSERT_EQ(first.status, ArchiveAddResult::Status::Added) << first.message;
    // The same samples in m³/h, under another site: recognised.
    const ArchiveAddResult again = AddToArchive(*store, RecordInFlowUnit(record, 2), "Zona B", "test");
    EXPECT_EQ(again.status, ArchiveAddResult::Status::AlreadyThere);
    EXPECT_EQ(again.recordId, first.recordId);
    EXPECT_EQ(again.existingSite, "Zona A");
    EXPECT_EQ(AddToArchive(*store, Storage("", 1000, 1, 0, 0, 1), "Zona A", "test").status,
              ArchiveAddResult::Status::NoSamples);

    std::vector<ArchivedRecord> listed;
    ASSERT_EQ(SiteRecordList(*store, "Zona A", listed), "");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].sampleCount, 3 * 1440);
    EXPECT_TRUE(listed[0].flows.empty()); // listed without samples
    EXPECT_EQ(listed[0].title, "Zona čvor");
    EXPECT_EQ(listed[0].serial, 4321);

    // Reopened: the record comes back as it went in.
    store = Open();
    ASSERT_TRUE(store) << problem;
    ArchivedRecord full;
    ASSERT_EQ(store->LoadRecord(first.recordId, full), "");
    const Storage back = StorageFromArchived(full);
    EXPECT_EQ(back.GetFlows(), record.GetFlows());
    EXPECT_EQ(back.GetVolumes(), record.GetVolumes());
    EXPECT_EQ(back.GetPressures(), record.GetPressures());
    EXPECT_EQ(back.GetTitle(), record.GetTitle());
    EXPECT_EQ(RecordContentHash(back), RecordContentHash(record));

    std::vector<std::string> problems;
    ASSERT_EQ(store->Check(problems), "");
    EXPECT_TRUE(problems.empty());
    // Samples that do not match their count: the check says so, loading refuses.
    store.reset();
    Sql(dir / "a.sqlite", "UPDATE records SET sample_count = 5");
    store = Open();
    ASSERT_TRUE(store) << problem;
    ASSERT_EQ(store->Check(problems), "");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("record 1"), std::string::npos) << problems[0];
    EXPECT_NE(store->LoadRecord(first.recordId, full), "");
}

TEST_F(Archive, TheTrendTakesEachNightOnceAndFollowsTheSiteOptions) {
    auto store = Open();
    ASSERT_TRUE(store) << problem;
    // Two records overlapping on 8 March: the second covers it fully.
    Storage a = NightRecord("6/03/2026 0:00:00", 3, 4);       // nights 6, 7, 8
    Storage b = NightRecord("8/03/2026 0:00:00", 2, 6, 1111); // nights 8, 9
    ASSERT_EQ(AddToArchive(*store, a, "Zona", "a").status, ArchiveAddResult::Status::Added);
    ASSERT_EQ(AddToArchive(*store, b, "Zona", "b").status, ArchiveAddResult::Status::Added);
    std::vector<TrendNight> trend;
    ASSERT_EQ(SiteTrend(*store, "Zona", 0, std::nullopt, std::nullopt, trend), "");
    ASSERT_EQ(trend.size(), 4u);
    EXPECT_DOUBLE_EQ(trend[0].mnf, 4);
    EXPECT_EQ(trend[2].day, trend[0].day + 2);
    // In m³/h, from 7 March.
    const std::int64_t from = trend[1].day;
    ASSERT_EQ(SiteTrend(*store, "Zona", 2, from, std::nullopt, trend), "");
    ASSERT_EQ(trend.size(), 3u);
    EXPECT_NEAR(trend[0].mnf, 4 * 0.06, 1e-9);

    // A night window that misses the low hour: every night recomputed.
    SiteOptions options;
    options.nightFromMinute = 4 * 60;
    options.nightToMinute = 5 * 60;
    options.nightUse = 1;
    options.connections = 120;
    ASSERT_EQ(SetSiteOptions(*store, "Zona", "ulaz", options), "");
    ASSERT_EQ(SiteTrend(*store, "Zona", 0, std::nullopt, std::nullopt, trend), "");
    ASSERT_EQ(trend.size(), 4u);
    for (const TrendNight& t : trend) {
        EXPECT_DOUBLE_EQ(t.mnf, 12);
        EXPECT_DOUBLE_EQ(t.net, 11);
    }
    std::optional<ArchiveSite> site;
    ASSERT_EQ(store->FindSite("Zona", site), "");
    ASSERT_TRUE(site);
    EXPECT_EQ(site->note, "ulaz");
    EXPECT_EQ(site->options.connections, 120);
    EXPECT_FALSE(site->options.mainKm);

    // A record added later is analysed with the site's options.
    ASSERT_EQ(AddToArchive(*store, NightRecord("20/03/2026 0:00:00", 1, 2), "Zona", "c").status,
              ArchiveAddResult::Status::Added);
    ASSERT_EQ(SiteTrend(*store, "Zona", 0, std::nullopt, std::nullopt, trend), "");
    EXPECT_DOUBLE_EQ(trend.back().mnf, 12);

    std::vector<SiteSummary> sites;
    ASSERT_EQ(SiteSummaries(*store, sites), "");
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites[0].records, 3);
    EXPECT_EQ(sites[0].lastNight, trend.back().day);
    EXPECT_EQ(sites[0].lastMnf, 12);
    EXPECT_NE(SiteTrend(*store, "Nema", 0, std::nullopt, std::nullopt, trend), "");
}

TEST_F(Archive, TheSiteOfASerialIsTheLastOneUsedAndSerialZeroHasNone) {
    const std::string path = (dir / "a.sqlite").string();
    // No archive, no site: nothing is made.
    DownloadArchiving none = ArchiveSavedDownload(path, {NightRecord("6/03/2026 0:00:00", 1, 4)}, "", "d");
    EXPECT_FALSE(none.archived);
    EXPECT_FALSE(none.message.empty());
    EXPECT_FALSE(fs::exists(path));

    DownloadArchiving first =
        ArchiveSavedDownload(path, {NightRecord("6/03/2026 0:00:00", 1, 4)}, "Zona", "d");
    ASSERT_TRUE(first.archived) << first.message;
    EXPECT_EQ(first.added, 1);
    // The next download of that meter goes to the same site by itself.
    DownloadArchiving next = ArchiveSavedDownload(
        path, {NightRecord("6/03/2026 0:00:00", 1, 4), NightRecord("9/03/2026 0:00:00", 1, 4)}, "", "d");
    ASSERT_TRUE(next.archived) << next.message;
    EXPECT_EQ(next.site, "Zona");
    EXPECT_EQ(next.added, 1);
    EXPECT_EQ(next.alreadyThere, 1);
    // Old firmware reports serial 0: it never matches.
    ASSERT_EQ(ArchiveSavedDownload(path, {NightRecord("1/04/2026 0:00:00", 1, 4, 0)}, "Nula", "d").added, 1);
    DownloadArchiving zero = ArchiveSavedDownload(path, {NightRecord("2/04/2026 0:00:00", 1, 4, 0)}, "", "d");
    EXPECT_FALSE(zero.archived);
    EXPECT_FALSE(zero.message.empty());
}

TEST_F(Archive, RefusesWhatIsNotOursAndNeverWritesIt) {
    // Our archive with a newer schema than this program knows.
    ASSERT_TRUE(Open("newer.sqlite"));
    Sql(dir / "newer.sqlite", "PRAGMA user_version = 99");
    Sql(dir / "foreign.sqlite", "CREATE TABLE t (x); INSERT INTO t VALUES (1)");
    std::ofstream(dir / "empty.sqlite");
    std::ofstream(dir / "text.sqlite") << "sites,records\n1,2\n";
    std::ofstream(dir / "short.sqlite") << "SQLite";
    // A damaged archive: a valid header followed by garbage.
    ASSERT_TRUE(Open("good.sqlite"));
    std::string damaged = Bytes(dir / "good.sqlite");
    for (std::size_t i = 100; i < damaged.size(); ++i) damaged[i] = static_cast<char>(i * 7);
    std::ofstream(dir / "damaged.sqlite", std::ios::binary) << damaged;
    struct Case {
        const char* name;
        const char* says;
    } cases[] = {{"newer.sqlite", "noviji"},      {"foreign.sqlite", "drugog programa"},
                 {"empty.sqlite", "prazna"},      {"text.sqlite", "nije arhiva"},
                 {"short.sqlite", "nije arhiva"}, {"damaged.sqlite", "oštećena"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Bytes(dir / c.name);
        auto store = Open(c.name);
        EXPECT_FALSE(store);
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.name), std::string::npos) << problem;
        EXPECT_EQ(Bytes(dir / c.name), before);
        EXPECT_FALSE(fs::exists(dir / (std::string(c.name) + "-wal")));
    }
    EXPECT_FALSE(Open("missing.sqlite", false));
    EXPECT_FALSE(fs::exists(dir / "missing.sqlite"));
}

} // namespace
