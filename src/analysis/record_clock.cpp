/*
 * Turns date texts into seconds on a plain calendar and such seconds back into text, with its own
 * day arithmetic, so no time zone enters. Parsing walks one cursor through the text, digits and
 * separators in turn, and PlainClock checks the fields before DaysFromCivil counts the days.
 * Formatting runs the other way: FloorDiv splits off the day and CivilFromDays recovers the date.
 * RecordClockStart tries the record's text first and turns to its wxDateTime only when neither
 * text form fits.
 */
#include "analysis/record_clock.h"

#include <cmath>
#include <cstdio>

#include "records/storage.h"

std::int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so a leap day falls at a year's end and one formula serves all
    // month lengths. For 1970-01-01, y is 1969, era 4, yoe 369 and doy 306, so doe is 135080, and
    // 4 * 146097 + 135080 - 719468 gives 0.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out of doe so that dividing by 365 gives the year within the era. Day 0
    // has doe 135080: (135080 - 92 + 3) / 365 is 369, which leaves doy 306 and mp 10, the first of
    // January.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

namespace {
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // C++ division cuts toward zero, so one is taken off when a remainder is left and the signs
    // differ. Second -1 thus falls on day -1, not on day 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
} // namespace

std::int64_t ClockDay(std::int64_t clockSeconds) { return FloorDiv(clockSeconds, 86400); }

std::optional<std::int64_t> ClockTimeOf(std::int64_t start, double elapsed) {
    // The bound keeps the thousandfold value within llround's range. Rounding to milliseconds
    // comes before the cut to seconds: 59.9999 becomes 60000 ms and counts as 60, while 59.9 stays
    // 59.
    if (!std::isfinite(elapsed) || std::fabs(elapsed) > 1e12) return std::nullopt;
    // Whole seconds of a float time that may sit a hair under them.
    return start + FloorDiv(std::llround(elapsed * 1000.0), 1000);
}

std::string IsoDate(std::int64_t days) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

std::string DayFirstDate(std::int64_t days) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    char text[48];
    std::snprintf(text, sizeof text, "%d.%d.%d.", d, m, y);
    return text;
}

std::string DayFirstDateTime(std::int64_t clockSeconds) {
    const std::string iso = IsoDateTime(clockSeconds);
    return DayFirstDate(FloorDiv(clockSeconds, 86400)) + " " + iso.substr(iso.size() - 8);
}

std::string IsoDateTime(std::int64_t clockSeconds) {
    const std::int64_t days = FloorDiv(clockSeconds, 86400);
    // The day was rounded down, so s lies in 0..86399 for times before 1970 too.
    const std::int64_t s = clockSeconds - days * 86400;
    char text[16];
    std::snprintf(text, sizeof text, "T%02d:%02d:%02d", static_cast<int>(s / 3600),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return IsoDate(days) + text;
}

namespace {

// Digits at pos, at least minDigits and at most maxDigits of them.
bool ReadNumber(const wxString& text, std::size_t& pos, int minDigits, int maxDigits, int& value) {
    int digits = 0;
    value = 0;
    // A digit beyond maxDigits is left for the caller's next check to reject. On failure pos stays
    // advanced, so the callers give up the whole text.
    while (pos < text.length() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + static_cast<int>(text[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits >= minDigits;
}

bool ReadChar(const wxString& text, std::size_t& pos, char c) {
    if (pos >= text.length() || text[pos] != c) return false;
    ++pos;
    return true;
}

// A calendar date and time of day, checked; seconds on the plain calendar.
std::optional<std::int64_t> PlainClock(int year, int month, int day, int hour, int minute, int second) {
    static const int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1] || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    // The table lets 29 February through for every year and this test settles it: 2000 has one,
    // 1900 does not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap) return std::nullopt;
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

// " HH:MM[:SS]" (or "T..." where separator is 'T') to the end of text, or nothing at all.
bool ReadTimeOfDay(const wxString& text, std::size_t& pos, char separator, int& hour, int& minute,
                   int& second) {
    // A date alone leaves the callers' zeros in place, which means midnight.
    if (pos == text.length()) return true;
    if (!ReadChar(text, pos, separator) || !ReadNumber(text, pos, 1, 2, hour) || !ReadChar(text, pos, ':') ||
        !ReadNumber(text, pos, 2, 2, minute))
        return false;
    if (pos < text.length() && (!ReadChar(text, pos, ':') || !ReadNumber(text, pos, 2, 2, second)))
        return false;
    return pos == text.length();
}

std::optional<std::int64_t> ParseIsoDateTime(const wxString& text) {
    std::size_t pos = 0;
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, pos, 4, 4, year) || !ReadChar(text, pos, '-') ||
        !ReadNumber(text, pos, 2, 2, month) || !ReadChar(text, pos, '-') || !ReadNumber(text, pos, 2, 2, day))
        return std::nullopt;
    const char separator = pos < text.length() && text[pos] == 'T' ? 'T' : ' ';
    if (!ReadTimeOfDay(text, pos, separator, hour, minute, second)) return std::nullopt;
    return PlainClock(year, month, day, hour, minute, second);
}

} // namespace

std::optional<std::int64_t> ParseDayFirstDateTime(const wxString& text) {
    std::size_t pos = 0;
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, pos, 1, 2, day) || !ReadChar(text, pos, '/') ||
        !ReadNumber(text, pos, 1, 2, month) || !ReadChar(text, pos, '/') ||
        !ReadNumber(text, pos, 4, 4, year))
        return std::nullopt;
    if (!ReadTimeOfDay(text, pos, ' ', hour, minute, second)) return std::nullopt;
    return PlainClock(year, month, day, hour, minute, second);
}

std::optional<std::int64_t> ParseRecordClock(const wxString& text) {
    // The order does not affect the result: one form needs a slash after at most two digits, the
    // other a dash after four.
    if (const std::optional<std::int64_t> dayFirst = ParseDayFirstDateTime(text)) return dayFirst;
    return ParseIsoDateTime(text);
}

wxDateTime RecordWallClockStart(const Storage& record) {
    const std::optional<std::int64_t> start = RecordClockStart(record);
    return start ? wxDateTime(static_cast<time_t>(*start)) : wxDefaultDateTime;
}

std::optional<std::int64_t> RecordClockStart(const Storage& record) {
    if (const std::optional<std::int64_t> plain = ParseRecordClock(record.GetDateTimeText())) return plain;
    // Another text the toolkit's parser understood: its calendar fields as
    // read. No file or meter writes such a text; a time that this computer's
    // summer time skips may have been moved by that parser.
    const wxDateTime& start = record.GetStartTime();
    if (record.GetDateTimeText().empty() || !start.IsValid()) return std::nullopt;
    const wxDateTime::Tm tm = start.GetTm();
    // wxDateTime counts months from 0, DaysFromCivil from 1.
    return DaysFromCivil(tm.year, static_cast<int>(tm.mon) + 1, tm.mday) * 86400 + tm.hour * 3600 +
           tm.min * 60 + tm.sec;
}
