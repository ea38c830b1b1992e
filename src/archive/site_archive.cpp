/*
 * Carries records between the program's Storage form and the archive's store, and works out what
 * the archive adds: a content hash that finds duplicates, the nights of each record and the trend
 * of a site. Adding a record goes from hash and lookup to the site's options, the night analysis
 * and one store transaction. Changing options or moving a record loads the samples again and
 * recomputes the nights before anything is written. Nights are stored in L/min and litres, and
 * SiteTrend converts them for output. The store is passed in, and an empty StoreProblem means
 * success.
 */
#include "archive/site_archive.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "analysis/leakage.h"
#include "analysis/record_clock.h"
#include "archive/archive_texts.h"
#include "archive/sha256.h"
#include "records/flow_units.h"

namespace {

// The number the file writes with six decimals, as an integer count of millionths.
std::int64_t Millionths(double value) { return std::llround(value * 1e6); }

// Whether the analysis leaves the record's flows in its own unit (a US
// meter's record): the archive converts them itself then.
bool FlowsStayInOwnUnit(const Storage& record) {
    // Unit 0 is L/min already, and a number outside 1..3 is not converted. The 0 given to
    // ShownInOtherFlowUnit is the selection that SiteAnalysisOptions sets, so the two must change
    // together.
    const int unit = record.GetFlowUnit();
    return unit >= 1 && unit <= 3 && !ShownInOtherFlowUnit(record, 0);
}

// Returns a reference to one of its arguments, not a copy, so it lasts only as long as that
// vector. The raw values are taken only when a filter is on and there is one for each shown value.
const std::vector<float>& Unfiltered(const Storage& r, const std::vector<float>& raw,
                                     const std::vector<float>& shown) {
    return r.IsFiltered() && raw.size() == shown.size() ? raw : shown;
}

// The seconds since 1970 are UTC, which the "Z" states.
std::string NowUtc() { return IsoDateTime(static_cast<std::int64_t>(std::time(nullptr))) + "Z"; }

// A figure converted into another unit, at the precision of the floats the
// meter's samples are kept in (as a record converted for output holds its
// flows): the conversion's last digits of a double are no measurement.
double Measured(double value) { return static_cast<double>(static_cast<float>(value)); }

// The median of a few values, sorted in place: no allocation, as it runs for
// every night of every site when the archive view opens.
template <std::size_t N> double Median(std::array<double, N>& v) {
    // The caller's order is lost. With 14 values the median is the mean of those at index 6 and 7
    // after sorting.
    std::sort(v.begin(), v.end());
    return N % 2 ? v[N / 2] : (v[N / 2 - 1] + v[N / 2]) / 2;
}

} // namespace

