/*
 * Defines the CSV texts; the header has to stay included, because its extern declarations give
 * these const objects external linkage.
 */
#include "presentation/csv_form_texts.h"

const wxString kCsvHrFileName = "Datoteka";
const wxString kCsvHrTitle = "Naslov";
const wxString kCsvHrInformation = "Dodatne informacije";
const wxString kCsvHrFlowMeasured = "Mjerenje protoka";
const wxString kCsvHrPressureMeasured = "Mjerenje tlaka";
const wxString kCsvHrDateTime = "Datum i vrijeme";
const wxString kCsvHrTime = "Vrijeme (s)";
const wxString kCsvHrFlow = "Protok";
const wxString kCsvHrVolume = "Volumen";
const wxString kCsvHrPressure = "Tlak";
// Both filters save *.csv, so the filter's position, not the file name, tells the forms apart.
const wxString kCsvExportWildcard = wxString::FromUTF8(
    "Excel datoteke (*.csv)|*.csv|"
    "Excel datoteke za hrvatske postavke: to\xC4\x8Dka-zarez, decimalni zarez (*.csv)|*.csv");
