/*
 * Converts flow rates, running volumes and whole records between the four flow units. Flows go
 * through litres per minute, volumes through the number of litres one volume unit holds. For a
 * record, both conversions are applied to a copy, so the caller's record is never modified.
 * RecordInFlowUnit and RecordForOutput share that path and differ only in the volume conversion
 * they pass in. No state is kept between calls.
 */
#include "records/flow_units.h"

#include <cmath>
#include <functional>

#include "settings/app_settings.h"

namespace {

bool Known(int unit) { return unit >= kFlowLitresPerMinute && unit <= kFlowGallonsPerMinute; }

// One litre per minute in each unit, as the meter's samples are converted.
double PerLitrePerMinute(int unit) {
    // The default covers litres per minute; FlowInUnit turns unknown units away before asking.
    switch (unit) {
    case kFlowLitresPerSecond:
        return 1.0 / 60;
    case kFlowCubicMetresPerHour:
        return 0.06;
    case kFlowGallonsPerMinute:
        return 0.264172;
    default:
        return 1;
    }
}

double LitresPerVolumeUnit(int unit) { return unit == kFlowCubicMetresPerHour ? 1000 : 1; }

} // namespace

double FlowInUnit(double value, int from, int to) {
    if (from == to || !Known(from) || !Known(to)) return value;
    if (from == kFlowLitresPerMinute) return value * PerLitrePerMinute(to);
    if (to == kFlowLitresPerMinute) return value / PerLitrePerMinute(from);
    // Through litres per minute: 2 L/s / (1/60) is 120 L/min, and 120 * 0.06 is 7.2 m³/h.
    return value / PerLitrePerMinute(from) * PerLitrePerMinute(to);
}

double VolumeInUnit(double value, int from, int to) {
    if (from == to || !Known(from) || !Known(to)) return value;
    const double fromLitres = LitresPerVolumeUnit(from), toLitres = LitresPerVolumeUnit(to);
    if (fromLitres == toLitres) return value;
    // The ratio is kept at 1000 or more, a whole number a double holds exactly, where 0.001 would
    // be rounded: 2500 litres / 1000 gives 2.5 m³.
    return fromLitres > toLitres ? value * (fromLitres / toLitres) : value / (toLitres / fromLitres);
}

bool ShownInOtherFlowUnit(const Storage& record, int flowUnit) {
    return record.GetMetricUnits() == 1 && record.GetFlowUnit() != flowUnit && Known(record.GetFlowUnit()) &&
           Known(flowUnit);
}

wxString FlowValueText(double value, int flowUnit) {
    return flowUnit == kFlowLitresPerMinute ? wxString::Format("%.0f", value)
                                            : wxString::Format("%.2f", value);
}

namespace {

// The record converted, its volumes through volume.
Storage Converted(const Storage& record, int flowUnit, const std::function<float(float)>& volume) {
    Storage shown(record);
    const int from = record.GetFlowUnit();
    shown.ConvertFlowUnit(
        flowUnit, [from, flowUnit](float v) { return static_cast<float>(FlowInUnit(v, from, flowUnit)); },
        volume);
    // The measured text was written in the record's unit; a text that is no
    // number is kept as it is.
    double measured = 0;
    // ToCDouble expects a decimal point whatever the user's locale, and fails unless the whole
    // text is a number.
    if (!record.GetFlowDescription().empty() && record.GetFlowDescription().ToCDouble(&measured) &&
        std::isfinite(measured))
        shown.SetFlowDescription(FlowValueText(FlowInUnit(measured, from, flowUnit), flowUnit));
    return shown;
}

} // namespace

Storage RecordInFlowUnit(const Storage& record, int flowUnit) {
    if (!ShownInOtherFlowUnit(record, flowUnit)) return record;
    const int from = record.GetFlowUnit();
    return Converted(record, flowUnit, [from, flowUnit](float v) {
        return static_cast<float>(VolumeInUnit(v, from, flowUnit));
    });
}

bool OutputVolumesInGallons(const Storage& record, int flowUnit) {
    return flowUnit == kFlowGallonsPerMinute && ShownInOtherFlowUnit(record, flowUnit);
}

Storage RecordForOutput(const Storage& record, int flowUnit) {
    if (!OutputVolumesInGallons(record, flowUnit)) return RecordInFlowUnit(record, flowUnit);
    const int from = record.GetFlowUnit();
    return Converted(record, flowUnit, [from](float v) {
        // Litres come first because a record in m³/h holds cubic metres: 1 becomes 1000 litres,
        // then about 264.17 gallons.
        return static_cast<float>(VolumeInUnit(v, from, kFlowLitresPerMinute) / kLitresPerUsGallon);
    });
}
