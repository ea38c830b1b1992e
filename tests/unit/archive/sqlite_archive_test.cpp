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

// One-minute samples of a zone: 12 L/min, mnf from 02:30 to 03:30, the
// pressure nightP from 00:00 to 06:00 and dayP otherwise. A US meter's
// record (metric 0) is in GPM.
Storage ZoneRecord(const char* dateText, int days, double mnf, double nightP, double dayP, int metric = 1) {
    Storage r(dateText, 60000, metric, 0, metric ? 0 : 3, 1);
    r.SetPressureUnit(metric ? 'b' : 'p');
    float volume = 0;
    for (int m = 1; m <= days * 1440; ++m) {
        const int minuteOfDay = m % 1440;
        const float q = minuteOfDay >= 150 && minuteOfDay < 210 ? static_cast<float>(mnf) : 12.0f;
        volume += q;
        r.AddSample(m * 60.0f, q, static_cast<float>(minuteOfDay < 360 ? nightP : dayP), volume);
    }
    return r;
}

std::int64_t SqlInt(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::int64_t value = -1;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            value = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return value;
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
    // Converted figures are held at the samples' (float) precision.
    EXPECT_EQ(trend[0].mnf, static_cast<double>(static_cast<float>(4 * 0.06)));
    // The daily leakage in the unit's volume: m³ for m³/h, US gallons for GPM.
    std::vector<TrendNight> inLitres, inGallons;
    ASSERT_EQ(SiteTrend(*store, "Zona", 0, from, std::nullopt, inLitres), "");
    ASSERT_EQ(SiteTrend(*store, "Zona", 3, from, std::nullopt, inGallons), "");
    ASSERT_TRUE(inLitres[0].dailyLeakage && trend[0].dailyLeakage && inGallons[0].dailyLeakage);
    EXPECT_GT(*inLitres[0].dailyLeakage, 4 * 60 * 20);
    EXPECT_FLOAT_EQ(*trend[0].dailyLeakage, *inLitres[0].dailyLeakage / 1000);
    EXPECT_FLOAT_EQ(*inGallons[0].dailyLeakage, *inLitres[0].dailyLeakage / kLitresPerUsGallon);

    // A night window that misses the low hour: every night recomputed.
    SiteOptions options;
    options.nightFromMinute = 4 * 60;
    options.nightToMinute = 5 * 60;
    options.nightUse = 1;
    options.connections = 120;
    ASSERT_EQ(SetSiteOptions(*store, "Zona", "ulaz", options), "");
    ASSERT_EQ(SiteTrend(*store, "Zona", 0, std::nullopt, std::nullopt, trend), "");
    ASSERT_EQ(trend.size(), 4u);
    // 120 connections stand for 120 properties at 1.7 L/h: 3.4 L/min more.
    for (const TrendNight& t : trend) {
        EXPECT_DOUBLE_EQ(t.mnf, 12);
        EXPECT_NEAR(t.net, 12 - 1 - 3.4, 1e-9);
    }
    // Options the analysis cannot use never reach the store.
    SiteOptions wrong = options;
    wrong.mainKm = 0;
    EXPECT_NE(SetSiteOptions(*store, "Zona", "pogrešno", wrong), "");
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

// A record archived under the wrong site moves whole: it leaves the old
// site's trend and joins the new one's, its nights under the new options.
TEST_F(Archive, ARecordMovesToAnotherSiteWithItsNightsRecomputed) {
    auto store = Open();
    ASSERT_TRUE(store) << problem;
    const ArchiveAddResult a = AddToArchive(*store, NightRecord("6/03/2026 0:00:00", 2, 4), "Zona", "a");
    ASSERT_EQ(a.status, ArchiveAddResult::Status::Added);
    ASSERT_EQ(AddToArchive(*store, NightRecord("6/04/2026 0:00:00", 1, 5), "Zona", "b").status,
              ArchiveAddResult::Status::Added);
    SiteOptions north;
    north.nightUse = 1;
    ASSERT_EQ(SetSiteOptions(*store, "Sjever", "", north), "");

    ASSERT_EQ(MoveRecordToSite(*store, a.recordId, "Sjever"), "");
    std::vector<TrendNight> trend;
    ASSERT_EQ(SiteTrend(*store, "Sjever", 0, std::nullopt, std::nullopt, trend), "");
    ASSERT_EQ(trend.size(), 2u);
    for (const TrendNight& t : trend) {
        EXPECT_EQ(t.recordId, a.recordId);
        EXPECT_DOUBLE_EQ(t.mnf, 4);
        EXPECT_NEAR(t.net, 3, 1e-9) << "the new site's night use";
    }
    ASSERT_EQ(SiteTrend(*store, "Zona", 0, std::nullopt, std::nullopt, trend), "");
    ASSERT_EQ(trend.size(), 1u);
    EXPECT_DOUBLE_EQ(trend[0].mnf, 5);
    EXPECT_EQ(SqlInt(dir / "a.sqlite", "SELECT COUNT(*) FROM nights"), 3);

    // A new site is made with default options; a gone record or no name changes nothing.
    ASSERT_EQ(MoveRecordToSite(*store, a.recordId, "Jug"), "");
    ASSERT_EQ(SiteTrend(*store, "Jug", 0, std::nullopt, std::nullopt, trend), "");
    ASSERT_EQ(trend.size(), 2u);
    EXPECT_NEAR(trend[0].net, 4, 1e-9);
    EXPECT_NE(MoveRecordToSite(*store, a.recordId + 100, "Zona"), "");
    EXPECT_NE(MoveRecordToSite(*store, a.recordId, ""), "");
    ASSERT_EQ(SiteTrend(*store, "Jug", 0, std::nullopt, std::nullopt, trend), "");
    EXPECT_EQ(trend.size(), 2u);
}

TEST(ArchiveNights, CarryTheLeakageFiguresUnderEverySiteOption) {
    // An even pressure: NDF 24. 60 properties at 1 L/h take 1 L/min of the 4.
    SiteOptions even;
    even.properties = 60;
    even.usePerProperty = 1;
    even.connections = 30;
    even.mainKm = 2;
    const std::vector<ArchivedNight> flat = ArchiveNights(ZoneRecord("6/03/2026 0:00:00", 3, 4, 3, 3), even);
    ASSERT_GE(flat.size(), 2u);
    const ArchivedNight& n = flat[1];
    ASSERT_TRUE(n.defined && n.ndf && n.dailyLeakage && n.leakagePerConnection && n.leakagePerKm);
    EXPECT_NEAR(n.net, 3, 1e-6);
    EXPECT_NEAR(*n.ndf, 24, 1e-9);
    EXPECT_NEAR(*n.dailyLeakage, 3 * 60 * 24, 1e-3);
    EXPECT_NEAR(*n.leakagePerConnection, 3 * 60 * 24 / 30.0, 1e-3);
    EXPECT_NEAR(*n.leakagePerKm, 3 * 60 * 24 / 1000.0 / 2, 1e-6);
    ASSERT_TRUE(n.leakageShare);
    EXPECT_NEAR(*n.leakageShare, 3 * 60 * 24 / (12.0 * 1380 + 4 * 60), 1e-6);

    // Higher pressure at night: N1 and the zone point's height reach the
    // analysis as given, in L/min and litres whatever unit the record is in.
    SiteOptions zone;
    zone.nightUse = 0.5;
    zone.connections = 40;
    zone.n1 = 1.5;
    zone.azpOffset = 8;
    zone.coveragePercent = 80;
    for (const int metric : {1, 0}) {
        SCOPED_TRACE(metric);
        const Storage record =
            ZoneRecord("6/03/2026 0:00:00", 3, 4, metric ? 4.5 : 65, metric ? 3 : 43, metric);
        AnalysisOptions expected;
        expected.nightUse = metric ? 0.5 : 0.5 / (60 * kLitresPerUsGallon) * 60;
        expected.connections = 40;
        expected.n1 = 1.5;
        expected.azpOffset = 8;
        expected.coveragePercent = 80;
        const RecordAnalysis analysis = AnalyseRecord(record, expected);
        const std::vector<ArchivedNight> nights = ArchiveNights(record, zone);
        ASSERT_EQ(nights.size(), analysis.nights.size());
        const double litresPerFlow = metric ? 1 : kLitresPerUsGallon;
        int defined = 0;
        for (std::size_t i = 0; i < nights.size(); ++i) {
            const NightFlow& a = analysis.nights[i];
            EXPECT_EQ(nights[i].ndf, a.ndf);
            if (!a.dailyLeakage) continue;
            ++defined;
            EXPECT_LT(*a.ndf, 20);
            // The meter's GPM factor and the US gallon differ in the seventh digit.
            EXPECT_NEAR(nights[i].mnf, a.mnf * litresPerFlow, 1e-5);
            EXPECT_NEAR(nights[i].net, a.net * litresPerFlow, 1e-5);
            EXPECT_NEAR(*nights[i].dailyLeakage, nights[i].net * 60 * *a.ndf, 1e-6 * *nights[i].dailyLeakage);
            EXPECT_NEAR(*nights[i].leakagePerConnection, *nights[i].dailyLeakage / 40, 1e-6);
        }
        EXPECT_EQ(defined, 3);
    }
}

TEST_F(Archive, AVersionOneArchiveIsUpgradedInPlaceAndItsNightsRecomputed) {
    SiteOptions options;
    options.connections = 30;
    options.mainKm = 2;
    const Storage record = NightRecord("6/03/2026 0:00:00", 3, 4);
    {
        auto store = Open("v1.sqlite");
        ASSERT_TRUE(store) << problem;
        ASSERT_EQ(SetSiteOptions(*store, "Zona", "", options), "");
        ASSERT_EQ(AddToArchive(*store, record, "Zona", "a").status, ArchiveAddResult::Status::Added);
    }
    // What the first version held: no use per property, no leakage figures,
    // the net without the properties' use, and an N1 and a length of mains
    // it took without a check.
    Sql(dir / "v1.sqlite", "ALTER TABLE sites DROP COLUMN use_per_property; UPDATE nights SET ndf = NULL, "
                           "daily_leakage = NULL, leakage_share = NULL, leakage_per_connection = NULL, "
                           "leakage_per_km = NULL, net = mnf; UPDATE sites SET n1 = 3, main_km = 0; "
                           "DROP INDEX nights_trend; PRAGMA user_version = 1");
    options.mainKm.reset();
    // An upgrade that fails half-way leaves the file as it was.
    fs::copy_file(dir / "v1.sqlite", dir / "failing.sqlite");
    Sql(dir / "failing.sqlite",
        "CREATE TRIGGER no_nights BEFORE INSERT ON nights BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_FALSE(Open("failing.sqlite", false));
    EXPECT_NE(problem.find("failing.sqlite"), std::string::npos) << problem;
    EXPECT_EQ(SqlInt(dir / "failing.sqlite", "PRAGMA user_version"), 1);
    EXPECT_EQ(SqlInt(dir / "failing.sqlite", "SELECT COUNT(*) FROM nights WHERE ndf IS NOT NULL"), 0);
    EXPECT_EQ(SqlInt(dir / "failing.sqlite", "SELECT COUNT(*) FROM pragma_table_info('sites') WHERE name = "
                                             "'use_per_property'"),
              0);

    auto store = Open("v1.sqlite", false);
    ASSERT_TRUE(store) << problem;
    EXPECT_EQ(SqlInt(dir / "v1.sqlite", "PRAGMA user_version"), 3);
    EXPECT_EQ(SqlInt(dir / "v1.sqlite", "SELECT COUNT(*) FROM sqlite_master WHERE name = 'nights_trend'"), 1);
    std::optional<ArchiveSite> site;
    ASSERT_EQ(store->FindSite("Zona", site), "");
    ASSERT_TRUE(site);
    EXPECT_EQ(site->options.usePerProperty, 1.7);
    EXPECT_EQ(site->options.connections, 30);
    EXPECT_FALSE(site->options.n1);
    EXPECT_FALSE(site->options.mainKm);
    std::vector<ArchivedNight> stored;
    ASSERT_EQ(store->SiteNights(site->id, stored), "");
    const std::vector<ArchivedNight> fresh = ArchiveNights(record, options);
    ASSERT_EQ(stored.size(), fresh.size());
    int leakages = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].net, fresh[i].net);
        EXPECT_EQ(stored[i].dailyLeakage, fresh[i].dailyLeakage);
        EXPECT_EQ(stored[i].leakagePerConnection, fresh[i].leakagePerConnection);
        EXPECT_FALSE(stored[i].leakagePerKm);
        leakages += stored[i].dailyLeakage ? 1 : 0;
    }
    EXPECT_EQ(leakages, 3);
    EXPECT_NEAR(stored[1].net, 4 - 30 * 1.7 / 60, 1e-6);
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

