/*
 * Turns a finished RecordAnalysis into a JSON document, a CSV of one chosen table or a plain text
 * report. JSON and CSV take their figures straight from the analysis through AnalysisNumber and
 * differ in how they show a missing value: null in JSON, an empty field in CSV. The text report
 * instead has FormatStatistics produce rows of ready strings and lays those out. Times are seconds
 * elapsed from the start of the record, and clock times are added where the record has a start.
 */
#include "analysis/analysis_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "analysis/record_clock.h"
#include "analysis/statistics_tables.h"

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, bytes above 0x7F are negative; compared as char they would pass
        // for control characters and be escaped.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            // Six characters and the terminating null fit, as u is below 0x20 here.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// JSON has no NaN or infinity; AnalysisNumber gives an empty string for them, which becomes null
// here.
std::string JsonNumber(double value) {
    const std::string text = AnalysisNumber(value);
    return text.empty() ? "null" : text;
}

std::string JsonOptional(const std::optional<double>& value) { return value ? JsonNumber(*value) : "null"; }

// A missing value and one that is not finite both give an empty field.
std::string CsvOptional(const std::optional<double>& value) { return value ? AnalysisNumber(*value) : ""; }

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvText(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (const char c : text) {
        // A quote inside a quoted field is doubled: 5" main is written as "5"" main".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

namespace {

// The clock time (ISO 8601) of an elapsed time; empty without a clock.
std::string ClockAt(const std::optional<std::int64_t>& start, double elapsed) {
    // The result is also empty when ClockTimeOf has no time to give, so callers test the string
    // and not only start.
    if (!start) return {};
    const std::optional<std::int64_t> at = ClockTimeOf(*start, elapsed);
    return at ? IsoDateTime(*at) : std::string();
}

std::string JsonAt(const std::optional<std::int64_t>& start, double elapsed) {
    const std::string at = ClockAt(start, elapsed);
    return at.empty() ? "null" : JsonString(at);
}

// The absent form carries the same keys with null for each, so a reader finds the same shape
// whether or not the record has samples of this quantity.
std::string JsonStatistics(const ValueStatistics& s, const std::optional<std::int64_t>& start) {
    if (!s.present)
        return R"({"min": null, "min_t": null, "min_at": null, "max": null, "max_t": null, "max_at": null, )"
               R"("mean": null})";
    return "{\"min\": " + JsonNumber(s.min) + ", \"min_t\": " + JsonNumber(s.minT) +
           ", \"min_at\": " + JsonAt(start, s.minT) + ", \"max\": " + JsonNumber(s.max) +
           ", \"max_t\": " + JsonNumber(s.maxT) + ", \"max_at\": " + JsonAt(start, s.maxT) +
           ", \"mean\": " + JsonNumber(s.mean) + "}";
}

std::string Units(const wxString& unit) { return unit.utf8_string(); }

// "Flow (L/min)" of a flow row, "Pressure (Bar)" of a pressure row.
std::string QuantityName(const SummaryRow& row) {
    // Any row that is not one of the three flow items is named Pressure, so this is to be called
    // with flow and pressure rows only.
    const bool flow = row.item == SummaryItem::FlowMin || row.item == SummaryItem::FlowMax ||
                      row.item == SummaryItem::FlowMean;
    return std::string(flow ? "Flow" : "Pressure") + " (" + row.unit + ")";
}

} // namespace

// The name has to match exactly, including case and hyphen. On an unknown name the result is false
// and table keeps the value it had.
bool ParseAnalysisTable(const std::string& name, AnalysisTable& table) {
    static const struct {
        const char* name;
        AnalysisTable table;
    } kTables[] = {{"summary", AnalysisTable::Summary}, {"days", AnalysisTable::Days},
                   {"nights", AnalysisTable::Nights},   {"low-pressure", AnalysisTable::LowPressure},
                   {"steps", AnalysisTable::Steps},     {"changes", AnalysisTable::Changes}};
    for (const auto& t : kTables) {
        if (name == t.name) {
            table = t.table;
            return true;
        }
    }
    return false;
}

// Writes the shortest text that reads back to the same number, always with a point as the decimal
// sign, as std::to_chars ignores the locale. Gives an empty string for NaN and infinity, which the
// JSON and CSV writers rely on.
std::string AnalysisNumber(double value) {
    if (!std::isfinite(value)) return {};
    char text[64];
    std::to_chars_result r;
    // A value that came from a float is written as a float. The float nearest 0.1, widened to
    // double, would otherwise read 0.10000000149011612; as a float it reads 0.1. A double that no
    // float equals keeps its full precision.
    const float narrow = static_cast<float>(value);
    if (static_cast<double>(narrow) == value)
        r = std::to_chars(text, text + sizeof text, narrow);
    else
        r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

// Fractions of a second are dropped and hours run on past 24: 3725.9 gives 1:02:05 and 90000 gives
// 25:00:00.
std::string ElapsedText(double seconds) {
    // The upper limit keeps the conversion to long long in range and the text well within its
    // buffer.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e12) return "-";
    const long long whole = static_cast<long long>(seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

// Builds the document by appending in a fixed key order. Each block adds the comma that separates
// it from the one before, so a block that is moved or added has to keep that pattern for the JSON
// to stay valid.
std::string AnalysisJson(const RecordAnalysis& a) {
    std::string out = "{\"record\": {\"title\": " + JsonString(a.title) +
                      ", \"start\": " + (a.start ? JsonString(IsoDateTime(*a.start)) : std::string("null")) +
                      ", \"samples\": " + std::to_string(a.samples) +
                      ", \"interval_s\": " + JsonNumber(a.intervalS) +
                      ", \"duration_s\": " + JsonNumber(a.durationS) + "},\n";
    out += " \"units\": {\"flow\": " + JsonString(Units(a.units.flow)) +
           ", \"volume\": " + JsonString(Units(a.units.volume)) +
           ", \"pressure\": " + JsonString(Units(a.units.pressure)) + "},\n";
    out += " \"flow\": " + JsonStatistics(a.flow, a.start) + ",\n";
    out += " \"pressure\": " + JsonStatistics(a.pressure, a.start) + ",\n";
    out += " \"volume\": " + JsonNumber(a.volume) + ",\n";
    // null: not computed (no clock, no level, no step); [] : none found.
    out += " \"days\": ";
    // Days are calendar dates, so it is the missing start that decides for null, not an empty
    // list.
    if (!a.start) {
        out += "null";
    } else {
        out += "[";
        // The first element is preceded by a line break alone and each later one by a comma as
        // well, which leaves no trailing comma.
        for (std::size_t i = 0; i < a.days.size(); ++i)
            out += std::string(i ? ",\n  " : "\n  ") + "{\"date\": " + JsonString(IsoDate(a.days[i].day)) +
                   ", \"volume\": " + JsonNumber(a.days[i].volume) +
                   ", \"coverage\": " + JsonNumber(a.days[i].coverage) + "}";
        out += "]";
    }
    out += ",\n \"nights\": ";
    if (!a.start) {
        out += "null";
    } else {
        out += "[";
        for (std::size_t i = 0; i < a.nights.size(); ++i) {
            // Two conditions are at work: defined governs the minimum flow and what belongs to it,
            // while the leakage figures are optional one by one. A night can thus have an mnf and
            // still a null ndf.
            const NightFlow& n = a.nights[i];
            out += std::string(i ? ",\n  " : "\n  ") + "{\"date\": " + JsonString(IsoDate(n.day)) +
                   ", \"coverage\": " + JsonNumber(n.coverage) +
                   ", \"mnf\": " + (n.defined ? JsonNumber(n.mnf) : "null") +
                   ", \"mnf_t\": " + (n.defined ? JsonNumber(n.mnfT) : "null") +
                   ", \"mnf_at\": " + (n.defined ? JsonAt(a.start, n.mnfT) : "null") +
                   ", \"p_mnf\": " + (n.defined ? JsonNumber(n.pressureAtMnf) : "null") +
                   ", \"net\": " + (n.defined ? JsonNumber(n.net) : "null") +
                   ", \"ndf\": " + JsonOptional(n.ndf) +
                   ", \"daily_leakage\": " + JsonOptional(n.dailyLeakage) +
                   ", \"leakage_share\": " + JsonOptional(n.leakageShare) +
                   ", \"leakage_per_connection\": " + JsonOptional(n.leakagePerConnection) +
                   ", \"leakage_per_km\": " + JsonOptional(n.leakagePerKm) + "}";
        }
        out += "]";
    }
    // This block holds the settings behind the leakage figures and is written in every case. A
    // zone point offset makes the pressure basis "zone"; without one it is "logged" and
    // azp_offset_m is null.
    out += ",\n \"leakage\": {\"n1\": " + JsonNumber(a.n1) +
           ", \"azp_offset_m\": " + JsonOptional(a.azpOffset) +
           ", \"pressure\": " + (a.azpOffset ? "\"zone\"" : "\"logged\"") +
           ", \"legitimate_night_use\": " + JsonNumber(a.legitimateNightUse) +
           ", \"per_connection_unit\": \"L/conn/day\", \"per_km_unit\": " + JsonString("m³/km/day") + "}";
    out += ",\n \"low_pressure\": ";
    // The flag, not the length of the list, separates null from []: an empty list with the flag
    // set means the search ran and found nothing.
    if (!a.lowPressureComputed) {
        out += "null";
    } else {
        out += "[";
        for (std::size_t i = 0; i < a.lowPressure.size(); ++i) {
            const LowPressureRun& r = a.lowPressure[i];
            out += std::string(i ? ",\n  " : "\n  ") + "{\"start_t\": " + JsonNumber(r.startT) +
                   ", \"start_at\": " + JsonAt(a.start, r.startT) +
                   ", \"duration_s\": " + JsonNumber(r.durationS) + ", \"min\": " + JsonNumber(r.min) + "}";
        }
        out += "]";
    }
    out += ",\n \"pressure_steps\": ";
    if (!a.stepsComputed) {
        out += "null";
    } else {
        out += "[";
        for (std::size_t i = 0; i < a.pressureSteps.size(); ++i) {
            const PressureStep& s = a.pressureSteps[i];
            out += std::string(i ? ",\n  " : "\n  ") + "{\"t\": " + JsonNumber(s.t) +
                   ", \"t_at\": " + JsonAt(a.start, s.t) + ", \"from\": " + JsonNumber(s.from) +
                   ", \"to\": " + JsonNumber(s.to) + "}";
        }
        out += "]";
    }
    out += ",\n \"pressure_changes\": ";
    if (!a.changesComputed) {
        out += "null";
    } else {
        // Unlike the other lists this is an object with two arrays, the events and the extremes by
        // day.
        const PressureChanges& c = a.pressureChanges;
        out += "{\"events\": [";
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const PressureChangeEvent& e = c.events[i];
            out += std::string(i ? ",\n  " : "\n  ") + "{\"kind\": " + (e.rise ? "\"rise\"" : "\"fall\"") +
                   ", \"start_t\": " + JsonNumber(e.startT) + ", \"start_at\": " + JsonAt(a.start, e.startT) +
                   ", \"end_t\": " + JsonNumber(e.endT) + ", \"end_at\": " + JsonAt(a.start, e.endT) +
                   ", \"largest\": " + JsonNumber(e.largest) + ", \"largest_t\": " + JsonNumber(e.largestT) +
                   ", \"largest_at\": " + JsonAt(a.start, e.largestT) + "}";
        }
        out += "],\n  \"days\": [";
        for (std::size_t i = 0; i < c.days.size(); ++i) {
            // The time of each extreme is given as a clock time only; its elapsed seconds are not
            // written.
            const PressureChangeDay& d = c.days[i];
            out += std::string(i ? ",\n  " : "\n  ") + "{\"date\": " + JsonString(IsoDate(d.day)) +
                   ", \"largest_rise\": " + JsonNumber(d.largestRise) +
                   ", \"largest_rise_at\": " + JsonAt(a.start, d.largestRiseT) +
                   ", \"largest_fall\": " + JsonNumber(d.largestFall) +
                   ", \"largest_fall_at\": " + JsonAt(a.start, d.largestFallT) +
                   ", \"rises\": " + std::to_string(d.rises) + ", \"falls\": " + std::to_string(d.falls) +
                   "}";
        }
        out += "]}";
    }
    // Closes the outermost object, which the record block opened.
    out += "}\n";
    return out;
}

// Returns a header line and the rows of one table. There is no mark for a table that was not
// computed, as null is in the JSON: an empty list gives the header alone. Units stand in the
// header, so the fields below hold bare numbers.
std::string AnalysisCsv(const RecordAnalysis& a, AnalysisTable table) {
    const std::string flow = Units(a.units.flow), volume = Units(a.units.volume),
                      pressure = Units(a.units.pressure);
    std::string out;
    switch (table) {
    case AnalysisTable::Summary: {
        out = "title,start,samples,interval_s,duration_s,flow_min (" + flow + "),flow_min_t,flow_max (" +
              flow + "),flow_max_t,flow_mean (" + flow + "),pressure_min (" + pressure +
              "),pressure_min_t,pressure_max (" + pressure + "),pressure_max_t,pressure_mean (" + pressure +
              "),volume (" + volume + "),flow_min_at,flow_max_at,pressure_min_at,pressure_max_at\n";
        // Five fields in either case: the four commas of the absent form keep the columns after it
        // in place.
        auto stats = [](const ValueStatistics& s) {
            if (!s.present) return std::string(",,,,");
            return AnalysisNumber(s.min) + "," + AnalysisNumber(s.minT) + "," + AnalysisNumber(s.max) + "," +
                   AnalysisNumber(s.maxT) + "," + AnalysisNumber(s.mean);
        };
        // The clock times come last, so that the columns before them stay where they were.
        auto at = [&](const ValueStatistics& s) {
            // One comma for two empty fields, matching the pair of clock times below.
            if (!s.present) return std::string(",");
            return ClockAt(a.start, s.minT) + "," + ClockAt(a.start, s.maxT);
        };
        // The title is free text and goes through CsvText. The row has to follow the header: five
        // fields on the record, five each for flow and pressure, the volume and four clock times,
        // twenty in all.
        out += CsvText(a.title) + "," + (a.start ? IsoDateTime(*a.start) : "") + "," +
               std::to_string(a.samples) + "," + AnalysisNumber(a.intervalS) + "," +
               AnalysisNumber(a.durationS) + "," + stats(a.flow) + "," + stats(a.pressure) + "," +
               AnalysisNumber(a.volume) + "," + at(a.flow) + "," + at(a.pressure) + "\n";
        break;
    }
    case AnalysisTable::Days:
        out = "date,volume (" + volume + "),coverage\n";
        for (const DayVolume& d : a.days)
            out += IsoDate(d.day) + "," + AnalysisNumber(d.volume) + "," + AnalysisNumber(d.coverage) + "\n";
        break;
    case AnalysisTable::Nights:
        // The leakage columns come after those there were before them.
        out = "date,coverage,mnf (" + flow + "),mnf_t,net (" + flow + "),mnf_at,p_mnf (" + pressure +
              "),ndf (h/day),daily_leakage (" + volume +
              "/day),leakage_share,leakage_per_connection "
              "(L/conn/day),leakage_per_km (m³/km/day)\n";
        for (const NightFlow& n : a.nights) {
            out += IsoDate(n.day) + "," + AnalysisNumber(n.coverage) + ",";
            // Both branches give five fields, mnf to p_mnf; the undefined one writes four commas.
            // The comma that leads to the leakage fields is added after them for both.
            if (n.defined)
                out += AnalysisNumber(n.mnf) + "," + AnalysisNumber(n.mnfT) + "," + AnalysisNumber(n.net) +
                       "," + ClockAt(a.start, n.mnfT) + "," + AnalysisNumber(n.pressureAtMnf);
            else
                out += ",,,,";
            out += "," + CsvOptional(n.ndf) + "," + CsvOptional(n.dailyLeakage) + "," +
                   CsvOptional(n.leakageShare) + "," + CsvOptional(n.leakagePerConnection) + "," +
                   CsvOptional(n.leakagePerKm) + "\n";
        }
        break;
    case AnalysisTable::LowPressure:
        out = "start_t,duration_s,min (" + pressure + "),start_at\n";
        for (const LowPressureRun& r : a.lowPressure)
            out += AnalysisNumber(r.startT) + "," + AnalysisNumber(r.durationS) + "," +
                   AnalysisNumber(r.min) + "," + ClockAt(a.start, r.startT) + "\n";
        break;
    case AnalysisTable::Steps:
        out = "t,from (" + pressure + "),to (" + pressure + "),t_at\n";
        for (const PressureStep& s : a.pressureSteps)
            out += AnalysisNumber(s.t) + "," + AnalysisNumber(s.from) + "," + AnalysisNumber(s.to) + "," +
                   ClockAt(a.start, s.t) + "\n";
        break;
    case AnalysisTable::Changes:
        out = "kind,start_t,end_t,largest (" + pressure + "),largest_t,start_at,end_at,largest_at\n";
        // Only the events are listed; the extremes by day appear in the JSON and in the text
        // report.
        for (const PressureChangeEvent& e : a.pressureChanges.events)
            out += std::string(e.rise ? "rise," : "fall,") + AnalysisNumber(e.startT) + "," +
                   AnalysisNumber(e.endT) + "," + AnalysisNumber(e.largest) + "," +
                   AnalysisNumber(e.largestT) + "," + ClockAt(a.start, e.startT) + "," +
                   ClockAt(a.start, e.endT) + "," + ClockAt(a.start, e.largestT) + "\n";
        break;
    }
    return out;
}

// The strings in t are already rounded and carry their marks for missing values, so this function
// chooses wording and line breaks and does no arithmetic on the figures.
std::string AnalysisText(const RecordAnalysis& a, const AnalysisOptions& o) {
    const StatisticsTables t = FormatStatistics(a, o, kStatsTextForms);
    const std::string& flow = t.flowUnit;
    const std::string& pressure = t.pressureUnit;
    std::string out = "Record: " + a.title + "\n";
    // Lines are built up across several rows, so this depends on the order of t.summary: samples,
    // interval, duration, and for each quantity minimum, maximum, mean. Another order would break
    // the sentences apart.
    for (const SummaryRow& row : t.summary) {
        switch (row.item) {
        case SummaryItem::Start:
            out +=
                "Start: " + (t.clock ? row.value : std::string("unknown, the record has no date and time")) +
                "\n";
            break;
        case SummaryItem::Samples:
            // No line break here or after the interval; the duration row ends the line. Values of
            // 100, 2 and 0:03:20 read "Samples: 100 at 2 s, duration 0:03:20".
            out += "Samples: " + row.value;
            break;
        case SummaryItem::Interval:
            out += " at " + row.value + " s";
            break;
        case SummaryItem::Duration:
            out += ", duration " + row.value + "\n";
            break;
        case SummaryItem::FlowMin:
        case SummaryItem::PressureMin:
            out += QuantityName(row) + ": min " + row.value + " at " + row.at;
            break;
        case SummaryItem::FlowMax:
        case SummaryItem::PressureMax:
            out += ", max " + row.value + " at " + row.at;
            break;
        case SummaryItem::FlowMean:
        case SummaryItem::PressureMean:
            // The mean row ends the line of its quantity. With noSamples it writes the whole line,
            // name included, and so must not follow minimum and maximum rows of the same quantity.
            out += row.noSamples ? QuantityName(row) + ": no samples\n" : ", mean " + row.value + "\n";
            break;
        case SummaryItem::Volume:
            out += "Volume (" + row.unit + "): " + row.value + "\n";
            break;
        }
    }
    // Without a clock a single sentence replaces both the daily volumes and the nights.
    if (t.clock) {
        out += "\nDaily volumes (" + t.volumeUnit + "):\n";
        for (const DayRow& d : t.days)
            out += "  " + d.date + "  " + d.volume + "  coverage " + d.coverage + " %\n";
        // The heading states the settings the figures rest on. The night use shown is
        // legitimateUse once properties or connections are given, and the plain nightUse
        // otherwise.
        out += "\nNights " + t.nightWindow + ", lowest " + std::to_string(o.averageMinutes) +
               "-minute mean, coverage at least " + t.coverage + " %, night use " +
               (o.properties || o.connections ? t.legitimateUse : t.nightUse) + " " + flow + ":\n";
        // Which pressures the Night-Day Factor stands on: a logger behind a
        // pressure-reducing valve sees a flat pressure that is not the zone's.
        out += "  leakage per day from the Night-Day Factor of " +
               (t.azpOffset.empty() ? std::string("the logged pressures")
                                    : "zone pressures (the logged ones less a zone point " + t.azpOffset +
                                          " m above the logger)") +
               ", N1 " + t.n1 + (t.n1Default ? " (default)" : "") + "\n";
        if (t.nights.empty()) out += "  none in the record\n";
        for (const NightRow& n : t.nights) {
            out += "  " + n.date + "  coverage " + n.coverage + " %  ";
            // Nothing after the coverage can be given for such a night, so its line ends here.
            if (!n.defined) {
                out += "MNF undefined\n";
                continue;
            }
            out += "MNF " + n.mnf + " " + flow + " from " + n.at + ", pressure " + n.pressure + " " +
                   pressure + ", net " + n.net + " " + flow;
            if (n.netNegative) out += " (the night use allowed exceeds the flow)";
            // A dash in a row stands for a missing value. Leakage is derived by way of the
            // Night-Day Factor, so without it the line ends before the leakage figures.
            if (n.ndf == "-") {
                out += ", NDF undefined\n";
                continue;
            }
            out += ", NDF " + n.ndf + " h/day, leakage " + n.leakage + " " + t.volumeUnit + "/day";
            // Share, leakage per connection and leakage per km can each be missing on their own; a
            // missing one is left out together with its unit.
            if (n.share != "-") out += " (" + n.share + " % of the day's volume)";
            if (n.perConnection != "-") out += ", " + n.perConnection + " L/conn/day";
            if (n.perKm != "-") out += ", " + n.perKm + " m³/km/day";
            out += "\n";
        }
    } else {
        // Days and nights are dates: without the record's date there are none to count.
        out += "\nDaily volumes and nights: not computed, the record has no date and time (times are "
               "elapsed from its start)\n";
    }
    out += "\n";
    // This section and the next two do not depend on the clock. Each keeps "not computed", where
    // no limit was given, apart from "none", where the search ran and found nothing.
    if (!t.lowPressureComputed) {
        out += "Low pressure: not computed (give a level)\n";
    } else {
        out += "Low pressure below " + t.lowPressureLevel + " " + pressure + ":\n";
        if (t.lowPressure.empty()) out += "  none\n";
        for (const LowPressureRow& r : t.lowPressure)
            out += "  from " + r.start + " for " + r.duration + ", lowest " + r.lowest + "\n";
    }
    if (!t.stepsComputed) {
        out += "Pressure steps: not computed (give a step)\n";
    } else {
        out += "Pressure steps of at least " + t.pressureStep + " " + pressure + ":\n";
        if (t.steps.empty()) out += "  none\n";
        for (const StepRow& s : t.steps) out += "  at " + s.at + "  " + s.from + " -> " + s.to + "\n";
    }
    if (!t.changesComputed) {
        out += "Pressure changes: not computed (give a change)\n";
    } else {
        out += "Pressure changes of at least " + t.pressureChange + " " + pressure + " within " + t.within +
               " s:\n";
        if (t.changes.empty()) out += "  none\n";
        for (const ChangeRow& c : t.changes)
            out += std::string(c.rise ? "  rise" : "  fall") + " from " + c.start + " to " + c.end +
                   ", largest " + c.largest + " at " + c.largestAt + "\n";
        // The day lines follow even after "none": a day has its largest rise and fall whether or
        // not they reach the limit for an event.
        for (const ChangeDayRow& d : t.changeDays)
            out += "  " + d.date + "  largest rise " + d.largestRise + " at " + d.largestRiseAt +
                   ", largest fall " + d.largestFall + " at " + d.largestFallAt + ", " + d.rises +
                   " rises, " + d.falls + " falls\n";
    }
    return out;
}
