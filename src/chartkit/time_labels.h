#pragma once
#include <wx/datetime.h>
#include <wx/string.h>

// Tick labels of the time axis.

// Seconds since the record start as a time of day from midnight: "%M:%S"
// within the first hour, "%H:%M:%S" otherwise, and from the first day on
// with the days before it ("1d 02:00:00"); times before the start wrap. With
// decimals (ticks finer than a second) the seconds carry that many, e.g.
// "00:01.04"; without, they are cut to whole seconds.
wxString RelativeTimeLabel(double seconds, int decimals = 0);

// The clock time and date of start + seconds in local time: "%H:%M:%S" and
// "%d\%m\%y"; decimals as above.
struct AbsoluteTimeLabel {
    wxString time;
    wxString date;
};
// start: the record's wall clock, its UTC fields read as the clock.
// dayFirst: the date as "27.3.2025." instead of "27\\03\\25".
AbsoluteTimeLabel AbsoluteTimeLabelFor(const wxDateTime& start, double seconds, int decimals = 0,
                                       bool dayFirst = false);
