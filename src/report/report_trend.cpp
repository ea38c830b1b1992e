/*
 * Prepares a site's trend for the report from the archive. ReportSiteOfRecord finds which site a
 * record belongs to, LoadReportTrend reads that site's nights, and BuildReportTrend turns them
 * into a title, a line of facts and the nights themselves, without touching the archive. Each
 * lookup opens its own store, which is released on return.
 */
#include "report/report_trend.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "analysis/record_clock.h"
#include "records/storage.h"
#include "report/report_texts.h"

namespace {

namespace t = report_texts;

// The flow units' names as the report's heading gives them.
const char* const kFlowUnits[] = {"L/min", "L/s", "M³/h", "G/min"};

// A flow with three decimals and a decimal comma, as the report's tables.
std::string FlowText(double value) {
    // 1.5 becomes "1,500"; the comma is put in afterwards, so the C locale need not provide it.
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string out = text;
    for (char& c : out)
        if (c == '.') c = ',';
    return out;
}

template <class... Args> std::string Format(const char* format, Args... args) {
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// The bytes are passed as char8_t so that the path is read as UTF-8 whatever the system's code
// page. With the error code, a failed check gives false instead of an exception.
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(
        std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size())), ec);
}

} // namespace

ReportTrend BuildReportTrend(const std::string& site, std::vector<TrendNight> nights, int flowUnit) {
    ReportTrend trend;
    trend.site = site;
    // The unit is an index into kFlowUnits, so any value outside 0 to 3 falls back to 0.
    trend.flowUnit = flowUnit >= 0 && flowUnit <= 3 ? flowUnit : 0;
    trend.title = Format(t::kTrendTitle, site.c_str());
    int flagged = 0;
    // Ends at the last defined night in list order, so the nights must come oldest first for the
    // text to be right. It points into nights and must be used before they are moved away below.
    const TrendNight* last = nullptr;
    for (const TrendNight& n : nights) {
        flagged += n.flagged ? 1 : 0;
        if (n.defined) last = &n;
    }
    const std::string lastMnf = last ? Format(t::kTrendLastMnf, FlowText(last->mnf).c_str(),
                                              kFlowUnits[trend.flowUnit], DayFirstDate(last->day).c_str())
                                     : std::string(t::kTrendNoMnf);
    trend.facts = Format(t::kTrendFacts, static_cast<int>(nights.size()), flagged, lastMnf.c_str());
    trend.nights = std::move(nights);
    return trend;
}

std::optional<std::string> ReportSiteOfRecord(const std::string& archivePath, const Storage& record) {
    // Only looking: a missing archive is not made here.
    if (!Exists(archivePath)) return std::nullopt;
    std::string problem;
    const std::unique_ptr<ArchiveStore> store = OpenSqliteArchive(archivePath, false, problem);
    if (!store) return std::nullopt;
    std::optional<std::string> site;
    // A non-empty return is an error text; it is dropped, and the caller sees the same as for a
    // record without a site.
    if (!SiteOfRecord(*store, record, site).empty()) return std::nullopt;
    return site;
}

// On failure problem holds the reason and trend is left as it was.
bool LoadReportTrend(const std::string& archivePath, const std::string& site, int flowUnit,
                     ReportTrend& trend, std::string& problem) {
    const std::unique_ptr<ArchiveStore> store = OpenSqliteArchive(archivePath, false, problem);
    if (!store) return false;
    std::vector<TrendNight> nights;
    problem = SiteTrend(*store, site, flowUnit, std::nullopt, std::nullopt, nights);
    if (!problem.empty()) return false;
    trend = BuildReportTrend(site, std::move(nights), flowUnit);
    return true;
}
