// The archive in one SQLite file. Standard SQL for the tables and queries; the
// file's identity (application_id), its schema version (user_version), the
// WAL journal and the wait for a busy file are SQLite's own settings.
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "archive/archive_store.h"
#include "archive/archive_texts.h"
#include "archive/site_archive.h"

// These are result columns 0 to 13, in the order SiteFrom reads them. Sites and FindSite append
// the record count after them and read it as column 14, so a column added here moves that index
// too. The "s." prefix means a query must name the sites table s.
#define PMX_SITE_COLUMNS                                                                                     \
    "s.id, s.name, s.note, s.night_from_minute, s.night_to_minute, s.average_minutes, s.coverage_percent, "  \
    "s.night_use, s.properties, s.connections, s.main_km, s.n1, s.azp_offset, s.use_per_property"
// These are result columns 0 to 21, in the order RecordFrom reads them. The four sample columns
// are left out on purpose, so listing a site's records does not read their samples; LoadRecord
// appends them behind these. kRecordColumnCount must change together with this list.
#define PMX_RECORD_COLUMNS                                                                                   \
    "id, site_id, serial, title, date_text, start_time, interval_ms, flow_unit, metric_units, spare_flag, "  \
    "pressure_unit, pressure_offset, gain_whole, gain_hundredths, flow_description, pressure_description, "  \
    "information, notes, sample_count, content_hash, added_at, source"

namespace {

namespace fs = std::filesystem;

// "PMXA": tells our archive from any other SQLite database.
constexpr int kApplicationId = 0x504D5841;
// Another program waiting for the file waits this long before giving up.
constexpr int kBusyTimeoutMs = 60000;

// Schema migrations: kMigrations[v] takes version v to v + 1. One that brings
// new figures has every night recomputed in the same transaction.
struct Migration {
    // May hold several statements: sqlite3_exec runs them in turn and stops at the first that
    // fails.
    const char* sql;
    // Heeded only for an archive that already had a version: one being created has no nights to
    // recompute.
    bool recomputeNights;
};
// The position in this array is the version, so new steps go at the end. Changing a step that
// archives have already run would leave them with a different schema from new ones, because
// Migrate does not run it on them again.
const Migration kMigrations[] = {
    {R"sql(
CREATE TABLE sites (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    note TEXT NOT NULL DEFAULT '',
    night_from_minute INTEGER NOT NULL DEFAULT 120,
    night_to_minute INTEGER NOT NULL DEFAULT 240,
    average_minutes INTEGER NOT NULL DEFAULT 60,
    coverage_percent REAL NOT NULL DEFAULT 90,
    night_use REAL NOT NULL DEFAULT 0,
    properties REAL,
    connections REAL,
    main_km REAL,
    n1 REAL,
    azp_offset REAL
);
CREATE TABLE records (
    id INTEGER PRIMARY KEY,
    site_id INTEGER NOT NULL REFERENCES sites (id),
    serial INTEGER NOT NULL,
    title TEXT NOT NULL,
    date_text TEXT NOT NULL,
    start_time INTEGER,
    interval_ms INTEGER NOT NULL,
    flow_unit INTEGER NOT NULL,
    metric_units INTEGER NOT NULL,
    spare_flag INTEGER NOT NULL,
    pressure_unit INTEGER NOT NULL,
    pressure_offset INTEGER NOT NULL,
    gain_whole INTEGER NOT NULL,
    gain_hundredths INTEGER NOT NULL,
    flow_description TEXT NOT NULL,
    pressure_description TEXT NOT NULL,
    information TEXT NOT NULL,
    notes TEXT NOT NULL,
    sample_count INTEGER NOT NULL,
    times BLOB NOT NULL,
    flows BLOB NOT NULL,
    pressures BLOB NOT NULL,
    volumes BLOB NOT NULL,
    content_hash VARCHAR(64) NOT NULL UNIQUE,
    added_at VARCHAR(32) NOT NULL,
    source TEXT NOT NULL
);
CREATE INDEX records_site ON records (site_id, start_time);
CREATE INDEX records_serial ON records (serial);
CREATE TABLE nights (
    record_id INTEGER NOT NULL REFERENCES records (id),
    night_day INTEGER NOT NULL,
    coverage REAL NOT NULL,
    defined INTEGER NOT NULL,
    mnf REAL,
    mnf_at INTEGER,
    pressure_at_mnf REAL,
    net REAL,
    ndf REAL,
    daily_leakage REAL,
    leakage_share REAL,
    leakage_per_connection REAL,
    leakage_per_km REAL,
    PRIMARY KEY (record_id, night_day)
);
)sql",
     false},
    // The household use per property; the leakage figures filled. The first
    // version took any N1 and a length of 0 without using them: the analysis
    // refuses those (a length of 0 would divide by zero), so they go.
    {"ALTER TABLE sites ADD COLUMN use_per_property REAL NOT NULL DEFAULT 1.7;"
     "UPDATE sites SET n1 = NULL WHERE n1 < 0.5 OR n1 > 2.5;"
     "UPDATE sites SET main_km = NULL WHERE main_km <= 0;",
     true},
    // What the trend takes of each night in one index: the archive view
    // reads it for every site without a night's row, half the pages.
    {"CREATE INDEX nights_trend ON nights (record_id, night_day, coverage, defined, mnf, net, "
     "daily_leakage);",
     false},
};
// Three entries make this 3, and a fourth would make it 4. Programs built with the smaller number
// then refuse the file, since OpenSqliteArchive turns down a user_version above its own.
constexpr int kSchemaVersion = static_cast<int>(sizeof kMigrations / sizeof kMigrations[0]);