// Covers the date text, the interval, the number of samples and each sample's time, flow and
// pressure. Title, serial number, notes and calibration stay out, so the same samples under
// another title count as the same record. Any change to the order, scale or encoding gives other
// hashes, and records already archived would no longer be recognised.
std::string RecordContentHash(const Storage& record) {
    // The canonical numbers go in as variable-length integers (seven bits a
    // byte, sign folded in): the same form, a third of the bytes to hash.
    std::vector<std::uint8_t> bytes;
    auto add = [&bytes](std::int64_t v) {
        // Folds the sign into the lowest bit, so that small steps either way stay short: 1 becomes
        // 2, -1 becomes 1 and -3 becomes 5.
        std::uint64_t u = (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
        // The low seven bits go first, and a set top bit says that more follow. The value 150
        // folds to 300 and is written as the two bytes AC 02.
        while (u >= 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(u | 0x80));
            u >>= 7;
        }
        bytes.push_back(static_cast<std::uint8_t>(u));
    };
    Sha256 hash;
    const std::string date = record.GetDateTimeText().utf8_string();
    // The length goes before the text, so the end of the date cannot be confused with the numbers
    // after it.
    add(static_cast<std::int64_t>(date.size()));
    bytes.insert(bytes.end(), date.begin(), date.end());
    add(record.GetSampleIntervalMs());
    const std::vector<float>& times = record.GetTimes();
    // Hashing the unfiltered values keeps a record's identity the same when its filter is switched
    // on.
    const std::vector<float>& flows = Unfiltered(record, record.GetRawFlows(), record.GetFlows());
    const std::vector<float>& pressures = Unfiltered(record, record.GetRawPressures(), record.GetPressures());
    const int unit = record.GetFlowUnit();
    const bool convert = unit >= 1 && unit <= 3;
    add(static_cast<std::int64_t>(times.size()));
    // A flow read back from a file in m³/h or L/s is no longer exactly the
    // meter's L/min: at two decimals of L/min every unit gives the same
    // number (the meter measures whole L/min). Volumes are the flows summed
    // and rounded differently per unit, so they are left out.
    // Each number as its step from the one before: the same samples, and
    // about half the bytes (a regular interval is one small step).
    bytes.reserve(1 << 16);
    // The steps start from zero, so the first sample goes in with its full values.
    std::int64_t time = 0, flow = 0, pressure = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        // Rounding to the file's six decimals first lets a record in memory and the same one read
        // back start from the same number.
        const double shown = static_cast<double>(Millionths(flows[i])) / 1e6;
        const double litres = convert ? FlowInUnit(shown, unit, 0) : shown;
        // Flow counts in hundredths of L/min, time and pressure in millionths. A flow of 0.2057
        // L/s is 12.342 L/min and gives 1234.
        const std::int64_t t = Millionths(times[i]), q = std::llround(litres * 100),
                           p = Millionths(pressures[i]);
        // Times of 0, 10 and 20 go in as 0, 10000000 and 10000000. The steps are taken between
        // whole numbers, so no rounding builds up.
        add(t - time);
        add(q - flow);
        add(p - pressure);
        time = t;
        flow = q;
        pressure = p;
        // A number takes at most ten bytes and a sample at most thirty, so the 64 spare bytes hold
        // the next one without the buffer growing. Feeding the hash in pieces does not change the
        // digest.
        if (bytes.size() >= (1 << 16) - 64) {
            hash.Add(bytes.data(), bytes.size());
            bytes.clear();
        }
    }
    // The remainder; for a short record this is everything.
    hash.Add(bytes.data(), bytes.size());
    return hash.HexDigest();
}

// Fills in what the record itself knows. The ids, hash, time of adding and source stay at their
// defaults: AddToArchive sets the last three and the store sets the ids.
ArchivedRecord ArchivedFromStorage(const Storage& r) {
    ArchivedRecord a;
    a.serial = r.GetSerialNumber();
    a.title = r.GetTitle().utf8_string();
    a.dateText = r.GetDateTimeText().utf8_string();
    a.start = RecordClockStart(r);
    a.intervalMs = r.GetSampleIntervalMs();
    a.flowUnit = r.GetFlowUnit();
    a.metricUnits = r.GetMetricUnits();
    a.spareFlag = r.GetSpareFlag();
    a.pressureUnit = r.GetPressureUnit();
    a.pressureOffset = r.GetPressureOffset();
    a.gainWhole = r.GetPressureGainWhole();
    a.gainHundredths = r.GetPressureGainHundredths();
    a.flowDescription = r.GetFlowDescription().utf8_string();
    a.pressureDescription = r.GetPressureDescription().utf8_string();
    a.information = r.GetInformation().utf8_string();
    a.notes = r.GetNotes().utf8_string();
    a.times = r.GetTimes();
    a.flows = Unfiltered(r, r.GetRawFlows(), r.GetFlows());
    a.pressures = Unfiltered(r, r.GetRawPressures(), r.GetPressures());
    a.volumes = Unfiltered(r, r.GetRawVolumes(), r.GetVolumes());
    a.sampleCount = static_cast<std::int64_t>(a.times.size());
    return a;
}

