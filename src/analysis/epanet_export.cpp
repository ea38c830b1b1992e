/*
 * A record is turned into the texts of four EPANET files, which are then put on disk together.
 * MakeEpanetFiles works in memory only: it checks the ID and the interval, gets the demand
 * pattern, and builds two pattern texts and two calibration texts. WriteEpanetFiles takes those
 * texts later and handles paths, temporary files and the removal of a partial set. The pattern
 * holds ratios and needs no network unit, while the calibration means are converted from the
 * record's own units to those chosen for the network.
 */
#include "analysis/epanet_export.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include <wx/filefn.h>

#include "analysis/demand_pattern.h"
#include "analysis/epanet_texts.h"
#include "analysis/record_clock.h"
#include "records/atomic_file_writer.h"
#include "records/file_refusal_texts.h"
#include "records/flow_units.h"
#include "records/regular_file.h"
#include "settings/app_settings.h"

namespace {

constexpr std::size_t kMaxIdBytes = 31;
constexpr double kPascalsPerBar = 100000.0;
constexpr double kPascalsPerPsi = 6894.757293168;
constexpr double kPascalsPerKiloPascal = 1000.0;
constexpr double kPascalsPerMetreOfWater = 9806.65;

// Formats into a stack buffer first and measures the result, then formats again into the string if
// it did not fit. The arguments must match the form, as with printf; a formatting error gives an
// empty text.
std::string Format(const char* form, ...) {
    va_list args;
    va_start(args, form);
    char small[512];
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs its own copy. Each of the two
    // lists must reach va_end on every way out.
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, form, args);
    va_end(args);
    std::string text;
    if (n < 0) {
        va_end(again);
        return text;
    }
    // vsnprintf returns the length without the closing zero, so a text of 511 bytes still fits in
    // 512 and one of 512 does not.
    if (static_cast<std::size_t>(n) < sizeof small) {
        text.assign(small, static_cast<std::size_t>(n));
    } else {
        // One byte more than the text makes room for the closing zero that vsnprintf writes; the
        // resize after it takes that byte off again.
        text.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), form, again);
        text.resize(static_cast<std::size_t>(n));
    }
    va_end(again);
    return text;
}

// Takes an unsigned char so that bytes from 0x80 up compare as large values and are refused, where
// a signed char would make them negative.
bool AllowedInId(unsigned char c) { return c > 0x20 && c < 0x7f && c != ';' && c != '"'; }

double PressureInPascals(double value, int pressureUnit) {
    switch (pressureUnit) {
    case kPressureBar:
        return value * kPascalsPerBar;
    case kPressureKiloPascal:
        return value * kPascalsPerKiloPascal;
    case kPressureMetresOfWater:
        return value * kPascalsPerMetreOfWater;
    default:
        return value * kPascalsPerPsi;
    }
}

int EpanetFlowCode(EpanetFlow flow) {
    switch (flow) {
    case EpanetFlow::Lpm:
        return kFlowLitresPerMinute;
    case EpanetFlow::Cmh:
        return kFlowCubicMetresPerHour;
    case EpanetFlow::Gpm:
        return kFlowGallonsPerMinute;
    default:
        return kFlowLitresPerSecond;
    }
}

// The unit a record's flows are in: a US meter's are always gallons a minute.
int RecordFlowUnit(const Storage& record) {
    return record.GetMetricUnits() == 1 ? record.GetFlowUnit() : kFlowGallonsPerMinute;
}

const char* FlowUnitText(EpanetFlow flow) {
    switch (flow) {
    case EpanetFlow::Lpm:
        return "L/min";
    case EpanetFlow::Cmh:
        return "m³/h";
    case EpanetFlow::Gpm:
        return "GPM";
    default:
        return "L/s";
    }
}

