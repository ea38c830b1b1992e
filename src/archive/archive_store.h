#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The site archive's store: what is kept, behind one small interface so that
// a server database can take SQLite's place. Everything here is UTF-8; flows
// are in litres per minute, volumes in litres.

// The analysis options of a site: facts of the place, used for every record
// archived under it.
struct SiteOptions {
    int nightFromMinute = 120;
    int nightToMinute = 240;
    int averageMinutes = 60;
    double coveragePercent = 90;
    double nightUse = 0; // L/min
    std::optional<double> properties;
    double usePerProperty = 1.7; // litres per property per hour at night
    std::optional<double> connections;
    std::optional<double> mainKm;
    std::optional<double> n1;
    std::optional<double> azpOffset;
};

struct ArchiveSite {
    std::int64_t id = 0;
    std::string name;
    std::string note;
    SiteOptions options;
    std::int64_t records = 0;
};

// A record as kept: its texts, units and calibration, and its unfiltered
// samples in the record's own units (one vector per column).
struct ArchivedRecord {
    std::int64_t id = 0;
    std::int64_t siteId = 0;
    int serial = 0;
    std::string title;
    std::string dateText;
    std::optional<std::int64_t> start; // the record's clock time of elapsed 0
    int intervalMs = 0;
    int flowUnit = 0;
    int metricUnits = 0;
    int spareFlag = 0;
    int pressureUnit = 0;
    int pressureOffset = 0, gainWhole = 0, gainHundredths = 0;
    std::string flowDescription, pressureDescription, information, notes;
    std::int64_t sampleCount = 0;
    std::vector<float> times, flows, pressures, volumes; // empty when listed without samples
    std::string contentHash;
    std::string addedAt; // UTC, ISO 8601
    std::string source;  // the file or download it came from
};

// One night of one record, as the analysis gave it: flows in L/min, the
// daily leakage in litres, the pressure in the record's own unit. The
// leakage figures are empty where the analysis leaves them undefined.
struct ArchivedNight {
    std::int64_t recordId = 0;
    std::int64_t day = 0; // days since 1970-01-01 of the evening the night starts on
    double coverage = 0;  // 0..1
    bool defined = false;
    double mnf = 0;
    std::optional<std::int64_t> mnfAt; // clock time
    double pressureAtMnf = 0;
    double net = 0;
    std::optional<double> ndf, dailyLeakage, leakageShare, leakagePerConnection, leakagePerKm;
};

// What a store call that can fail gives back: empty when it worked.
using StoreProblem = std::string;

class ArchiveStore {
public:
    virtual ~ArchiveStore() = default;

    virtual StoreProblem Sites(std::vector<ArchiveSite>& sites) = 0;
    // found false when no site has that name.
    virtual StoreProblem FindSite(const std::string& name, std::optional<ArchiveSite>& site) = 0;
    // The site of the newest record of that serial (never for serial 0).
    virtual StoreProblem SiteOfSerial(int serial, std::optional<std::string>& site) = 0;
    // The record whose samples have that hash, if any.
    virtual StoreProblem FindHash(const std::string& hash, std::optional<ArchivedRecord>& record) = 0;

    // The site's records in start order, without samples.
    virtual StoreProblem SiteRecords(std::int64_t siteId, std::vector<ArchivedRecord>& records) = 0;
    // One record with its samples.
    virtual StoreProblem LoadRecord(std::int64_t recordId, ArchivedRecord& record) = 0;
    // Every night of every record of the site, in no set order: the trend
    // orders them (a sort in the database for each site was a good part of
    // the archive view's opening).
    virtual StoreProblem SiteNights(std::int64_t siteId, std::vector<ArchivedNight>& nights) = 0;

    // The same with only what the trend takes of each night (record, day,
    // coverage, whether defined, MNF, net, daily leakage; the rest left
    // empty): the archive view reads it for every site when it opens.
    virtual StoreProblem SiteTrendNights(std::int64_t siteId, std::vector<ArchivedNight>& nights) = 0;

    // One transaction: the site made when missing (default options), the
    // record and its nights added. Sets record.id and record.siteId.
    virtual StoreProblem AddRecord(const std::string& site, ArchivedRecord& record,
                                   const std::vector<ArchivedNight>& nights) = 0;
    // One transaction: the site made when missing, its note and options
    // set, and the nights of the records recomputed replaced by nights.
    virtual StoreProblem ReplaceSiteOptions(const std::string& site, const std::string& note,
                                            const SiteOptions& options,
                                            const std::vector<std::int64_t>& recomputed,
                                            const std::vector<ArchivedNight>& nights) = 0;

    // One transaction: the record put under site (made when missing) and
    // its nights replaced by nights.
    virtual StoreProblem MoveRecord(std::int64_t recordId, const std::string& site,
                                    const std::vector<ArchivedNight>& nights) = 0;

    // The database's own integrity check and ours; problems, one per line.
    virtual StoreProblem Check(std::vector<std::string>& problems) = 0;
};

// Opens (creating when missing and create is true) the SQLite archive at
// path. Refuses, without writing to it, an empty file, a file that is not
// SQLite, another program's database and a newer schema than this program
// knows; problem then says so.
std::unique_ptr<ArchiveStore> OpenSqliteArchive(const std::string& path, bool create, std::string& problem);

// $XDG_DATA_HOME/pmxflow/archive.sqlite (~/.local/share when unset);
// %LOCALAPPDATA%\pmxflow\archive.sqlite on Windows.
std::string DefaultArchivePath();
