#pragma once
#include <string>
#include <wx/string.h>

#include "records/csv_export.h"

// The two forms of "Izvoz u Excel": the default one (comma-separated,
// decimal point) and one that a spreadsheet set up for Croatian reads as it
// is: UTF-8 with a byte order mark, semicolons, decimal commas, each
// sample's date and clock time when the record has a clock, and as many
// decimals as the unit needs.
enum class CsvForm { Default, Croatian };

// Decimals of the Croatian form for a unit text of CsvUnits (flow, volume
// or pressure).
int CroatianCsvDecimals(const wxString& unitText);

// The bytes of the Croatian form, in the flow unit chosen.
std::string CroatianCsvBytes(const wxString& path, const Storage& record, int flowUnitSelection);

// WriteCsv in the form chosen.
CsvWriteResult WriteCsvForm(const wxString& path, const Storage& record, const AppSettings& settings,
                            CsvForm form, const wxString& keepPath = wxString());
