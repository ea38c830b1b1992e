/*
 * Turns trends, record lists, site lists and a site's options into finished UTF-8 strings, and
 * reads the format name and the night's date that a user gives. Each list function builds one
 * string and handles JSON first, CSV next and tab-separated text as the remaining case. The small
 * helpers hold what the rows share: the precision of figures, the mark for a missing value and the
 * removal of separators from texts. A missing value is an empty field in CSV and a dash in text.
 * The flows must arrive in the unit they are to be labelled with, as no figure is converted
 * between flow units.
 */
#include "archive/archive_format.h"

#include <cstdio>

#include "analysis/analysis_format.h"
#include "analysis/record_clock.h"

namespace {

// Indexed by the flow unit's number, 0 to 3. Both tables must keep the same order and length, as
// TrendOutput uses one index for the two.
const char* const kFlowUnits[] = {"L/min", "L/s", "m3/h", "GPM"};
// The daily leakage per flow unit: its volume per day.
const char* const kLeakageUnits[] = {"L/day", "L/day", "m3/day", "gal/day"};

// A tab-separated text field: tabs and line breaks in a title would split it.
std::string TextField(std::string text) {
    // Each separator becomes one space, so the length stays the same and a row keeps its number of
    // fields.
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

// CSV figures, intervals and options take the analysis's number form, not the fixed decimals of
// Flow and Leakage.
std::string Number(double v) { return AnalysisNumber(v); }
// Flows in the text form: three decimals, as the statistics text gives them.
std::string Flow(double v) {
    // 12.3456 becomes "12.346". snprintf never writes past the 48 bytes; a longer figure would be
    // cut.
    char text[48];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}
// Only the figure is replaced by the dash. A unit, where there is one, is added by the caller.
std::string Flow(const std::optional<double>& v) { return v ? Flow(*v) : "-"; }
// A daily leakage in the text form: two decimals, as the statistics text.
std::string Leakage(double v) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}
// The caller chooses the mark for a missing value: an empty string for CSV, "-" for text.
std::string Optional(const std::optional<double>& v, const char* none) { return v ? Number(*v) : none; }
std::string Day(const std::optional<std::int64_t>& day, const char* none) {
    return day ? IsoDate(*day) : none;
}
std::string Start(const ArchivedRecord& r, const char* none) {
    return r.start ? IsoDateTime(*r.start) : none;
}

} // namespace

// The match is exact, so "JSON" is refused. On false, format keeps the value it had.
bool ParseArchiveFormat(const std::string& name, ArchiveFormat& format) {
    if (name == "text")
        format = ArchiveFormat::Text;
    else if (name == "json")
        format = ArchiveFormat::Json;
    else if (name == "csv")
        format = ArchiveFormat::Csv;
    else
        return false;
    return true;
}

// The date goes through the parser for record clock times, and ClockDay then keeps only the day.
// On false, day is left as it was.
bool ParseArchiveDay(const std::string& text, std::optional<std::int64_t>& day) {
    const std::optional<std::int64_t> clock = ParseRecordClock(wxString::FromUTF8(text));
    if (!clock) return false;
    day = ClockDay(*clock);
    return true;
}

std::string TrendOutput(const std::string& site, const std::vector<TrendNight>& trend, int flowUnit,
                        ArchiveFormat format) {
    // A unit number outside 0..3 would read past the tables, so it falls back to L/min. This picks
    // labels only: SiteTrend has already converted the figures.
    const int u = flowUnit >= 0 && flowUnit <= 3 ? flowUnit : 0;
    const std::string unit = kFlowUnits[u], leakage = kLeakageUnits[u];
    std::string out;
    if (format == ArchiveFormat::Json) {
        out = "{\"site\": " + JsonString(site) + ", \"nights\": [";
        // The comma goes before each night but the first, so none is left hanging after the last.
        for (std::size_t i = 0; i < trend.size(); ++i) {
            const TrendNight& t = trend[i];
            out += std::string(i ? ",\n  " : "\n  ") + "{\"date\": \"" + IsoDate(t.day) +
                   "\", \"mnf\": " + (t.defined ? JsonNumber(t.mnf) : "null") +
                   ", \"net\": " + (t.defined ? JsonNumber(t.net) : "null") +
                   ", \"daily_leakage\": " + JsonOptional(t.dailyLeakage) +
                   ", \"median\": " + JsonOptional(t.median) +
                   ", \"flagged\": " + (t.flagged ? "true" : "false") +
                   ", \"record\": " + std::to_string(t.recordId) + "}";
        }
        // An empty trend closes on the same line, as "nights": []}, and is still valid JSON.
        return out + (trend.empty() ? "]}\n" : "\n]}\n");
    }
    if (format == ArchiveFormat::Csv) {
        // The units stand in the header, which leaves the fields as bare numbers. An undefined
        // night keeps its row with mnf and net empty, so the columns stay aligned.
        out = "date,mnf (" + unit + "),net (" + unit + "),daily_leakage (" + leakage + "),median (" + unit +
              "),flagged,record\n";
        for (const TrendNight& t : trend)
            out += IsoDate(t.day) + "," + (t.defined ? Number(t.mnf) : "") + "," +
                   (t.defined ? Number(t.net) : "") + "," + Optional(t.dailyLeakage, "") + "," +
                   Optional(t.median, "") + "," + (t.flagged ? "1" : "0") + "," + std::to_string(t.recordId) +
                   "\n";
        return out;
    }
    // A line has five fields, and a sixth, "flagged", only on a flagged night. The median and net
    // carry no unit of their own; they share that of the MNF.
    for (const TrendNight& t : trend)
        out += IsoDate(t.day) + "\tMNF " + (t.defined ? Flow(t.mnf) + " " + unit : "-") + "\tnet " +
               (t.defined ? Flow(t.net) : "-") + "\tleakage " +
               (t.dailyLeakage ? Leakage(*t.dailyLeakage) + " " + leakage : "-") + "\tmedian " +
               Flow(t.median) + (t.flagged ? "\tflagged" : "") + "\n";
    return out;
}

