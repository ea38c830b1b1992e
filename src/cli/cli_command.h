#pragma once
#include <optional>
#include <string>
#include <vector>

// pmxflow-cli subcommands. Each lives in its own file and registers itself:
//
//   static const CliCommand kInfo{"info", "info", "the meter's firmware and settings", RunInfo};
//
// A command returns the process exit code: 0 success, 1 bad usage, 2 failure
// (with one line on stderr).
using CliRun = int (*)(const std::vector<std::string>& args);

// How wxWidgets is set up before a command runs: the base library only (no
// display needed), or not at all because the command starts the GUI library
// itself (render).
enum class CliWx { Base, Own };

struct CliCommand {
    CliCommand(const char* name, const char* usage, const char* summary, CliRun run, CliWx wx = CliWx::Base);
    const char* name;
    const char* usage;   // arguments after the name, for the help text
    const char* summary; // one line
    CliRun run;
    CliWx wx;
};

// Every registered command, in name order.
std::vector<const CliCommand*> CliCommands();

// Exit codes.
constexpr int kCliOk = 0;
constexpr int kCliUsage = 1;
constexpr int kCliFailure = 2;

// Prints "pmxflow-cli: <message>" on stderr and returns kCliFailure.
int CliFail(const std::string& message);
// The failure of a meter command that finds no meter (kCliFailure).
int CliNoMeter();
// The refusal of a meter command while another program holds the meter.
int CliMeterBusy();
// Prints the usage of one command on stderr and returns kCliUsage.
int CliUsage(const CliCommand& command);

// A whole decimal number in [low, high], digits only (at most ten).
bool ParseWholeNumber(const std::string& text, long low, long high, long& value);

// How an option parser met args[i].
enum class OptionMatch { Taken, NotMine, Bad };
// --flow-unit 0|1|2|3 at args[i]: Taken moves i onto the value.
OptionMatch TakeFlowUnit(const std::vector<std::string>& args, std::size_t& i, std::optional<int>& flowUnit);
extern const char* const kFlowUnitProblem;
