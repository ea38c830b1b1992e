/*
 * Leakage figures are added to nights that have already been analysed: the night's net flow is
 * scaled by a night-day factor to a daily volume, then set against the day's volume, the
 * connections and the length of mains. The unit factors from LeakageUnitsOf let the same formulas
 * serve each flow, volume and pressure unit. WorkOutLeakage changes only the nights, and needs
 * their minimum flows and the day volumes filled in beforehand.
 */
#include "analysis/leakage.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "analysis/night_day_factor.h"
#include "records/flow_units.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kLitresPerCubicMetre = 1000.0;

double LitresPerHour(const wxString& flow) {
    if (flow == "L/s") return 3600;
    if (flow == L"M\u00b3/h") return kLitresPerCubicMetre;
    if (flow == "G/min") return 60 * kLitresPerUsGallon;
    return 60;
}

double LitresPerVolume(const wxString& volume) {
    if (volume == L"M\u00b3") return kLitresPerCubicMetre;
    if (volume == "G") return kLitresPerUsGallon;
    return 1;
}

// A metre of water is 0.0981 bar, 1.4223 psi, 9.81 kPa.
double PressurePerMetre(const wxString& pressure) {
    if (pressure == "PSI") return 1.4223;
    if (pressure == "MtrH") return 1;
    if (pressure == "KPa") return 9.81;
    return 0.0981;
}

} // namespace

LeakageUnits LeakageUnitsOf(const CsvUnitTexts& units) {
    return {LitresPerHour(units.flow), LitresPerVolume(units.volume), PressurePerMetre(units.pressure)};
}

// A given number of properties takes precedence over the connections, and neither counts as 0.
// With 3600 litres per flow hour, 600 properties at 3 L/h add 1800 / 3600 = 0.5 L/s to nightUse.
double LegitimateNightUse(const AnalysisOptions& o, const LeakageUnits& units) {
    const double properties = o.properties ? *o.properties : o.connections.value_or(0);
    return o.nightUse + properties * o.usePerProperty / units.litresPerFlowHour;
}

void WorkOutLeakage(RecordAnalysis& a, const std::vector<float>& times, const std::vector<float>& pressures,
                    const AnalysisOptions& o, const LeakageUnits& units) {
    if (!a.start) return;
    const double zoneShift = o.azpOffset ? *o.azpOffset * units.pressurePerMetre : 0.0;
    // The date each defined night's NDF comes from: where its MNF's span starts.
    std::vector<std::int64_t> dates;
    // Runs parallel to a.nights; the entry of an undefined night stays 0 and is not read.
    std::vector<std::int64_t> nightDate(a.nights.size());
    for (std::size_t k = 0; k < a.nights.size(); ++k) {
        const NightFlow& night = a.nights[k];
        if (!night.defined) continue;
        nightDate[k] = static_cast<std::int64_t>(
            std::floor((static_cast<double>(*a.start) + night.mnfT) / kSecondsPerDay));
        dates.push_back(nightDate[k]);
    }
    if (dates.empty()) return;
    // Sorted and without duplicates, so that the binary search below finds the position of a
    // night's date, which is also its index in hours.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    const std::vector<HourlyPressures> hours = HourlyPressuresOf(times, pressures, *a.start, dates);
    std::map<std::int64_t, const DayVolume*> days;
    for (const DayVolume& d : a.days) days.emplace(d.day, &d);

    for (std::size_t k = 0; k < a.nights.size(); ++k) {
        NightFlow& night = a.nights[k];
        if (!night.defined) continue;
        night.zonePressureAtMnf = night.pressureAtMnf - zoneShift;
        const auto table = std::lower_bound(dates.begin(), dates.end(), nightDate[k]) - dates.begin();
        night.ndf = NightDayFactor(hours[static_cast<std::size_t>(table)], night.pressureAtMnf, zoneShift,
                                   o.n1, a.intervalS, o.coveragePercent);
        if (!night.ndf) continue;
        // For a net flow of 2 L/s, volumes in cubic metres and a factor of 20, this is 2 * 3600 /
        // 1000 * 20 = 144 m³ a day.
        const double leakage = night.net * (units.litresPerFlowHour / units.litresPerVolume) * *night.ndf;
        night.dailyLeakage = leakage;
        // A share of a day known only in part would be no share of its volume.
        if (const auto day = days.find(nightDate[k]); day != days.end()) {
            const DayVolume& d = *day->second;
            // Compared as products: at 90 percent and 60 s samples, a day needs 1296 of its 1440
            // samples.
            if (static_cast<double>(d.samples) * a.intervalS * 100.0 >= o.coveragePercent * kSecondsPerDay &&
                d.volume > 0)
                night.leakageShare = leakage / d.volume;
        }
        const double litres = leakage * units.litresPerVolume;
        if (o.connections && *o.connections > 0) night.leakagePerConnection = litres / *o.connections;
        if (o.mainsKm) night.leakagePerKm = litres / kLitresPerCubicMetre / *o.mainsKm;
    }
}
