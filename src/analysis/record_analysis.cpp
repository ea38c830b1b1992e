#include "analysis/record_analysis.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "analysis/leakage.h"
#include "analysis/record_clock.h"
#include "records/flow_units.h"

namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr double kSecondsPerDay = 86400.0;

// Clock time of sample i: the record's start plus its elapsed time.
struct SampleClock {
    double start;
    const std::vector<float>& times;
    double operator[](std::size_t i) const { return start + times[i]; }
    std::size_t size() const { return times.size(); }
};

// A day number that a sample's clock time can have: a time read from a
// damaged file may be no number, or beyond any calendar.
bool UsableDay(double day) { return std::isfinite(day) && std::fabs(day) < 1e9; }

int NightLengthMinutes(int from, int to) {
    return ((to - from) % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay;
}

ValueStatistics Statistics(const std::vector<float>& times, const std::vector<float>& values) {
    ValueStatistics s;
    if (values.empty()) return s;
    s.present = true;
    std::size_t minAt = 0, maxAt = 0;
    double sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] < values[minAt]) minAt = i;
        if (values[i] > values[maxAt]) maxAt = i;
        sum += values[i];
    }
    s.min = values[minAt];
    s.minT = times[minAt];
    s.max = values[maxAt];
    s.maxT = times[maxAt];
    s.mean = sum / static_cast<double>(values.size());
    return s;
}

// A longer stretch between two days or nights is taken for damaged times,
// not a gap to list day by day.
constexpr std::int64_t kLongestGapDays = 36600;

// rows (rising days) with a made row for every day in [first, last] that has
// none: a day or night inside the record without samples is listed, covered
// 0 %. Rows out of order (damaged times) are left as they are.
template <class Row, class Make>
void FillGaps(std::vector<Row>& rows, std::int64_t first, std::int64_t last, Make make) {
    if (last < first || last - first > kLongestGapDays) return;
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (rows[k].day < first || rows[k].day > last || (k > 0 && rows[k].day <= rows[k - 1].day)) return;
    if (rows.size() == static_cast<std::size_t>(last - first + 1)) return;
    std::vector<Row> filled;
    filled.reserve(static_cast<std::size_t>(last - first + 1));
    std::size_t k = 0;
    for (std::int64_t day = first; day <= last; ++day) {
        if (k < rows.size() && rows[k].day == day)
            filled.push_back(rows[k++]);
        else
            filled.push_back(make(day));
    }
    rows = std::move(filled);
}

// The earliest and latest clock times of samples that have a day.
bool ClockSpan(const SampleClock& clock, double& first, double& last) {
    bool any = false;
    for (std::size_t i = 0; i < clock.size(); ++i) {
        const double c = clock[i];
        if (!UsableDay(std::floor(c / kSecondsPerDay))) continue;
        if (!any || c < first) first = c;
        if (!any || c > last) last = c;
        any = true;
    }
    return any;
}

void DailyVolumes(const SampleClock& clock, const std::vector<float>& volumes, double intervalS,
                  RecordAnalysis& result) {
    const std::size_t n = clock.size();
    double before = 0;
    std::size_t i = 0;
    while (i < n) {
        // One division a day; the samples of the day by comparison.
        const double day = std::floor(clock[i] / kSecondsPerDay);
        if (!UsableDay(day)) {
            ++i;
            continue;
        }
        const double dayStart = day * kSecondsPerDay, dayEnd = dayStart + kSecondsPerDay;
        std::size_t j = i + 1;
        while (j < n && clock[j] < dayEnd && clock[j] >= dayStart) ++j;
        const double last = volumes[j - 1];
        result.days.push_back({static_cast<std::int64_t>(day), last - before,
                               static_cast<double>(j - i) * intervalS / kSecondsPerDay, j - i});
        before = last;
        i = j;
    }
    double first = 0, last = 0;
    if (!ClockSpan(clock, first, last)) return;
    FillGaps(result.days, static_cast<std::int64_t>(std::floor(first / kSecondsPerDay)),
             static_cast<std::int64_t>(std::floor(last / kSecondsPerDay)), [](std::int64_t day) {
                 return DayVolume{day, 0, 0, 0};
             });
}

