#pragma once
// The texts of the files written for hydraulic models, in one place for
// review. UTF-8. printf forms.

namespace epanet_texts {

// The pattern's description line: title, whole days, first and last date.
inline constexpr const char* kDailyPattern = "Satni obrazac potrošnje, %s; cijelih dana: %d, od %s do %s";
// The same with seven pattern days: title, whole weeks, first and last date.
inline constexpr const char* kWeeklyPattern =
    "Tjedni satni obrazac potrošnje od ponedjeljka 00:00, %s; cijelih tjedana: %d, od %s do %s";
// Appended when leakage was taken off: the flow and its unit.
inline constexpr const char* kWithoutLeakage = ", bez gubitaka %s %s";
inline constexpr const char* kPatternStep = "Korak obrasca 1:00 (Pattern Timestep u [TIMES]).";
inline constexpr const char* kWeekStart = "Simulacija počinje u ponedjeljak 00:00.";
inline constexpr const char* kPatternColumns = "ID\tMnožitelji";
// Calibration files: what, unit, minutes of the means.
inline constexpr const char* kFlowData = "%s: protok (%s), srednje vrijednosti po %d min";
inline constexpr const char* kPressureData = "%s: tlak (%s), srednje vrijednosti po %d min";
// The clock time of hour 0.
inline constexpr const char* kHoursFrom = "Vrijeme u satima od početka zapisa, %s.";
inline constexpr const char* kDataColumns = "Mjesto\tVrijeme\tVrijednost";
// The ID of a record without a title.
inline constexpr const char* kDefaultId = "zapis";

} // namespace epanet_texts
