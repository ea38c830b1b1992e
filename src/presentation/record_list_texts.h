#pragma once
#include <array>
#include <wx/string.h>

class Storage;

// The five column texts of one record-list row.
struct RecordRowTexts {
    wxString title;
    wxString date;
    wxString time;
    wxString duration;
    wxString volume;
};

// The volume in flowUnit, the unit the list's volume column names.
RecordRowTexts RecordRow(const Storage& record, int flowUnit);

// A duration: "HH:MM:SS" from one hour on, hours going past 24 ("83:20:00"),
// otherwise "MM:SS".
wxString DurationText(long seconds);

// Header of the volume column for the unit system and flow unit chosen.
wxString VolumeColumnTitle(int metricUnits, int flowUnit);

// All five column titles.
std::array<wxString, 5> RecordListColumnTitles(int metricUnits, int flowUnit);

// Caption and prompt of a dialog that edits one of a record's texts.
struct RecordTextDialog {
    wxString caption;
    wxString prompt;
};
RecordTextDialog TitleDialogTexts();
RecordTextDialog InformationDialogTexts();
RecordTextDialog NotesDialogTexts();
// The flow target's dialog names the unit it is typed in.
RecordTextDialog FlowTargetDialogTexts(int flowUnit);

// A flow target as typed: no more decimals than it needs ("40", "12.5").
wxString FlowTargetText(double target);
// Said when the typed flow target is not a number.
wxString FlowTargetNotANumberText(const wxString& typed);