std::string RecordsOutput(const std::vector<ArchivedRecord>& records, ArchiveFormat format) {
    std::string out;
    if (format == ArchiveFormat::Json) {
        out = "[";
        for (std::size_t i = 0; i < records.size(); ++i) {
            // Dividing by 1000.0 keeps fractions of a second: 1500 ms gives 1.5, where a
            // whole-number division would give 1.
            const ArchivedRecord& r = records[i];
            out += std::string(i ? ",\n " : "\n ") + "{\"id\": " + std::to_string(r.id) +
                   ", \"title\": " + JsonString(r.title) +
                   ", \"start\": " + (r.start ? JsonString(IsoDateTime(*r.start)) : "null") +
                   ", \"serial\": " + std::to_string(r.serial) +
                   ", \"samples\": " + std::to_string(r.sampleCount) +
                   ", \"interval_s\": " + JsonNumber(r.intervalMs / 1000.0) + "}";
        }
        return out + (records.empty() ? "]\n" : "\n]\n");
    }
    // The title is free text, so it goes through CsvText; the other fields are numbers or a clock
    // time.
    if (format == ArchiveFormat::Csv) {
        out = "id,title,start,serial,samples,interval_s\n";
        for (const ArchivedRecord& r : records)
            out += std::to_string(r.id) + "," + CsvText(r.title) + "," + Start(r, "") + "," +
                   std::to_string(r.serial) + "," + std::to_string(r.sampleCount) + "," +
                   Number(r.intervalMs / 1000.0) + "\n";
        return out;
    }
    for (const ArchivedRecord& r : records)
        out += std::to_string(r.id) + "\t" + TextField(r.title) + "\t" + Start(r, "-") + "\tserial " +
               std::to_string(r.serial) + "\t" + std::to_string(r.sampleCount) + " samples\t" +
               Number(r.intervalMs / 1000.0) + " s\n";
    return out;
}

// No flow unit is taken here: the last MNF stays in L/min, as SiteSummaries leaves it.
std::string SitesOutput(const std::vector<SiteSummary>& sites, ArchiveFormat format) {
    std::string out;
    if (format == ArchiveFormat::Json) {
        out = "[";
        for (std::size_t i = 0; i < sites.size(); ++i) {
            const SiteSummary& s = sites[i];
            out += std::string(i ? ",\n " : "\n ") + "{\"site\": " + JsonString(s.site) +
                   ", \"records\": " + std::to_string(s.records) +
                   ", \"first_night\": " + (s.firstNight ? "\"" + IsoDate(*s.firstNight) + "\"" : "null") +
                   ", \"last_night\": " + (s.lastNight ? "\"" + IsoDate(*s.lastNight) + "\"" : "null") +
                   ", \"last_mnf\": " + JsonOptional(s.lastMnf) +
                   ", \"flagged\": " + std::to_string(s.flagged) + "}";
        }
        return out + (sites.empty() ? "]\n" : "\n]\n");
    }
    if (format == ArchiveFormat::Csv) {
        out = "site,records,first_night,last_night,last_mnf (L/min),flagged\n";
        for (const SiteSummary& s : sites)
            out += CsvText(s.site) + "," + std::to_string(s.records) + "," + Day(s.firstNight, "") + "," +
                   Day(s.lastNight, "") + "," + Optional(s.lastMnf, "") + "," + std::to_string(s.flagged) +
                   "\n";
        return out;
    }
    // A site with no nights still gets its line, with "- .. -" for the dates and "last MNF -
    // L/min".
    for (const SiteSummary& s : sites)
        out += TextField(s.site) + "\t" + std::to_string(s.records) + " records\t" + Day(s.firstNight, "-") +
               " .. " + Day(s.lastNight, "-") + "\tlast MNF " + Flow(s.lastMnf) + " L/min\t" +
               std::to_string(s.flagged) + " flagged\n";
    return out;
}

// Each option is written even when unset, so the number and order of lines are fixed. A dash for
// n1 means that the analysis keeps its own default. Night use is per minute, but use per property
// is per hour.
std::string SiteOptionsText(const ArchiveSite& site) {
    const SiteOptions& o = site.options;
    // A line break in the name or note would start a false "name value" line, so both pass through
    // TextField.
    std::string out = "site " + TextField(site.name) + "\n";
    out += "note " + TextField(site.note) + "\n";
    out += "records " + std::to_string(site.records) + "\n";
    out += "night " + NightWindowText(o.nightFromMinute, o.nightToMinute) + "\n";
    out += "average " + std::to_string(o.averageMinutes) + "\n";
    out += "coverage " + Number(o.coveragePercent) + "\n";
    out += "night-use " + Number(o.nightUse) + " L/min\n";
    out += "properties " + Optional(o.properties, "-") + "\n";
    out += "use-per-property " + Number(o.usePerProperty) + " L/h\n";
    out += "connections " + Optional(o.connections, "-") + "\n";
    out += "mains-km " + Optional(o.mainKm, "-") + "\n";
    out += "n1 " + Optional(o.n1, "-") + "\n";
    out += "azp-offset " + Optional(o.azpOffset, "-") + "\n";
    return out;
}