// The lowest rolling mean of flows over samples [begin, end) of one night:
// a sliding sum, so the cost is one addition and one subtraction a sample.
// The sum is kept in long double so that equal spans give equal means and
// the earliest of them wins.
void MinimumNightFlow(const SampleClock& clock, const std::vector<float>& times,
                      const std::vector<float>& flows, const std::vector<float>& pressures, std::size_t begin,
                      std::size_t end, double windowEnd, double averageS, NightFlow& night) {
    long double sum = 0;
    std::size_t j = begin;
    bool found = false;
    long double best = 0;
    std::size_t bestAt = begin, bestEnd = begin;
    for (std::size_t s = begin; s < end; ++s) {
        const double spanEnd = clock[s] + averageS;
        if (spanEnd > windowEnd) break;
        while (j < end && clock[j] < spanEnd) sum += flows[j++];
        const long double mean = sum / static_cast<long double>(j - s);
        if (!found || mean < best) {
            best = mean;
            bestAt = s;
            bestEnd = j;
            found = true;
        }
        sum -= flows[s];
    }
    if (!found) return;
    night.defined = true;
    night.mnf = static_cast<double>(best);
    night.mnfT = times[bestAt];
    // The pressure the MNF was measured at: over the same samples.
    long double pressure = 0;
    for (std::size_t k = bestAt; k < bestEnd; ++k) pressure += pressures[k];
    night.pressureAtMnf = static_cast<double>(pressure / static_cast<long double>(bestEnd - bestAt));
}

void Nights(const SampleClock& clock, const std::vector<float>& times, const std::vector<float>& flows,
            const std::vector<float>& pressures, double intervalS, std::int64_t start,
            const AnalysisOptions& options, double nightUse, RecordAnalysis& result) {
    const double fromS = options.nightFromMinute * 60.0;
    const double lengthS = NightLengthMinutes(options.nightFromMinute, options.nightToMinute) * 60.0;
    const double averageS = options.averageMinutes * 60.0;
    const std::size_t n = clock.size();
    std::size_t i = 0;
    while (i < n) {
        const double day = std::floor((clock[i] - fromS) / kSecondsPerDay);
        if (!UsableDay(day)) {
            ++i;
            continue;
        }
        const double windowStart = day * kSecondsPerDay + fromS;
        const double windowEnd = windowStart + lengthS;
        if (clock[i] >= windowEnd) {
            // Between two windows: on to the next one by comparison alone.
            const double next = windowStart + kSecondsPerDay;
            while (i < n && clock[i] < next) ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < n && clock[j] < windowEnd && clock[j] >= windowStart) ++j;
        NightFlow night;
        night.day = static_cast<std::int64_t>(day);
        night.windowStart = windowStart - static_cast<double>(start);
        night.windowEnd = windowEnd - static_cast<double>(start);
        const double covered = static_cast<double>(j - i) * intervalS;
        night.coverage = covered / lengthS;
        // Compared as products: 108 of 120 minutes is exactly 90 %.
        if (covered * 100.0 >= options.coveragePercent * lengthS)
            MinimumNightFlow(clock, times, flows, pressures, i, j, windowEnd, averageS, night);
        if (night.defined) night.net = night.mnf - nightUse;
        result.nights.push_back(night);
        i = j;
    }
    double first = 0, last = 0;
    if (!ClockSpan(clock, first, last)) return;
    // The first night that ends after the first sample, the last that starts by the last.
    std::int64_t firstNight = static_cast<std::int64_t>(std::floor((first - fromS) / kSecondsPerDay));
    if (first >= static_cast<double>(firstNight) * kSecondsPerDay + fromS + lengthS) ++firstNight;
    const auto lastNight = static_cast<std::int64_t>(std::floor((last - fromS) / kSecondsPerDay));
    FillGaps(result.nights, firstNight, lastNight, [&](std::int64_t day) {
        NightFlow night;
        night.day = day;
        night.windowStart = static_cast<double>(day) * kSecondsPerDay + fromS - static_cast<double>(start);
        night.windowEnd = night.windowStart + lengthS;
        return night;
    });
}

