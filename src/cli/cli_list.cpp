/*
 * Prints the records of a workspace to stdout, one tab-separated line each, for the list command.
 * The whole file is read first, so one that fails to read prints no rows.
 */
#include <cstdio>

#include "cli/cli_command.h"
#include "presentation/record_list_texts.h"
#include "records/workspace_file.h"

namespace {

int RunList(const std::vector<std::string>& args);

const CliCommand kList{"list", "WS.vqd",
                       "one line per record: title, date, time, duration and volume as the record list shows "
                       "them, separated by tabs",
                       RunList};

int RunList(const std::vector<std::string>& args) {
    if (args.size() != 1) return CliUsage(kList);
    const wxString path(args[0].c_str(), *wxConvFileName);
    const WorkspaceReadResult read = ReadWorkspace(path);
    if (read.status == WorkspaceReadStatus::CannotOpen)
        return CliFail(read.message.utf8_string() + ": " + args[0]);
    if (!read.ok()) return CliFail(read.message.utf8_string());
    // Volumes in the flow unit the window selects on opening the file.
    AppSettings settings = DefaultAppSettings();
    // The file's units replace the defaults before the first row is made, and one flow unit serves
    // all rows.
    ApplyWorkspaceUnits(settings, read.units);
    for (const Storage& record : read.records) {
        const RecordRowTexts row = RecordRow(record, settings.flowUnit);
        const wxString line =
            row.title + "\t" + row.date + "\t" + row.time + "\t" + row.duration + "\t" + row.volume;
        std::printf("%s\n", line.utf8_string().c_str());
    }
    // printf may only fill a buffer, so a full disk can show up first at this flush; without the
    // test the command would still report success.
    return std::fflush(stdout) == 0 ? kCliOk : CliFail("cannot write the list");
}

} // namespace