Storage StorageFromArchived(const ArchivedRecord& a) {
    // Made in L/min, where samples go in unchanged, then given its own unit.
    Storage r(wxString::FromUTF8(a.dateText), a.intervalMs, a.metricUnits, a.spareFlag, 0, 0);
    // Each value goes back as one byte, so it must lie within 0..255: the cast keeps only the low
    // eight bits.
    r.SetCalibration(static_cast<std::uint8_t>(a.pressureOffset), static_cast<std::uint8_t>(a.gainWhole),
                     static_cast<std::uint8_t>(a.gainHundredths), static_cast<std::uint8_t>(a.pressureUnit));
    // The shortest column sets the count, so no index runs past an end: lengths of 100, 100, 99
    // and 100 give 99 samples.
    const std::size_t n = std::min({a.times.size(), a.flows.size(), a.pressures.size(), a.volumes.size()});
    std::vector<Sample> samples(n);
    for (std::size_t i = 0; i < n; ++i) samples[i] = {a.times[i], a.flows[i], a.pressures[i], a.volumes[i]};
    r.ReserveSamples(n);
    r.AddSamples(samples.data(), n);
    r.SetFlowUnit(a.flowUnit);
    r.SetSerialNumber(a.serial);
    r.SetTitle(wxString::FromUTF8(a.title));
    r.SetFlowDescription(wxString::FromUTF8(a.flowDescription));
    r.SetPressureDescription(wxString::FromUTF8(a.pressureDescription));
    r.SetInformation(wxString::FromUTF8(a.information));
    r.SetNotes(wxString::FromUTF8(a.notes));
    return r;
}

AnalysisOptions SiteAnalysisOptions(const SiteOptions& o) {
    AnalysisOptions a;
    a.flowUnitSelection = 0;
    a.nightFromMinute = o.nightFromMinute;
    a.nightToMinute = o.nightToMinute;
    a.averageMinutes = o.averageMinutes;
    a.coveragePercent = o.coveragePercent;
    a.nightUse = o.nightUse;
    a.properties = o.properties;
    a.usePerProperty = o.usePerProperty;
    a.connections = o.connections;
    a.mainsKm = o.mainKm;
    // The analysis needs a number for n1, so an unset one leaves its default in place.
    if (o.n1) a.n1 = *o.n1;
    a.azpOffset = o.azpOffset;
    return a;
}

// The nights come back with recordId 0, since a new record has no id until the store adds it;
// NightsOfArchived fills it in for stored ones.
std::vector<ArchivedNight> ArchiveNights(const Storage& record, const SiteOptions& options) {
    AnalysisOptions a = SiteAnalysisOptions(options);
    // A US meter's record is analysed in its own unit: the night use goes in
    // converted and the figures come back in L/min and litres.
    const bool own = FlowsStayInOwnUnit(record);
    const int unit = record.GetFlowUnit();
    // The night use must be in the unit of the flows it is set against: 60 L/min goes in as 1 for
    // a record in L/s.
    if (own) a.nightUse = FlowInUnit(options.nightUse, 0, unit);
    const RecordAnalysis analysis = AnalyseRecord(record, a);
    // Taken from the units the analysis really used, so the daily leakage comes to litres whether
    // or not the flows stayed in the record's own unit.
    const double litresPerVolume = LeakageUnitsOf(analysis.units).litresPerVolume;
    auto flow = [own, unit](double v) { return own ? FlowInUnit(v, unit, 0) : v; };
    std::vector<ArchivedNight> nights;
    nights.reserve(analysis.nights.size());
    for (const NightFlow& n : analysis.nights) {
        ArchivedNight night;
        night.day = n.day;
        night.coverage = n.coverage;
        night.defined = n.defined;
        // An undefined night is still stored with its day and coverage. Its flows stay 0 and its
        // optional figures empty, so readers must look at defined before using mnf or net.
        if (n.defined) {
            night.mnf = flow(n.mnf);
            night.net = flow(n.net);
            night.pressureAtMnf = n.pressureAtMnf;
            // The analysis gives the time of the MNF as elapsed time; without a start there is no
            // clock time to store.
            if (analysis.start) night.mnfAt = ClockTimeOf(*analysis.start, n.mnfT);
            night.ndf = n.ndf;
            if (n.dailyLeakage) night.dailyLeakage = *n.dailyLeakage * litresPerVolume;
            night.leakageShare = n.leakageShare;
            night.leakagePerConnection = n.leakagePerConnection;
            night.leakagePerKm = n.leakagePerKm;
        }
        nights.push_back(night);
    }
    return nights;
}

// The record must come from LoadRecord: one listed by SiteRecords has no samples, and nothing
// could be analysed.
std::vector<ArchivedNight> NightsOfArchived(const ArchivedRecord& record, const SiteOptions& options) {
    std::vector<ArchivedNight> nights = ArchiveNights(StorageFromArchived(record), options);
    for (ArchivedNight& n : nights) n.recordId = record.id;
    return nights;
}

