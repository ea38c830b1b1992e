/*
 * Builds the field report as plain texts and then divides its tables into pages. BuildFieldReport
 * analyses the record once, formats the results into one StatisticsTables, and fills both the
 * facts and the tables from it, so the two agree. PaginateReport needs only the finished report
 * and the line counts of the pages; its slices refer to tables by index and hold no texts, so they
 * are valid only with the report they were made from. The remaining functions give the proposed
 * file name and the time text.
 */
#include "report/field_report.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <string_view>

#include "analysis/record_clock.h"
#include "analysis/statistics_tables.h"
#include "records/storage.h"
#include "report/report_texts.h"
#include "settings/version.h"

namespace {

namespace t = report_texts;

// printf-style texts of ours with values that are data: the data never
// becomes the format.
template <class... Args> std::string Format(const char* format, Args... args) {
    // The result is cut at 511 bytes. Arguments must match the placeholders in type and order, and
    // a std::string has to be passed as c_str().
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

std::string Utf8(const wxString& text) { return text.utf8_string(); }

// Each item has its own case and there is no default; the empty text after the switch is reached
// only by a value outside those listed.
const char* SummaryLabel(SummaryItem item) {
    switch (item) {
    case SummaryItem::Start:
        return t::kStart;
    case SummaryItem::Samples:
        return t::kSamples;
    case SummaryItem::Interval:
        return t::kInterval;
    case SummaryItem::Duration:
        return t::kDuration;
    case SummaryItem::FlowMin:
        return t::kFlowMin;
    case SummaryItem::FlowMax:
        return t::kFlowMax;
    case SummaryItem::FlowMean:
        return t::kFlowMean;
    case SummaryItem::PressureMin:
        return t::kPressureMin;
    case SummaryItem::PressureMax:
        return t::kPressureMax;
    case SummaryItem::PressureMean:
        return t::kPressureMean;
    case SummaryItem::Volume:
        return t::kVolume;
    }
    return "";
}

ReportTable Summary(const StatisticsTables& s) {
    ReportTable table;
    table.title = t::kSummary;
    table.columns = {t::kQuantity, t::kValue};
    for (const SummaryRow& row : s.summary) {
        if (row.noSamples) {
            table.rows.push_back({SummaryLabel(row.item), t::kNoSamples});
            continue;
        }
        // The cell grows from left to right: value, unit, then the moment it occurred. With value
        // "3,2", unit "bar" and time "02:10" it reads "3,2 bar u 02:10". The interval gets its
        // seconds here.
        std::string value = row.value;
        if (!row.unit.empty()) value += " " + row.unit;
        if (row.item == SummaryItem::Interval) value += std::string(" ") + t::kSeconds;
        if (!row.at.empty()) value += std::string(" ") + t::kAt + " " + row.at;
        table.rows.push_back({SummaryLabel(row.item), value});
    }
    return table;
}

// The note is set even when there are rows, because pagination picks the note only for a table
// without rows. It tells a record with no days from one whose clock is unknown.
ReportTable Days(const StatisticsTables& s) {
    ReportTable table;
    table.title = t::kDays;
    table.columns = {t::kDate, std::string(t::kDayVolume) + " (" + s.volumeUnit + ")", t::kCoverage};
    for (const DayRow& d : s.days) table.rows.push_back({d.date, d.volume, d.coverage + " %"});
    table.note = s.clock ? t::kNone : t::kNoClock;
    return table;
}

ReportTable Nights(const StatisticsTables& s, int averageMinutes) {
    ReportTable table;
    table.title = t::kNights;
    // The arguments follow the placeholders of kNightsLine: window, minutes, coverage, night use,
    // flow unit. The minutes are the only number; the rest are texts already formatted.
    table.caption = Format(t::kNightsLine, s.nightWindow.c_str(), averageMinutes, s.coverage.c_str(),
                           s.nightUse.c_str(), s.flowUnit.c_str());
    table.columns = {t::kNightOf,
                     t::kCoverage,
                     std::string(t::kMnf) + " (" + s.flowUnit + ")",
                     t::kMnfAt,
                     std::string(t::kPressureAtMnf) + " (" + s.pressureUnit + ")",
                     std::string(t::kNet) + " (" + s.flowUnit + ")"};
    for (const NightRow& n : s.nights)
        table.rows.push_back(
            {n.date, n.coverage + " %", n.defined ? n.mnf : t::kUndefined, n.at, n.pressure, n.net});
    table.note = s.clock ? t::kNone : t::kNoClock;
    return table;
}

// An empty table can mean two things, and the note keeps them apart: no level was given, so
// nothing was computed, or the level was given and no event was found. Without a level the caption
// stays empty too, as it would quote a missing value.
ReportTable LowPressure(const StatisticsTables& s) {
    ReportTable table;
    table.title = t::kLowPressure;
    table.eventList = true;
    table.columns = {t::kStart, t::kDuration, std::string(t::kLowest) + " (" + s.pressureUnit + ")"};
    if (!s.lowPressureComputed) {
        table.note = t::kNoLevel;
        return table;
    }
    table.caption = Format(t::kLowPressureLine, s.lowPressureLevel.c_str(), s.pressureUnit.c_str());
    for (const LowPressureRow& r : s.lowPressure) table.rows.push_back({r.start, r.duration, r.lowest});
    table.note = t::kNone;
    return table;
}

// Works as LowPressure does: without a step size the early return leaves a note saying so, and
// otherwise kNone is shown if no step was found.
ReportTable Steps(const StatisticsTables& s) {
    ReportTable table;
    table.title = t::kSteps;
    table.eventList = true;
    table.columns = {t::kTime, std::string(t::kFrom) + " (" + s.pressureUnit + ")",
                     std::string(t::kTo) + " (" + s.pressureUnit + ")"};
    if (!s.stepsComputed) {
        table.note = t::kNoStep;
        return table;
    }
    table.caption = Format(t::kStepsLine, s.pressureStep.c_str(), s.pressureUnit.c_str());
    for (const StepRow& r : s.steps) table.rows.push_back({r.at, r.from, r.to});
    table.note = t::kNone;
    return table;
}

// Lines of a table's slice: title, caption, header and rows (or the note).
constexpr int kTitleLines = 2, kGapLines = 1;

} // namespace

FieldReport BuildFieldReport(const Storage& record, const AnalysisOptions& options,
                             const ReportSource& source) {
    // The statistics are already texts after this call, so what follows only arranges them and
    // adds units.
    const StatisticsTables s = FormatStatistics(AnalyseRecord(record, options), options, kFieldReportForms);
    FieldReport report;
    report.title = t::kTitle;
    report.facts.push_back({t::kSite, Utf8(record.GetTitle())});
    // The record's clock in the form of every other time in the report.
    report.facts.push_back({t::kDateTime, s.start.empty() ? Utf8(record.GetDateTimeText()) : s.start});
    report.facts.push_back({t::kSerial, std::to_string(record.GetSerialNumber())});
    report.facts.push_back(
        {t::kUnits, Format(t::kUnitsLine, s.flowUnit.c_str(), s.volumeUnit.c_str(), s.pressureUnit.c_str())});
    report.facts.push_back({t::kWorkspace, source.workspaceName});
    // The options every number below was made with, on the first page.
    report.facts.push_back({t::kNightWindow, s.nightWindow});
    report.facts.push_back({t::kAveraging, Format(t::kAveragingLine, options.averageMinutes)});
    report.facts.push_back({t::kNightCoverage, s.coverage + " %"});
    // With properties, the night use allowed is more than the flow given.
    const std::string& nightUse = options.properties || options.connections ? s.legitimateUse : s.nightUse;
    report.facts.push_back({t::kNightUse, Format(t::kValueUnit, nightUse.c_str(), s.flowUnit.c_str())});
    // An empty text means the option was not set. It is shown as "nije zadano" so that the reader
    // does not see a lone unit.
    const auto given = [&s](const std::string& value) {
        return value.empty() ? std::string(t::kNotGiven)
                             : Format(t::kValueUnit, value.c_str(), s.pressureUnit.c_str());
    };
    report.facts.push_back({t::kLevelFact, given(s.lowPressureLevel)});
    report.facts.push_back({t::kStepFact, given(s.pressureStep)});
    // Leakage per day, and what it stands on: a flat pressure behind a valve
    // is not the zone's, and N1 left at 1 is a guess.
    report.facts.push_back({t::kNdfPressure, s.azpOffset.empty() ? std::string(t::kNdfLogged)
                                                                 : Format(t::kNdfZone, s.azpOffset.c_str())});
    // A default N1 is marked as such in the report, since the leakage figures depend on it.
    report.facts.push_back({t::kN1, s.n1Default ? Format(t::kN1Default, s.n1.c_str()) : s.n1});
    // The means exist only if at least one night contributed. Otherwise a single line says so, and
    // the daily leakage line is left out.
    if (s.leakageNights > 0) {
        report.facts.push_back({t::kMeanNdf, Format(t::kMeanNdfLine, s.meanNdf.c_str(), s.leakageNights)});
        report.facts.push_back(
            {t::kMeanLeakage, Format(t::kPerDay, s.meanLeakage.c_str(), s.volumeUnit.c_str())});
    } else {
        report.facts.push_back({t::kMeanNdf, t::kNdfUndefined});
    }
    // The half width counts samples on each side of the middle one, so a half width of 3 is
    // reported as 2 * 3 + 1 = 7 samples.
    report.facts.push_back({t::kSmoothing, record.IsFiltered()
                                               ? Format(t::kSmoothingOn, 2 * source.filterHalfWidth + 1)
                                               : std::string(t::kSmoothingOff)});
    report.tables = {Summary(s), Days(s), Nights(s, options.averageMinutes), LowPressure(s), Steps(s)};
    report.footer = Format(t::kFooter, PMX_VERSION, source.madeAt.c_str());
    return report;
}

// Joins title and start date, then replaces unsuitable characters byte by byte: "Vrt/1" becomes
// "Vrt_1 2011-06-05.pdf". The cast to unsigned char matters, as bytes of UTF-8 letters could
// otherwise be negative and be taken for control characters. Without a record clock the date is
// left out.
std::string ReportFileName(const Storage& record) {
    std::string name = Utf8(record.GetTitle());
    if (const std::optional<std::int64_t> start = RecordClockStart(record))
        name += (name.empty() ? "" : " ") + IsoDate(ClockDay(*start));
    // Folders, Windows' reserved marks and control characters; UTF-8 letters stay.
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            c = '_';
    // Blanks and dots are trimmed at both ends; Windows drops them at the end of a name, and a
    // leading dot hides a file on Unix.
    const auto blank = [](char c) { return c == ' ' || c == '.'; };
    while (!name.empty() && blank(name.back())) name.pop_back();
    std::size_t first = 0;
    while (first < name.size() && blank(name[first])) ++first;
    name.erase(0, first);
    // Reached with an empty name when there is no date and the title is empty or made of blanks
    // and dots, such as "...".
    if (name.empty()) name = t::kFileNameFallback;
    return name + ".pdf";
}

// localtime_r fills the caller's own struct, so no static buffer is shared with other code.
std::string ReportTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return ReportTimeText(local);
}

