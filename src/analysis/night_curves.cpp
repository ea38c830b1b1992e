/*
 * Cuts a record's flows into one curve per night, with x counted from that night's window start so
 * that nights overlay. AnalyseRecord supplies the nights, their windows and minimum flows, and one
 * forward walk through the samples fills the curves. AddNightCurves joins further nights to an
 * earlier result.
 */
#include "analysis/night_curves.h"

#include "analysis/record_clock.h"
#include "records/flow_units.h"

NightCurves RecordNightCurves(const Storage& record, const AnalysisOptions& options, bool withTitle) {
    // Starting over on the copy takes samples and minimum from the same record.
    if (ShownInOtherFlowUnit(record, options.flowUnitSelection))
        return RecordNightCurves(RecordForOutput(record, options.flowUnitSelection), options, withTitle);
    NightCurves curves;
    curves.fromMinute = options.nightFromMinute;
    curves.toMinute = options.nightToMinute;
    // Adding a day before the second remainder handles windows over midnight: 23:00 to 01:00 gives
    // -1320, then 120 minutes.
    const int length = ((options.nightToMinute - options.nightFromMinute) % 1440 + 1440) % 1440;
    curves.lengthS = length * 60.0;
    curves.title = record.GetTitle().utf8_string();
    const RecordAnalysis analysis = AnalyseRecord(record, options);
    curves.flowUnit = analysis.units.flow.utf8_string();

    // While the moving average is shown, the measured values are the raw copies.
    const std::vector<float>& times = record.GetTimes();
    const std::vector<float>& flows = record.IsFiltered() ? record.GetRawFlows() : record.GetFlows();
    const double averageS = options.averageMinutes * 60.0;
    std::size_t i = 0;
    for (const NightFlow& night : analysis.nights) {
        // Nights come in time order; so do the samples of an undamaged record.
        while (i < times.size() && times[i] < night.windowStart) ++i;
        NightCurve curve;
        curve.name = (withTitle && !curves.title.empty() ? curves.title + " " : "") + DayFirstDate(night.day);
        for (std::size_t j = i; j < times.size() && times[j] < night.windowEnd; ++j) {
            curve.x.push_back(times[j] - night.windowStart);
            curve.y.push_back(flows[j]);
        }
        // A night listed only to fill a gap has no samples and gets no curve.
        if (curve.x.empty()) continue;
        if (night.defined) {
            curve.mnfDefined = true;
            curve.mnf = night.mnf;
            curve.mnfFrom = night.mnfT - night.windowStart;
            curve.mnfTo = curve.mnfFrom + averageS;
        }
        curves.nights.push_back(std::move(curve));
    }
    return curves;
}

// Only the nights are taken over; window, unit and title stay those of into.
void AddNightCurves(NightCurves& into, const NightCurves& more) {
    into.nights.insert(into.nights.end(), more.nights.begin(), more.nights.end());
}
