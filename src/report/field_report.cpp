#include "report/field_report.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "analysis/analysis_format.h"
#include "analysis/record_clock.h"
#include "records/storage.h"
#include "report/report_texts.h"
#include "settings/version.h"

namespace {

namespace t = report_texts;

std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// printf-style texts of ours with values that are data: the data never
// becomes the format.
template <class... Args> std::string Format(const char* format, Args... args) {
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

std::string Utf8(const wxString& text) { return text.utf8_string(); }

std::string DayText(std::int64_t days) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    return Format("%d.%d.%d.", d, m, y);
}

std::string ValueAt(double value, double at, const std::string& unit, int decimals) {
    return Fixed(value, decimals) + " " + unit + " " + t::kAt + " " + ElapsedText(at);
}

ReportTable Summary(const RecordAnalysis& a) {
    ReportTable table;
    table.title = t::kSummary;
    table.columns = {t::kQuantity, t::kValue};
    const std::string flow = Utf8(a.units.flow), pressure = Utf8(a.units.pressure),
                      volume = Utf8(a.units.volume);
    table.rows.push_back({t::kSamples, std::to_string(a.samples)});
    table.rows.push_back({t::kInterval, Fixed(a.intervalS, a.intervalS == std::floor(a.intervalS) ? 0 : 1) +
                                            " " + t::kSeconds});
    table.rows.push_back({t::kDuration, ElapsedText(a.durationS)});
    const auto statistics = [&table](const char* minName, const char* maxName, const char* meanName,
                                     const ValueStatistics& s, const std::string& unit) {
        if (!s.present) {
            table.rows.push_back({meanName, t::kNoSamples});
            return;
        }
        table.rows.push_back({minName, ValueAt(s.min, s.minT, unit, 2)});
        table.rows.push_back({maxName, ValueAt(s.max, s.maxT, unit, 2)});
        table.rows.push_back({meanName, Fixed(s.mean, 3) + " " + unit});
    };
    statistics(t::kFlowMin, t::kFlowMax, t::kFlowMean, a.flow, flow);
    statistics(t::kPressureMin, t::kPressureMax, t::kPressureMean, a.pressure, pressure);
    table.rows.push_back({t::kVolume, Fixed(a.volume, 2) + " " + volume});
    return table;
}

ReportTable Days(const RecordAnalysis& a) {
    ReportTable table;
    table.title = t::kDays;
    table.columns = {t::kDate, std::string(t::kDayVolume) + " (" + Utf8(a.units.volume) + ")"};
    for (const DayVolume& d : a.days) table.rows.push_back({DayText(d.day), Fixed(d.volume, 2)});
    table.note = a.start ? t::kNone : t::kNoClock;
    return table;
}

ReportTable Nights(const RecordAnalysis& a, const AnalysisOptions& o) {
    ReportTable table;
    table.title = t::kNights;
    const std::string flow = Utf8(a.units.flow);
    table.caption =
        Format(t::kNightsLine, NightWindowText(o.nightFromMinute, o.nightToMinute).c_str(), o.averageMinutes,
               AnalysisNumber(o.coveragePercent).c_str(), AnalysisNumber(o.nightUse).c_str(), flow.c_str());
    table.columns = {t::kNightOf, t::kCoverage, std::string(t::kMnf) + " (" + flow + ")", t::kMnfAt,
                     std::string(t::kNet) + " (" + flow + ")"};
    for (const NightFlow& n : a.nights) {
        const std::string coverage = Fixed(100 * n.coverage, 0) + " %";
        if (n.defined)
            table.rows.push_back(
                {DayText(n.day), coverage, Fixed(n.mnf, 3), ElapsedText(n.mnfT), Fixed(n.net, 3)});
        else
            table.rows.push_back({DayText(n.day), coverage, t::kUndefined, "-", "-"});
    }
    table.note = a.start ? t::kNone : t::kNoClock;
    return table;
}

ReportTable LowPressure(const RecordAnalysis& a, const AnalysisOptions& o) {
    ReportTable table;
    table.title = t::kLowPressure;
    const std::string pressure = Utf8(a.units.pressure);
    table.columns = {t::kStart, t::kDuration, std::string(t::kLowest) + " (" + pressure + ")"};
    if (!a.lowPressureComputed || !o.lowPressure) {
        table.note = t::kNoLevel;
        return table;
    }
    table.caption = Format(t::kLowPressureLine, AnalysisNumber(*o.lowPressure).c_str(), pressure.c_str());
    for (const LowPressureRun& r : a.lowPressure)
        table.rows.push_back({ElapsedText(r.startT), ElapsedText(r.durationS), Fixed(r.min, 2)});
    table.note = t::kNone;
    return table;
}

ReportTable Steps(const RecordAnalysis& a, const AnalysisOptions& o) {
    ReportTable table;
    table.title = t::kSteps;
    const std::string pressure = Utf8(a.units.pressure);
    table.columns = {t::kTime, std::string(t::kFrom) + " (" + pressure + ")",
                     std::string(t::kTo) + " (" + pressure + ")"};
    if (!a.stepsComputed || !o.pressureStep) {
        table.note = t::kNoStep;
        return table;
    }
    table.caption = Format(t::kStepsLine, AnalysisNumber(*o.pressureStep).c_str(), pressure.c_str());
    for (const PressureStep& s : a.pressureSteps)
        table.rows.push_back({ElapsedText(s.t), Fixed(s.from, 2), Fixed(s.to, 2)});
    table.note = t::kNone;
    return table;
}

// Lines of a table's slice: title, caption, header and rows (or the note).
constexpr int kTitleLines = 2, kGapLines = 1;

} // namespace

