// pmxflow-cli erase --yes: erases every event logged on the meter.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/flag_answers.h"
#include "session/work_session.h"

namespace {
int RunErase(const std::vector<std::string>& args);
const CliCommand kErase{"erase", "--yes",
                        "erases every event logged in the meter's memory (download them first); needs --yes",
                        RunErase};

int RunErase(const std::vector<std::string>& args) {
    // A bare erase gets this warning in place of the usage line; any other argument list but a
    // single --yes gets the usage. Both end before the meter is looked for.
    if (args.empty()) {
        std::fprintf(stderr,
                     "pmxflow-cli: erase deletes every event logged on the meter and cannot be undone; "
                     "download them first, then run erase --yes\n");
        return kCliUsage;
    }
    if (args.size() != 1 || args[0] != "--yes") return CliUsage(kErase);
    AppSettings settings = DefaultAppSettings();
    WorkSession session(settings);
    if (!session.usb.FindDevice()) return CliNoMeter();
    // The second argument is the erase answer, which the download command takes from its --erase
    // flag. Here --yes has been checked already, so it is fixed at true.
    FlagAnswers yes(wxString(), true);
    const WorkSession::EraseResult erased = session.Erase(yes);
    if (erased.status == WorkSession::EraseStatus::MeterBusy) return CliMeterBusy();
    if (erased.status == WorkSession::EraseStatus::NotErased)
        return CliFail("the meter took the erase but still holds " + std::to_string(erased.eventsLeft) +
                       " events: its records are still there");
    if (erased.status == WorkSession::EraseStatus::Unconfirmed)
        return CliFail("the meter could not be read after the erase: its records may still be there");
    // Busy, NotErased and Unconfirmed have returned above with their own words, so this takes
    // every other status but Erased. Code 0 means the meter gave no code and is put down to the
    // USB connection; code 5 would give "(meter error code 5)".
    if (erased.status != WorkSession::EraseStatus::Erased) {
        const std::uint8_t code = erased.meterErrorCode;
        return CliFail(code != 0 ? "erasing the meter's memory failed (meter error code " +
                                       std::to_string(code) + ")"
                                 : std::string("erasing the meter's memory failed (USB connection failed)"));
    }
    std::printf("erased the meter's memory\n");
    return kCliOk;
}
} // namespace
