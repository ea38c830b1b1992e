// pmxflow-cli info: the firmware word and the decoded settings block.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "device/device_conversions.h"
#include "device/device_replies.h"
#include "session/work_session.h"
#include "device/settings_block.h"

namespace {
int RunInfo(const std::vector<std::string>& args);
const CliCommand kInfo{"info", "", "the meter's firmware word and settings block, one name: value a line",
                       RunInfo};

// Month and day are BCD, so %02x prints their digits as they are: a month of 0x12 gives "12",
// where a decimal format would give "18".
std::string DateText(const BcdDate& d) {
    char text[16];
    std::snprintf(text, sizeof text, "-%02x-%02x", d.month, d.day);
    return YearText(d.year) + text;
}

// A code other than the two known ones is printed as its number, so the output still shows what
// the meter holds.
std::string PressureUnitText(std::uint8_t unit) {
    if (unit == kPressurePsi) return "p (PSI)";
    if (unit == kPressureBar) return "b (bar)";
    return std::to_string(unit);
}

// Prints the result of a single ReadSettings call, raw codes beside the values worked out from
// them. The firmware warning goes to stderr, which keeps it out of the name: value lines on
// stdout.
int RunInfo(const std::vector<std::string>& args) {
    if (!args.empty()) return CliUsage(kInfo);
    AppSettings settings = DefaultAppSettings();
    WorkSession session(settings);
    if (!session.usb.FindDevice()) return CliNoMeter();
    // As the program does: a failed version read counts as 0 (the short block).
    const MeterSettingsRead read = session.ReadSettings(false);
    // Busy is tested first so that it is not reported as a failed read.
    if (read.meterBusy) return CliMeterBusy();
    const std::uint16_t word = read.firmware;
    if (!read.firmwareRead)
        std::fprintf(stderr, "pmxflow-cli: reading the firmware version failed; taking 0\n");
    // The block may be absent and must be tested before it is dereferenced. A failed firmware read
    // alone does not end the command.
    if (!read.block) return CliFail("reading the meter's settings block failed");
    const SettingsBlock& b = *read.block;
    // Both delays are stored as sample counts, so their seconds depend on the sample rate; this
    // one value serves both conversions.
    const int tenths = SampleRateCodeToTenths(b.sampleRateCode);

    std::printf("firmware version: 0x%04X\n", word);
    // Worked out from the firmware word, not measured from the reply.
    std::printf("settings block bytes: %zu\n", static_cast<std::size_t>(SettingsBlockLength(word)));
    std::printf("sample-rate code: 0x%04X\n", b.sampleRateCode);
    std::printf("sample interval ms: %d\n", SampleRateCodeToMs(b.sampleRateCode));
    std::printf("event count: %u\n", b.eventCount);
    std::printf("unit system: %s\n", b.MetricUnits() ? "litres (L/min)" : "US gallons (G/min)");
    std::printf("auto-logging: %s\n", b.AutoLogging() ? "on" : "off");
    std::printf("flow-on threshold: %u\n", b.flowOnThreshold);
    std::printf("delay-on samples: %u\n", b.delayOn);
    std::printf("delay-on seconds: %d\n", DelaySamplesToSeconds(tenths, b.delayOn));
    std::printf("flow-off threshold: %u\n", b.flowOffThreshold);
    std::printf("delay-off samples: %u\n", b.delayOff);
    std::printf("delay-off seconds: %d\n", DelaySamplesToSeconds(tenths, b.delayOff));
    std::printf("pressure scale: %u\n", b.pressureScale);
    std::printf("pressure zero: %u\n", b.pressureZero);
    std::printf("pressure fine scale: %u\n", b.pressureFineScale);
    std::printf("filter median: %u\n", b.filterMedian);
    std::printf("flow clamp: %u\n", b.flowClamp);
    std::printf("display alternation: %u\n", b.displayAlternation);
    std::printf("pressure unit: %s\n", PressureUnitText(b.pressureUnit).c_str());
    std::printf("volume range: %u\n", b.volumeRange);
    // The fields below are printed for a long block only; for a short one their lines are left
    // out.
    if (b.isLong) {
        std::printf("serial number: %u\n", b.serialNumber);
        std::printf("manufacture date: %s\n", DateText(b.manufactureDate).c_str());
        std::printf("calibration date: %s\n", DateText(b.calibrationDate).c_str());
        std::printf("calibration months: %u\n", b.calibrationMonths);
        std::printf("model code: %u\n", b.modelCode);
        std::printf("flow-unit code: %u\n", b.flowUnitCode);
    }
    return kCliOk;
}
} // namespace