void LowPressure(const std::vector<float>& times, const std::vector<float>& pressures, double intervalS,
                 double level, RecordAnalysis& result) {
    // Pressures are kept as float: compared at that precision, a shown
    // 1.90 is not below a level of 1.90.
    const float below = static_cast<float>(level);
    const std::size_t n = pressures.size();
    std::size_t i = 0;
    while (i < n) {
        if (!(pressures[i] < below)) {
            ++i;
            continue;
        }
        std::size_t j = i;
        float lowest = pressures[i];
        while (j < n && pressures[j] < below) {
            if (pressures[j] < lowest) lowest = pressures[j];
            ++j;
        }
        result.lowPressure.push_back({times[i], static_cast<double>(j - i) * intervalS, lowest});
        i = j;
    }
}

void PressureSteps(const std::vector<float>& times, const std::vector<float>& pressures, double step,
                   RecordAnalysis& result) {
    for (std::size_t i = 1; i < pressures.size(); ++i) {
        const double a = pressures[i - 1], b = pressures[i];
        // The two values were decimals rounded to float: their difference
        // may miss the step by that rounding, which must not drop a jump
        // from 2.40 to 1.90 at a step of 0.5.
        const double slack = std::fmax(std::fabs(a), std::fabs(b)) * 0x1p-21;
        if (std::fabs(b - a) >= step - slack) result.pressureSteps.push_back({times[i], a, b});
    }
}

} // namespace

std::string CheckAnalysisOptions(const AnalysisOptions& o) {
    if (o.nightFromMinute < 0 || o.nightFromMinute >= kMinutesPerDay || o.nightToMinute < 0 ||
        o.nightToMinute >= kMinutesPerDay)
        return "the night window must lie within a day";
    const int length = NightLengthMinutes(o.nightFromMinute, o.nightToMinute);
    if (length == 0) return "the night window must not be empty";
    if (o.averageMinutes < 1) return "the averaging length must be at least one minute";
    if (o.averageMinutes > length)
        return "the averaging length (" + std::to_string(o.averageMinutes) +
               " min) is longer than the night window (" + std::to_string(length) + " min)";
    if (!std::isfinite(o.coveragePercent) || o.coveragePercent < 0 || o.coveragePercent > 100)
        return "the coverage must be a percentage from 0 to 100";
    if (!std::isfinite(o.nightUse)) return "the night use must be a number";
    if (o.lowPressure && !std::isfinite(*o.lowPressure)) return "the low-pressure level must be a number";
    if (o.pressureStep && (!std::isfinite(*o.pressureStep) || *o.pressureStep <= 0))
        return "the pressure step must be a number above 0";
    if (!std::isfinite(o.n1) || o.n1 < 0.5 || o.n1 > 2.5) return "N1 must be a number from 0.5 to 2.5";
    if (o.azpOffset && !std::isfinite(*o.azpOffset)) return "the zone point's height must be a number";
    for (const auto& [count, what] : {std::pair{&o.properties, "the number of properties"},
                                      std::pair{&o.connections, "the number of connections"}})
        if (*count && (!std::isfinite(**count) || **count < 0))
            return std::string(what) + " must be 0 or more";
    if (!std::isfinite(o.usePerProperty) || o.usePerProperty < 0)
        return "the use per property must be 0 or more";
    if (o.mainsKm && (!std::isfinite(*o.mainsKm) || *o.mainsKm <= 0))
        return "the length of mains must be a number above 0";
    if (o.pressureChange && (!std::isfinite(*o.pressureChange) || *o.pressureChange <= 0))
        return "the pressure change must be a number above 0";
    if (!std::isfinite(o.withinS) || o.withinS <= 0) return "the span of a pressure change must be above 0 s";
    return {};
}

