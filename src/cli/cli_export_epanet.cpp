/*
 * Builds the EPANET pattern and calibration files for one record of a workspace. The options are
 * parsed and checked as a set before the workspace is opened. MakeEpanetFiles then makes the files
 * and only its success leads on to WriteEpanetFiles, so a record it turns down never reaches the
 * writer. Two flow units run side by side: --flow-unit for the analysis, --epanet-flow for the
 * exported flows.
 */
#include <wx/filefn.h>

#include "analysis/epanet_export.h"
#include "cli/analysis_options.h"
#include "cli/cli_command.h"
#include "records/workspace_file.h"

namespace {

int RunExportEpanet(const std::vector<std::string>& args);

const CliCommand kExportEpanet{
    "export-epanet",
    "WS.vqd ROW PREFIX [--pattern-days 1|7] [--calibration-interval MINUTES] [--id ID] "
    "[--epanet-flow LPS|LPM|CMH|GPM] [--flow-unit 0|1|2|3] [--without-leakage] [--night HH:MM-HH:MM] "
    "[--average MINUTES] [--coverage PERCENT] [--night-use FLOW]",
    "files for an EPANET model of the record in list row ROW: PREFIX.pat (the hourly demand pattern of its "
    "whole days in the pattern editor's form; 168 hours from Monday over whole weeks with --pattern-days 7), "
    "PREFIX-patterns.inp (the same as a [PATTERNS] section), PREFIX-flow.dat and PREFIX-pressure.dat "
    "(calibration data: means over MINUTES, default 15, flow in the --epanet-flow unit, default LPS, "
    "pressure in metres, psi with GPM); all four or none. ID (default the title, with what EPANET does not "
    "allow as '_') names the pattern and the location; --without-leakage takes the mean net night flow "
    "(--night, --average, --coverage, --night-use as for stats, in the --flow-unit unit) off every hour",
    RunExportEpanet};

// Names the one option at fault, where CliUsage is left for a wrong count of arguments or a bad
// ROW.
int BadUsage(const std::string& message) {
    std::fprintf(stderr, "pmxflow-cli: export-epanet: %s\n", message.c_str());
    return kCliUsage;
}

int RunExportEpanet(const std::vector<std::string>& args) {
    std::vector<std::string> positional;
    EpanetExportOptions options;
    std::optional<int> flowUnit;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Only a leading "--" makes an option, so "-5" counts as a positional argument.
        if (name.size() < 2 || name.compare(0, 2, "--") != 0) {
            positional.push_back(name);
            continue;
        }
        // --flow-unit and --without-leakage are handled ahead of the check for a value:
        // TakeFlowUnit parses the first itself, and the second has none.
        const OptionMatch unit = TakeFlowUnit(args, i, flowUnit);
        if (unit == OptionMatch::Bad) return BadUsage(kFlowUnitProblem);
        if (unit == OptionMatch::Taken) continue;
        if (name == "--without-leakage") {
            options.withoutLeakage = true;
            continue;
        }
        if (i + 1 == args.size()) return BadUsage(name + " needs a value");
        // i moves past the value here for all the options below. name still refers to the option
        // itself, not to the new args[i].
        const std::string& value = args[++i];
        std::string problem;
        // The analysis options get the first go. What they leave falls to the names known here,
        // and the last else reports an option nobody took.
        const OptionMatch match = ParseAnalysisOption(name, value, options.analysis, problem);
        if (match == OptionMatch::Bad) return BadUsage(problem);
        if (match == OptionMatch::Taken) continue;
        long number = 0;
        if (name == "--pattern-days") {
            if (value != "1" && value != "7") return BadUsage("--pattern-days must be 1 or 7");
            options.patternDays = value == "7" ? 7 : 1;
        } else if (name == "--calibration-interval") {
            if (!ParseWholeNumber(value, 1, 1440, number))
                return BadUsage("--calibration-interval must be whole minutes from 1 to 1440");
            options.calibrationMinutes = static_cast<int>(number);
        } else if (name == "--id") {
            if (!IsEpanetId(value))
                return BadUsage("--id must be 1 to 31 characters without spaces, ';' or '\"'");
            options.id = value;
        } else if (name == "--epanet-flow") {
            if (!ParseEpanetFlow(value, options.flow))
                return BadUsage("--epanet-flow must be LPS, LPM, CMH or GPM");
        } else {
            return BadUsage("unknown option " + name);
        }
    }
    long row = 0;
    if (positional.size() != 3 || !ParseWholeNumber(positional[1], 1, 2147483647L, row))
        return CliUsage(kExportEpanet);
    // Checked after the loop, when every option is in, so the order they were given in does not
    // matter.
    if (const std::string problem = CheckAnalysisOptions(options.analysis); !problem.empty())
        return BadUsage(problem);

    const wxString in(positional[0].c_str(), *wxConvFileName);
    const WorkspaceReadResult read = ReadWorkspace(in);
    if (read.status == WorkspaceReadStatus::CannotOpen)
        return CliFail(read.message.utf8_string() + ": " + positional[0]);
    if (!read.ok()) return CliFail(read.message.utf8_string());
    // ROW is at least 1 from the parse, so past this test row - 1 is a valid index: with 2
    // records, row 2 takes records[1] and row 3 fails.
    if (static_cast<std::size_t>(row) > read.records.size())
        return CliFail("row " + std::to_string(row) + " does not exist: the workspace has " +
                       std::to_string(read.records.size()) + " records");

    // The unit the record is shown in after opening the file, as stats takes it.
    AppSettings settings = DefaultAppSettings();
    ApplyWorkspaceUnits(settings, read.units);
    // Set only now because the fallback comes from the workspace: --flow-unit if given, else the
    // unit the file selects.
    options.analysis.flowUnitSelection = flowUnit.value_or(settings.flowUnit);

    const EpanetFilesResult made = MakeEpanetFiles(read.records[static_cast<std::size_t>(row - 1)], options);
    if (!made.ok) return CliFail(made.problem + ": nothing written");
    const Outcome written =
        WriteEpanetFiles(wxString(positional[2].c_str(), *wxConvFileName), made.files, in);
    if (!written.ok) return CliFail("cannot write " + written.message.utf8_string() + ": nothing written");
    return kCliOk;
}

} // namespace
