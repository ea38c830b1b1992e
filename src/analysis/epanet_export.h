#pragma once
#include <array>
#include <string>
#include <vector>

#include <wx/string.h>

#include "analysis/demand_pattern.h"
#include "analysis/record_analysis.h"
#include "records/storage.h"
#include "settings/outcome.h"

// Files for a hydraulic model (EPANET): the record's hourly demand pattern in
// the pattern editor's form and as an input file's [PATTERNS] section, and
// its flows and pressures as calibration data (location, decimal hours from
// the record's start, value), means over a chosen interval.

// The network's flow units; pressure is in metres with the first three, psi
// with GPM.
enum class EpanetFlow { Lps, Lpm, Cmh, Gpm };
// "LPS", "LPM", "CMH" or "GPM" (any case); false for another text.
bool ParseEpanetFlow(const std::string& text, EpanetFlow& flow);
const char* EpanetFlowName(EpanetFlow flow);

// An ID EPANET accepts: 1 to 31 bytes, no space, control character, ';' or '"'.
bool IsEpanetId(const std::string& id);
// A title (UTF-8) as an ID: each character EPANET does not allow, and each
// letter beyond ASCII (counted in bytes, shown by code page), as '_', cut to
// 31; a default for an empty title.
std::string EpanetIdFromTitle(const std::string& title);

// A pressure of a record's unit (kPressureBar, ...; another is psi) in metres
// of water, or in psi.
double PressureInMetres(double value, int pressureUnit);
double PressureInPsi(double value, int pressureUnit);

struct CalibrationPoint {
    double hours = 0; // the end of the interval, from the record's start
    double value = 0;
};
// The means of values over intervals (k·C, (k+1)·C] of elapsed time, for
// each interval its samples cover whole (count × I ≥ C − I).
std::vector<CalibrationPoint> CalibrationMeans(const std::vector<float>& times,
                                               const std::vector<float>& values, double intervalS,
                                               double calibrationS);

struct EpanetExportOptions {
    AnalysisOptions analysis; // night window, night use (in its flow unit) for the leakage
    int patternDays = 1;      // 1 or 7
    int calibrationMinutes = 15;
    std::string id; // empty: from the title
    EpanetFlow flow = EpanetFlow::Lps;
    bool withoutLeakage = false;
};

struct EpanetFiles {
    std::string pattern;  // PREFIX.pat
    std::string patterns; // PREFIX-patterns.inp
    std::string flow;     // PREFIX-flow.dat
    std::string pressure; // PREFIX-pressure.dat
};

struct EpanetFilesResult {
    bool ok = false;
    std::string problem;                           // when not ok
    PatternProblem pattern = PatternProblem::None; // when the pattern was the problem
    EpanetFiles files;
};

EpanetFilesResult MakeEpanetFiles(const Storage& record, const EpanetExportOptions& options);

// PREFIX.pat, PREFIX-patterns.inp, PREFIX-flow.dat, PREFIX-pressure.dat.
std::array<wxString, 4> EpanetPaths(const wxString& prefix);

// Writes the four files, all or none: each to a temporary file first, the
// ones already in place removed again when a later one fails. keepPath (the
// workspace read, or empty) is never written.
Outcome WriteEpanetFiles(const wxString& prefix, const EpanetFiles& files, const wxString& keepPath);
