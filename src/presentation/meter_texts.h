#pragma once
#include <wx/string.h>

// Texts the window shows around the meter's download, erase and live
// recording when it refuses something to keep the user's data safe.

// After a damaged table's message: why no erase is offered.
extern const wxString kDamagedNoEraseText;
// The meter logged after the download read it: the erase did not happen.
extern const wxString kEraseMeterChangedText;
// A meter command or Open while a live recording runs.
extern const wxString kStopLiveFirstText;
// The meter holds events that a new interval would re-time (count inserted).
wxString IntervalChangeQuestionText(unsigned eventCount);
extern const wxString kIntervalChangeCaption;
// The meter refused the new interval, so the delays converted for it stay.
extern const wxString kThresholdsHeldBackText;
// The erase was taken but the meter still counts events (count inserted).
wxString NotErasedText(unsigned eventsLeft);
// The event count could not be read back after the erase.
extern const wxString kEraseUnconfirmedText;
// The saved workspace does not read back as written (path inserted).
wxString ReadBackFailedText(const wxString& path);
