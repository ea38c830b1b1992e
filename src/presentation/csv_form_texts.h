#pragma once
#include <wx/string.h>

// Texts of the CSV for Croatian spreadsheets and of its choice in the export
// dialog, shared by the window and pmxflow-cli.
extern const wxString kCsvHrFileName;         // "Datoteka"
extern const wxString kCsvHrTitle;            // "Naslov"
extern const wxString kCsvHrInformation;      // "Dodatne informacije"
extern const wxString kCsvHrFlowMeasured;     // "Mjerenje protoka"
extern const wxString kCsvHrPressureMeasured; // "Mjerenje tlaka"
extern const wxString kCsvHrDateTime;         // the column of each sample's date and clock time
extern const wxString kCsvHrTime, kCsvHrFlow, kCsvHrVolume, kCsvHrPressure; // column titles before "(unit)"
// The save dialog's choices: the default form, then the Croatian one.
extern const wxString kCsvExportWildcard;
