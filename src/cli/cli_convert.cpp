/*
 * Rewrites a workspace as version 4 under a second name, for the convert command. The output path
 * is checked first, then one ConvertWorkspace call does the reading and the writing, and its two
 * results become the exit code.
 */
#include "cli/cli_command.h"
#include "records/regular_file.h"
#include "records/workspace_convert.h"

namespace {

int RunConvert(const std::vector<std::string>& args);

const CliCommand kConvert{"convert", "IN.vqd OUT.vqd",
                          "read a workspace of any version, write it as version 4", RunConvert};

int RunConvert(const std::vector<std::string>& args) {
    if (args.size() != 2) return CliUsage(kConvert);
    const wxString out(args[1].c_str(), *wxConvFileName);
    // The writer refuses it too; said here in the command line's words.
    if (const PathKind kind = KindOfPath(out); kind == PathKind::Folder || kind == PathKind::Other)
        return CliFail(args[1] + " is not a regular file: nothing written");
    const WorkspaceConvertResult converted =
        ConvertWorkspace(wxString(args[0].c_str(), *wxConvFileName), out);
    const WorkspaceReadResult& read = converted.read;
    // The read result is looked at before the write result, so a bad input is reported as such.
    // Only this message gets the input's name added.
    if (read.status == WorkspaceReadStatus::CannotOpen)
        return CliFail(read.message.utf8_string() + ": " + args[0]);
    if (!read.ok()) return CliFail(read.message.utf8_string());
    if (!converted.written.ok) return CliFail(converted.written.message.utf8_string());
    return kCliOk;
}

} // namespace