// The char8_t string tells std::filesystem that the bytes are UTF-8; a plain char string would be
// read in the code page on Windows. sqlite3_open_v2 takes UTF-8 itself, so it gets the path
// unconverted.
fs::path FsPath(const std::string& utf8) {
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// A prepared statement, finalised on every way out.
class Statement {
public:
    // When the SQL cannot be prepared, stmt stays null and the reason stays on the connection,
    // where Error() reads it. Callers therefore test ok() before binding or stepping.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    // Finalising a null statement does nothing, so one that failed to prepare needs no special
    // case.
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt != nullptr; }
    sqlite3_stmt* get() const { return stmt; }
    // Parameters count from 1, while the result columns read below count from 0. Callers wrap an
    // int as std::int64_t{...} because a plain int converts equally well to the integer and the
    // double overload, and the call would not compile.
    void Bind(int i, std::int64_t v) { sqlite3_bind_int64(stmt, i, v); }
    void Bind(int i, double v) { sqlite3_bind_double(stmt, i, v); }
    // SQLITE_TRANSIENT has SQLite take its own copy, so the string may go away before Step. The
    // length is passed along, so the text is not cut at an embedded zero byte.
    void Bind(int i, const std::string& v) {
        sqlite3_bind_text(stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void Bind(int i, const std::optional<double>& v) {
        if (v)
            Bind(i, *v);
        else
            sqlite3_bind_null(stmt, i);
    }
    void Bind(int i, const std::optional<std::int64_t>& v) {
        if (v)
            Bind(i, *v);
        else
            sqlite3_bind_null(stmt, i);
    }
    int Step() { return sqlite3_step(stmt); }
    // SQLite gives 0 for a NULL column here and in Real. Where NULL must stay distinct from 0, use
    // OptInt or OptReal.
    std::int64_t Int(int c) const { return sqlite3_column_int64(stmt, c); }
    double Real(int c) const { return sqlite3_column_double(stmt, c); }
    bool Null(int c) const { return sqlite3_column_type(stmt, c) == SQLITE_NULL; }
    std::optional<double> OptReal(int c) const {
        return Null(c) ? std::nullopt : std::optional<double>(Real(c));
    }
    std::optional<std::int64_t> OptInt(int c) const {
        return Null(c) ? std::nullopt : std::optional<std::int64_t>(Int(c));
    }
    // The text is fetched before its length: fetching may convert the value to UTF-8, and the byte
    // count has to be that of the converted text. NULL comes back as an empty string.
    std::string Text(int c) const {
        const auto* p = sqlite3_column_text(stmt, c);
        return p ? std::string(reinterpret_cast<const char*>(p),
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)))
                 : std::string();
    }
    // Twelve bytes give three floats; ten bytes are no whole number of floats and give false, with
    // out left as it was. The bytes are copied because SQLite's buffer need not be aligned for
    // float and lasts only until the next step.
    bool Blob(int c, std::vector<float>& out) const {
        const int bytes = sqlite3_column_bytes(stmt, c);
        if (bytes % static_cast<int>(sizeof(float)) != 0) return false;
        out.resize(static_cast<std::size_t>(bytes) / sizeof(float));
        // An empty blob has a null pointer, which memcpy must not be given.
        if (bytes) std::memcpy(out.data(), sqlite3_column_blob(stmt, c), static_cast<std::size_t>(bytes));
        return true;
    }

private:
    sqlite3_stmt* stmt = nullptr;
};

// The store over one open connection, which it owns. The public writing methods share one pattern:
// Begin, then the steps, then Commit, with Rollback on a failing step, so a change is kept whole
// or not at all. An empty StoreProblem means success. The connection is opened without SQLite's
// mutex, so one object must not be used by two threads at once.
class SqliteArchive : public ArchiveStore {
public:
    // Takes over db: the destructor closes it unless Release was called before.
    SqliteArchive(sqlite3* db, std::string path) : db(db), path(std::move(path)) {}
    // Closing a null connection does nothing, which is what Release relies on.
    ~SqliteArchive() override { sqlite3_close_v2(db); }

    // Leaves the connection open for its owner.
    void Release() { db = nullptr; }

    // Every record's nights anew under its site's options, within the
    // caller's transaction. A record whose samples cannot be read keeps the
    // nights it had: the check reports it.
    bool RecomputeNights() {
        // The sites are read on the same connection, so they show what the migrations before have
        // changed within the still open transaction.
        std::vector<ArchiveSite> sites;
        if (!Sites(sites).empty()) return false;
        Statement del(db, "DELETE FROM nights WHERE record_id = ?");
        if (!del.ok()) return false;
        for (const ArchiveSite& site : sites) {
            std::vector<ArchivedRecord> records;
            if (!SiteRecords(site.id, records).empty()) return false;
            for (const ArchivedRecord& listed : records) {
                ArchivedRecord full;
                // The samples are loaded before the delete below, so a record skipped here still
                // has its old nights.
                if (!LoadRecord(listed.id, full).empty()) continue;
                // A statement that has been stepped must be reset before it takes new values;
                // otherwise the bind fails and the old value stays.
                sqlite3_reset(del.get());
                del.Bind(1, listed.id);
                if (del.Step() != SQLITE_DONE || !InsertNights(NightsOfArchived(full, site.options)))
                    return false;
            }
        }
        return true;
    }

