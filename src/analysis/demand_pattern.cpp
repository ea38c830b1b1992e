/*
 * Flows are sorted by clock date and hour, the dates that count as whole are kept, and each clock
 * hour is averaged over them and divided by the mean of those averages. RecordDemandPattern
 * prepares a record by settling the flow unit, choosing the measured flows and finding the leakage
 * to take off, while HourlyDemandPattern does the arithmetic on plain vectors. HoursByDay has to
 * finish first, because a date can be judged whole only once its samples are counted. A refusal
 * comes back with a text and no multipliers, so ok must be tested before the pattern is read.
 */
#include "analysis/demand_pattern.h"

#include <array>
#include <cmath>
#include <map>

#include "analysis/record_clock.h"
#include "records/flow_units.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;

// The flows of one clock date, hour by hour.
struct DayHours {
    // Sums and counts are kept apart instead of means, so that days with different numbers of
    // samples can be added together and every sample still weighs the same.
    std::array<long double, 24> sum{};
    std::array<std::int64_t, 24> count{};
    std::int64_t samples = 0;
};

// Monday 0 .. Sunday 6 (1970-01-01 was a Thursday).
int Weekday(std::int64_t day) { return static_cast<int>(((day + 3) % 7 + 7) % 7); }

// The map is in date order and has an entry only for dates on which a sample fell. Both vectors
// must have the same length, as flows is read at the positions of times; HourlyDemandPattern
// checks this before calling.
std::map<std::int64_t, DayHours> HoursByDay(const std::vector<float>& times, const std::vector<float>& flows,
                                            double start) {
    std::map<std::int64_t, DayHours> days;
    const std::size_t n = times.size();
    std::size_t i = 0;
    while (i < n) {
        const double clock = start + times[i];
        const double day = std::floor(clock / kSecondsPerDay);
        // A time read from a damaged file may be no number or beyond any calendar.
        if (!std::isfinite(day) || std::fabs(day) > 1e9) {
            ++i;
            continue;
        }
        const double dayStart = day * kSecondsPerDay, dayEnd = dayStart + kSecondsPerDay;
        DayHours& hours = days[static_cast<std::int64_t>(day)];
        // The samples of this date by comparison alone.
        for (; i < n; ++i) {
            const double c = start + times[i];
            // Written as a negated test so that a time that is no number also ends the run; the
            // outer loop then skips it. A sample at exactly 24:00 belongs to the next date.
            if (!(c >= dayStart && c < dayEnd)) break;
            // Seconds since midnight are cut to whole hours: 01:30 is 5400 s and gives hour 1. The
            // clamp after it keeps the index inside the 24 slots.
            const int hour = static_cast<int>((c - dayStart) / 3600.0);
            const int h = hour < 0 ? 0 : hour > 23 ? 23 : hour;
            hours.sum[h] += flows[i];
            hours.count[h] += 1;
            hours.samples += 1;
        }
    }
    return days;
}

const char* ProblemText(PatternProblem why) {
    switch (why) {
    case PatternProblem::PatternDays:
        return "the pattern covers 1 or 7 days";
    case PatternProblem::NoClock:
        return "the record has no date and time, so it has no clock hours";
    case PatternProblem::NoWholeDay:
        return "the record holds no whole day (00:00 to 24:00)";
    case PatternProblem::NoWholeWeek:
        return "the record holds no whole week (Monday 00:00 to Sunday 24:00)";
    case PatternProblem::HourWithoutSample:
        return "a clock hour of the whole days has no sample (the interval is longer than an hour)";
    case PatternProblem::NoFlow:
        return "the whole days have no flow to make a pattern from";
    case PatternProblem::NoNight:
        return "the record has no night with a minimum night flow, so no leakage to take off";
    case PatternProblem::None:
        break;
    }
    return "";
}

DemandPatternResult Refused(PatternProblem why) {
    DemandPatternResult result;
    result.why = why;
    result.problem = ProblemText(why);
    return result;
}

PatternProblem NoWhole(int patternDays) {
    return patternDays == 7 ? PatternProblem::NoWholeWeek : PatternProblem::NoWholeDay;
}

} // namespace

