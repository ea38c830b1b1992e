#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The Night-Day Factor (hours per day) turns a night's leak flow into a day's
// leakage: leak flow grows with pressure as P^N1, and a zone's pressure is
// highest at night, so the night's rate times 24 is wrong wherever the
// pressure changes over the day.

// The pressures of each clock hour [h:00, h+1:00) of one date.
struct HourlyPressures {
    std::int64_t day = 0;         // days since 1970-01-01
    std::array<double, 24> sum{}; // of the logged pressures
    std::array<std::size_t, 24> count{};
    double Mean(int hour) const;
};

// The hourly pressures of days (rising, each once) in one pass over the
// samples; start is the clock time of elapsed 0.
std::vector<HourlyPressures> HourlyPressuresOf(const std::vector<float>& times,
                                               const std::vector<float>& pressures, std::int64_t start,
                                               const std::vector<std::int64_t>& days);

// Sum over the 24 hours of (P_h / P_MNF)^n1, in zone pressures (the logged
// ones less zoneShift). None when an hour is covered less than
// coveragePercent, or a pressure is not above zero.
std::optional<double> NightDayFactor(const HourlyPressures& hours, double pressureAtMnf, double zoneShift,
                                     double n1, double intervalS, double coveragePercent);