    StoreProblem Sites(std::vector<ArchiveSite>& sites) override {
        sites.clear();
        Statement s(db,
                    "SELECT " PMX_SITE_COLUMNS ", (SELECT COUNT(*) FROM records r WHERE r.site_id = s.id) "
                    "FROM sites s ORDER BY s.name");
        if (!s.ok()) return Error();
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW) {
            sites.push_back(SiteFrom(s));
            // The count follows the fourteen site columns.
            sites.back().records = s.Int(14);
        }
        // The loop also ends when a step fails. Only SQLITE_DONE means the list is complete; after
        // an error, sites holds just the rows read so far.
        return rc == SQLITE_DONE ? StoreProblem() : Error();
    }

    // An unknown name is no problem: the result is empty and site stays without a value. Callers
    // have to look at both.
    StoreProblem FindSite(const std::string& name, std::optional<ArchiveSite>& site) override {
        site.reset();
        Statement s(db,
                    "SELECT " PMX_SITE_COLUMNS ", (SELECT COUNT(*) FROM records r WHERE r.site_id = s.id) "
                    "FROM sites s WHERE s.name = ?");
        if (!s.ok()) return Error();
        s.Bind(1, name);
        const int rc = s.Step();
        if (rc == SQLITE_ROW) {
            site = SiteFrom(s);
            site->records = s.Int(14);
        }
        return rc == SQLITE_ROW || rc == SQLITE_DONE ? StoreProblem() : Error();
    }

    StoreProblem SiteOfSerial(int serial, std::optional<std::string>& site) override {
        site.reset();
        // Serial 0 never picks a site, even if records with serial 0 are archived.
        if (serial == 0) return {};
        // The highest record id wins, which is the record added last. The site is the one that
        // record is under now, so moving it also changes the proposal for its serial.
        Statement s(db, "SELECT s.name FROM records r JOIN sites s ON s.id = r.site_id WHERE r.serial = ? "
                        "ORDER BY r.id DESC LIMIT 1");
        if (!s.ok()) return Error();
        s.Bind(1, std::int64_t{serial});
        const int rc = s.Step();
        if (rc == SQLITE_ROW) site = s.Text(0);
        return rc == SQLITE_ROW || rc == SQLITE_DONE ? StoreProblem() : Error();
    }

    // content_hash is UNIQUE, so one step is enough. The record found comes without its samples;
    // LoadRecord reads those.
    StoreProblem FindHash(const std::string& hash, std::optional<ArchivedRecord>& record) override {
        record.reset();
        Statement s(db, "SELECT " PMX_RECORD_COLUMNS " FROM records WHERE content_hash = ?");
        if (!s.ok()) return Error();
        s.Bind(1, hash);
        const int rc = s.Step();
        if (rc == SQLITE_ROW) record = RecordFrom(s);
        return rc == SQLITE_ROW || rc == SQLITE_DONE ? StoreProblem() : Error();
    }

    StoreProblem SiteRecords(std::int64_t siteId, std::vector<ArchivedRecord>& records) override {
        records.clear();
        // SQLite sorts NULL first, so records without a start time lead the list. The id settles
        // equal start times and keeps the order stable. The index records_site covers the filter
        // and the sort by start time.
        Statement s(db,
                    "SELECT " PMX_RECORD_COLUMNS " FROM records WHERE site_id = ? ORDER BY start_time, id");
        if (!s.ok()) return Error();
        s.Bind(1, siteId);
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW) records.push_back(RecordFrom(s));
        return rc == SQLITE_DONE ? StoreProblem() : Error();
    }

    StoreProblem LoadRecord(std::int64_t recordId, ArchivedRecord& record) override {
        Statement s(db, "SELECT " PMX_RECORD_COLUMNS
                        ", times, flows, pressures, volumes FROM records WHERE id = ?");
        if (!s.ok()) return Error();
        s.Bind(1, recordId);
        const int rc = s.Step();
        // Done at the first step means that no row has this id. SQLite sees no error in that, so
        // the message is made here.
        if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? "no record " + std::to_string(recordId) : Error();
        record = RecordFrom(s);
        // The count stored with the row is what the four blobs are measured against.
        const std::size_t n = static_cast<std::size_t>(record.sampleCount);
        // The blobs are columns 22 to 25. Each must decode to exactly sampleCount floats, so code
        // that gets an empty problem may index the four vectors in step. When this fails, record
        // already holds the texts and perhaps some samples, and must not be used.
        if (!s.Blob(kRecordColumnCount, record.times) || !s.Blob(kRecordColumnCount + 1, record.flows) ||
            !s.Blob(kRecordColumnCount + 2, record.pressures) ||
            !s.Blob(kRecordColumnCount + 3, record.volumes) || record.times.size() != n ||
            record.flows.size() != n || record.pressures.size() != n || record.volumes.size() != n)
            return "record " + std::to_string(recordId) + ": its samples are damaged";
        return {};
    }

    StoreProblem SiteNights(std::int64_t siteId, std::vector<ArchivedNight>& nights) override {
        nights.clear();
        // There is no ORDER BY, so the nights come in whatever order SQLite finds them.
        // ComputeTrend accepts that; other users must sort for themselves.
        Statement s(db, "SELECT n.record_id, n.night_day, n.coverage, n.defined, n.mnf, n.mnf_at, "
                        "n.pressure_at_mnf, n.net, n.ndf, n.daily_leakage, n.leakage_share, "
                        "n.leakage_per_connection, n.leakage_per_km FROM records r JOIN nights n "
                        "ON n.record_id = r.id WHERE r.site_id = ?");
        if (!s.ok()) return Error();
        s.Bind(1, siteId);
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW) {
            ArchivedNight n;
            n.recordId = s.Int(0);
            n.day = s.Int(1);
            n.coverage = s.Real(2);
            n.defined = s.Int(3) != 0;
            // InsertNights stores NULL here for an undefined night, and it reads back as 0, as do
            // the pressure and net below. Test defined before taking such a 0 for a measurement.
            n.mnf = s.Real(4);
            n.mnfAt = s.OptInt(5);
            n.pressureAtMnf = s.Real(6);
            n.net = s.Real(7);
            n.ndf = s.OptReal(8);
            n.dailyLeakage = s.OptReal(9);
            n.leakageShare = s.OptReal(10);
            n.leakagePerConnection = s.OptReal(11);
            n.leakagePerKm = s.OptReal(12);
            nights.push_back(n);
        }
        return rc == SQLITE_DONE ? StoreProblem() : Error();
    }

    StoreProblem SiteTrendNights(std::int64_t siteId, std::vector<ArchivedNight>& nights) override {
        nights.clear();
        // The night columns named here are all in the index nights_trend, so SQLite can answer
        // from the index alone. Asking for one more, such as ndf, would send it to the table rows
        // for each night. The fields not read keep their defaults.
        Statement s(db,
                    "SELECT n.record_id, n.night_day, n.coverage, n.defined, n.mnf, n.net, n.daily_leakage "
                    "FROM records r JOIN nights n ON n.record_id = r.id WHERE r.site_id = ?");
        if (!s.ok()) return Error();
        s.Bind(1, siteId);
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW) {
            ArchivedNight n;
            n.recordId = s.Int(0);
            n.day = s.Int(1);
            n.coverage = s.Real(2);
            n.defined = s.Int(3) != 0;
            n.mnf = s.Real(4);
            n.net = s.Real(5);
            n.dailyLeakage = s.OptReal(6);
            nights.push_back(n);
        }
        return rc == SQLITE_DONE ? StoreProblem() : Error();
    }

    StoreProblem AddRecord(const std::string& site, ArchivedRecord& record,
                           const std::vector<ArchivedNight>& nights) override {
        // The transaction starts before the site is looked up, so a site made for this record
        // disappears again if the record cannot be stored, for instance because its content hash
        // is already there.
        if (!Begin()) return Error();
        std::int64_t siteId = 0;
        if (!EnsureSite(site, siteId)) return Rollback();
        Statement s(db, "INSERT INTO records (site_id, serial, title, date_text, start_time, interval_ms, "
                        "flow_unit, metric_units, spare_flag, pressure_unit, pressure_offset, gain_whole, "
                        "gain_hundredths, flow_description, pressure_description, information, notes, "
                        "sample_count, times, flows, pressures, volumes, content_hash, added_at, source) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        if (!s.ok()) return Rollback();
        s.Bind(1, siteId);
        s.Bind(2, std::int64_t{record.serial});
        s.Bind(3, record.title);
        s.Bind(4, record.dateText);
        s.Bind(5, record.start);
        s.Bind(6, std::int64_t{record.intervalMs});
        s.Bind(7, std::int64_t{record.flowUnit});
        s.Bind(8, std::int64_t{record.metricUnits});
        s.Bind(9, std::int64_t{record.spareFlag});
        s.Bind(10, std::int64_t{record.pressureUnit});
        s.Bind(11, std::int64_t{record.pressureOffset});
        s.Bind(12, std::int64_t{record.gainWhole});
        s.Bind(13, std::int64_t{record.gainHundredths});
        s.Bind(14, record.flowDescription);
        s.Bind(15, record.pressureDescription);
        s.Bind(16, record.information);
        s.Bind(17, record.notes);
        s.Bind(18, record.sampleCount);
        // The samples are written into their blobs after the row is made:
        // SQLite then never builds the megabytes of the row in memory first.
        const std::vector<float>* columns[] = {&record.times, &record.flows, &record.pressures,
                                               &record.volumes};
        // Reserves the sizes only: parameters 19 to 22 become blobs of zeros, 4000 bytes for 1000
        // samples. WriteBlob fills them afterwards and cannot make them longer, so the size has to
        // be right here.
        for (int c = 0; c < 4; ++c)
            sqlite3_bind_zeroblob64(s.get(), 19 + c, columns[c]->size() * sizeof(float));
        s.Bind(23, record.contentHash);
        s.Bind(24, record.addedAt);
        s.Bind(25, record.source);
        if (s.Step() != SQLITE_DONE) return Rollback();
        // The id column is the table's rowid, so this is the new record's id. It must be read
        // before InsertNights, whose own inserts replace the value. The caller's record is changed
        // here, before the commit, so its id counts only when the returned problem is empty.
        record.id = sqlite3_last_insert_rowid(db);
        record.siteId = siteId;
        // Must keep the order of columns above, or samples would land in the wrong blob.
        const char* const names[] = {"times", "flows", "pressures", "volumes"};
        for (int c = 0; c < 4; ++c)
            if (!WriteBlob(names[c], record.id, *columns[c])) return Rollback();
        // The nights were worked out before the record had an id, so a copy gets it now.
        std::vector<ArchivedNight> own = nights;
        for (ArchivedNight& n : own) n.recordId = record.id;
        if (!InsertNights(own)) return Rollback();
        return Commit();
    }

    StoreProblem ReplaceSiteOptions(const std::string& site, const std::string& note, const SiteOptions& o,
                                    const std::vector<std::int64_t>& recomputed,
                                    const std::vector<ArchivedNight>& nights) override {
        if (!Begin()) return Error();
        std::int64_t siteId = 0;
        // Inserts a new site with the table's defaults; the UPDATE below then overwrites them with
        // the given options.
        if (!EnsureSite(site, siteId)) return Rollback();
        Statement s(
            db, "UPDATE sites SET note = ?, night_from_minute = ?, night_to_minute = ?, "
                "average_minutes = ?, coverage_percent = ?, night_use = ?, properties = ?, "
                "connections = ?, main_km = ?, n1 = ?, azp_offset = ?, use_per_property = ? WHERE id = ?");
        if (!s.ok()) return Rollback();
        s.Bind(1, note);
        s.Bind(2, std::int64_t{o.nightFromMinute});
        s.Bind(3, std::int64_t{o.nightToMinute});
        s.Bind(4, std::int64_t{o.averageMinutes});
        s.Bind(5, o.coveragePercent);
        s.Bind(6, o.nightUse);
        s.Bind(7, o.properties);
        s.Bind(8, o.connections);
        s.Bind(9, o.mainKm);
        s.Bind(10, o.n1);
        s.Bind(11, o.azpOffset);
        s.Bind(12, o.usePerProperty);
        s.Bind(13, siteId);
        if (s.Step() != SQLITE_DONE) return Rollback();
        // Only the records recomputed: one that another program added
        // meanwhile keeps its nights.
        Statement del(db, "DELETE FROM nights WHERE record_id = ?");
        if (!del.ok()) return Rollback();
        // The nights given should belong to these records. For a record not listed here, the old
        // nights stay, and inserting one for the same day would break the primary key (record_id,
        // night_day) and roll everything back.
        for (const std::int64_t id : recomputed) {
            sqlite3_reset(del.get());
            del.Bind(1, id);
            if (del.Step() != SQLITE_DONE) return Rollback();
        }
        if (!InsertNights(nights)) return Rollback();
        return Commit();
    }

    StoreProblem MoveRecord(std::int64_t recordId, const std::string& site,
                            const std::vector<ArchivedNight>& nights) override {
        if (!Begin()) return Error();
        std::int64_t siteId = 0;
        if (!EnsureSite(site, siteId)) return Rollback();
        Statement move(db, "UPDATE records SET site_id = ? WHERE id = ?");
        if (!move.ok()) return Rollback();
        move.Bind(1, siteId);
        move.Bind(2, recordId);
        if (move.Step() != SQLITE_DONE) return Rollback();
        // An UPDATE that matches no row still ends in SQLITE_DONE; only the change count shows
        // that the record is not there. It has to be read before the next statement that writes.
        if (sqlite3_changes(db) != 1) {
            // Rollback() is not used here because it would return SQLite's last message, and
            // SQLite saw no error. A site just made by EnsureSite goes with the transaction.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return archive_texts::RecordNotInArchive();
        }
        // The old nights were computed under the previous site's options, so they are replaced in
        // the same transaction as the move.
        Statement del(db, "DELETE FROM nights WHERE record_id = ?");
        if (!del.ok()) return Rollback();
        del.Bind(1, recordId);
        if (del.Step() != SQLITE_DONE) return Rollback();
        if (!InsertNights(nights)) return Rollback();
        return Commit();
    }

    // What is wrong with the archive goes into problems. The return value tells only whether the
    // check itself could run, so an empty return with entries in problems is a normal outcome.
    StoreProblem Check(std::vector<std::string>& problems) override {
        problems.clear();
        {
            // SQLite answers with the single row "ok" or with a row for each fault it finds.
            Statement s(db, "PRAGMA integrity_check");
            if (!s.ok()) return Error();
            int rc;
            while ((rc = s.Step()) == SQLITE_ROW)
                if (s.Text(0) != "ok") problems.push_back(s.Text(0));
            if (rc != SQLITE_DONE) return Error();
        }
        // LENGTH of a blob is its byte count, so the samples themselves are not copied out. The
        // site is counted because SQLite by default does not enforce REFERENCES, and OpenFile does
        // not switch that on.
        Statement s(db, "SELECT id, sample_count, LENGTH(times), LENGTH(flows), LENGTH(pressures), "
                        "LENGTH(volumes), (SELECT COUNT(*) FROM nights n WHERE n.record_id = r.id), "
                        "(SELECT COUNT(*) FROM sites s WHERE s.id = r.site_id) FROM records r");
        if (!s.ok()) return Error();
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW) {
            // A record with 1440 samples must have 5760 bytes in each of its four blobs.
            const std::int64_t bytes = s.Int(1) * static_cast<std::int64_t>(sizeof(float));
            const std::string id = "record " + std::to_string(s.Int(0));
            if (s.Int(2) != bytes || s.Int(3) != bytes || s.Int(4) != bytes || s.Int(5) != bytes)
                problems.push_back(id + ": the samples do not match their count");
            // The site id is a primary key, so the count is 1 or 0.
            if (s.Int(7) != 1) problems.push_back(id + ": its site is missing");
        }
        if (rc != SQLITE_DONE) return Error();
        // The query above starts from the records and cannot see nights whose record is gone; this
        // one starts from the nights.
        Statement orphans(db, "SELECT COUNT(*) FROM nights n WHERE NOT EXISTS "
                              "(SELECT 1 FROM records r WHERE r.id = n.record_id)");
        if (!orphans.ok() || orphans.Step() != SQLITE_ROW) return Error();
        if (orphans.Int(0) != 0)
            problems.push_back(std::to_string(orphans.Int(0)) + " nights without a record");
        return {};
    }