DemandPatternResult HourlyDemandPattern(const std::vector<float>& times, const std::vector<float>& flows,
                                        double intervalS, std::optional<std::int64_t> start, int patternDays,
                                        double leakage) {
    // Checked first because the number of slots and the wording of later refusals both depend on
    // patternDays.
    if (patternDays != 1 && patternDays != 7) return Refused(PatternProblem::PatternDays);
    if (!start) return Refused(PatternProblem::NoClock);
    if (times.size() != flows.size() || !(intervalS > 0)) return Refused(NoWhole(patternDays));
    DemandPatternResult result;
    const std::map<std::int64_t, DayHours> days = HoursByDay(times, flows, static_cast<double>(*start));
    // Compared as products: a day at one-minute samples that starts with the
    // 00:01 sample is whole.
    auto whole = [&](std::int64_t day) {
        const auto found = days.find(day);
        // A date without samples has no entry and counts as not whole, which is how a gap inside a
        // week rules out that week.
        return found != days.end() &&
               static_cast<double>(found->second.samples) * intervalS >= kSecondsPerDay - intervalS;
    };

    const std::size_t slots = static_cast<std::size_t>(24 * patternDays);
    std::vector<long double> sum(slots, 0);
    std::vector<std::int64_t> count(slots, 0);
    bool any = false;
    for (const auto& [day, hours] : days) {
        if (patternDays == 7) {
            // Each day of a whole week, found from its Monday.
            const std::int64_t monday = day - Weekday(day);
            bool week = true;
            for (std::int64_t d = monday; d < monday + 7 && week; ++d) week = whole(d);
            if (!week) continue;
        } else if (!whole(day)) {
            continue;
        }
        // Slots run from Monday 00:00 with seven pattern days, so Wednesday (2) at 05:00 goes to
        // slot 2 * 24 + 5 = 53. With one pattern day all dates share slots 0 to 23.
        const std::size_t base = patternDays == 7 ? static_cast<std::size_t>(Weekday(day)) * 24 : 0;
        for (std::size_t h = 0; h < 24; ++h) {
            sum[base + h] += hours.sum[h];
            count[base + h] += hours.count[h];
        }
        // The map runs in date order, so the first date used is the earliest and the last one
        // written is the latest. In weekly mode these are a Monday and a Sunday, and wholeDays is
        // a multiple of 7.
        if (!any) result.pattern.firstDay = day;
        result.pattern.lastDay = day;
        result.pattern.wholeDays += 1;
        any = true;
    }
    if (!any) return Refused(NoWhole(patternDays));

    std::vector<double> means(slots);
    long double total = 0;
    for (std::size_t s = 0; s < slots; ++s) {
        // A day can be whole and still miss hours: samples two hours apart give 12 * 7200 s =
        // 86400 s, yet fill only half of the 24 slots. Without this return the division below
        // would be 0 / 0.
        if (count[s] == 0) {
            result.problem =
                "a clock hour of the whole days has no sample (the interval is longer than an hour)";
            return result;
        }
        // A demand is never negative: an hour that flowed less than the
        // leakage taken off demands nothing.
        means[s] = std::fmax(0.0, static_cast<double>(sum[s] / static_cast<long double>(count[s])) - leakage);
        total += means[s];
    }
    // The mean of the slot means, not of the samples, so the multipliers average 1. Means of 2 and
    // 6 in equal numbers give a mean of 4 and multipliers of 0.5 and 1.5.
    const double mean = static_cast<double>(total / static_cast<long double>(slots));
    if (!(mean > 0) || !std::isfinite(mean)) return Refused(PatternProblem::NoFlow);
    result.pattern.multipliers.resize(slots);
    for (std::size_t s = 0; s < slots; ++s) result.pattern.multipliers[s] = means[s] / mean;
    result.pattern.meanFlow = mean;
    result.pattern.leakage = leakage;
    result.ok = true;
    return result;
}

std::optional<double> MeanNetNightFlow(const RecordAnalysis& analysis) {
    long double sum = 0;
    std::size_t n = 0;
    for (const NightFlow& night : analysis.nights) {
        if (!night.defined) continue;
        sum += night.net;
        ++n;
    }
    if (n == 0) return std::nullopt;
    return static_cast<double>(sum / static_cast<long double>(n));
}

DemandPatternResult RecordDemandPattern(const Storage& record, const AnalysisOptions& options,
                                        int patternDays, bool withoutLeakage) {
    // The whole call is repeated on the converted record, so that the night flows behind the
    // leakage and the flows it is taken from are in the same unit.
    if (ShownInOtherFlowUnit(record, options.flowUnitSelection))
        return RecordDemandPattern(RecordForOutput(record, options.flowUnitSelection), options, patternDays,
                                   withoutLeakage);
    double leakage = 0;
    if (withoutLeakage) {
        const std::optional<double> net = MeanNetNightFlow(AnalyseRecord(record, options));
        if (!net) return Refused(PatternProblem::NoNight);
        // A night use above the night's flow leaves no leakage, not a negative one.
        leakage = std::fmax(0.0, *net);
    }
    // While the moving average is shown, the measured values are the raw copies.
    return HourlyDemandPattern(
        record.GetTimes(), record.IsFiltered() ? record.GetRawFlows() : record.GetFlows(),
        record.GetSampleIntervalMs() / 1000.0, RecordClockStart(record), patternDays, leakage);
}
