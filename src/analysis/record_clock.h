#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <wx/datetime.h>
#include <wx/string.h>

class Storage;

// A record's clock: its date text read as a plain calendar date and time,
// with no time zone or daylight saving (the meter's clock knows neither).
// Clock times are seconds since 1970-01-01 00:00 on that plain calendar.
std::optional<std::int64_t> RecordClockStart(const Storage& record);
// The same start as a wxDateTime whose UTC fields are the meter's clock (the
// chart's absolute time counts and prints it in UTC, so no summer-time change
// of this computer moves it); invalid without a clock.
wxDateTime RecordWallClockStart(const Storage& record);

// Days since 1970-01-01 of a calendar date, and back.
std::int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);

// The day of a clock time.
std::int64_t ClockDay(std::int64_t clockSeconds);
// The clock time, in whole seconds, of an elapsed time from start; nothing
// for an elapsed time that is no number or beyond any calendar.
std::optional<std::int64_t> ClockTimeOf(std::int64_t start, double elapsed);

// "YYYY-MM-DD" of a day number; "YYYY-MM-DDTHH:MM:SS" of a clock time in
// whole seconds.
std::string IsoDate(std::int64_t days);
std::string IsoDateTime(std::int64_t clockSeconds);
// The Croatian forms: "5.3.2010." and "5.3.2010. 14:31:00".
std::string DayFirstDate(std::int64_t days);
std::string DayFirstDateTime(std::int64_t clockSeconds);

// The plain date and time of a date text, day-first as below or ISO 8601
// ("2025-03-30 02:30:00", "2025-03-30T02:30", "2025-03-30"); nothing when it
// is neither.
std::optional<std::int64_t> ParseRecordClock(const wxString& text);

// The plain date and time of a day-first text ("5/03/2010 14:31:00",
// "05/03/2010 14:31", "5/03/2010"); nothing when it is not one.
std::optional<std::int64_t> ParseDayFirstDateTime(const wxString& text);