private:
    // The number of names in PMX_RECORD_COLUMNS, and so the index of the first sample column in
    // LoadRecord.
    static constexpr int kRecordColumnCount = 22;

    static ArchiveSite SiteFrom(const Statement& s) {
        ArchiveSite site;
        site.id = s.Int(0);
        site.name = s.Text(1);
        site.note = s.Text(2);
        site.options.nightFromMinute = static_cast<int>(s.Int(3));
        site.options.nightToMinute = static_cast<int>(s.Int(4));
        site.options.averageMinutes = static_cast<int>(s.Int(5));
        site.options.coveragePercent = s.Real(6);
        site.options.nightUse = s.Real(7);
        site.options.properties = s.OptReal(8);
        site.options.connections = s.OptReal(9);
        site.options.mainKm = s.OptReal(10);
        site.options.n1 = s.OptReal(11);
        site.options.azpOffset = s.OptReal(12);
        site.options.usePerProperty = s.Real(13);
        return site;
    }

    // Leaves the sample vectors empty. LoadRecord fills them after this call, as assigning the
    // result replaces the whole record.
    static ArchivedRecord RecordFrom(const Statement& s) {
        ArchivedRecord r;
        r.id = s.Int(0);
        r.siteId = s.Int(1);
        r.serial = static_cast<int>(s.Int(2));
        r.title = s.Text(3);
        r.dateText = s.Text(4);
        r.start = s.OptInt(5);
        r.intervalMs = static_cast<int>(s.Int(6));
        r.flowUnit = static_cast<int>(s.Int(7));
        r.metricUnits = static_cast<int>(s.Int(8));
        r.spareFlag = static_cast<int>(s.Int(9));
        r.pressureUnit = static_cast<int>(s.Int(10));
        r.pressureOffset = static_cast<int>(s.Int(11));
        r.gainWhole = static_cast<int>(s.Int(12));
        r.gainHundredths = static_cast<int>(s.Int(13));
        r.flowDescription = s.Text(14);
        r.pressureDescription = s.Text(15);
        r.information = s.Text(16);
        r.notes = s.Text(17);
        r.sampleCount = s.Int(18);
        r.contentHash = s.Text(19);
        r.addedAt = s.Text(20);
        r.source = s.Text(21);
        return r;
    }

    // Call it within a transaction from Begin: the write lock keeps another program from adding
    // the same name between the search and the insert. A new site gets the column defaults, such
    // as 120 and 240 for the night, 60 for the average, 90 for the coverage and 1.7 for the use
    // per property.
    bool EnsureSite(const std::string& name, std::int64_t& id) {
        Statement find(db, "SELECT id FROM sites WHERE name = ?");
        if (!find.ok()) return false;
        find.Bind(1, name);
        const int rc = find.Step();
        if (rc == SQLITE_ROW) {
            id = find.Int(0);
            return true;
        }
        if (rc != SQLITE_DONE) return false;
        Statement add(db, "INSERT INTO sites (name) VALUES (?)");
        if (!add.ok()) return false;
        add.Bind(1, name);
        if (add.Step() != SQLITE_DONE) return false;
        id = sqlite3_last_insert_rowid(db);
        return true;
    }

    bool WriteBlob(const char* column, std::int64_t row, const std::vector<float>& values) {
        // A blob of length 0 is already complete as inserted.
        if (values.empty()) return true;
        sqlite3_blob* blob = nullptr;
        // The 1 opens the blob for writing. The row must already exist with a blob of the final
        // size, because this interface overwrites bytes but never changes a length.
        if (sqlite3_blob_open(db, "main", "records", column, row, 1, &blob) != SQLITE_OK) {
            sqlite3_blob_close(blob);
            return false;
        }
        // Little-endian floats, as every machine we build for holds them.
        const std::size_t bytes = values.size() * sizeof(float);
        // The write call takes its length as an int, so a column may have at most 0x7fffffff
        // bytes, which is 536870911 floats. Without the test, the cast could turn a larger size
        // into a wrong one.
        const bool ok = bytes <= 0x7fffffff &&
                        sqlite3_blob_write(blob, values.data(), static_cast<int>(bytes), 0) == SQLITE_OK;
        // The close comes first in the expression so that it runs even when the write failed. It
        // can report an error of its own, which counts as a failure too.
        return sqlite3_blob_close(blob) == SQLITE_OK && ok;
    }

    // Needs the caller's transaction: after a false return, the nights inserted before the failing
    // one are still there until the caller rolls back. An empty list succeeds.
    bool InsertNights(const std::vector<ArchivedNight>& nights) {
        Statement s(db, "INSERT INTO nights (record_id, night_day, coverage, defined, mnf, mnf_at, "
                        "pressure_at_mnf, net, ndf, daily_leakage, leakage_share, leakage_per_connection, "
                        "leakage_per_km) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        if (!s.ok()) return false;
        for (const ArchivedNight& n : nights) {
            sqlite3_reset(s.get());
            s.Bind(1, n.recordId);
            s.Bind(2, n.day);
            s.Bind(3, n.coverage);
            s.Bind(4, std::int64_t{n.defined ? 1 : 0});
            // An undefined night has no flow figures, so NULL is stored rather than a 0 that would
            // look like one. The figures from ndf on are optional in themselves and are bound as
            // they come.
            s.Bind(5, n.defined ? std::optional<double>(n.mnf) : std::nullopt);
            s.Bind(6, n.defined ? n.mnfAt : std::nullopt);
            s.Bind(7, n.defined ? std::optional<double>(n.pressureAtMnf) : std::nullopt);
            s.Bind(8, n.defined ? std::optional<double>(n.net) : std::nullopt);
            s.Bind(9, n.ndf);
            s.Bind(10, n.dailyLeakage);
            s.Bind(11, n.leakageShare);
            s.Bind(12, n.leakagePerConnection);
            s.Bind(13, n.leakagePerKm);
            if (s.Step() != SQLITE_DONE) return false;
        }
        return true;
    }

    // IMMEDIATE takes the write lock at once: two writers then queue on the
    // busy timeout instead of one failing at its first write.
    bool Begin() { return sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK; }
    // A failed COMMIT can leave the transaction open. Rolling back ends it; otherwise the next
    // Begin would fail, as SQLite does not nest transactions.
    StoreProblem Commit() {
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return {};
        return Rollback();
    }
    StoreProblem Rollback() {
        // The message is taken first because the ROLLBACK below replaces it.
        StoreProblem problem = Error();
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return problem;
    }
    // Reports the connection's latest error, so call it straight after the failing call. In
    // "return Error()" the text is built before the local statements are finalised.
    StoreProblem Error() const { return archive_texts::Failed(path + ": " + sqlite3_errmsg(db)); }

    sqlite3* db;
    std::string path;
};

