#pragma once
#include <string>
#include <vector>

#include "analysis/record_analysis.h"
#include "records/storage.h"

// The nights of records side by side: each night's measured flows on one
// clock axis from the night window's start (x = seconds from it), with its
// minimum night flow over the averaging span that gave it.

struct NightCurve {
    std::string name; // UTF-8: the night's date, after the record's title when asked
    std::vector<double> x, y;
    bool mnfDefined = false;
    double mnf = 0;
    double mnfFrom = 0, mnfTo = 0; // x of the averaging span
};

struct NightCurves {
    int fromMinute = 120, toMinute = 240;
    double lengthS = 7200;
    std::string flowUnit; // UTF-8, as the statistics name it
    std::string title;    // UTF-8: the record's title (the first record's)
    std::vector<NightCurve> nights;
};

// The nights of record that hold samples, under options (window, averaging,
// coverage, flow unit). withTitle puts the record's title before each date.
NightCurves RecordNightCurves(const Storage& record, const AnalysisOptions& options, bool withTitle = false);

// The nights of more records on the first one's axis (the same options).
void AddNightCurves(NightCurves& into, const NightCurves& more);
