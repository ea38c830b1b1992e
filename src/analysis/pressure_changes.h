#pragma once
#include <cstdint>
#include <optional>
#include <vector>

// Pressure changes within a time span: a sample's rise is its pressure less
// the lowest of the samples in the last withinS seconds up to it, its fall the
// highest of them less its pressure. A slow rise spread over several samples
// counts as a whole, which a step from one sample to the next misses.

struct PressureChangeEvent {
    bool rise = true;    // false: a fall
    double startT = 0;   // the first sample of the run
    double endT = 0;     // the last sample of the run
    double largest = 0;  // the largest rise (or fall) in the run
    double largestT = 0; // the earliest sample with it
};

struct PressureChangeDay {
    std::int64_t day = 0; // days since 1970-01-01
    double largestRise = 0, largestRiseT = 0;
    double largestFall = 0, largestFallT = 0;
    int rises = 0, falls = 0; // events that start on the day
};

struct PressureChanges {
    std::vector<PressureChangeEvent> events; // in the order they start
    std::vector<PressureChangeDay> days;     // dates that have samples; none without a clock
};

// Events are maximal runs of samples whose rise (or fall) is at least change.
// start: clock time of elapsed 0. O(n): a sliding minimum and maximum.
PressureChanges FindPressureChanges(const std::vector<float>& times, const std::vector<float>& pressures,
                                    double change, double withinS, std::optional<std::int64_t> start);
