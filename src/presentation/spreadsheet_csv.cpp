#include "presentation/spreadsheet_csv.h"

#include <cmath>

#include "analysis/record_clock.h"
#include "presentation/csv_form_texts.h"
#include "records/file_text_encoding.h"
#include "records/fixed_decimal.h"
#include "records/flow_units.h"

namespace {

// A text as one field: quoted (quotes doubled) when it holds the separator,
// a quote or a line break.
wxString Field(const wxString& text, bool alwaysQuoted = false) {
    if (!alwaysQuoted && text.find_first_of(";\"\n\r") == wxString::npos) return text;
    wxString quoted = "\"";
    for (const wxUniChar c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void AppendNumber(std::string& out, float value, int decimals) {
    const std::size_t from = out.size();
    AppendFixed(out, value, decimals);
    for (std::size_t i = from; i < out.size(); ++i)
        if (out[i] == '.') out[i] = ',';
}

// A measured value written by the chart's tool ("12.50") as the spreadsheet
// reads a number; any other text as it is.
wxString MeasuredText(const wxString& text) {
    double value = 0;
    if (text.empty() || !text.ToCDouble(&value) || !std::isfinite(value)) return text;
    wxString comma(text);
    comma.Replace(".", ",");
    return comma;
}

// "YYYY-MM-DD HH:MM:SS", the form spreadsheets read as a date and time in any language.
void AppendClockTime(std::string& out, std::int64_t clockSeconds) {
    std::string iso = IsoDateTime(clockSeconds);
    if (iso.size() > 10 && iso[10] == 'T') iso[10] = ' ';
    out += iso;
}

} // namespace

int CroatianCsvDecimals(const wxString& unitText) {
    if (unitText == "L/s" || unitText == L"M\u00b3/h") return 3;
    if (unitText == "L") return 1;
    if (unitText == L"M\u00b3") return 4;
    return 2; // L/min, G/min, G and every pressure unit
}

namespace {

std::string BytesOf(const wxString& path, const Storage& record, const CsvUnitTexts& units) {
    const std::optional<std::int64_t> clock = RecordClockStart(record);
    wxString header;
    // The free texts always quoted: a spreadsheet program that guesses the
    // separator (gnumeric does) takes it from beside the first quoted field.
    header << kCsvHrFileName << ";" << Field(path, true) << "\n";
    header << kCsvHrTitle << ";" << Field(record.GetTitle() + " " + record.GetDateTimeText(), true) << "\n";
    header << kCsvHrInformation << ";" << Field(record.GetInformation(), true) << "\n";
    header << kCsvHrFlowMeasured << ";" << Field(MeasuredText(record.GetFlowDescription())) << ";"
           << units.flow << "\n";
    header << kCsvHrPressureMeasured << ";" << Field(MeasuredText(record.GetPressureDescription())) << ";"
           << units.pressure << "\n";
    if (clock) header << kCsvHrDateTime << ";";
    header << kCsvHrTime << ";" << kCsvHrFlow << " (" << units.flow << ");" << kCsvHrVolume << " ("
           << units.volume << ");" << kCsvHrPressure << " (" << units.pressure << ")\n";
    std::string out = "\xEF\xBB\xBF" + ToUtf8(header);

    const int flowDecimals = CroatianCsvDecimals(units.flow),
              volumeDecimals = CroatianCsvDecimals(units.volume),
              pressureDecimals = CroatianCsvDecimals(units.pressure);
    const std::vector<float>& times = record.GetTimes();
    const std::vector<float>& flows = record.GetFlows();
    const std::vector<float>& volumes = record.GetVolumes();
    const std::vector<float>& pressures = record.GetPressures();
    out.reserve(out.size() + times.size() * (clock ? 48 : 28));
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (clock) {
            // Whole seconds of the meter's clock; a time that is no number has none.
            const double t = times[i];
            if (std::isfinite(t) && std::fabs(t) < 1e12) AppendClockTime(out, *clock + std::llround(t));
            out += ';';
        }
        AppendNumber(out, times[i], 2);
        out += ';';
        AppendNumber(out, flows[i], flowDecimals);
        out += ';';
        AppendNumber(out, volumes[i], volumeDecimals);
        out += ';';
        AppendNumber(out, pressures[i], pressureDecimals);
        out += '\n';
    }
    return out;
}

} // namespace

std::string CroatianCsvBytes(const wxString& path, const Storage& record, int flowUnitSelection) {
    if (ShownInOtherFlowUnit(record, flowUnitSelection))
        return BytesOf(path, RecordForOutput(record, flowUnitSelection),
                       CsvOutputUnits(record, flowUnitSelection));
    return BytesOf(path, record, CsvUnits(record, flowUnitSelection));
}

CsvWriteResult WriteCsvForm(const wxString& path, const Storage& record, const AppSettings& settings,
                            CsvForm form, const wxString& keepPath) {
    if (form == CsvForm::Default) return WriteCsv(path, record, settings, keepPath);
    return WriteCsvBytes(path, CroatianCsvBytes(path, record, settings.flowUnit), keepPath);
}
