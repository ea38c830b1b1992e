/*
 * Turns the numbers of a finished analysis into the text cells of its tables. FormatStatistics
 * walks the analysis from summary to pressure changes, then adds the options, and the small
 * helpers above it settle decimals, dates and the dash for a value that cannot be shown. Event
 * times go through EventTime, which picks clock or elapsed form by whether the record has a start.
 * The decimal comma is put in last, over the finished cells, so everything before it works with
 * dots.
 */
#include "analysis/statistics_tables.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "analysis/analysis_format.h"
#include "analysis/record_clock.h"

namespace {

std::string Fixed(double value, int decimals) {
    // A NaN or an infinity shows as a dash, so no cell reads "nan" or "inf".
    if (!std::isfinite(value)) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A night's coverage in percent, cut down to the decimals shown: rounded up,
// 89.986 % would read "90.0" beside an MNF left undefined for want of 90 %.
std::string CoverageText(double fraction, int decimals) {
    if (!std::isfinite(fraction)) return "-";
    // At one decimal, 0.89986 becomes 899.86, is cut to 899 and shows as 89.9; at none it shows as
    // 89. Fixed then has nothing left to round up.
    const double scale = std::pow(10.0, decimals);
    // The small allowance keeps 0.29 * 100 (28.999999999999996) at 29.
    return Fixed(std::floor(fraction * 100.0 * scale + 1e-7) / scale, decimals);
}

std::string Optional(const std::optional<double>& value, int decimals) {
    // Only an absent value gives the dash here; a zero that was worked out is printed as a number.
    return value ? Fixed(*value, decimals) : "-";
}

std::string DateText(std::int64_t days, const StatisticsForms& forms) {
    return forms.dayFirstDates ? DayFirstDate(days) : IsoDate(days);
}

// A clock time as date and time of day.
std::string ClockText(std::int64_t at, const StatisticsForms& forms) {
    const std::string iso = IsoDateTime(at);
    // The time of day is taken from the end of the ISO text, so a year of more than four digits
    // does not shift it.
    return DateText(ClockDay(at), forms) + " " + iso.substr(iso.size() - 8);
}

// When an event at an elapsed time was: by the record's clock where it has one.
std::string EventTime(const std::optional<std::int64_t>& start, double elapsed,
                      const StatisticsForms& forms) {
    if (!start) return ElapsedText(elapsed);
    const std::optional<std::int64_t> at = ClockTimeOf(*start, elapsed);
    // With a clock, an elapsed time that ClockTimeOf refuses becomes a dash instead of falling
    // back to the elapsed form.
    return at ? ClockText(*at, forms) : "-";
}

std::string IntervalText(double seconds, const StatisticsForms& forms) {
    if (!forms.intervalToTenths) return AnalysisNumber(seconds);
    // The test is on the unrounded value: 2 shows as "2", but 1.96 as "2.0".
    return Fixed(seconds, seconds == std::floor(seconds) ? 0 : 1);
}

SummaryRow Row(SummaryItem item, std::string value, std::string at = {}, std::string unit = {}) {
    return {item, std::move(value), std::move(at), std::move(unit), false};
}

void AddQuantity(std::vector<SummaryRow>& rows, const ValueStatistics& s, SummaryItem min, SummaryItem max,
                 SummaryItem mean, const std::string& unit, const std::optional<std::int64_t>& start,
                 const StatisticsForms& forms) {
    if (!s.present) {
        // The mean's item stands for the whole quantity, with noSamples set so that the empty
        // value is not taken for a result.
        if (forms.rowForNoSamples) rows.push_back({mean, {}, {}, unit, true});
        return;
    }
    rows.push_back(Row(min, Fixed(s.min, 2), EventTime(start, s.minT, forms), unit));
    rows.push_back(Row(max, Fixed(s.max, 2), EventTime(start, s.maxT, forms), unit));
    rows.push_back(Row(mean, Fixed(s.mean, 3), {}, unit));
}

// Numbers only: dates and clock times keep their dots.
void DecimalComma(std::string& number) {
    for (char& c : number)
        if (c == '.') c = ',';
}

void UseDecimalComma(StatisticsTables& t) {
    for (SummaryRow& row : t.summary)
        if (row.item != SummaryItem::Start) DecimalComma(row.value);
    for (DayRow& d : t.days) {
        DecimalComma(d.volume);
        DecimalComma(d.coverage);
    }
    for (NightRow& n : t.nights)
        for (std::string* number : {&n.coverage, &n.mnf, &n.pressure, &n.net, &n.ndf, &n.leakage, &n.share,
                                    &n.perConnection, &n.perKm})
            DecimalComma(*number);
    for (LowPressureRow& r : t.lowPressure) DecimalComma(r.lowest);
    for (StepRow& r : t.steps) {
        DecimalComma(r.from);
        DecimalComma(r.to);
    }
    for (ChangeRow& r : t.changes) DecimalComma(r.largest);
    for (ChangeDayRow& r : t.changeDays) {
        DecimalComma(r.largestRise);
        DecimalComma(r.largestFall);
    }
    // A new numeric cell must be added to this list or to a loop above, or it keeps its dot in
    // comma forms. Cells that are empty or hold a dash pass through unchanged.
    for (std::string* number :
         {&t.coverage, &t.nightUse, &t.legitimateUse, &t.lowPressureLevel, &t.pressureStep, &t.pressureChange,
          &t.within, &t.n1, &t.azpOffset, &t.connections, &t.mainsKm, &t.meanNdf, &t.meanLeakage})
        DecimalComma(*number);
}

} // namespace

StatisticsTables FormatStatistics(const RecordAnalysis& a, const AnalysisOptions& o,
                                  const StatisticsForms& forms) {
    StatisticsTables t;
    t.flowUnit = a.units.flow.utf8_string();
    t.volumeUnit = a.units.volume.utf8_string();
    t.pressureUnit = a.units.pressure.utf8_string();

    if (a.start) t.start = ClockText(*a.start, forms);
    // The row shows a dash without a clock, while t.start itself stays empty. With a clock,
    // t.start is filled even when the forms leave the row out.
    if (forms.startRow) t.summary.push_back(Row(SummaryItem::Start, a.start ? t.start : "-"));
    t.summary.push_back(Row(SummaryItem::Samples, std::to_string(a.samples)));
    t.summary.push_back(Row(SummaryItem::Interval, IntervalText(a.intervalS, forms)));
    t.summary.push_back(Row(SummaryItem::Duration, ElapsedText(a.durationS)));
    AddQuantity(t.summary, a.flow, SummaryItem::FlowMin, SummaryItem::FlowMax, SummaryItem::FlowMean,
                t.flowUnit, a.start, forms);
    AddQuantity(t.summary, a.pressure, SummaryItem::PressureMin, SummaryItem::PressureMax,
                SummaryItem::PressureMean, t.pressureUnit, a.start, forms);
    t.summary.push_back(Row(SummaryItem::Volume, Fixed(a.volume, 2), {}, t.volumeUnit));

    t.clock = a.start.has_value();
    for (const DayVolume& d : a.days)
        t.days.push_back(
            {DateText(d.day, forms), Fixed(d.volume, 2), CoverageText(d.coverage, forms.coverageDecimals)});
    for (const NightFlow& n : a.nights) {
        NightRow row;
        row.date = DateText(n.day, forms);
        row.coverage = CoverageText(n.coverage, forms.coverageDecimals);
        row.defined = n.defined;
        row.mnf = row.at = row.pressure = row.net = "-";
        if (n.defined) {
            row.mnf = Fixed(n.mnf, 3);
            row.at = EventTime(a.start, n.mnfT, forms);
            row.pressure = Fixed(n.pressureAtMnf, 2);
            row.net = Fixed(n.net, 3);
            // Taken from the number, not the text: a net of -0.0004 prints as "-0.000" and still
            // counts as negative.
            row.netNegative = n.net < 0;
        }
        row.ndf = Optional(n.ndf, 2);
        row.leakage = Optional(n.dailyLeakage, 2);
        // The share is a fraction and may pass 1: 0.123 shows as 12.3 and 1.2 as 120.0.
        row.share = n.leakageShare ? Fixed(*n.leakageShare * 100.0, 1) : "-";
        row.perConnection = Optional(n.leakagePerConnection, 1);
        row.perKm = Optional(n.leakagePerKm, 2);
        t.nights.push_back(row);
    }
    double ndfSum = 0, leakageSum = 0;
    for (const NightFlow& n : a.nights)
        if (n.ndf && n.dailyLeakage) {
            ndfSum += *n.ndf;
            leakageSum += *n.dailyLeakage;
            ++t.leakageNights;
        }
    // The mean is of unrounded values: 1.004, 1.004 and 1.014 give 1.01, though their cells 1.00,
    // 1.00 and 1.01 would average 1.00. The test also keeps a count of zero out of the division.
    t.meanNdf = t.leakageNights ? Fixed(ndfSum / t.leakageNights, 2) : "-";
    t.meanLeakage = t.leakageNights ? Fixed(leakageSum / t.leakageNights, 2) : "-";

    // The flag is carried over because an empty list alone cannot tell a search that found nothing
    // from one that was not made.
    t.lowPressureComputed = a.lowPressureComputed;
    for (const LowPressureRun& r : a.lowPressure)
        t.lowPressure.push_back(
            {EventTime(a.start, r.startT, forms), ElapsedText(r.durationS), Fixed(r.min, 2)});
    t.stepsComputed = a.stepsComputed;
    for (const PressureStep& s : a.pressureSteps)
        t.steps.push_back({EventTime(a.start, s.t, forms), Fixed(s.from, 2), Fixed(s.to, 2)});
    t.changesComputed = a.changesComputed;
    for (const PressureChangeEvent& e : a.pressureChanges.events)
        t.changes.push_back({e.rise, EventTime(a.start, e.startT, forms), EventTime(a.start, e.endT, forms),
                             Fixed(e.largest, 2), EventTime(a.start, e.largestT, forms)});
    for (const PressureChangeDay& d : a.pressureChanges.days)
        t.changeDays.push_back({DateText(d.day, forms), Fixed(d.largestRise, 2),
                                EventTime(a.start, d.largestRiseT, forms), Fixed(d.largestFall, 2),
                                EventTime(a.start, d.largestFallT, forms), std::to_string(d.rises),
                                std::to_string(d.falls)});

    t.nightWindow = NightWindowText(o.nightFromMinute, o.nightToMinute);
    t.coverage = AnalysisNumber(o.coveragePercent);
    t.nightUse = AnalysisNumber(o.nightUse);
    // Comes from the analysis, unlike its neighbours, because it also holds the properties' use,
    // which nightUse alone does not.
    t.legitimateUse = Fixed(a.legitimateNightUse, 3);
    if (o.lowPressure) t.lowPressureLevel = AnalysisNumber(*o.lowPressure);
    if (o.pressureStep) t.pressureStep = AnalysisNumber(*o.pressureStep);
    // withinS has a default even when no change was asked for, so it is shown only beside a given
    // change.
    if (o.pressureChange) {
        t.pressureChange = AnalysisNumber(*o.pressureChange);
        t.within = AnalysisNumber(o.withinS);
    }
    t.n1 = AnalysisNumber(o.n1);
    // Compares values, so an exponent of 1 that was entered by hand also counts as the default.
    t.n1Default = o.n1 == AnalysisOptions{}.n1;
    if (o.azpOffset) t.azpOffset = AnalysisNumber(*o.azpOffset);
    if (o.connections) t.connections = AnalysisNumber(*o.connections);
    if (o.mainsKm) t.mainsKm = AnalysisNumber(*o.mainsKm);
    // Has to follow the last cell, since one filled after it would keep its dot.
    if (forms.decimalComma) UseDecimalComma(t);
    return t;
}
