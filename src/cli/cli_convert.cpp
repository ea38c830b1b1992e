#include "cli/cli_command.h"
#include "records/workspace_file.h"

namespace {

int RunConvert(const std::vector<std::string>& args);

const CliCommand kConvert{"convert", "IN.vqd OUT.vqd", "read a workspace of any version, write it as version 4",
                          RunConvert};

int RunConvert(const std::vector<std::string>& args) {
    if (args.size() != 2) return CliUsage(kConvert);
    const WorkspaceReadResult read = ReadWorkspace(wxString(args[0].c_str(), *wxConvFileName));
    if (read.status == WorkspaceReadStatus::CannotOpen) return CliFail(read.message.utf8_string() + ": " + args[0]);
    if (!read.ok()) return CliFail(read.message.utf8_string());
    // Line 12 carries the flow-unit selection that opening the file leaves.
    AppSettings settings = DefaultAppSettings();
    ApplyWorkspaceUnits(settings, read.units);
    const WorkspaceWriteResult written =
        WriteWorkspace(wxString(args[1].c_str(), *wxConvFileName), read.records, settings);
    if (!written.ok) return CliFail(written.message.utf8_string());
    return kCliOk;
}

} // namespace
