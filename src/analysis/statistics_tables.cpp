#include "analysis/statistics_tables.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "analysis/analysis_format.h"
#include "analysis/record_clock.h"

namespace {

std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A night's coverage in percent, cut down to the decimals shown: rounded up,
// 89.986 % would read "90.0" beside an MNF left undefined for want of 90 %.
std::string CoverageText(double fraction, int decimals) {
    if (!std::isfinite(fraction)) return "-";
    const double scale = std::pow(10.0, decimals);
    // The small allowance keeps 0.29 * 100 (28.999999999999996) at 29.
    return Fixed(std::floor(fraction * 100.0 * scale + 1e-7) / scale, decimals);
}

std::string DateText(std::int64_t days, const StatisticsForms& forms) {
    if (!forms.dayFirstDates) return IsoDate(days);
    int y = 0, m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    char text[48];
    std::snprintf(text, sizeof text, "%d.%d.%d.", d, m, y);
    return text;
}

// The clock time of an elapsed time: nights are read by the clock.
std::string ClockTime(std::int64_t start, double elapsed) {
    if (!std::isfinite(elapsed) || std::fabs(elapsed) > 1e12) return "-";
    return IsoDateTime(start + static_cast<std::int64_t>(std::floor(elapsed))).substr(11);
}

std::string IntervalText(double seconds, const StatisticsForms& forms) {
    if (!forms.intervalToTenths) return AnalysisNumber(seconds);
    return Fixed(seconds, seconds == std::floor(seconds) ? 0 : 1);
}

SummaryRow Row(SummaryItem item, std::string value, std::string at = {}, std::string unit = {}) {
    return {item, std::move(value), std::move(at), std::move(unit), false};
}

void AddQuantity(std::vector<SummaryRow>& rows, const ValueStatistics& s, SummaryItem min, SummaryItem max,
                 SummaryItem mean, const std::string& unit, const StatisticsForms& forms) {
    if (!s.present) {
        if (forms.rowForNoSamples) rows.push_back({mean, {}, {}, unit, true});
        return;
    }
    rows.push_back(Row(min, Fixed(s.min, 2), ElapsedText(s.minT), unit));
    rows.push_back(Row(max, Fixed(s.max, 2), ElapsedText(s.maxT), unit));
    rows.push_back(Row(mean, Fixed(s.mean, 3), {}, unit));
}

} // namespace

StatisticsTables FormatStatistics(const RecordAnalysis& a, const AnalysisOptions& o,
                                  const StatisticsForms& forms) {
    StatisticsTables t;
    t.flowUnit = a.units.flow.utf8_string();
    t.volumeUnit = a.units.volume.utf8_string();
    t.pressureUnit = a.units.pressure.utf8_string();

    if (forms.startRow) {
        std::string start = "-";
        if (a.start) {
            start = IsoDateTime(*a.start);
            if (start.size() > 10) start[10] = ' '; // the "T" of ISO 8601
        }
        t.summary.push_back(Row(SummaryItem::Start, start));
    }
    t.summary.push_back(Row(SummaryItem::Samples, std::to_string(a.samples)));
    t.summary.push_back(Row(SummaryItem::Interval, IntervalText(a.intervalS, forms)));
    t.summary.push_back(Row(SummaryItem::Duration, ElapsedText(a.durationS)));
    AddQuantity(t.summary, a.flow, SummaryItem::FlowMin, SummaryItem::FlowMax, SummaryItem::FlowMean,
                t.flowUnit, forms);
    AddQuantity(t.summary, a.pressure, SummaryItem::PressureMin, SummaryItem::PressureMax,
                SummaryItem::PressureMean, t.pressureUnit, forms);
    t.summary.push_back(Row(SummaryItem::Volume, Fixed(a.volume, 2), {}, t.volumeUnit));

    t.clock = a.start.has_value();
    for (const DayVolume& d : a.days) t.days.push_back({DateText(d.day, forms), Fixed(d.volume, 2)});
    for (const NightFlow& n : a.nights) {
        NightRow row{DateText(n.day, forms),
                     CoverageText(n.coverage, forms.coverageDecimals),
                     n.defined,
                     "-",
                     "-",
                     "-"};
        if (n.defined) {
            row.mnf = Fixed(n.mnf, 3);
            row.at = forms.mnfAtClockTime && a.start ? ClockTime(*a.start, n.mnfT) : ElapsedText(n.mnfT);
            row.net = Fixed(n.net, 3);
        }
        t.nights.push_back(row);
    }

    t.lowPressureComputed = a.lowPressureComputed;
    for (const LowPressureRun& r : a.lowPressure)
        t.lowPressure.push_back({ElapsedText(r.startT), ElapsedText(r.durationS), Fixed(r.min, 2)});
    t.stepsComputed = a.stepsComputed;
    for (const PressureStep& s : a.pressureSteps)
        t.steps.push_back({ElapsedText(s.t), Fixed(s.from, 2), Fixed(s.to, 2)});

    t.nightWindow = NightWindowText(o.nightFromMinute, o.nightToMinute);
    t.coverage = AnalysisNumber(o.coveragePercent);
    t.nightUse = AnalysisNumber(o.nightUse);
    if (o.lowPressure) t.lowPressureLevel = AnalysisNumber(*o.lowPressure);
    if (o.pressureStep) t.pressureStep = AnalysisNumber(*o.pressureStep);
    return t;
}
