#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Calendar date and time of day without time zones (the meter's clock has none).
struct CivilTime {
    int year = 2000;
    int month = 1; // 1..12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const CivilTime&) const = default;
};

// Seconds since 1970-01-01 00:00:00 and back.
std::int64_t SecondsFromCivil(const CivilTime& t);
CivilTime CivilFromSeconds(std::int64_t seconds);
// 0 = Sunday.
int Weekday(const CivilTime& t);

// "YYYY-MM-DD HH:MM:SS" (a 'T' between the parts is accepted too).
std::optional<CivilTime> ParseCivilTime(const std::string& text);
