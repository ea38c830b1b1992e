#pragma once
#include <wx/datetime.h>
#include <wx/string.h>

// Tick labels of the time axis.

// Seconds since the record start as a time of day from midnight: "%M:%S"
// within the first hour, "%H:%M:%S" otherwise; hours wrap at 24.
wxString RelativeTimeLabel(double seconds);

// The clock time and date of start + seconds in local time: "%H:%M:%S" and
// "%d\%m\%y".
struct AbsoluteTimeLabel {
    wxString time;
    wxString date;
};
AbsoluteTimeLabel AbsoluteTimeLabelFor(const wxDateTime& start, double seconds);
