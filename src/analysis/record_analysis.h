#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    double coverage = 0; // 0..1 of the day's 24 hours that the samples cover
};

struct NightFlow {
    std::int64_t day = 0; // the date the night starts on
    double coverage = 0;  // 0..1
    bool defined = false; // false: too little covered, or no full averaging span
    double mnf = 0, mnfT = 0;
    double pressureAtMnf = 0;              // mean pressure over the span that gave the MNF
    double net = 0;                        // mnf - night use
    double windowStart = 0, windowEnd = 0; // elapsed seconds of the window's ends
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
};

// The whole analysis. The options must pass CheckAnalysisOptions.
RecordAnalysis AnalyseRecord(const Storage& record, const AnalysisOptions& options);

// The same on bare vectors (equal lengths; times rising), for callers without
// a Storage. start: clock time of elapsed 0.
RecordAnalysis AnalyseSamples(const std::vector<float>& times, const std::vector<float>& flows,
                              const std::vector<float>& pressures, const std::vector<float>& volumes,
                              double intervalS, std::optional<std::int64_t> start,
                              const AnalysisOptions& options);