bool ParseNightWindow(const std::string& text, int& fromMinute, int& toMinute) {
    auto clock = [&](std::size_t at, int& minute) {
        if (at + 5 > text.size()) return false;
        const char* c = text.data() + at;
        for (int k : {0, 1, 3, 4})
            if (c[k] < '0' || c[k] > '9') return false;
        if (c[2] != ':') return false;
        const int h = (c[0] - '0') * 10 + (c[1] - '0'), m = (c[3] - '0') * 10 + (c[4] - '0');
        if (h > 23 || m > 59) return false;
        minute = h * 60 + m;
        return true;
    };
    if (text.size() != 11 || text[5] != '-') return false;
    int from = 0, to = 0;
    if (!clock(0, from) || !clock(6, to)) return false;
    fromMinute = from;
    toMinute = to;
    return true;
}

std::string NightWindowText(int fromMinute, int toMinute) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d-%02d:%02d", fromMinute / 60 % 100, fromMinute % 60,
                  toMinute / 60 % 100, toMinute % 60);
    return text;
}

RecordAnalysis AnalyseSamples(const std::vector<float>& times, const std::vector<float>& flows,
                              const std::vector<float>& pressures, const std::vector<float>& volumes,
                              double intervalS, std::optional<std::int64_t> start,
                              const AnalysisOptions& options, const CsvUnitTexts& units) {
    RecordAnalysis result;
    result.units = units;
    result.start = start;
    result.intervalS = intervalS;
    // Parallel vectors or nothing: a short one would be read past its end.
    if (flows.size() != times.size() || pressures.size() != times.size() || volumes.size() != times.size())
        return result;
    const std::size_t n = times.size();
    result.samples = n;
    result.intervalS = intervalS;
    result.durationS = static_cast<double>(n) * intervalS;
    result.flow = Statistics(times, flows);
    result.pressure = Statistics(times, pressures);
    result.volume = volumes.empty() ? 0.0 : volumes.back();
    const LeakageUnits leakageUnits = LeakageUnitsOf(units);
    result.legitimateNightUse = LegitimateNightUse(options, leakageUnits);
    result.n1 = options.n1;
    result.azpOffset = options.azpOffset;
    if (start) {
        const SampleClock clock{static_cast<double>(*start), times};
        DailyVolumes(clock, volumes, intervalS, result);
        Nights(clock, times, flows, pressures, intervalS, *start, options, result.legitimateNightUse, result);
        WorkOutLeakage(result, times, pressures, options, leakageUnits);
    }
    if (options.lowPressure) {
        result.lowPressureComputed = true;
        LowPressure(times, pressures, intervalS, *options.lowPressure, result);
    }
    if (options.pressureStep) {
        result.stepsComputed = true;
        PressureSteps(times, pressures, *options.pressureStep, result);
    }
    if (options.pressureChange) {
        result.changesComputed = true;
        result.pressureChanges =
            FindPressureChanges(times, pressures, *options.pressureChange, options.withinS, start);
    }
    return result;
}

namespace {

// The record's measured values, with the units they are in.
RecordAnalysis AnalyseShown(const Storage& record, const AnalysisOptions& options,
                            const CsvUnitTexts& units) {
    // While the moving average is shown, the measured values are the raw copies.
    const bool filtered = record.IsFiltered();
    RecordAnalysis result =
        AnalyseSamples(record.GetTimes(), filtered ? record.GetRawFlows() : record.GetFlows(),
                       filtered ? record.GetRawPressures() : record.GetPressures(),
                       filtered ? record.GetRawVolumes() : record.GetVolumes(),
                       record.GetSampleIntervalMs() / 1000.0, RecordClockStart(record), options, units);
    result.title = record.GetTitle().utf8_string();
    return result;
}

} // namespace

RecordAnalysis AnalyseRecord(const Storage& record, const AnalysisOptions& options) {
    if (ShownInOtherFlowUnit(record, options.flowUnitSelection))
        return AnalyseShown(RecordForOutput(record, options.flowUnitSelection), options,
                            CsvOutputUnits(record, options.flowUnitSelection));
    return AnalyseShown(record, options, CsvUnits(record, options.flowUnitSelection));
}