TEST_F(Archive, TheWindowsDownloadAsksOnlyWhenTheMeterHasNoSite) {
    const std::string path = (dir / "a.sqlite").string();
    std::vector<std::string> asked;
    const auto answer = [&](std::string site) {
        return [&asked, site](const std::string& proposed) {
            asked.push_back(proposed);
            return site;
        };
    };
    Storage titled = NightRecord("6/03/2026 0:00:00", 1, 4);
    titled.SetTitle("Crpka 2");
    // No archive yet: asked, the title proposed; the answer makes the archive.
    DownloadArchiving first = ArchiveDownloadAsking(path, {titled}, "d", answer("Zona"));
    EXPECT_EQ(asked, std::vector<std::string>{"Crpka 2"});
    ASSERT_TRUE(first.archived) << first.message;
    EXPECT_EQ(first.site, "Zona");
    // The same serial again: not asked.
    asked.clear();
    DownloadArchiving again =
        ArchiveDownloadAsking(path, {NightRecord("9/03/2026 0:00:00", 1, 4)}, "d", answer("Drugo"));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(again.site, "Zona");
    EXPECT_EQ(again.added, 1);
    // Serial 0 is asked every time; no answer archives nothing.
    ArchiveDownloadAsking(path, {NightRecord("1/04/2026 0:00:00", 1, 4, 0)}, "d", answer("Nula"));
    DownloadArchiving declined =
        ArchiveDownloadAsking(path, {NightRecord("2/04/2026 0:00:00", 1, 4, 0)}, "d", answer(""));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(declined.archived);
    EXPECT_FALSE(declined.message.empty());
    // A file that is not an archive: not asked, refused, left alone.
    const std::string other = (dir / "other.sqlite").string();
    std::ofstream(other) << "tekst";
    asked.clear();
    DownloadArchiving refused = ArchiveDownloadAsking(other, {titled}, "d", answer("Zona"));
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(refused.archived);
    EXPECT_FALSE(refused.message.empty());
    EXPECT_EQ(fs::file_size(other), 5u);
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
