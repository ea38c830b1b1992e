#pragma once
#include <string>
#include <vector>

#include "analysis/record_analysis.h"

// The analysis as the cells of its tables. Every number's decimals, every
// date's and time's form and which rows there are, are decided here once;
// pmxflow-cli stats (as text), the statistics dialog and the field report
// only put the cells under their own words. UTF-8.

// Where those three still show a value differently, the difference is named
// here, so that it stays a choice; everything else they show alike.
// When something happened is the record's clock time ("2026-03-07 02:00:00",
// or "7.3.2026. 02:00:00" with day-first dates); elapsed h:mm:ss only for a
// record without a clock.
struct StatisticsForms {
    bool dayFirstDates = false;    // "7.3.2026." instead of "2026-03-07", in clock times too
    int coverageDecimals = 1;      // of a day's or night's coverage in percent
    bool intervalToTenths = false; // the sampling interval to 0.1 s (whole seconds bare), not exact
    bool startRow = true;          // the summary opens with the record's start
    bool rowForNoSamples = true;   // a quantity without samples: one row saying so, or none
    bool decimalComma = false;     // "2,50" as Croatian text writes numbers, options included
};

inline constexpr StatisticsForms kStatsTextForms{};
inline constexpr StatisticsForms kStatisticsDialogForms{.dayFirstDates = true, .rowForNoSamples = false};
inline constexpr StatisticsForms kFieldReportForms{.dayFirstDates = true,
                                                   .coverageDecimals = 0,
                                                   .intervalToTenths = true,
                                                   .startRow = false,
                                                   .decimalComma = true};

enum class SummaryItem {
    Start,
    Samples,
    Interval, // seconds
    Duration,
    FlowMin,
    FlowMax,
    FlowMean,
    PressureMin,
    PressureMax,
    PressureMean,
    Volume
};

struct SummaryRow {
    SummaryItem item = SummaryItem::Start;
    std::string value;      // "-" for a start the record does not have; empty with noSamples
    std::string at;         // when a least or greatest value was; otherwise empty
    std::string unit;       // of a flow, pressure or volume; otherwise empty
    bool noSamples = false; // the FlowMean or PressureMean row stands for a quantity without samples
};

struct DayRow {
    std::string date, volume, coverage;
};

// An undefined night has "-" for its MNF, its time, its pressure and its net;
// a leakage figure that is undefined or not asked for is "-".
struct NightRow {
    std::string date, coverage;
    bool defined = false;
    std::string mnf, at, pressure, net;
    bool netNegative = false;                              // the legitimate night use exceeds the MNF
    std::string ndf, leakage, share, perConnection, perKm; // h/day, volume/day, %, L/conn/day, m³/km/day
};

struct LowPressureRow {
    std::string start, duration, lowest;
};

struct StepRow {
    std::string at, from, to;
};

struct ChangeRow {
    bool rise = true;
    std::string start, end, largest, largestAt;
};

struct ChangeDayRow {
    std::string date, largestRise, largestRiseAt, largestFall, largestFallAt, rises, falls;
};

struct StatisticsTables {
    std::string flowUnit, volumeUnit, pressureUnit;
    std::vector<SummaryRow> summary;
    bool clock = false; // the record has a date and time: days and nights were worked out
    std::string start;  // its start in these forms; empty without a clock
    std::vector<DayRow> days;
    std::vector<NightRow> nights;
    bool lowPressureComputed = false;
    std::vector<LowPressureRow> lowPressure;
    bool stepsComputed = false;
    std::vector<StepRow> steps;
    bool changesComputed = false;
    std::vector<ChangeRow> changes;
    std::vector<ChangeDayRow> changeDays;
    // The options the analysis was made with; a level, step or change not
    // given is empty.
    std::string nightWindow, coverage, nightUse, lowPressureLevel, pressureStep, pressureChange, within;
    std::string legitimateUse; // all of the night use allowed: nightUse and the properties' use
    std::string n1;
    bool n1Default = true;            // N1 was left at 1
    std::string azpOffset;            // metres; empty: the NDF used the logged pressures
    std::string connections, mainsKm; // empty when not given
    // Over the nights whose Night-Day Factor is defined; "-" without any.
    std::string meanNdf, meanLeakage; // h/day, volume unit per day
    int leakageNights = 0;            // how many such nights
};

// The analysis must have been made with these options.
StatisticsTables FormatStatistics(const RecordAnalysis& analysis, const AnalysisOptions& options,
                                  const StatisticsForms& forms);
