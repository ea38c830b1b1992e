/*
 * Decides how flows, volumes, pressures and times appear to the user, and reads typed or measured
 * numbers back. Unit codes are mapped to labels in FlowVolumeUnitsFor and PressureUnitsFor;
 * PointerReadout joins these with a sample's converted values into one line. Conversions work on
 * copies, so a record keeps its stored values and unit whatever unit is chosen for display.
 */
#include "presentation/display_units.h"

#include <cmath>

#include "analysis/record_clock.h"
#include "records/flow_units.h"
#include "records/storage.h"

FlowVolumeUnits FlowVolumeUnitsFor(int metricUnits, int flowUnit) {
    // Settled before flowUnit is looked at: a non-metric record is labelled in gallons whatever
    // unit is chosen.
    if (metricUnits == 0) return {"Protok (galon/min)", "GPM", "Galon", "Galon"};
    switch (flowUnit) {
    case 1:
        // Some unit texts end in a blank, which PointerReadout trims before using them.
        return {"Flow (Litre/sec)", "l/s ", "Litre", "Litre"};
    case 2:
        return {L"Flow (M³/h)", L"M³/h ", L"Meters³", L"Meters³"};
    case 3:
        return {"Protok (galon/min)", "GPM ", "Galon", "Galon"};
    default:
        return {"Protok (litra/min)", "l/min", "Litre", "Litre"};
    }
}

PressureUnits PressureUnitsFor(int pressureUnit) {
    switch (pressureUnit) {
    case 112:
        return {true, "Tlak (psi)", "PSI"};
    case 98:
        return {true, "Tlak (bar)", "Bar"};
    case 8:
        return {true, "Tlak (MtrH)", "MtrH"};
    case 16:
        return {true, "Tlak (KPa)", "KPa"};
    default:
        // An unlisted code gets the default object; PointerReadout checks known and then shows the
        // pressure without a unit.
        return {};
    }
}

wxString FormatFlowReadout(double value, int flowUnit) { return FlowValueText(value, flowUnit); }

wxString FormatPressureReadout(double value) { return wxString::Format("%.2f", value); }

MeasuredText ParseMeasuredText(const wxString& text) {
    MeasuredText m;
    const wxString trimmed = wxString(text).Trim(false);
    // Splits at the first blank after the leading ones: "12.5 3.2" gives x 12.5 and y 3.2, "12.5"
    // alone gives y 0. A part that is not a number as a whole counts as 0, so "12.5 3.2 4" also
    // gives y 0.
    const int blank = trimmed.Find(' ');
    const wxString first = blank == wxNOT_FOUND ? trimmed : trimmed.Left(blank);
    const wxString second = blank == wxNOT_FOUND ? wxString() : trimmed.Mid(blank + 1).Trim();
    if (!first.ToCDouble(&m.x)) m.x = 0;
    if (!second.ToCDouble(&m.y)) m.y = 0;
    return m;
}

bool ClockSeconds(double seconds, long& whole) {
    // Well inside long on every platform; the clock shows the time of day anyway.
    if (!std::isfinite(seconds) || std::fabs(seconds) >= 1e15) return false;
    // The cast cuts towards zero: 59.9 becomes 59 and -0.5 becomes 0. When the test above fails,
    // whole is left as it was.
    whole = static_cast<long>(seconds);
    return true;
}

bool ParseNumber(const wxString& text, double& value) {
    wxString t = wxString(text).Trim().Trim(false);
    if (t.empty()) return false;
    double read = 0;
    if (!t.ToCDouble(&read)) {
        // Second try for a decimal comma: "12,5" is read as 12.5, while "1.234,5" turns into
        // "1.234.5" and is refused. value is written only on success, so a caller keeps its old
        // number after bad input.
        t.Replace(",", ".");
        if (!t.ToCDouble(&read)) return false;
    }
    // An infinite or NaN target would leave the chart without a scale.
    if (!std::isfinite(read)) return false;
    value = read;
    return true;
}

