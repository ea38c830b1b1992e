/*
 * Chooses the unit names for a chart, formats read-outs and turns text back into numbers. It also
 * supplies a record's volumes, converted to gallons when the record and the chosen flow unit call
 * for it. The functions keep no state; the record is only read, and a conversion works on a copy.
 */
#include "charts/display_units.h"

#include <cmath>

#include "records/storage.h"

FlowVolumeUnits FlowVolumeUnitsFor(int metricUnits, int flowUnit) {
    if (metricUnits == 0) return {"Protok (galon/min)", "GPM", "Galon", "Galon"};
    switch (flowUnit) {
    case 1: return {"Flow (Litre/sec)", "l/s ", "Litre", "Litre"};
    case 2: return {L"Flow (M³/h)", L"M³/h ", L"Meters³", L"Meters³"};
    case 3: return {"Protok (galon/min)", "GPM ", "Galon", "Galon"};
    // Code 0 and codes without a case of their own end up here.
    default: return {"Protok (litra/min)", "l/min", "Litre", "Litre"};
    }
}

PressureUnits PressureUnitsFor(int pressureUnit) {
    switch (pressureUnit) {
    case 112: return {true, "Tlak (psi)", "PSI"};
    case 98: return {true, "Tlak (bar)", "Bar"};
    case 8: return {true, "Tlak (MtrH)", "MtrH"};
    case 16: return {true, "Tlak (KPa)", "KPa"};
    default: return {};
    }
}

wxString FormatFlowReadout(double value, int flowUnit) {
    return flowUnit == 0 ? wxString::Format("%.0f", value) : wxString::Format("%.2f", value);
}

wxString FormatPressureReadout(double value) { return wxString::Format("%.2f", value); }

MeasuredText ParseMeasuredText(const wxString& text) {
    MeasuredText m;
    // Trim changes the string it is called on, so it works on a copy. "12.5 3.75 " gives x 12.5
    // and y 3.75; "4.0 " has an empty second part, so y is 0.
    const wxString trimmed = wxString(text).Trim(false);
    const int blank = trimmed.Find(' ');
    const wxString first = blank == wxNOT_FOUND ? trimmed : trimmed.Left(blank);
    const wxString second = blank == wxNOT_FOUND ? wxString() : trimmed.Mid(blank + 1).Trim();
    if (!first.ToCDouble(&m.x)) m.x = 0;
    if (!second.ToCDouble(&m.y)) m.y = 0;
    return m;
}

bool ParseNumber(const wxString& text, double& value) {
    wxString t = wxString(text).Trim().Trim(false);
    if (t.empty()) return false;
    double read = 0;
    if (!t.ToCDouble(&read)) {
        // "12,5" fails the first reading and is read as 12.5 here, while "1,234.5" turns into
        // "1.234.5" and is refused. The caller's value is untouched on failure.
        t.Replace(",", ".");
        if (!t.ToCDouble(&read)) return false;
    }
    // An infinite or NaN target would leave the chart without a scale.
    if (!std::isfinite(read)) return false;
    value = read;
    return true;
}

bool VolumesShownInGallons(const Storage& record, int flowUnit) {
    // The record's own flow unit matters as well as the chosen one: a record with unit 2 is never
    // converted.
    return record.GetMetricUnits() == 1 && flowUnit == 3 && record.GetFlowUnit() != 2;
}

std::vector<float> DisplayedVolumes(const Storage& record, int flowUnit) {
    if (!VolumesShownInGallons(record, flowUnit)) return record.GetVolumes();
    std::vector<float> gallons(record.GetVolumes());
    for (float& v : gallons) v = static_cast<float>(v * 0.264172);
    return gallons;
}
