#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/record_analysis.h"
#include "archive/archive_store.h"
#include "records/storage.h"
#include "settings/desktop_preferences.h"

// The site archive's operations on any store, for the window and pmxflow-cli
// alike. Nothing here reads or writes a workspace file.

// The content hash: SHA-256 over the record's date text, its interval and,
// per sample, the time and pressure at the file's six decimals and the flow
// in litres per minute. Neither the title nor the flow unit the record is
// kept in changes it.
std::string RecordContentHash(const Storage& record);

// The record as kept (unfiltered samples, own units) and back.
ArchivedRecord ArchivedFromStorage(const Storage& record);
Storage StorageFromArchived(const ArchivedRecord& record);

// The analysis options a site's options stand for (flow in L/min).
AnalysisOptions SiteAnalysisOptions(const SiteOptions& options);
// The record's nights under the site's options: flows in L/min, the daily
// leakage in litres.
std::vector<ArchivedNight> ArchiveNights(const Storage& record, const SiteOptions& options);
// The same for a record as kept (with its samples), its id in each night.
std::vector<ArchivedNight> NightsOfArchived(const ArchivedRecord& record, const SiteOptions& options);
// Litres in the volume unit that goes with flowUnit (0..3): L, L, m³, US gallons.
double VolumeFromLitres(double litres, int flowUnit);

struct ArchiveAddResult {
    enum class Status { Added, AlreadyThere, NoSamples, Failed } status = Status::Failed;
    std::int64_t recordId = 0; // the new record, or the one that holds these samples
    std::string existingSite;  // AlreadyThere: the site it is archived under
    std::string message;       // Failed, NoSamples: for the user
};

// Adds one record under site (made with default options when new): its
// samples, and its nights under the site's options, in one transaction.
// source: the file or download it came from.
ArchiveAddResult AddToArchive(ArchiveStore& store, const Storage& record, const std::string& site,
                              const std::string& source);

// Sets a site's note and options (making the site when new) and recomputes
// its nights, all in one transaction. Options the analysis refuses are
// refused (the problem says why) and nothing is written.
StoreProblem SetSiteOptions(ArchiveStore& store, const std::string& site, const std::string& note,
                            const SiteOptions& options);

// Puts an archived record under site (made with default options when new),
// its nights recomputed under that site's options, in one transaction.
StoreProblem MoveRecordToSite(ArchiveStore& store, std::int64_t recordId, const std::string& site);

// One night of a site's trend. Flows in the trend's flow unit, the daily
// leakage in that unit's volume per day.
struct TrendNight {
    std::int64_t day = 0;
    std::int64_t recordId = 0; // the record the night is taken from
    double coverage = 0;
    bool defined = false;
    double mnf = 0, net = 0;
    std::optional<double> dailyLeakage;
    std::optional<double> median; // of the 14 defined nights before; none until 14 precede
    double mad = 0;
    bool flagged = false;
};

// The trend over nights (any order, several records per day allowed): each
// day once, from the record that covers it best; the rolling median of the
// 14 defined nights before each night and the flag where the night's MNF
// exceeds it by more than max(10 % of it, 3 MADs). Flagged nights stay in
// later medians.
std::vector<TrendNight> ComputeTrend(const std::vector<ArchivedNight>& nights);

// A site's trend in flowUnit (0..3), nights from..to (days, inclusive) only;
// the medians still count the nights before from.
StoreProblem SiteTrend(ArchiveStore& store, const std::string& site, int flowUnit,
                       std::optional<std::int64_t> from, std::optional<std::int64_t> to,
                       std::vector<TrendNight>& trend);

// What the archive view lists per site, read without a sample.
struct SiteSummary {
    std::string site;
    std::int64_t records = 0;
    std::optional<std::int64_t> firstNight, lastNight; // days
    std::optional<double> lastMnf;                     // L/min
    std::int64_t flagged = 0;
};
StoreProblem SiteSummaries(ArchiveStore& store, std::vector<SiteSummary>& sites);

// A site's records without samples, in start order.
StoreProblem SiteRecordList(ArchiveStore& store, const std::string& site,
                            std::vector<ArchivedRecord>& records);

// The site a record belongs to: the one its samples are archived under,
// otherwise the one last used with its meter's serial; none when neither.
StoreProblem SiteOfRecord(ArchiveStore& store, const Storage& record, std::optional<std::string>& site);

// The records of those ids with their samples, in that order, as records
// for the record list (the window's "open into the workspace").
StoreProblem LoadArchivedRecords(ArchiveStore& store, const std::vector<std::int64_t>& ids,
                                 std::vector<Storage>& records);

// The archive file: given (--archive), else the preferences' file, else the default.
std::string ArchivePathFor(const std::string& given, const DesktopPreferences& preferences);
// Whether a saved download goes into the archive: always with a site given,
// otherwise as the preferences say.
bool ArchivesDownload(const std::string& site, const DesktopPreferences& preferences);

// A download that was saved, into the archive: under site when given,
// otherwise under the site last used with the records' meter serial (serial
// 0 never matches). Never fails the download: what went wrong is in message.
struct DownloadArchiving {
    bool archived = false; // false: nothing was added (see message)
    std::string site;      // the site used
    int added = 0;         // new records
    int alreadyThere = 0;  // records whose samples were archived before
    std::string message;   // for the user; empty when all went in
};
DownloadArchiving ArchiveSavedDownload(const std::string& archivePath, const std::vector<Storage>& records,
                                       const std::string& site, const std::string& source);

// A saved download into the archive as the window does it: under the site
// last used with one of the records' serials, otherwise under the site
// askSite answers (given the proposal: the first record's title); an empty
// answer archives nothing. A damaged archive is not asked about.
DownloadArchiving ArchiveDownloadAsking(const std::string& archivePath, const std::vector<Storage>& records,
                                        const std::string& source,
                                        const std::function<std::string(const std::string&)>& askSite);