// The lines that start with ';' are comments to EPANET, and the data lines hold ID, hours and
// value separated by tabs. valueForm must be a printf form for one double. The heading is joined
// as finished text, so a '%' from a title has no effect here.
std::string CalibrationText(const std::string& id, const std::string& heading, const std::string& hoursFrom,
                            const std::vector<CalibrationPoint>& points, const char* valueForm) {
    std::string text = "; " + heading + "\n; " + hoursFrom + "\n;" + epanet_texts::kDataColumns + "\n";
    for (const CalibrationPoint& p : points)
        text += id + "\t" + Format("%.4f", p.hours) + "\t" + Format(valueForm, p.value) + "\n";
    return text;
}

} // namespace

// Letters are raised by ASCII arithmetic, so the result does not depend on the locale. Comparing
// with EpanetFlowName keeps reading and writing in step, but a new unit must also be added to the
// list in the loop. flow is left as it was when nothing matches.
bool ParseEpanetFlow(const std::string& text, EpanetFlow& flow) {
    std::string upper;
    for (const char c : text) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    for (const EpanetFlow f : {EpanetFlow::Lps, EpanetFlow::Lpm, EpanetFlow::Cmh, EpanetFlow::Gpm}) {
        if (upper == EpanetFlowName(f)) {
            flow = f;
            return true;
        }
    }
    return false;
}

const char* EpanetFlowName(EpanetFlow flow) {
    switch (flow) {
    case EpanetFlow::Lpm:
        return "LPM";
    case EpanetFlow::Cmh:
        return "CMH";
    case EpanetFlow::Gpm:
        return "GPM";
    default:
        return "LPS";
    }
}

bool IsEpanetId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdBytes) return false;
    for (const char c : id)
        if (!AllowedInId(static_cast<unsigned char>(c))) return false;
    return true;
}

// The result passes IsEpanetId for any title, since each byte added is an allowed one or '_' and
// the loop stops at 31. "Zona Č1" becomes "Zona__1": one '_' for the space and one for the two
// bytes of Č.
std::string EpanetIdFromTitle(const std::string& title) {
    std::string id;
    for (std::size_t i = 0; i < title.size() && id.size() < kMaxIdBytes; ++i) {
        const auto c = static_cast<unsigned char>(title[i]);
        // One '_' for the whole of a letter beyond ASCII: skip its continuation bytes.
        if (c >= 0x80)
            while (i + 1 < title.size() && (static_cast<unsigned char>(title[i + 1]) & 0xC0) == 0x80) ++i;
        id += AllowedInId(c) ? static_cast<char>(c) : '_';
    }
    return id.empty() ? epanet_texts::kDefaultId : id;
}

// Units are converted through pascals: 3 bar is 300000 Pa, or about 30.59 m. A value already in
// metres is returned untouched, which spares it the rounding of a multiplication and a division.
double PressureInMetres(double value, int pressureUnit) {
    if (pressureUnit == kPressureMetresOfWater) return value;
    return PressureInPascals(value, pressureUnit) / kPascalsPerMetreOfWater;
}

double PressureInPsi(double value, int pressureUnit) {
    if (pressureUnit == kPressurePsi) return value;
    return PressureInPascals(value, pressureUnit) / kPascalsPerPsi;
}

// Samples are taken in runs, one run per interval, so times are expected in ascending order. Lists
// of different lengths, or an interval that is not above zero, give no points.
std::vector<CalibrationPoint> CalibrationMeans(const std::vector<float>& times,
                                               const std::vector<float>& values, double intervalS,
                                               double calibrationS) {
    std::vector<CalibrationPoint> points;
    if (times.size() != values.size() || !(intervalS > 0) || !(calibrationS > 0)) return points;
    const std::size_t n = times.size();
    std::size_t i = 0;
    while (i < n) {
        // A sample stands for the interval that ends at its time.
        const double k = std::ceil(times[i] / calibrationS) - 1;
        // A sample at time 0 gives k = -1, because its interval ended before the record began, and
        // is left out. The test also drops times that are no number or far too large.
        if (!std::isfinite(k) || k < 0 || k > 1e12) {
            ++i;
            continue;
        }
        const double from = k * calibrationS, to = from + calibrationS;
        long double sum = 0;
        std::size_t j = i;
        while (j < n && times[j] > from && times[j] <= to) sum += values[j++];
        // Rounding may place a time in interval k while the comparison with its bounds says
        // otherwise. Stepping over that sample keeps the loop moving.
        if (j == i) {
            ++i;
            continue;
        }
        const auto count = static_cast<double>(j - i);
        // One missing sample is allowed: with 60 s samples and 900 s intervals, 14 samples give
        // 840 s, which is just enough. The point is dated at the interval's end, so the first one
        // is at 0.25 h.
        if (count * intervalS >= calibrationS - intervalS)
            points.push_back({to / 3600.0, static_cast<double>(sum / static_cast<long double>(count))});
        i = j;
    }
    return points;
}

