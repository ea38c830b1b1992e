#pragma once
#include <string>

#include "analysis/record_analysis.h"
#include "cli/cli_command.h"

// The statistics options that stats and report share (--night, --average,
// --coverage, --night-use, --low-pressure, --pressure-step, --n1, --azp-offset,
// --properties, --use-per-property, --connections, --mains-km,
// --pressure-change, --within).
// One option NAME with its VALUE into options. Bad: problem says why.
OptionMatch ParseAnalysisOption(const std::string& name, const std::string& value, AnalysisOptions& options,
                                std::string& problem);
