/*
 * Writes one record of a workspace as a CSV file for the export-csv command. Options are sorted
 * from the three positional arguments first, then the paths are checked, and only then is the
 * workspace read, the row looked up and the file written. The flow unit travels in the settings:
 * the workspace sets it and --flow-unit may replace it.
 */
#include <wx/filefn.h>

#include "cli/cli_command.h"
#include "presentation/spreadsheet_csv.h"
#include "records/csv_export.h"
#include "records/regular_file.h"
#include "records/workspace_file.h"

namespace {

int RunExportCsv(const std::vector<std::string>& args);

const CliCommand kExportCsv{
    "export-csv", "WS.vqd ROW OUT.csv [--flow-unit 0|1|2|3] [--format default|hr]",
    "the record in list row ROW (1 is the top row) as \"Izvoz u Excel\" writes it after "
    "opening WS.vqd, its flows and volumes converted into the flow unit given; --format hr "
    "writes the form for spreadsheets set up for Croatian (UTF-8, semicolons, decimal commas, "
    "the date and time of each sample); \".csv\" is appended to OUT when its name lacks it",
    RunExportCsv};

int RunExportCsv(const std::vector<std::string>& args) {
    std::vector<std::string> positional;
    std::optional<int> flowUnit;
    CsvForm form = CsvForm::Default;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--format") {
            if (i + 1 == args.size() || (args[i + 1] != "default" && args[i + 1] != "hr"))
                return CliUsage(kExportCsv);
            form = args[++i] == "hr" ? CsvForm::Croatian : CsvForm::Default;
            continue;
        }
        // A Taken match falls through with nothing left to do. NotMine goes to the positionals, an
        // unknown option too, so one added to the three arguments makes four and ends in the usage
        // line.
        const OptionMatch match = TakeFlowUnit(args, i, flowUnit);
        if (match == OptionMatch::Bad) return CliUsage(kExportCsv);
        if (match == OptionMatch::NotMine) positional.push_back(args[i]);
    }
    long row = 0;
    if (positional.size() != 3 || !ParseWholeNumber(positional[1], 1, 2147483647L, row))
        return CliUsage(kExportCsv);

    // Line 1 holds the full path, as the save dialog would give it.
    const wxString given(positional[2].c_str(), *wxConvFileName);
    wxString out = CsvPathForSave(given);
    if (!out.StartsWith("/")) out = wxGetCwd() + "/" + out;
    // WriteCsv refuses these too; said here in the command line's words. A
    // folder named as OUT is refused as it is, not written beside as OUT.csv.
    for (const wxString& path : {given, out}) {
        const PathKind kind = KindOfPath(path);
        if (kind == PathKind::Folder || kind == PathKind::Other)
            return CliFail(path.utf8_string() + " is not a regular file: nothing written");
    }
    const wxString in(positional[0].c_str(), *wxConvFileName);
    // Compares the name with the suffix added, the one that is written: the export must not
    // replace its own source.
    if (IsSameFile(out, in))
        return CliFail(out.utf8_string() + " is the workspace being read: nothing written");

    const WorkspaceReadResult read = ReadWorkspace(in);
    if (read.status == WorkspaceReadStatus::CannotOpen)
        return CliFail(read.message.utf8_string() + ": " + positional[0]);
    if (!read.ok()) return CliFail(read.message.utf8_string());
    // The parse allowed no row below 1, so the cast and the row - 1 further down stay in range:
    // with 3 records row 3 takes records[2], row 4 fails here, and an empty workspace refuses
    // every row.
    if (static_cast<std::size_t>(row) > read.records.size())
        return CliFail("row " + std::to_string(row) + " does not exist: the workspace has " +
                       std::to_string(read.records.size()) + " records");

    AppSettings settings = DefaultAppSettings();
    // The order matters: defaults, then the file's units, then the option, so that --flow-unit
    // wins.
    ApplyWorkspaceUnits(settings, read.units);
    if (flowUnit) settings.flowUnit = static_cast<std::uint8_t>(*flowUnit);

    const CsvWriteResult written =
        WriteCsvForm(out, read.records[static_cast<std::size_t>(row - 1)], settings, form, in);
    if (!written.ok) {
        // The message box text does not name the file; the other failures do.
        if (written.message == CsvCannotOpenMessage())
            return CliFail(written.message.utf8_string() + ": " + out.utf8_string());
        return CliFail(written.message.utf8_string());
    }
    return kCliOk;
}

} // namespace
