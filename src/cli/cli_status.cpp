// pmxflow-cli status: the status reply and what the status read-outs make of it.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "device/device_replies.h"
#include "session/work_session.h"
#include "presentation/status_readouts.h"

namespace {
int RunStatus(const std::vector<std::string>& args);
// Registers the command through the CliCommand constructor. The empty usage string matches
// RunStatus, which accepts no arguments.
const CliCommand kStatus{"status", "", "free memory, battery and sample rate, and the read-outs they give",
                         RunStatus};

// Any colour other than the two battery constants is called red, so a new bar colour would need a
// case of its own here.
const char* ColourName(const RgbColour& c) {
    if (c == kBatteryGreen) return "green";
    if (c == kBatteryOrange) return "orange";
    return "red";
}

// Everything printed comes from one reply, so the raw readings and the read-outs derived from them
// belong to the same moment.
int RunStatus(const std::vector<std::string>& args) {
    if (!args.empty()) return CliUsage(kStatus);
    AppSettings settings = DefaultAppSettings();
    WorkSession session(settings);
    if (!session.usb.FindDevice()) return CliNoMeter();
    const WorkSession::StatusRead status = session.ReadStatus();
    // Tested before the reply, so that a meter in use by another program is reported as busy and
    // not as silent.
    if (status.meterBusy) return CliMeterBusy();
    if (!status.reply) return CliFail("the meter gave no status reply");
    // Refers into status, which has to stay alive until the last line is printed.
    const StatusReply& s = *status.reply;
    const RgbColour bar = BatteryBarColour(s.battery);
    std::printf("free memory bytes: %u\n", s.freeMemory);
    std::printf("battery reading: %u\n", s.battery);
    std::printf("sample-rate code: 0x%04X\n", s.sampleRateCode);
    std::printf("remaining logging seconds: %ld\n", RemainingLoggingSeconds(s.freeMemory, s.sampleRateCode));
    std::printf("memory text: %s\n", MemoryText(s.freeMemory, s.sampleRateCode).utf8_str().data());
    std::printf("memory gauge: %d\n", MemoryGaugeValue(s.freeMemory));
    std::printf("battery gauge: %d\n", BatteryGaugeValue(s.battery));
    std::printf("bar colour: %s (%u, %u, %u)\n", ColourName(bar), bar.red, bar.green, bar.blue);
    return kCliOk;
}
} // namespace
