#pragma once
#include <string>
#include <wx/string.h>

#include "settings/outcome.h"

#include "settings/app_settings.h"
#include "records/storage.h"

// Export of one record as comma-separated text for spreadsheet programs
// ("Izvoz u Excel"): six header lines, then time, flow, volume, pressure per sample.

struct CsvUnitTexts {
    wxString flow;
    wxString volume;
    wxString pressure;
};

// Unit texts of a record under the flow-unit selection in force.
CsvUnitTexts CsvUnits(const Storage& record, int flowUnitSelection);

// The same for the record's numbers as output gives them (RecordForOutput):
// volumes converted into GPM are US gallons ("G").
CsvUnitTexts CsvOutputUnits(const Storage& record, int flowUnitSelection);

// The name the save dialog proposes: the date/time text with ":", "/", ".",
// "," and "'" replaced by "_".
wxString CsvDefaultFileName(const Storage& record);

// ".csv" is appended when the chosen file name does not contain it.
wxString CsvPathForSave(const wxString& chosenPath);

// The text the message box shows when the file cannot be created.
wxString CsvCannotOpenMessage();

// message: the message box text when not ok.
using CsvWriteResult = Outcome;

// Writes the record to path (line 1 names path as given). An existing file
// is replaced only once the new one is complete. keepPath names the
// workspace the record comes from (empty for none): path is refused when it
// is that file under any name.
CsvWriteResult WriteCsv(const wxString& path, const Storage& record, const AppSettings& settings,
                        const wxString& keepPath = wxString());

// The same for bytes made for path in another form.
CsvWriteResult WriteCsvBytes(const wxString& path, const std::string& bytes, const wxString& keepPath);

// A text as one CSV field: quoted (quotes doubled) when it holds a comma, a
// quote or a line break, as it is otherwise.
wxString CsvField(const wxString& text);

// The bytes WriteCsv writes. ISO 8859-1 as long as every text fits it; a
// file with other letters is written whole as UTF-8 with a byte order mark,
// which spreadsheet programs recognise.
std::string CsvBytes(const wxString& path, const Storage& record, int flowUnitSelection);