// The first problem found ends the work, with files left empty. The pattern field is set only when
// the demand pattern was refused, so a caller can tell that case from a bad ID or interval.
EpanetFilesResult MakeEpanetFiles(const Storage& record, const EpanetExportOptions& options) {
    EpanetFilesResult result;
    const std::string id =
        options.id.empty() ? EpanetIdFromTitle(record.GetTitle().utf8_string()) : options.id;
    if (!IsEpanetId(id)) {
        result.problem = "the ID must be 1 to 31 characters without spaces, ';' or '\"'";
        return result;
    }
    if (options.calibrationMinutes < 1) {
        result.problem = "the calibration interval must be at least one minute";
        return result;
    }
    const DemandPatternResult made =
        RecordDemandPattern(record, options.analysis, options.patternDays, options.withoutLeakage);
    if (!made.ok) {
        result.problem = made.problem;
        result.pattern = made.why;
        return result;
    }
    const DemandPattern& pattern = made.pattern;
    const std::string title = record.GetTitle().utf8_string();
    const std::string name = title.empty() ? id : title;

    std::string description =
        options.patternDays == 7
            ? Format(epanet_texts::kWeeklyPattern, name.c_str(), pattern.wholeDays / 7,
                     IsoDate(pattern.firstDay).c_str(), IsoDate(pattern.lastDay).c_str())
            : Format(epanet_texts::kDailyPattern, name.c_str(), pattern.wholeDays,
                     IsoDate(pattern.firstDay).c_str(), IsoDate(pattern.lastDay).c_str());
    if (options.withoutLeakage) {
        // The leakage was worked out in the flow unit selected for the analysis, so its label is
        // taken from the same selection and not from the network's unit.
        const CsvUnitTexts units = CsvOutputUnits(record, options.analysis.flowUnitSelection);
        description += Format(epanet_texts::kWithoutLeakage, Format("%.3f", pattern.leakage).c_str(),
                              units.flow.utf8_string().c_str());
    }
    // A line break in a title would end the description line early.
    for (char& c : description)
        if (c == '\n' || c == '\r') c = ' ';

    EpanetFiles& files = result.files;
    files.pattern = "EPANET Pattern Data\n" + description + "\n";
    for (const double m : pattern.multipliers) files.pattern += Format("%.4f", m) + "\n";

    files.patterns = "[PATTERNS]\n;" + description + "\n;" + epanet_texts::kPatternStep + "\n";
    if (options.patternDays == 7) files.patterns += std::string(";") + epanet_texts::kWeekStart + "\n";
    files.patterns += std::string(";") + epanet_texts::kPatternColumns + "\n";
    // Six to a line, as EPANET writes them; each line names the pattern.
    for (std::size_t k = 0; k < pattern.multipliers.size(); k += 6) {
        // The ID is repeated on each line, which is how EPANET joins the lines into one pattern:
        // 24 multipliers take 4 lines and 168 take 28.
        files.patterns += id;
        for (std::size_t m = k; m < k + 6 && m < pattern.multipliers.size(); ++m)
            files.patterns += "\t" + Format("%.4f", pattern.multipliers[m]);
        files.patterns += "\n";
    }

    // Measured values: while the moving average is shown, the raw copies.
    const bool filtered = record.IsFiltered();
    const std::vector<float>& flows = filtered ? record.GetRawFlows() : record.GetFlows();
    const std::vector<float>& pressures = filtered ? record.GetRawPressures() : record.GetPressures();
    const double intervalS = record.GetSampleIntervalMs() / 1000.0;
    const double calibrationS = options.calibrationMinutes * 60.0;

    // The calibration flows come straight from the record and not from the converted copy the
    // pattern may use, so the conversion starts from the record's own unit.
    const int from = RecordFlowUnit(record), to = EpanetFlowCode(options.flow);
    std::vector<CalibrationPoint> flowPoints =
        CalibrationMeans(record.GetTimes(), flows, intervalS, calibrationS);
    for (CalibrationPoint& p : flowPoints) p.value = FlowInUnit(p.value, from, to);
    const bool psi = options.flow == EpanetFlow::Gpm;
    std::vector<CalibrationPoint> pressurePoints =
        CalibrationMeans(record.GetTimes(), pressures, intervalS, calibrationS);
    for (CalibrationPoint& p : pressurePoints)
        p.value = psi ? PressureInPsi(p.value, record.GetPressureUnit())
                      : PressureInMetres(p.value, record.GetPressureUnit());

    const std::optional<std::int64_t> start = RecordClockStart(record);
    // Calibration hours are elapsed time, so the clock time of hour 0 is written in the heading; a
    // record without a clock leaves that place empty.
    const std::string hoursFrom = Format(epanet_texts::kHoursFrom, start ? IsoDateTime(*start).c_str() : "");
    files.flow = CalibrationText(
        id,
        Format(epanet_texts::kFlowData, name.c_str(), FlowUnitText(options.flow), options.calibrationMinutes),
        hoursFrom, flowPoints, "%.4f");
    files.pressure = CalibrationText(
        id, Format(epanet_texts::kPressureData, name.c_str(), psi ? "psi" : "m", options.calibrationMinutes),
        hoursFrom, pressurePoints, "%.3f");
    result.ok = true;
    return result;
}

