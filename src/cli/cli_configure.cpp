// pmxflow-cli configure: changes the meter's settings as the settings
// dialog's "Preuzimanje" does, with the same checks and texts.
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "settings/app_settings.h"
#include "cli/cli_command.h"
#include "device/device_conversions.h"
#include "cli/flag_answers.h"
#include "device/settings_edit.h"
#include "session/work_session.h"

namespace {
// Sends new settings to the meter from command-line options. RunConfigure collects the options and
// parses interval, unit, clock and auto-logging before it looks for the meter, so a mistake there
// ends without touching the device. It then reads the meter's current settings, fills a
// ConfigureRequest with only what was given and leaves checking and sending to the session's
// Configure, whose messages come back through Print. What was sent is listed on stdout, while
// messages and errors go to stderr.
int RunConfigure(const std::vector<std::string>& args);
const CliCommand kConfigure{
    "configure",
    "[--sample-interval SECONDS] [--pressure-unit psi|bar] [--clock now|\"YYYY-MM-DD HH:MM:SS\"] "
    "[--auto-logging on|off] [--flow-on N --delay-on SECONDS] [--flow-off N --delay-off SECONDS] [--force]",
    "sends the meter new settings; what is not given stays as the meter has it. A new interval while the "
    "meter holds events needs --force (the meter re-times them)",
    RunConfigure};

// The options that take a value. --force takes none, so RunConfigure handles it apart.
const char* const kOptions[] = {"--sample-interval", "--pressure-unit", "--clock",    "--auto-logging",
                                "--flow-on",         "--delay-on",      "--flow-off", "--delay-off"};

struct ClockTime {
    CalendarDate date;
    int hour = 0, minute = 0, second = 0;
};

// The first line does not know the length of a month: 2023-02-31 gets past it. The day is left to
// ClockDate, which has to accept the bytes SetClockDate made of it.
bool ValidDate(const CalendarDate& d) {
    if (d.year < 2000 || d.year > 2099 || d.month < 1 || d.month > 12 || d.day < 1) return false;
    ClockBytes probe{};
    SetClockDate(probe, d);
    return ClockDate(probe).has_value();
}

std::optional<ClockTime> ParseClock(const std::string& text) {
    ClockTime t;
    if (text == "now") {
        // The computer's local time. tm counts years from 1900 and months from 0, so March 2024
        // arrives as 124 and 2.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        t.date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
        t.hour = local.tm_hour;
        t.minute = local.tm_min;
        // tm_sec can be 60 in a leap second, which would break the 0 to 59 that a typed time is
        // held to.
        t.second = std::min(local.tm_sec, 59);
        return t;
    }
    char rest = 0;
    // Six conversions are wanted, not seven: %c catches text left over. "2024-3-5 07:08:09xx" has
    // the right 19 characters, but the first x makes the count 7 and it is refused.
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.date.year, &t.date.month, &t.date.day,
                    &t.hour, &t.minute, &t.second, &rest) != 6)
        return std::nullopt;
    // The tests below 0 are needed because %2d also reads a sign: "-1" as the hour gives -1.
    if (!ValidDate(t.date) || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
        t.second > 59)
        return std::nullopt;
    return t;
}

// Handed to Configure as its outlet for messages. It writes to stderr only, which keeps stdout for
// the list of settings sent.
void Print(const SettingsMessage& m) {
    if (m.kind == SettingsMessageKind::Warning)
        std::fprintf(stderr, "pmxflow-cli: warning: %s\n", m.text.c_str());
    else if (m.kind == SettingsMessageKind::Refusal &&
             m.title != kMessageTitle) // a rejected entry is the title of its message
        std::fprintf(stderr, "pmxflow-cli: %s: \"%s\"\n", m.text.c_str(), m.title.c_str());
    else
        std::fprintf(stderr, "pmxflow-cli: %s\n", m.text.c_str());
}

