#pragma once
#include <optional>
#include <string>

#include "analysis/record_analysis.h"

// The analysis as people read it, as JSON (everything) and as one CSV table.
// All UTF-8.

enum class AnalysisTable { Summary, Days, Nights, LowPressure, Steps, Changes };

// "summary", "days", "nights", "low-pressure", "steps", "changes".
bool ParseAnalysisTable(const std::string& name, AnalysisTable& table);

std::string AnalysisText(const RecordAnalysis& analysis, const AnalysisOptions& options);
std::string AnalysisJson(const RecordAnalysis& analysis);
// Header line, then one line per row. A table that was not computed (no
// clock, no level, no step, no change) is its header alone.
std::string AnalysisCsv(const RecordAnalysis& analysis, AnalysisTable table);

// A number as the JSON and CSV write it: the shortest text that reads back
// as the same float when the value is one (values measured as floats), as
// the same double otherwise; empty for a value that is not finite.
std::string AnalysisNumber(double value);
// Seconds as h:mm:ss (hours not wrapped).
std::string ElapsedText(double seconds);

// The pieces of those forms, for other lists written the same way: a text
// as a JSON string; a number as JSON (null when not finite) and an optional
// one (null when none); an optional number as a CSV cell (empty when none);
// a text as one CSV field (quoted when it holds a comma, a quote or a line
// break).
std::string JsonString(const std::string& text);
std::string JsonNumber(double value);
std::string JsonOptional(const std::optional<double>& value);
std::string CsvOptional(const std::optional<double>& value);
std::string CsvText(const std::string& text);
