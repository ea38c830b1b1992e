#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/pressure_changes.h"
#include "records/csv_export.h"
#include "records/storage.h"

// Statistics of one record: summary, daily volumes, minimum night flow (MNF)
// and pressure events. Values are in the units the record is shown in, from
// its measured samples (never the moving average). Elapsed times (*T) are
// the samples' stored times in seconds.

struct AnalysisOptions {
    int flowUnitSelection = 0;          // the flow unit of the values (as the CSV export)
    int nightFromMinute = 120;          // night window [from, to) in minutes of the day;
    int nightToMinute = 240;            // to < from crosses midnight
    int averageMinutes = 60;            // rolling mean length A
    double coveragePercent = 90;        // a night covered less is undefined
    double nightUse = 0;                // legitimate night use, in the flow unit
    std::optional<double> lowPressure;  // level P: runs below it
    std::optional<double> pressureStep; // step dP: jumps of at least it
    // Leakage: leak flow grows as pressure^n1.
    double n1 = 1.0;
    std::optional<double> azpOffset;      // metres the average zone point lies above the logger
    std::optional<double> properties;     // household properties served
    double usePerProperty = 1.7;          // litres per property per hour at night
    std::optional<double> connections;    // service connections
    std::optional<double> mainsKm;        // length of mains
    std::optional<double> pressureChange; // changes of at least it within withinS
    double withinS = 60;
};

// Empty when the options can be used, otherwise what is wrong with them.
std::string CheckAnalysisOptions(const AnalysisOptions& options);

// "HH:MM-HH:MM" into the window's minutes; false when it is not one.
bool ParseNightWindow(const std::string& text, int& fromMinute, int& toMinute);
std::string NightWindowText(int fromMinute, int toMinute);

struct ValueStatistics {
    bool present = false; // false for a record without samples
    double min = 0, minT = 0;
    double max = 0, maxT = 0;
    double mean = 0;
};

struct DayVolume {
    std::int64_t day = 0; // days since 1970-01-01
    double volume = 0;
    double coverage = 0;     // 0..1 of the day's 24 hours that the samples cover
    std::size_t samples = 0; // the day's samples
};

struct NightFlow {
    std::int64_t day = 0; // the date the night starts on
    double coverage = 0;  // 0..1
    bool defined = false; // false: too little covered, or no full averaging span
    double mnf = 0, mnfT = 0;
    double pressureAtMnf = 0;              // mean pressure over the span that gave the MNF
    double net = 0;                        // mnf - legitimate night use; negative when it exceeds the MNF
    double windowStart = 0, windowEnd = 0; // elapsed seconds of the window's ends
    // Of a defined night, none where undefined or not asked for.
    double zonePressureAtMnf = 0;               // the pressure at the MNF less the zone's offset
    std::optional<double> ndf;                  // Night-Day Factor, hours per day
    std::optional<double> dailyLeakage;         // volume unit per day
    std::optional<double> leakageShare;         // of the day's volume, 0..1 (or more)
    std::optional<double> leakagePerConnection; // litres per connection per day
    std::optional<double> leakagePerKm;         // cubic metres per km of main per day
};

struct LowPressureRun {
    double startT = 0;
    double durationS = 0;
    double min = 0;
};

struct PressureStep {
    double t = 0;
    double from = 0;
    double to = 0;
};

struct RecordAnalysis {
    std::string title;                 // UTF-8
    std::optional<std::int64_t> start; // clock time of elapsed 0; none: no days, no nights
    std::size_t samples = 0;
    double intervalS = 0;
    double durationS = 0;
    CsvUnitTexts units;
    ValueStatistics flow;
    ValueStatistics pressure;
    double volume = 0;
    // Every day and night from the first sample to the last, those in a gap
    // of the record with coverage 0.
    std::vector<DayVolume> days;
    std::vector<NightFlow> nights;
    bool lowPressureComputed = false;
    std::vector<LowPressureRun> lowPressure;
    bool stepsComputed = false;
    std::vector<PressureStep> pressureSteps;
    double legitimateNightUse = 0;   // in the flow unit, the one the nights' net is less
    double n1 = 1.0;                 // the leakage's pressure exponent used
    std::optional<double> azpOffset; // zone pressures were the logged ones less this height (m)
    bool changesComputed = false;
    PressureChanges pressureChanges;
};

// The whole analysis. The options must pass CheckAnalysisOptions.
RecordAnalysis AnalyseRecord(const Storage& record, const AnalysisOptions& options);

// The same on bare vectors (equal lengths; times rising), for callers without
// a Storage. start: clock time of elapsed 0; units: of the values (empty
// texts read as L/min, L and Bar).
RecordAnalysis AnalyseSamples(const std::vector<float>& times, const std::vector<float>& flows,
                              const std::vector<float>& pressures, const std::vector<float>& volumes,
                              double intervalS, std::optional<std::int64_t> start,
                              const AnalysisOptions& options, const CsvUnitTexts& units = {});