// std::tm counts months from 0 and years from 1900: tm_mday 5, tm_mon 2 and tm_year 126 give
// "5.3.2026.".
std::string ReportTimeText(const std::tm& local) {
    return Format("%d.%d.%d. %02d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour,
                  local.tm_min);
}

// Rounds up, so a partly filled line counts in full: 7 rows at 3 across take (7 + 2) / 3 = 3
// lines, and no rows take 0. An across below 1 is treated as 1.
int RowLines(std::size_t rows, int across) {
    const std::size_t a = static_cast<std::size_t>(std::max(1, across));
    return static_cast<int>((rows + a - 1) / a);
}

// Places the tables in order, keeping in left the lines still free on the last page. A table is
// either placed, split, or moved to a new page and tried again. There is always one page, even for
// a report without tables.
std::vector<ReportPage> PaginateReport(const FieldReport& report, int firstPageLines, int pageLines) {
    std::vector<ReportPage> pages(1);
    int left = firstPageLines;
    const auto newPage = [&] {
        pages.emplace_back();
        left = pageLines;
    };
    // Anything may move on from the first page (the chart is above it) or a
    // page with a table; an empty later page takes what comes.
    const auto mayMove = [&pages] { return pages.size() == 1 || !pages.back().empty(); };
    for (std::size_t i = 0; i < report.tables.size(); ++i) {
        const ReportTable& table = report.tables[i];
        const int caption = table.caption.empty() ? 0 : 1;
        if (table.rows.empty()) {
            // A table without rows takes its title, caption, one line of note and the gap, and is
            // not split. If it is forced onto a page that is too small, left turns negative and
            // the next table moves on.
            const int need = kTitleLines + caption + 1 + kGapLines;
            if (need > left && mayMove()) newPage();
            pages.back().push_back({i, 0, 0, false, true});
            left -= need;
            continue;
        }
        const std::size_t across = static_cast<std::size_t>(std::max(1, table.across));
        std::size_t row = 0;
        bool continued = false;
        while (row < table.rows.size()) {
            // The caption is counted only for a table's first slice. Room can be zero or negative
            // near the foot of a page, which the split rule below turns into a move.
            const int head = kTitleLines + (continued ? 0 : caption) + 1; // header line
            const int room = left - head - kGapLines;                     // for rows
            const int lines = RowLines(table.rows.size() - row, table.across);
            int take = lines;
            if (lines > room) {
                // Split with enough lines on both sides, or start on a fresh page.
                take = std::min(room, lines - kMinSplitLines);
                // With 20 lines left and room for 18, take is min(18, 17) = 17, which leaves 3 for
                // the next page. Shortness is judged only before the first slice, so the tail of a
                // longer table is not held back by it.
                const bool shortTable = !continued && lines <= kShortTableLines;
                // This cannot loop forever: after newPage the last page is empty and not the
                // first, so mayMove is false on the second try and the rows are placed.
                if ((take < kMinSplitLines || shortTable) && mayMove()) {
                    newPage();
                    continue;
                }
                // A page too small for the rule still takes what it holds.
                if (take < kMinSplitLines) take = std::max(1, room);
            }
            // take is at least 1 here, so every pass moves row forward. The minimum handles a last
            // line that is not full: 7 rows at 3 across ask for 9 and get 7.
            const std::size_t count =
                std::min(table.rows.size() - row, static_cast<std::size_t>(take) * across);
            pages.back().push_back({i, row, count, continued, false});
            left -= head + RowLines(count, table.across) + kGapLines;
            row += count;
            continued = true;
            // Rows left over always go on to a new page, so a continued slice starts at the top of
            // one. Otherwise the next table may share this page.
            if (row < table.rows.size()) newPage();
        }
    }
    return pages;
}
