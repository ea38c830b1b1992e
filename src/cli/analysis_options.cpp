/*
 * Recognises one analysis option by name, checks its value and stores it in the options. The
 * answer is Taken, Bad with the reason in problem, or NotMine for a name that belongs elsewhere.
 * Numeric fields are written only after their check has passed, so a refused number leaves the
 * earlier setting in place, and a repeated option replaces it.
 */
#include "cli/analysis_options.h"

#include "cli/cli_command.h"
#include "presentation/display_units.h"

namespace {

// Goes through ParseNumber, so a decimal comma is accepted, and infinite or NaN values are refused
// before the range checks.
bool Number(const std::string& text, double& value) { return ParseNumber(wxString::FromUTF8(text), value); }

} // namespace

OptionMatch ParseAnalysisOption(const std::string& name, const std::string& value, AnalysisOptions& options,
                                std::string& problem) {
    // Sets the reason and yields Bad in one step, so each failed check is a single return.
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
        // 1440 minutes is one day, the longest averaging period; 0 is refused.
        if (!ParseWholeNumber(value, 1, 1440, minutes))
            return bad("--average must be whole minutes from 1 to 1440");
        options.averageMinutes = static_cast<int>(minutes);
    } else if (name == "--coverage") {
        // The range is tested only if the text was a number, as || stops at the first true part.
        // Both 0 and 100 are accepted.
        if (!Number(value, number) || number < 0 || number > 100)
            return bad("--coverage must be a percentage from 0 to 100");
        options.coveragePercent = number;
    } else if (name == "--night-use") {
        // There is no range here, so negative numbers pass as well.
        if (!Number(value, number)) return bad("--night-use must be a number");
        options.nightUse = number;
    } else if (name == "--low-pressure") {
        if (!Number(value, number)) return bad("--low-pressure must be a number");
        options.lowPressure = number;
    } else if (name == "--pressure-step") {
        if (!Number(value, number) || number <= 0) return bad("--pressure-step must be a number above 0");
        options.pressureStep = number;
    } else if (name == "--n1") {
        if (!Number(value, number) || number < 0.5 || number > 2.5)
            return bad("--n1 must be a number from 0.5 to 2.5");
        options.n1 = number;
    } else if (name == "--azp-offset") {
        // A negative height is accepted.
        if (!Number(value, number)) return bad("--azp-offset must be a height in metres");
        options.azpOffset = number;
    } else if (name == "--properties" || name == "--connections") {
        long count = 0;
        // Both counts share this check and its limits; the name is then looked at again to pick
        // the message and the field.
        if (!ParseWholeNumber(value, 0, 100000000L, count))
            return bad(name == "--properties" ? "--properties must be a whole number, 0 or more"
                                              : "--connections must be a whole number, 0 or more");
        (name == "--properties" ? options.properties : options.connections) = static_cast<double>(count);
    } else if (name == "--use-per-property") {
        // Zero is a valid use, whereas the length, change and time options below must be above 0.
        if (!Number(value, number) || number < 0)
            return bad("--use-per-property must be litres per hour, 0 or more");
        options.usePerProperty = number;
    } else if (name == "--mains-km") {
        if (!Number(value, number) || number <= 0) return bad("--mains-km must be a length above 0");
        options.mainsKm = number;
    } else if (name == "--pressure-change") {
        if (!Number(value, number) || number <= 0) return bad("--pressure-change must be a number above 0");
        options.pressureChange = number;
    } else if (name == "--within") {
        if (!Number(value, number) || number <= 0) return bad("--within must be seconds above 0");
        options.withinS = number;
    } else {
        // Neither options nor problem has been touched at this point, so the caller can still try
        // the name elsewhere.
        return OptionMatch::NotMine;
    }
    return OptionMatch::Taken;
}
