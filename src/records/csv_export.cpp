/*
 * Turns a record into comma-separated text and saves it through AtomicFileWriter. CsvBytes pairs
 * the numbers with the unit texts that fit them, BytesOf lays them out, and WriteCsvBytes saves
 * the bytes and turns a failure into a message. WriteCsv joins these steps. Units depend on the
 * record's own settings and on the flow-unit selection passed in.
 */
#include "records/csv_export.h"

#include <wx/filefn.h>

#include "records/atomic_file_writer.h"
#include "records/file_extension_rule.h"
#include "records/file_refusal_texts.h"
#include "records/file_text_encoding.h"
#include "records/fixed_decimal.h"
#include "records/flow_units.h"
#include "records/regular_file.h"

// The flow-unit selection counts only when GetMetricUnits() is 1; otherwise flow and volume are in
// gallons whatever is selected. Values not listed fall back to PSI for pressure and to litres per
// minute for flow.
CsvUnitTexts CsvUnits(const Storage& record, int flowUnitSelection) {
    CsvUnitTexts units;
    switch (record.GetPressureUnit()) {
    case kPressureBar:
        units.pressure = "Bar";
        break;
    case kPressureMetresOfWater:
        units.pressure = "MtrH";
        break;
    case kPressureKiloPascal:
        units.pressure = "KPa";
        break;
    default:
        units.pressure = "PSI";
        break;
    }
    if (record.GetMetricUnits() != 1) {
        units.flow = "G/min";
        units.volume = "G";
        return units;
    }
    switch (flowUnitSelection) {
    case kFlowLitresPerSecond:
        units.flow = "L/s";
        units.volume = "L";
        break;
    case kFlowCubicMetresPerHour:
        units.flow = L"M\u00b3/h";
        units.volume = L"M\u00b3";
        break;
    case kFlowGallonsPerMinute:
        // Flows in gallons per minute, volumes still accumulated in litres.
        units.flow = "G/min";
        units.volume = "L";
        break;
    default:
        units.flow = "L/min";
        units.volume = "L";
        break;
    }
    return units;
}

wxString CsvDefaultFileName(const Storage& record) {
    wxString name = record.GetDateTimeText();
    for (wxString::iterator it = name.begin(); it != name.end(); ++it) {
        const wxUniChar c = *it;
        // "10:30.5" becomes "10_30_5"; spaces and other characters stay.
        if (c == ':' || c == '/' || c == '.' || c == ',' || c == '\'') *it = '_';
    }
    return name;
}

wxString CsvPathForSave(const wxString& chosenPath) { return PathWithExtension(chosenPath, ".csv"); }

wxString CsvCannotOpenMessage() {
    return wxString(
        L"Nije mogu\u0107e otvoriti Excel dokument: Mo\u017ee biti kori\u0161ten od strane druge aplikacije");
}

wxString CsvField(const wxString& text) {
    if (text.find_first_of(",\"\n\r") == wxString::npos) return text;
    wxString quoted = "\"";
    for (const wxUniChar c : text) {
        // A quote inside the field is written twice, so that a reader does not take it for the
        // closing one: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

CsvUnitTexts CsvOutputUnits(const Storage& record, int flowUnitSelection) {
    CsvUnitTexts units = CsvUnits(record, flowUnitSelection);
    // CsvUnits names litres for a gallons-per-minute selection; once the volumes themselves are
    // converted, only that text has to change.
    if (OutputVolumesInGallons(record, flowUnitSelection)) units.volume = "G";
    return units;
}

namespace {

std::string BytesOf(const wxString& path, const Storage& record, const CsvUnitTexts& units) {
    // Texts typed by the user (or read from a file) may hold commas, quotes
    // and line breaks: quoted, they stay one field of one row.
    wxString header;
    header << "File Name," << CsvField(path) << "\n";
    header << "Title," << CsvField(record.GetTitle() + " " + record.GetDateTimeText()) << "\n";
    header << "Information," << CsvField(record.GetInformation()) << "\n";
    header << "Flow Measurement," << CsvField(record.GetFlowDescription()) << "," << units.flow << "\n";
    header << "Pressure Measurement," << CsvField(record.GetPressureDescription()) << "," << units.pressure
           << "\n";
    header << "Vrijeme (s),Protok (" << units.flow << "),Volumen (" << units.volume << "),Tlak ("
           << units.pressure << ")\n";
    // The header alone decides the encoding, as the rows added below hold just numbers and
    // separators. The whole file must stay in one encoding.
    std::string out = FitsLatin1(header) ? ToLatin1(header) : "\xEF\xBB\xBF" + ToUtf8(header);

    const std::vector<float>& times = record.GetTimes();
    const std::vector<float>& flows = record.GetFlows();
    const std::vector<float>& volumes = record.GetVolumes();
    const std::vector<float>& pressures = record.GetPressures();
    // Room for about 28 bytes per row spares repeated reallocation; longer rows still fit, since
    // the string grows.
    out.reserve(out.size() + times.size() * 28);
    // The number of times sets the number of rows, so the other three vectors must be at least as
    // long.
    for (std::size_t i = 0; i < times.size(); ++i) {
        AppendFixed(out, times[i], 2);
        out += ',';
        AppendFixed(out, flows[i], 2);
        out += ',';
        AppendFixed(out, volumes[i], 2);
        out += ',';
        AppendFixed(out, pressures[i], 2);
        out += '\n';
    }
    return out;
}

} // namespace

std::string CsvBytes(const wxString& path, const Storage& record, int flowUnitSelection) {
    // Numbers and unit texts must change together: the converted record goes with CsvOutputUnits,
    // the record as it is with CsvUnits. Crossing them would label litres as gallons or the
    // reverse.
    if (ShownInOtherFlowUnit(record, flowUnitSelection))
        return BytesOf(path, RecordForOutput(record, flowUnitSelection),
                       CsvOutputUnits(record, flowUnitSelection));
    return BytesOf(path, record, CsvUnits(record, flowUnitSelection));
}

CsvWriteResult WriteCsv(const wxString& path, const Storage& record, const AppSettings& settings,
                        const wxString& keepPath) {
    return WriteCsvBytes(path, CsvBytes(path, record, settings.flowUnit), keepPath);
}

CsvWriteResult WriteCsvBytes(const wxString& path, const std::string& bytes, const wxString& keepPath) {
    CsvWriteResult result;
    const wxString cannotWrite = wxString(L"Nije mogu\u0107e zapisati Excel dokument ") + path + L": ";
    // Checked before the writer exists, so a refusal creates no temporary file and leaves the
    // workspace as it was.
    if (!keepPath.empty() && IsSameFile(path, keepPath)) {
        result.message = cannotWrite + IsTheOpenWorkspaceReason() + L".";
        return result;
    }
    AtomicFileWriter file(path);
    if (!file.IsOpen()) {
        // A target that is no plain file gets its own reason; other failures to create, such as a
        // missing folder, share the general text.
        result.message =
            file.TargetNotAFile() ? cannotWrite + file.ErrorText() + L"." : CsvCannotOpenMessage();
        return result;
    }
    // Commit runs only after a complete Write, so a partly written file cannot replace the old
    // one.
    if (file.Write(bytes) && file.Commit()) {
        result.ok = true;
        return result;
    }
    // A failed replacement is reported like a file that cannot be opened; a failed write, such as
    // on a full disk, names the path and the system's reason.
    if (file.FailedStage() == AtomicFileWriter::Stage::Replace) {
        result.message = CsvCannotOpenMessage();
    } else {
        result.message = cannotWrite + file.ErrorText() + L".";
    }
    return result;
}
