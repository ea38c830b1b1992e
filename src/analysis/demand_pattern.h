#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/record_analysis.h"
#include "records/storage.h"

// The hourly demand pattern of a record for a hydraulic model: over its whole
// clock days (samples covering at least a day less one interval), the mean
// flow of each clock hour divided by the mean of those hourly means. With
// seven pattern days the hours run over the weekdays of whole weeks (Monday
// 00:00 to Sunday 24:00, seven consecutive whole days from a Monday).

struct DemandPattern {
    std::vector<double> multipliers; // 24, or 168 from Monday 00:00
    std::int64_t firstDay = 0;       // days since 1970-01-01 of the first and
    std::int64_t lastDay = 0;        // last whole day used
    int wholeDays = 0;               // days used (7 per week with seven pattern days)
    double meanFlow = 0;             // mean of the hourly means, leakage taken off
    double leakage = 0;              // taken off every hourly mean (0 when not asked)
};

// Why a record gives no pattern.
enum class PatternProblem {
    None,
    PatternDays,
    NoClock,
    NoWholeDay,
    NoWholeWeek,
    HourWithoutSample,
    NoFlow,
    NoNight
};

struct DemandPatternResult {
    bool ok = false;
    PatternProblem why = PatternProblem::None;
    std::string problem; // when not ok: why, in the command line's words
    DemandPattern pattern;
};

// leakage: a flow taken off every hourly mean first (an hourly mean below it
// counts as no demand). patternDays: 1 or 7. start: clock time of elapsed 0.
DemandPatternResult HourlyDemandPattern(const std::vector<float>& times, const std::vector<float>& flows,
                                        double intervalS, std::optional<std::int64_t> start, int patternDays,
                                        double leakage = 0);

// The mean net night flow over the record's defined nights; nothing without one.
std::optional<double> MeanNetNightFlow(const RecordAnalysis& analysis);

// The pattern of a record's measured flows in options' flow unit; with
// withoutLeakage, its mean net night flow (under options) taken off.
DemandPatternResult RecordDemandPattern(const Storage& record, const AnalysisOptions& options,
                                        int patternDays, bool withoutLeakage);