// The endings are added to the prefix as plain text, so a dot in the prefix stays.
// WriteEpanetFiles pairs these paths with its texts by position, and the order must be the same in
// both.
std::array<wxString, 4> EpanetPaths(const wxString& prefix) {
    return {prefix + ".pat", prefix + "-patterns.inp", prefix + "-flow.dat", prefix + "-pressure.dat"};
}

Outcome WriteEpanetFiles(const wxString& prefix, const EpanetFiles& files, const wxString& keepPath) {
    const std::array<wxString, 4> paths = EpanetPaths(prefix);
    const std::array<const std::string*, 4> bytes = {&files.pattern, &files.patterns, &files.flow,
                                                     &files.pressure};
    auto failed = [](const wxString& path, const wxString& reason) {
        return Outcome{false, path + ": " + reason};
    };
    // All four paths are checked before anything is written, so a refusal here leaves the disk as
    // it was. An empty keepPath turns the second test off.
    for (const wxString& path : paths) {
        const PathKind kind = KindOfPath(path);
        if (kind == PathKind::Folder || kind == PathKind::Other) return failed(path, NotARegularFileReason());
        if (!keepPath.empty() && IsSameFile(path, keepPath)) return failed(path, IsTheOpenWorkspaceReason());
    }
    // Every file complete beside its place before any is put there.
    std::array<std::unique_ptr<AtomicFileWriter>, 4> writers;
    for (std::size_t k = 0; k < paths.size(); ++k) {
        writers[k] = std::make_unique<AtomicFileWriter>(paths[k]);
        // A failure here returns before the first Commit, so no file has yet been put in its
        // place.
        if (!writers[k]->IsOpen() || !writers[k]->Write(*bytes[k]))
            return failed(paths[k], writers[k]->ErrorText());
    }
    for (std::size_t k = 0; k < paths.size(); ++k) {
        if (writers[k]->Commit()) continue;
        // The error is read before the removals below, so the message tells of the file that
        // failed. Only the files before k were put in place, and only those are removed.
        const Outcome outcome = failed(paths[k], writers[k]->ErrorText());
        for (std::size_t done = 0; done < k; ++done) wxRemoveFile(paths[done]);
        return outcome;
    }
    return Outcome{true, wxString()};
}