// ok tells a stored 0 from a failed read, as both return 0.
int PragmaInt(sqlite3* db, const char* sql, bool& ok) {
    Statement s(db, sql);
    ok = s.ok() && s.Step() == SQLITE_ROW;
    return ok ? static_cast<int>(s.Int(0)) : 0;
}

sqlite3* OpenFile(const std::string& path, int flags, std::string& why) {
    sqlite3* db = nullptr;
    // One thread uses a connection: SQLite need not lock it at every call
    // (a column read took a mutex each).
    if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. It carries the message
        // and still has to be closed; only when it could not be allocated is db null.
        why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // With the WAL journal a commit needs no flush of its own to stay whole
    // after a crash; the checkpoint when the archive is closed flushes.
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    return db;
}

// Runs the migrations from version from to the newest in one transaction.
bool Migrate(sqlite3* db, int from, std::string& why) {
    // Takes the write lock before the version is read again, so no other program can change the
    // schema between that reading and the commit.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return false;
    }
    // Another program may have migrated while this one waited.
    bool ok = false;
    const int now = PragmaInt(db, "PRAGMA user_version", ok);
    // If this program saw version 1 and another one brought the file to 3 during the wait, from
    // becomes 3, the loop runs no step and nothing is recomputed.
    if (ok && now > from) from = now;
    bool recompute = false;
    for (int v = from; ok && v < kSchemaVersion; ++v) {
        ok = sqlite3_exec(db, kMigrations[v].sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        recompute = recompute || kMigrations[v].recomputeNights;
    }
    // From version 1, steps 1 and 2 run and the nights are recomputed; from version 2 only the
    // index is added. This comes after the loop because the site query names use_per_property,
    // which step 1 creates.
    if (ok && recompute && from > 0) {
        // Borrows the connection for the recomputation. Without the Release below, the destructor
        // would close it in the middle of the transaction.
        SqliteArchive archive(db, {});
        ok = archive.RecomputeNights();
        archive.Release();
    }
    const std::string set = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
    if (ok) ok = sqlite3_exec(db, set.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        why = sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return ok;
}

// A new archive is made complete under a private name and then linked to
// its place, which fails when another program has just made one there: no
// program ever sees a half-made archive, and none is replaced.
bool CreateArchive(const std::string& path, std::string& why) {
    std::error_code ec;
    const fs::path target = FsPath(path);
    // An error is not looked at here: without its folder, the file cannot be created, and OpenFile
    // reports that.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::random_device random;
    // The random suffix keeps two programs creating the same archive off each other's file. The
    // name is in the target's own folder because a hard link cannot cross file systems.
    const std::string temp = path + ".new-" + std::to_string(random());
    sqlite3* db = OpenFile(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
    if (!db) return false;
    // The page size has to be set before the first page is written and before WAL is switched on,
    // since it is fixed after that. The tables follow last.
    const std::string id = "PRAGMA application_id = " + std::to_string(kApplicationId);
    // Large pages: a record's samples are megabytes.
    bool ok = sqlite3_exec(db, "PRAGMA page_size = 65536", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, id.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
              Migrate(db, 0, why);
    // Migrate fills why itself; this covers a setting that failed before it.
    if (!ok && why.empty()) why = sqlite3_errmsg(db);
    // Closing the last connection folds the WAL journal into the main file. It must happen before
    // the link is made, because only that one file goes to the target.
    sqlite3_close_v2(db);
    if (ok) {
        fs::create_hard_link(FsPath(temp), target, ec);
        // A file system without hard links (FAT on a memory stick): a copy,
        // which also never replaces a file.
        std::error_code copied;
        if (ec && !fs::exists(target)) fs::copy_file(FsPath(temp), target, fs::copy_options::none, copied);
        // Otherwise the race was lost: the other program's archive is used.
        if (ec && copied && !fs::exists(target)) {
            why = copied.message();
            ok = false;
        }
    }
    // After a successful link the target is a second name for the same data, so removing this one
    // loses nothing. The cleanup also runs after a failure.
    fs::remove(FsPath(temp), ec);
    fs::remove(FsPath(temp + "-wal"), ec);
    fs::remove(FsPath(temp + "-shm"), ec);
    return ok;
}

} // namespace

// Returns null with problem filled, or a store with problem empty. The checks go from the least to
// the most intrusive: the raw header, then the version and tables through SQLite, and only then a
// migration. Until the store is made in the last line, nothing owns db, so each early return after
// OpenFile closes it by hand.
std::unique_ptr<ArchiveStore> OpenSqliteArchive(const std::string& path, bool create, std::string& problem) {
    problem.clear();
    std::error_code ec;
    const fs::path file = FsPath(path);
    // A file made here goes through the same checks below as one that was there before, which
    // matters when another program's archive took the place.
    if (!fs::exists(file, ec)) {
        if (!create) {
            problem = archive_texts::Missing(path);
            return nullptr;
        }
        std::string why;
        if (!CreateArchive(path, why)) {
            problem = archive_texts::CannotOpen(path, why);
            return nullptr;
        }
    }
    // SQLite would take an empty file as an empty database and write its
    // own tables into it, and closing another program's database can write
    // to it (its journal is folded in): the file's header is read here, and
    // SQLite opens only a file that names itself ours.
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            problem = archive_texts::CannotOpen(path, "nije čitljiva");
            return nullptr;
        }
        // The header of an SQLite database is 100 bytes long, so a shorter file cannot be one.
        unsigned char head[100] = {};
        in.read(reinterpret_cast<char*>(head), sizeof head);
        if (in.gcount() == 0) {
            problem = archive_texts::EmptyFile(path);
            return nullptr;
        }
        // The text has 15 characters; comparing 16 bytes includes the zero byte that ends it in
        // the file as well.
        if (in.gcount() < static_cast<std::streamsize>(sizeof head) ||
            std::memcmp(head, "SQLite format 3", 16) != 0) {
            problem = archive_texts::NotSqlite(path);
            return nullptr;
        }
        // The application id: a big-endian word at offset 68 of the header.
        const std::uint32_t application = std::uint32_t{head[68]} << 24 | std::uint32_t{head[69]} << 16 |
                                          std::uint32_t{head[70]} << 8 | head[71];
        if (application != static_cast<std::uint32_t>(kApplicationId)) {
            problem = archive_texts::ForeignDatabase(path);
            return nullptr;
        }
    }
    std::string why;
    // Without SQLITE_OPEN_CREATE, a file that has vanished since the header was read gives an
    // error instead of a new empty database.
    sqlite3* db = OpenFile(path, SQLITE_OPEN_READWRITE, why);
    if (!db) {
        problem = archive_texts::CannotOpen(path, why);
        return nullptr;
    }
    bool ok = false;
    const int version = PragmaInt(db, "PRAGMA user_version", ok);
    // A newer program may have changed the tables in ways this one does not know, so the file is
    // closed without a write to its tables.
    if (ok && version > kSchemaVersion) {
        problem = archive_texts::NewerSchema(path, version, kSchemaVersion);
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Our tables must be there and readable: a damaged file is refused
    // before anything is written to it.
    if (ok && version > 0) {
        // Version 0 is left out because its tables do not exist yet; Migrate makes them.
        Statement tables(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                             "('sites', 'records', 'nights')");
        if (!tables.ok() || tables.Step() != SQLITE_ROW || tables.Int(0) != 3) {
            problem = archive_texts::Damaged(path);
            // The statement tables is still alive here. sqlite3_close_v2 allows that and finishes
            // closing once the statement is finalised at the end of the block.
            sqlite3_close_v2(db);
            return nullptr;
        }
    }
    if (!ok || (version < kSchemaVersion && !Migrate(db, version, why))) {
        // With ok false, the version could not be read and the reason is still on the connection;
        // otherwise Migrate failed and left its reason in why.
        problem = archive_texts::CannotOpen(path, ok ? why : std::string(sqlite3_errmsg(db)));
        sqlite3_close_v2(db);
        return nullptr;
    }
    return std::make_unique<SqliteArchive>(db, path);
}