int RunConfigure(const std::vector<std::string>& args) {
    std::map<std::string, std::string> given;
    bool force = false;
    // The loop has no step of its own: --force moves i by one, an option with its value by two.
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] == "--force" && !force) { // a flag without a value
            force = true;
            ++i;
            continue;
        }
        bool known = false;
        for (const char* o : kOptions) known = known || args[i] == o;
        // An option given twice is bad usage, not a matter of the last one winning. A second
        // --force ends here too, as it is not in kOptions.
        if (!known || i + 1 >= args.size() || given.count(args[i])) return CliUsage(kConfigure);
        given[args[i]] = args[i + 1];
        i += 2;
    }
    std::optional<int> tenths;
    if (given.count("--sample-interval")) {
        tenths = ParseIntervalSeconds(given["--sample-interval"]);
        if (!tenths) {
            std::fprintf(stderr,
                         "pmxflow-cli: --sample-interval takes seconds from 0.1 to 15.9, one decimal\n");
            return kCliUsage;
        }
    }
    std::optional<std::uint8_t> unit;
    if (given.count("--pressure-unit")) {
        const std::string& u = given["--pressure-unit"];
        if (u != "psi" && u != "bar") return CliUsage(kConfigure);
        // The same letter is printed at the end as the pressure unit.
        unit = u == "psi" ? 'p' : 'b';
    }
    std::optional<ClockTime> clock;
    if (given.count("--clock")) {
        clock = ParseClock(given["--clock"]);
        if (!clock) {
            std::fprintf(stderr,
                         "pmxflow-cli: --clock takes now or \"YYYY-MM-DD HH:MM:SS\" (years 2000 to 2099)\n");
            return kCliUsage;
        }
    }
    // Empty means not given, which leaves the meter's setting alone; false means off.
    std::optional<bool> autoLogging;
    if (given.count("--auto-logging")) {
        const std::string& a = given["--auto-logging"];
        if (a != "on" && a != "off") return CliUsage(kConfigure);
        autoLogging = a == "on";
    }

    AppSettings settings = DefaultAppSettings();
    WorkSession session(settings);
    if (!session.usb.FindDevice()) return CliNoMeter();
    // The clock is read only when it is to be set, since its bytes are the base for the new ones.
    const MeterSettingsRead read = session.ReadSettings(clock.has_value());
    // Tested first, so that a meter held by another program is reported as busy and not as a
    // failed read.
    if (read.meterBusy) return CliMeterBusy();
    if (!read.block) return CliFail("reading the meter's settings block failed");
    if (clock && !read.clock) return CliFail("reading the meter's clock failed");
    const SettingsBlock& block = *read.block;

    ConfigureRequest request;
    request.intervalTenths = tenths;
    request.pressureUnit = unit;
    request.autoLogging = autoLogging;
    if (clock) {
        // Starts from the bytes just read, so whatever SetClockTime and SetClockDate do not write
        // goes back as the meter had it.
        ClockBytes bytes = *read.clock;
        SetClockTime(bytes, clock->hour, clock->minute, clock->second);
        SetClockDate(bytes, clock->date);
        request.clock = bytes;
    }
    // Thresholds and delays are passed on as typed; Configure checks them, and the resulting
    // numbers come back in out.check.
    const std::pair<const char*, std::optional<std::string>*> thresholdOptions[] = {
        {"--flow-on", &request.flowOn},
        {"--delay-on", &request.delayOn},
        {"--flow-off", &request.flowOff},
        {"--delay-off", &request.delayOff}};
    for (auto [option, entry] : thresholdOptions)
        if (given.count(option)) *entry = given[option];

    FlagAnswers answers(wxString(), false);
    answers.force = force;
    const ConfigureOutcome out = session.Configure(block, request, answers, Print);
    // Adds no line of its own: Configure reports its messages through Print.
    if (out.refused) return kCliFailure;
    if (out.meterBusy) return CliMeterBusy();
    if (out.intervalDeclined) {
        std::fprintf(stderr,
                     "pmxflow-cli: the meter holds %u events, and it times them by its sample interval: "
                     "a new interval would change their times and volumes. Download them first, or add "
                     "--force\n",
                     static_cast<unsigned>(block.eventCount));
        return kCliFailure;
    }
    // Only a notice: the run goes on to list what was sent, and the exit code still depends on
    // writeFailed.
    if (out.thresholdsHeldBack)
        std::fprintf(stderr, "pmxflow-cli: the thresholds and delays were not sent: the meter kept its old "
                             "sample rate\n");

    // Only what the meter took.
    if (out.rateSent) {
        std::printf("sample-rate code: 0x%04X\n", out.sampleRateCode);
        std::printf("sample interval: %s s\n", IntervalText(out.intervalTenths).c_str());
    }
    if (out.unitSent) std::printf("pressure unit: %c\n", out.pressureUnit);
    if (out.clockSent)
        std::printf("clock: %04d-%02d-%02d %02d:%02d:%02d\n", clock->date.year, clock->date.month,
                    clock->date.day, clock->hour, clock->minute, clock->second);
    // out.check is read only under flowOnSent and flowOffSent, so it must hold a value whenever
    // one of them is set.
    if (out.flowOnSent) {
        std::printf("flow-on threshold: %u\n", out.check->flowOn);
        std::printf("delay-on: %d s (%u samples)\n", out.check->delayOnSeconds, out.check->delayOnSamples);
    }
    if (out.flowOffSent) {
        std::printf("flow-off threshold: %u\n", out.check->flowOff);
        std::printf("delay-off: %d s (%u samples)\n", out.check->delayOffSeconds, out.check->delayOffSamples);
    }
    if (out.autoLoggingSent) std::printf("auto-logging: %s\n", *autoLogging ? "on" : "off");
    // After a failed write the lines above still tell which settings had been sent, and the exit
    // code is 2.
    return out.writeFailed ? kCliFailure : kCliOk;
}
} // namespace