FieldReport BuildFieldReport(const Storage& record, const AnalysisOptions& options,
                             const ReportSource& source) {
    const RecordAnalysis a = AnalyseRecord(record, options);
    FieldReport report;
    report.title = t::kTitle;
    report.facts.push_back({t::kRecord, Utf8(record.GetTitle())});
    report.facts.push_back({t::kDateTime, Utf8(record.GetDateTimeText())});
    report.facts.push_back({t::kSerial, std::to_string(record.GetSerialNumber())});
    report.facts.push_back({t::kUnits, Format(t::kUnitsLine, Utf8(a.units.flow).c_str(),
                                              Utf8(a.units.volume).c_str(), Utf8(a.units.pressure).c_str())});
    report.facts.push_back({t::kWorkspace, source.workspaceName});
    report.tables = {Summary(a), Days(a), Nights(a, options), LowPressure(a, options), Steps(a, options)};
    report.footer = Format(t::kFooter, PMX_VERSION, source.madeAt.c_str());
    return report;
}

std::string ReportTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%d.%m.%Y. %H:%M", &local);
    return text;
}

std::vector<ReportPage> PaginateReport(const FieldReport& report, int firstPageLines, int pageLines) {
    std::vector<ReportPage> pages(1);
    int left = firstPageLines;
    const auto newPage = [&] {
        pages.emplace_back();
        left = pageLines;
    };
    for (std::size_t i = 0; i < report.tables.size(); ++i) {
        const ReportTable& table = report.tables[i];
        const int caption = table.caption.empty() ? 0 : 1;
        if (table.rows.empty()) {
            const int need = kTitleLines + caption + 1 + kGapLines;
            if (need > left && !pages.back().empty()) newPage();
            pages.back().push_back({i, 0, 0, false, true});
            left -= need;
            continue;
        }
        std::size_t row = 0;
        bool continued = false;
        while (row < table.rows.size()) {
            const int head = kTitleLines + (continued ? 0 : caption) + 1; // header line
            // Title and header with at least one row, or a fresh page.
            if (head + 1 > left && !pages.back().empty()) newPage();
            const int room = std::max(1, left - head - kGapLines);
            const std::size_t count = std::min(table.rows.size() - row, static_cast<std::size_t>(room));
            pages.back().push_back({i, row, count, continued, false});
            left -= head + static_cast<int>(count) + kGapLines;
            row += count;
            continued = true;
            if (row < table.rows.size()) newPage();
        }
    }
    return pages;
}