// 2500 litres give 2.5 for unit 2 and stay 2500 for units 0 and 1.
double VolumeFromLitres(double litres, int flowUnit) {
    // Each flow unit's volume as the statistics give it: m³ for m³/h,
    // US gallons for GPM, litres otherwise.
    if (flowUnit == 2) return litres / 1000;
    if (flowUnit == 3) return litres / kLitresPerUsGallon;
    return litres;
}

// When a store call fails, only the message is set and status keeps its initial value. The hash
// lookup covers the whole archive, so samples already kept under another site are not added again.
ArchiveAddResult AddToArchive(ArchiveStore& store, const Storage& record, const std::string& site,
                              const std::string& source) {
    ArchiveAddResult result;
    // Comes before the hash, because two empty records with the same date and interval would hash
    // alike and pass for duplicates.
    if (record.SampleCount() == 0) {
        result.status = ArchiveAddResult::Status::NoSamples;
        result.message = archive_texts::NoSamples(record.GetTitle().utf8_string());
        return result;
    }
    const std::string hash = RecordContentHash(record);
    // A failed lookup counts as not found, which leaves it to the later store calls to report a
    // problem. If the list of sites cannot be read, the record is still reported as already there,
    // without its site's name.
    auto alreadyThere = [&store, &result, &hash]() {
        std::optional<ArchivedRecord> existing;
        if (!store.FindHash(hash, existing).empty() || !existing) return false;
        result.status = ArchiveAddResult::Status::AlreadyThere;
        result.recordId = existing->id;
        std::vector<ArchiveSite> sites;
        if (store.Sites(sites).empty())
            for (const ArchiveSite& s : sites)
                if (s.id == existing->siteId) result.existingSite = s.name;
        return true;
    };
    if (alreadyThere()) return result;
    std::optional<ArchiveSite> known;
    if (StoreProblem problem = store.FindSite(site, known); !problem.empty()) {
        result.message = problem;
        return result;
    }
    ArchivedRecord archived = ArchivedFromStorage(record);
    archived.contentHash = hash;
    archived.addedAt = NowUtc();
    archived.source = source;
    // A site not yet known gets default options here, the same that AddRecord gives the site it
    // makes.
    const std::vector<ArchivedNight> nights = ArchiveNights(record, known ? known->options : SiteOptions{});
    if (StoreProblem problem = store.AddRecord(site, archived, nights); !problem.empty()) {
        // Another program may have added the same samples meanwhile.
        if (alreadyThere()) return result;
        result.message = problem;
        return result;
    }
    result.status = ArchiveAddResult::Status::Added;
    // AddRecord has set this id in the record it was given.
    result.recordId = archived.id;
    return result;
}

// All nights are recomputed in memory before the one write at the end, so a problem halfway leaves
// the archive as it was.
StoreProblem SetSiteOptions(ArchiveStore& store, const std::string& site, const std::string& note,
                            const SiteOptions& options) {
    // The analysis takes only options it can use: none reach the store otherwise.
    if (std::string wrong = CheckAnalysisOptions(SiteAnalysisOptions(options)); !wrong.empty()) return wrong;
    std::optional<ArchiveSite> known;
    if (StoreProblem problem = store.FindSite(site, known); !problem.empty()) return problem;
    std::vector<ArchivedNight> nights;
    std::vector<std::int64_t> recomputed;
    // An unknown site has no records: both lists stay empty and the store only makes the site.
    if (known) {
        std::vector<ArchivedRecord> records;
        if (StoreProblem problem = store.SiteRecords(known->id, records); !problem.empty()) return problem;
        for (const ArchivedRecord& listed : records) {
            // Listed even when the analysis gives no nights, so that the record's old ones are
            // still removed.
            recomputed.push_back(listed.id);
            // The list comes without samples. Loading inside the loop keeps the loaded samples of
            // just one record at a time.
            ArchivedRecord full;
            if (StoreProblem problem = store.LoadRecord(listed.id, full); !problem.empty()) return problem;
            for (const ArchivedNight& n : NightsOfArchived(full, options)) nights.push_back(n);
        }
    }
    return store.ReplaceSiteOptions(site, note, options, recomputed, nights);
}

