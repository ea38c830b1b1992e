#include "presentation/status_readouts.h"

#include <algorithm>

const wxString kNoStatusMemoryText = " ";

long RemainingLoggingSeconds(std::uint32_t freeMemory, std::uint16_t sampleRateCode) {
    const double intervalMs = (65535 - sampleRateCode) * 8000.0 / 32768.0 + 1.0;
    return static_cast<long>(freeMemory / 3.0 * intervalMs / 1000.0);
}

namespace {
// Day of month of the date that many days after 1 January 1970.
int DayOfMonth(long daysSinceEpoch) {
    // Civil-from-days (proleptic Gregorian).
    const long z = daysSinceEpoch + 719468;
    const long era = z / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    return static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
}
} // namespace

wxString MemoryText(std::uint32_t freeMemory, std::uint16_t sampleRateCode) {
    // The time is shown as a date after midnight of 1 January, so the day
    // count restarts with every month.
    const long seconds = RemainingLoggingSeconds(freeMemory, sampleRateCode);
    const int days = DayOfMonth(seconds / 86400) - 1;
    const int hours = static_cast<int>(seconds % 86400 / 3600);
    const int minutes = static_cast<int>(seconds % 3600 / 60);
    const wxString clock = wxString::Format("%02d:%02d", hours, minutes);
    if (days >= 1)
        return wxString::Format("%d Days, ", days) + clock + " Dostupne minute memorije zapisivanja";
    if (hours >= 1) return clock + " Dostupni sati memorije zapisivanja";
    return clock + " Dostupne minute memorije zapisivanja";
}

int MemoryGaugeValue(std::uint32_t freeMemory, int range) {
    // The meter reports 24 bits; more than the log memory holds reads as empty.
    const double used = static_cast<double>(kLogMemoryBytes) - std::min(freeMemory, kLogMemoryBytes);
    return std::clamp(static_cast<int>(range * used / kLogMemoryBytes), 0, range);
}

int BatteryGaugeValue(std::uint16_t battery, int range) {
    return std::clamp(3 * static_cast<int>(battery), 0, range);
}

RgbColour BatteryBarColour(std::uint16_t battery) {
    const int value = 3 * static_cast<int>(battery);
    if (value <= 175) return kBatteryRed;
    if (value <= 350) return kBatteryOrange;
    return kBatteryGreen;
}

wxString LiveFlowText(float flow, int flowUnit) {
    if (flowUnit == 0) return wxString::Format("%.0f", flow);
    return wxString::Format("%.2f", flow);
}

wxString LivePressureText(float pressure) { return wxString::Format("%.1f", pressure); }
