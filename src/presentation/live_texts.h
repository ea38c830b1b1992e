#pragma once
#include <wx/datetime.h>
#include <wx/string.h>

// Texts of the live recording, shared by the window and pmxflow-cli.
extern const wxString kLiveNoMeterText;        // the settings block cannot be read
extern const wxString kLiveStartRefusedText;   // SetLogging(start) failed
extern const wxString kLiveConnectionLostText; // the meter is gone, or failed too often in a row
extern const wxString kLiveStopRefusedText;    // SetLogging(stop) failed
extern const wxString kLiveJournalFailedText;  // prefix: the journal cannot be written
extern const wxString kLiveGarbledReplyText;   // a live reply was garbage and was dropped
extern const wxString kLiveNotLoggingText;     // the meter answers but logs no more
// Another program holds the meter (the window's refusals and status line).
extern const wxString kMeterBusyText;
extern const wxString kMeterBusyStatusText;

// A live read failed even when tried again (at: when). The notice, and the
// line the live record's information keeps, since the times of the samples
// after it count on none being lost.
wxString LiveReadLostText(const wxDateTime& at);
wxString LiveReadLostInformationLine(const wxDateTime& at, int samplesBefore);
