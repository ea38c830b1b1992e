#pragma once
#include <vector>

#include "analysis/record_analysis.h"

// From a night's net flow to leakage per day and the figures per service
// connection and per km of main, in the units the analysis is given in.

// How the analysis's units relate to litres, hours and metres of water.
struct LeakageUnits {
    double litresPerFlowHour = 60;    // one flow unit held for an hour
    double litresPerVolume = 1;       // one volume unit
    double pressurePerMetre = 0.0981; // one metre of height in the pressure unit
};

// From the unit texts; texts it does not know read as L/min, L and Bar.
LeakageUnits LeakageUnitsOf(const CsvUnitTexts& units);

// The night use in the flow unit that is no leak: the given flow plus the
// properties' use (properties default to the connections).
double LegitimateNightUse(const AnalysisOptions& options, const LeakageUnits& units);

// The Night-Day Factor, daily leakage, its share of the day's volume and the
// figures per connection and per km of every defined night of analysis,
// whose nights and days are worked out.
void WorkOutLeakage(RecordAnalysis& analysis, const std::vector<float>& times,
                    const std::vector<float>& pressures, const AnalysisOptions& options,
                    const LeakageUnits& units);
