/*
 * Converts between calendar times and seconds since 1970 by integer arithmetic, without time zones
 * or leap seconds. Both directions count days in 400-year eras of 146097 days whose years begin in
 * March, and parsing uses the round trip to validate a date.
 */
#include "sim/meter/calendar.h"

#include <cstdio>

namespace {
// Starting the year in March puts the leap day last. 2000-03-01 has era 5 and day 0 within it: 5 *
// 146097 - 719468 = 11017 days.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Numbers March 0 and February 11. The -3 wraps in unsigned arithmetic and still gives the
    // right sum.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
} // namespace

std::int64_t SecondsFromCivil(const CivilTime& t) {
    return DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * 86400 +
           t.hour * 3600 + t.minute * 60 + t.second;
}

CivilTime CivilFromSeconds(std::int64_t seconds) {
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Division truncates toward zero, so -1 must become day -1 with 86399 seconds left: 1969-12-31
    // 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days; without them the era's last day, 146096, would give year
    // 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    CivilTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

int Weekday(const CivilTime& t) {
    const std::int64_t days =
        DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
    // Adding 11 keeps the sum positive for days before 1970 and makes day 0 a 4.
    return static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
}

std::optional<CivilTime> ParseCivilTime(const std::string& text) {
    CivilTime t;
    char sep = 0;
    int used = 0;
    // %n is not counted among the seven conversions; it records where parsing stopped, so trailing
    // text is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &t.year, &t.month, &t.day, &sep, &t.hour,
                    &t.minute, &t.second, &used) != 7 ||
        static_cast<std::size_t>(used) != text.size() || (sep != ' ' && sep != 'T'))
        return std::nullopt;
    // Day 31 passes here for every month. The round trip below then turns 2023-02-30 into 2 March,
    // and the changed day gives it away.
    if (t.year < 2000 || t.year > 2099 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 ||
        t.hour > 23 || t.minute > 59 || t.second > 59 || t.hour < 0 || t.minute < 0 || t.second < 0)
        return std::nullopt;
    // Reject 31 February and the like.
    if (CivilFromSeconds(SecondsFromCivil(t)).day != t.day) return std::nullopt;
    return t;
}