bool VolumesShownInGallons(const Storage& record, int flowUnit) {
    // A record whose own unit is 2 is left out because its volumes are labelled in cubic metres,
    // and dividing those by litres per gallon would give a wrong figure.
    return record.GetMetricUnits() == 1 && flowUnit == 3 && record.GetFlowUnit() != 2;
}

std::vector<float> DisplayedVolumes(const Storage& record, int flowUnit) {
    if (!VolumesShownInGallons(record, flowUnit)) return record.GetVolumes();
    std::vector<float> gallons(record.GetVolumes());
    for (float& v : gallons) v = static_cast<float>(v / kLitresPerUsGallon);
    return gallons;
}

wxString PointerReadout(const Storage& record, int index, int flowUnit, PointerReadoutMode mode) {
    // An index outside the record gives an empty text, so callers can pass a pointer position that
    // hits no sample.
    if (index < 0 || index >= record.SampleCount()) return wxString();
    Sample sample = record.SampleAt(index);
    // In the flow unit chosen, as the chart shows the record.
    const bool converted = ShownInOtherFlowUnit(record, flowUnit);
    if (converted) {
        sample.flow = static_cast<float>(FlowInUnit(sample.flow, record.GetFlowUnit(), flowUnit));
        sample.volume = static_cast<float>(VolumeInUnit(sample.volume, record.GetFlowUnit(), flowUnit));
    }
    wxString time = "-";
    long seconds = 0;
    if (ClockSeconds(sample.time, seconds)) {
        const std::optional<std::int64_t> start = RecordClockStart(record);
        if (mode.clockTime && start) {
            // The meter's clock, without any zone or summer-time arithmetic.
            long inDay = static_cast<long>((*start + seconds) % 86400);
            // The remainder keeps the sign of a negative sum, so -1 becomes 86399 and shows as
            // 23:59:59. A sum of 87000 passes midnight and shows as 00:10:00.
            if (inDay < 0) inDay += 86400;
            time = wxString::Format("%02ld:%02ld:%02ld", inDay / 3600, inDay / 60 % 60, inDay % 60);
        } else {
            // The sign is taken off first, or the minus would turn up in the separate fields: -75
            // shows as "-00:01:15". Elapsed hours do not wrap at a day, so 90000 shows as
            // 25:00:00.
            const bool negative = seconds < 0;
            const long s = negative ? -seconds : seconds;
            time =
                wxString::Format("%s%02ld:%02ld:%02ld", negative ? "-" : "", s / 3600, s / 60 % 60, s % 60);
        }
    }
    const FlowVolumeUnits units = FlowVolumeUnitsFor(record.GetMetricUnits() == 0 ? 0 : 1, flowUnit);
    wxString second;
    if (mode.volume) {
        // One of the two tests applies, depending on converted, so the volume is divided by the
        // gallon factor at most once.
        float volume = sample.volume;
        // Converted into GPM, the volumes are litres of a metric record.
        if (converted ? flowUnit == 3 : VolumesShownInGallons(record, flowUnit))
            volume = static_cast<float>(volume / kLitresPerUsGallon);
        second = "Volumen " + (std::isfinite(volume) ? FormatFlowReadout(volume, flowUnit) + " " +
                                                           wxString(units.volumeUnitText).Trim()
                                                     : wxString("-"));
    } else {
        second = "Protok " + (std::isfinite(sample.flow) ? FormatFlowReadout(sample.flow, flowUnit) + " " +
                                                               wxString(units.flowUnitText).Trim()
                                                         : wxString("-"));
    }
    const PressureUnits pressureUnits = PressureUnitsFor(record.GetPressureUnit());
    wxString pressure = "-";
    // The pressure stays in the record's own unit, whatever flow unit is chosen; a value that is
    // not finite leaves the dash, with no unit after it.
    if (std::isfinite(sample.pressure)) {
        pressure = FormatPressureReadout(sample.pressure);
        if (pressureUnits.known) pressure += " " + pressureUnits.unitText;
    }
    return "Vrijeme " + time + "   " + second + "   Tlak " + pressure;
}