// Nights depend on the site's options, such as the night window, so they are recomputed under the
// new site's before the move.
StoreProblem MoveRecordToSite(ArchiveStore& store, std::int64_t recordId, const std::string& site) {
    if (site.empty()) return archive_texts::EmptySiteName();
    std::optional<ArchiveSite> known;
    if (StoreProblem problem = store.FindSite(site, known); !problem.empty()) return problem;
    ArchivedRecord full;
    if (StoreProblem problem = store.LoadRecord(recordId, full); !problem.empty()) return problem;
    return store.MoveRecord(recordId, site, NightsOfArchived(full, known ? known->options : SiteOptions{}));
}

// Gives one row per covered day in day order, each set against the median MNF of the 14 defined
// nights before it. Figures keep the unit they come in.
std::vector<TrendNight> ComputeTrend(const std::vector<ArchivedNight>& nights) {
    // Each day once: the record that covers it best (then a defined night,
    // then the older record).
    const auto better = [](const ArchivedNight& n, const ArchivedNight& b) {
        // Coverage counts first: an undefined night with coverage 1.0 wins over a defined one with
        // 0.9. The lower id stands for the older record.
        return n.coverage > b.coverage ||
               (n.coverage == b.coverage &&
                (n.defined > b.defined || (n.defined == b.defined && n.recordId < b.recordId)));
    };
    // Pointers into nights avoid copying; nights must not change while they are used. A day with
    // no coverage at all gets no row.
    std::vector<const ArchivedNight*> covered;
    covered.reserve(nights.size());
    for (const ArchivedNight& n : nights)
        if (n.coverage > 0) covered.push_back(&n);
    // Nights of the same day must stand next to each other, as the loop below groups only
    // neighbours.
    const auto byDay = [](const ArchivedNight* a, const ArchivedNight* b) { return a->day < b->day; };
    // The store gives them by day already.
    if (!std::is_sorted(covered.begin(), covered.end(), byDay))
        std::stable_sort(covered.begin(), covered.end(), byDay);
    constexpr std::size_t kWindow = 14;
    std::vector<TrendNight> trend;
    trend.reserve(covered.size());
    std::vector<double> defined; // MNF of the defined nights so far
    defined.reserve(covered.size());
    std::array<double, kWindow> window, deviations;
    // The inner loop moves i past all nights of the day, so there is no step here: days 5, 5, 6
    // take two rounds.
    for (std::size_t i = 0; i < covered.size();) {
        const ArchivedNight* n = covered[i];
        for (++i; i < covered.size() && covered[i]->day == n->day; ++i)
            if (better(*covered[i], *n)) n = covered[i];
        TrendNight t;
        t.day = n->day;
        t.recordId = n->recordId;
        t.coverage = n->coverage;
        t.defined = n->defined;
        t.mnf = n->mnf;
        t.net = n->net;
        t.dailyLeakage = n->dailyLeakage;
        // With fewer than 14 defined nights before it, a night gets no median and no flag. The
        // window counts nights, not calendar days, so gaps make it reach further back.
        if (defined.size() >= kWindow) {
            std::copy(defined.end() - kWindow, defined.end(), window.begin());
            // This sorts the window, which does no harm: the deviations need only the values, not
            // their order.
            const double median = Median(window);
            for (std::size_t k = 0; k < kWindow; ++k) deviations[k] = std::fabs(window[k] - median);
            t.median = median;
            t.mad = Median(deviations);
            // Only a rise is flagged. With a median of 20 and a mad of 0.5 the limit is the larger
            // of 2 and 1.5, so 22 passes and 22.5 is flagged; with a mad of 1 the limit is 3.
            t.flagged = t.defined && t.mnf - median > std::max(0.10 * median, 3 * t.mad);
        }
        // Added after the comparison, so a night is never measured against itself. Flagged nights
        // go in too, so a lasting rise in time becomes the new median.
        if (t.defined) defined.push_back(t.mnf);
        trend.push_back(t);
    }
    return trend;
}

