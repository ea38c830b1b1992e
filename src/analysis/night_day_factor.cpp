/*
 * Groups logged pressures by date and clock hour, then weighs a date's 24 hourly means against the
 * pressure at the minimum night flow. HourlyPressuresOf fills the tables in one pass, and
 * NightDayFactor reads one of them through Mean. The tables hold pressures as logged; the zone
 * shift comes off only when the factor is formed.
 */
#include "analysis/night_day_factor.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kSecondsPerHour = 3600.0;

} // namespace

// An hour without samples gives 0, so count must be checked to tell it from a true zero.
double HourlyPressures::Mean(int hour) const {
    return count[hour] ? sum[hour] / static_cast<double>(count[hour]) : 0.0;
}

std::vector<HourlyPressures> HourlyPressuresOf(const std::vector<float>& times,
                                               const std::vector<float>& pressures, std::int64_t start,
                                               const std::vector<std::int64_t>& days) {
    std::vector<HourlyPressures> result(days.size());
    for (std::size_t k = 0; k < days.size(); ++k) result[k].day = days[k];
    if (days.empty()) return result;
    const std::size_t n = std::min(times.size(), pressures.size());
    // The hour of a run of samples is worked out once, the rest by comparison.
    double hourStart = 0, hourEnd = -1;
    // Null while the current hour's date was not asked for; result must not be resized while these
    // point into it.
    double* sum = nullptr;
    std::size_t* count = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        const double clock = static_cast<double>(start) + times[i];
        if (!(clock >= hourStart && clock < hourEnd)) {
            const double day = std::floor(clock / kSecondsPerDay);
            sum = nullptr;
            hourEnd = -1;
            if (!std::isfinite(day) || std::fabs(day) >= 1e9) continue; // a damaged time: no date
            const double dayStart = day * kSecondsPerDay;
            // At clock 95400 the day starts at 86400, and 9000 s into it is hour 2, which ends at
            // 97200.
            const int hour = std::clamp(static_cast<int>((clock - dayStart) / kSecondsPerHour), 0, 23);
            hourStart = dayStart + hour * kSecondsPerHour;
            hourEnd = hour == 23 ? dayStart + kSecondsPerDay : hourStart + kSecondsPerHour;
            const auto number = static_cast<std::int64_t>(day);
            const auto at = std::lower_bound(days.begin(), days.end(), number);
            if (at == days.end() || *at != number) continue;
            HourlyPressures& table = result[static_cast<std::size_t>(at - days.begin())];
            sum = &table.sum[hour];
            count = &table.count[hour];
        }
        if (!sum) continue;
        *sum += pressures[i];
        ++*count;
    }
    return result;
}

std::optional<double> NightDayFactor(const HourlyPressures& hours, double pressureAtMnf, double zoneShift,
                                     double n1, double intervalS, double coveragePercent) {
    const double atMnf = pressureAtMnf - zoneShift;
    if (!(atMnf > 0)) return std::nullopt;
    double factor = 0;
    // At 60 s and 90 %, 54 samples just cover an hour; the zero test matters at 0 %.
    for (int h = 0; h < 24; ++h) {
        // Compared as products, as a night's coverage is.
        if (static_cast<double>(hours.count[h]) * intervalS * 100.0 < coveragePercent * kSecondsPerHour ||
            hours.count[h] == 0)
            return std::nullopt;
        const double p = hours.Mean(h) - zoneShift;
        if (!(p > 0)) return std::nullopt;
        // With n1 = 1 and 4 at the minimum, twelve hours at 4 and twelve at 2 give 12 + 6 = 18.
        factor += std::pow(p / atMnf, n1);
    }
    return factor;
}
