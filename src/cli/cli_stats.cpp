/*
 * Turns one record of a workspace file into statistics on standard output, as text, JSON or one
 * CSV table. RunStats first reads all the arguments, then checks the combinations that depend on
 * more than one option, and only then opens the workspace. The units saved in the workspace are
 * applied before the analysis, with --flow-unit taking precedence. Messages go to standard error,
 * so the output can be piped or redirected on its own.
 */
#include <cstdio>

#include "analysis/analysis_format.h"
#include "analysis/record_analysis.h"
#include "cli/analysis_options.h"
#include "cli/cli_command.h"
#include "presentation/display_units.h"
#include "records/workspace_file.h"

namespace {

int RunStats(const std::vector<std::string>& args);

const CliCommand kStats{
    "stats",
    "WS.vqd ROW [--flow-unit 0|1|2|3] [--night HH:MM-HH:MM] [--average MINUTES] [--coverage PERCENT] "
    "[--night-use FLOW] [--properties N] [--use-per-property LITRES_PER_HOUR] [--connections N] "
    "[--mains-km KM] [--n1 0.5..2.5] [--azp-offset METRES] [--low-pressure P] [--pressure-step DP] "
    "[--pressure-change DP [--within SECONDS]] [--format text|json|csv] "
    "[--table summary|days|nights|low-pressure|steps|changes]",
    "statistics of the record in list row ROW: summary, daily volumes, minimum night flow (lowest rolling "
    "mean in the night window, default 02:00-04:00 over 60 minutes, nights covered under 90 % undefined), "
    "leakage per day (net night flow times the Night-Day Factor of the day's hourly pressures; the night "
    "use allowed is the flow given plus properties times litres per hour, default 1.7, properties default "
    "to connections; --azp-offset: the average zone point's height above the logger), pressure below P, "
    "steps of at least DP and changes of at least DP within SECONDS (default 60); csv writes one table",
    RunStats};

// Names the one thing that is wrong, where CliUsage prints the whole usage line; both return
// kCliUsage.
int BadUsage(const std::string& message) {
    std::fprintf(stderr, "pmxflow-cli: stats: %s\n", message.c_str());
    return kCliUsage;
}

int RunStats(const std::vector<std::string>& args) {
    std::vector<std::string> positional;
    AnalysisOptions options;
    std::optional<int> flowUnit;
    std::string format = "text";
    bool tableGiven = false;
    AnalysisTable table = AnalysisTable::Summary;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Only a leading "--" marks an option. A word such as -5 counts as positional and is then
        // caught by the checks on the count and the row.
        if (name.size() < 2 || name.compare(0, 2, "--") != 0) {
            positional.push_back(name);
            continue;
        }
        // Comes before the general value check because TakeFlowUnit tests for its own missing
        // value and moves i itself.
        const OptionMatch unit = TakeFlowUnit(args, i, flowUnit);
        if (unit == OptionMatch::Bad) return BadUsage(kFlowUnitProblem);
        if (unit == OptionMatch::Taken) continue;
        // Every option from here on takes exactly one value.
        if (i + 1 == args.size()) return BadUsage(name + " needs a value");
        // name is a reference bound before this step, so it still means the option after i has
        // moved to the value.
        const std::string& value = args[++i];
        std::string problem;
        // The analysis options are tried first; --format and --table are looked at only when this
        // answers neither Bad nor Taken.
        const OptionMatch match = ParseAnalysisOption(name, value, options, problem);
        if (match == OptionMatch::Bad) return BadUsage(problem);
        if (match == OptionMatch::Taken) continue;
        if (name == "--format") {
            if (value != "text" && value != "json" && value != "csv")
                return BadUsage("--format must be text, json or csv");
            format = value;
        } else if (name == "--table") {
            if (!ParseAnalysisTable(value, table))
                return BadUsage("--table must be summary, days, nights, low-pressure, steps or changes");
            // Summary is also the default, so the table's value alone cannot show that --table
            // summary was typed without csv.
            tableGiven = true;
        } else {
            return BadUsage("unknown option " + name);
        }
    }
    long row = 0;
    // Rows count from 1, so 0 is refused here, as is 2x, which is not all digits.
    if (positional.size() != 2 || !ParseWholeNumber(positional[1], 1, 2147483647L, row))
        return CliUsage(kStats);
    // These checks wait for the end of the loop so that the options may come in any order: --table
    // steps can stand before its --pressure-step.
    if (tableGiven && format != "csv") return BadUsage("--table goes with --format csv");
    if (table == AnalysisTable::LowPressure && !options.lowPressure)
        return BadUsage("--table low-pressure needs --low-pressure");
    if (table == AnalysisTable::Steps && !options.pressureStep)
        return BadUsage("--table steps needs --pressure-step");
    if (table == AnalysisTable::Changes && !options.pressureChange)
        return BadUsage("--table changes needs --pressure-change");
    if (const std::string problem = CheckAnalysisOptions(options); !problem.empty()) return BadUsage(problem);

    const WorkspaceReadResult read = ReadWorkspace(wxString(positional[0].c_str(), *wxConvFileName));
    if (read.status == WorkspaceReadStatus::CannotOpen)
        return CliFail(read.message.utf8_string() + ": " + positional[0]);
    if (!read.ok()) return CliFail(read.message.utf8_string());
    // Can be tested only once the file is read. Row 4 of a workspace with 3 records is reported as
    // a usage error, not as a failure.
    if (static_cast<std::size_t>(row) > read.records.size())
        return BadUsage("row " + std::to_string(row) + " does not exist: the workspace has " +
                        std::to_string(read.records.size()) + " records");

    // The units the record is shown in after opening the file, as export-csv names them.
    AppSettings settings = DefaultAppSettings();
    // Starts from the defaults and lays the workspace's units over them. value_or then lets
    // --flow-unit win, even when it is 0, because an unset option is distinct from 0.
    ApplyWorkspaceUnits(settings, read.units);
    options.flowUnitSelection = flowUnit.value_or(settings.flowUnit);

    // The row is at least 1 by the check above, so the subtraction cannot wrap: row 1 is
    // records[0].
    const RecordAnalysis analysis = AnalyseRecord(read.records[static_cast<std::size_t>(row - 1)], options);
    std::string out;
    if (format == "json") {
        out = AnalysisJson(analysis);
    } else if (format == "csv") {
        out = AnalysisCsv(analysis, table);
        // A record without a start time still gives its CSV and a successful exit; the note goes
        // to standard error to keep it out of the table.
        if (!analysis.start && (table == AnalysisTable::Days || table == AnalysisTable::Nights))
            std::fprintf(stderr, "pmxflow-cli: stats: the record has no date and time: no days or nights\n");
    } else {
        out = AnalysisText(analysis, options);
    }
    // fwrite may only fill the buffer, so a full disk can show up as late as the flush. Both are
    // checked before success is returned.
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return CliFail("cannot write the statistics");
    return kCliOk;
}

} // namespace