// Works on all nights of the site and only then cuts to from and to, both inclusive. The first
// night shown can so have a median from nights before the range. An unknown site is a problem
// here, not an empty trend.
StoreProblem SiteTrend(ArchiveStore& store, const std::string& site, int flowUnit,
                       std::optional<std::int64_t> from, std::optional<std::int64_t> to,
                       std::vector<TrendNight>& trend) {
    trend.clear();
    std::optional<ArchiveSite> known;
    if (StoreProblem problem = store.FindSite(site, known); !problem.empty()) return problem;
    if (!known) return archive_texts::NoSite(site);
    std::vector<ArchivedNight> nights;
    if (StoreProblem problem = store.SiteTrendNights(known->id, nights); !problem.empty()) return problem;
    for (TrendNight& t : ComputeTrend(nights)) {
        if ((from && t.day < *from) || (to && t.day > *to)) continue;
        // The flags were set in L/min before this, so neither the conversion nor its rounding can
        // change them.
        if (flowUnit != 0) {
            t.mnf = Measured(FlowInUnit(t.mnf, 0, flowUnit));
            t.net = Measured(FlowInUnit(t.net, 0, flowUnit));
            if (t.median) t.median = Measured(FlowInUnit(*t.median, 0, flowUnit));
            t.mad = Measured(FlowInUnit(t.mad, 0, flowUnit));
        }
        // Litres stay litres (L/min, L/s); m³ and gallons are converted.
        if (t.dailyLeakage && (flowUnit == 2 || flowUnit == 3))
            t.dailyLeakage = Measured(VolumeFromLitres(*t.dailyLeakage, flowUnit));
        trend.push_back(t);
    }
    return {};
}

// When a site fails, summaries holds those finished before it, so the returned problem must be
// looked at first.
StoreProblem SiteSummaries(ArchiveStore& store, std::vector<SiteSummary>& summaries) {
    summaries.clear();
    std::vector<ArchiveSite> sites;
    if (StoreProblem problem = store.Sites(sites); !problem.empty()) return problem;
    for (const ArchiveSite& site : sites) {
        SiteSummary s;
        s.site = site.name;
        s.records = site.records;
        std::vector<ArchivedNight> nights;
        if (StoreProblem problem = store.SiteTrendNights(site.id, nights); !problem.empty()) return problem;
        for (const TrendNight& t : ComputeTrend(nights)) {
            // Relies on the trend's day order: the first row sets the first night once, and each
            // later row overwrites the last.
            if (!s.firstNight) s.firstNight = t.day;
            s.lastNight = t.day;
            // Undefined nights are passed over, so this MNF may belong to an earlier night than
            // lastNight.
            if (t.defined) s.lastMnf = t.mnf;
            s.flagged += t.flagged ? 1 : 0;
        }
        summaries.push_back(s);
    }
    return {};
}

StoreProblem SiteRecordList(ArchiveStore& store, const std::string& site,
                            std::vector<ArchivedRecord>& records) {
    records.clear();
    std::optional<ArchiveSite> known;
    if (StoreProblem problem = store.FindSite(site, known); !problem.empty()) return problem;
    if (!known) return archive_texts::NoSite(site);
    return store.SiteRecords(known->id, records);
}

// The samples decide first, then the meter's serial number, so a record moved to another site is
// found where it is now.
StoreProblem SiteOfRecord(ArchiveStore& store, const Storage& record, std::optional<std::string>& site) {
    site.reset();
    if (record.SampleCount() > 0) {
        std::optional<ArchivedRecord> archived;
        if (StoreProblem problem = store.FindHash(RecordContentHash(record), archived); !problem.empty())
            return problem;
        if (archived) {
            std::vector<ArchiveSite> sites;
            if (StoreProblem problem = store.Sites(sites); !problem.empty()) return problem;
            for (const ArchiveSite& s : sites)
                if (s.id == archived->siteId) site = s.name;
            // If no listed site has the record's siteId, the search goes on by serial number.
            if (site) return {};
        }
    }
    return store.SiteOfSerial(record.GetSerialNumber(), site);
}

// A path given by the caller wins over the preference, and the preference over the default path.
std::string ArchivePathFor(const std::string& given, const DesktopPreferences& preferences) {
    if (!given.empty()) return given;
    return preferences.archiveFile.empty() ? DefaultArchivePath() : preferences.archiveFile;
}

// Naming a site is enough to archive, even with the preference off.
bool ArchivesDownload(const std::string& site, const DesktopPreferences& preferences) {
    return !site.empty() || preferences.archiveDownloads;
}

