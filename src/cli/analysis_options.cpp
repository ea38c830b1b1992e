#include "cli/analysis_options.h"

#include "cli/cli_command.h"
#include "presentation/display_units.h"

namespace {

bool Number(const std::string& text, double& value) { return ParseNumber(wxString::FromUTF8(text), value); }

} // namespace

OptionMatch ParseAnalysisOption(const std::string& name, const std::string& value, AnalysisOptions& options,
                                std::string& problem) {
    auto bad = [&problem](const char* why) {
        problem = why;
        return OptionMatch::Bad;
    };
    double number = 0;
    if (name == "--night") {
        if (!ParseNightWindow(value, options.nightFromMinute, options.nightToMinute))
            return bad("--night must be HH:MM-HH:MM, for example 02:00-04:00");
    } else if (name == "--average") {
        long minutes = 0;
        if (!ParseWholeNumber(value, 1, 1440, minutes))
            return bad("--average must be whole minutes from 1 to 1440");
        options.averageMinutes = static_cast<int>(minutes);
    } else if (name == "--coverage") {
        if (!Number(value, number) || number < 0 || number > 100)
            return bad("--coverage must be a percentage from 0 to 100");
        options.coveragePercent = number;
    } else if (name == "--night-use") {
        if (!Number(value, number)) return bad("--night-use must be a number");
        options.nightUse = number;
    } else if (name == "--low-pressure") {
        if (!Number(value, number)) return bad("--low-pressure must be a number");
        options.lowPressure = number;
    } else if (name == "--pressure-step") {
        if (!Number(value, number) || number <= 0) return bad("--pressure-step must be a number above 0");
        options.pressureStep = number;
    } else {
        return OptionMatch::NotMine;
    }
    return OptionMatch::Taken;
}