// The records come in the order of ids, and a repeated id is loaded twice. A problem stops the
// loading and leaves the earlier ones in records.
StoreProblem LoadArchivedRecords(ArchiveStore& store, const std::vector<std::int64_t>& ids,
                                 std::vector<Storage>& records) {
    records.clear();
    for (const std::int64_t id : ids) {
        ArchivedRecord full;
        if (StoreProblem problem = store.LoadRecord(id, full); !problem.empty()) return problem;
        records.push_back(StorageFromArchived(full));
    }
    return {};
}

// Archives all records of a download under one site: the given one, or else the site tied to the
// serial number of one of the records.
DownloadArchiving ArchiveSavedDownload(const std::string& archivePath, const std::vector<Storage>& records,
                                       const std::string& site, const std::string& source) {
    DownloadArchiving result;
    std::string problem;
    // Without a site no archive is made: a missing one knows no serial.
    const std::unique_ptr<ArchiveStore> store = OpenSqliteArchive(archivePath, !site.empty(), problem);
    // A missing file with no site given is the ordinary case before first use, so it gets the
    // message about the site. The path is UTF-8, and char8_t makes the filesystem library read it
    // as such on Windows too.
    if (!store && site.empty() &&
        !std::filesystem::exists(
            std::filesystem::path(std::u8string(archivePath.begin(), archivePath.end())))) {
        result.message = archive_texts::NoSiteForDownload();
        return result;
    }
    if (!store) {
        result.message = problem;
        return result;
    }
    result.site = site;
    // The first record whose serial number has a site decides for the whole download; the loop
    // does not run when a site was given.
    for (std::size_t i = 0; result.site.empty() && i < records.size(); ++i) {
        std::optional<std::string> known;
        if (!(problem = store->SiteOfSerial(records[i].GetSerialNumber(), known)).empty()) {
            result.message = problem;
            return result;
        }
        if (known) result.site = *known;
    }
    if (result.site.empty()) {
        result.message = archive_texts::NoSiteForDownload();
        return result;
    }
    // Each record is added in its own transaction, so one that fails does not hold back the rest.
    // The first failure's message is kept, and records without samples are not counted.
    for (const Storage& record : records) {
        const ArchiveAddResult added = AddToArchive(*store, record, result.site, source);
        switch (added.status) {
        case ArchiveAddResult::Status::Added:
            ++result.added;
            break;
        case ArchiveAddResult::Status::AlreadyThere:
            ++result.alreadyThere;
            break;
        case ArchiveAddResult::Status::NoSamples:
            break;
        case ArchiveAddResult::Status::Failed:
            if (result.message.empty()) result.message = added.message;
            break;
        }
    }
    // True as soon as one record is in the archive, new or old. With one added and one failed,
    // archived is true and message is set too, so callers need both.
    result.archived = result.added + result.alreadyThere > 0;
    return result;
}

// Looks for a known site first and asks only when there is none, then leaves the archiving to
// ArchiveSavedDownload.
DownloadArchiving ArchiveDownloadAsking(const std::string& archivePath, const std::vector<Storage>& records,
                                        const std::string& source,
                                        const std::function<std::string(const std::string&)>& askSite) {
    DownloadArchiving result;
    if (records.empty()) return result;
    std::string site;
    // A missing archive knows no sites but is no error, so it must not reach the open call, which
    // would report one.
    if (std::filesystem::exists(
            std::filesystem::path(std::u8string(archivePath.begin(), archivePath.end())))) {
        std::string problem;
        // The store is closed at the end of this block, so the archive is not held open during the
        // question or when it is opened again for writing.
        const std::unique_ptr<ArchiveStore> store = OpenSqliteArchive(archivePath, false, problem);
        if (!store) {
            result.message = problem;
            return result;
        }
        for (std::size_t i = 0; site.empty() && i < records.size(); ++i) {
            std::optional<std::string> known;
            if (!(problem = store->SiteOfSerial(records[i].GetSerialNumber(), known)).empty()) {
                result.message = problem;
                return result;
            }
            if (known) site = *known;
        }
    }
    // The first record's title tells the user which download is meant; records is not empty here.
    // An empty answer means no archiving.
    if (site.empty()) site = askSite(records.front().GetTitle().utf8_string());
    if (site.empty()) {
        result.message = archive_texts::DownloadNotArchived();
        return result;
    }
    // The site is never empty here, so a missing archive may be created.
    return ArchiveSavedDownload(archivePath, records, site, source);
}
