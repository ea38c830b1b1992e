#include <algorithm>
#include <cstdio>
#include <cstring>

#include <wx/init.h>

#include "settings/version.h"
#ifdef _WIN32
#include <cstdlib>
#include <string>
#include <wx/strconv.h>
#include "cli/windows_console.h"
#elif defined(PMX_CLI_GUI_PROGRAM)
#include <climits>
#include <strings.h>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "cli/private_display.h"
#endif

#include "cli/cli_command.h"

namespace {
std::vector<const CliCommand*>& Registry() {
    static std::vector<const CliCommand*> commands;
    return commands;
}

void PrintHelp(std::FILE* out) {
    std::fprintf(out, "usage: pmxflow-cli COMMAND [ARGS]\n       pmxflow-cli --version\n\ncommands:\n");
    for (const CliCommand* c : CliCommands())
        std::fprintf(out, "  %s %s\n      %s\n", c->name, c->usage, c->summary);
}
#ifdef PMX_CLI_GUI_PROGRAM
const CliCommand* Find(const char* name) {
    for (const CliCommand* c : Registry())
        if (std::strcmp(c->name, name) == 0) return c;
    return nullptr;
}

// This program starts without the GUI toolkit; what it does not know itself
// (commands that draw, the full help) the program with every command does.
// Returns only when that program is missing.
#ifdef _WIN32
void HandOverToGuiProgram(char**) {
    const int code = RunProgramBeside(PMX_CLI_GUI_INSTALLED_DIR, PMX_CLI_GUI_PROGRAM);
    if (code >= 0) std::exit(code);
}
#else
bool WritesPicture(char** argv) {
    return argv[1] && (std::strcmp(argv[1], "render") == 0 || std::strcmp(argv[1], "report") == 0);
}

// Whether the command is a render with an .svg argument: a guess that
// costs at most a server started for nothing (the other program stops it)
// or one started later.
bool WritesSvg(char** argv) {
    if (!argv[1] || std::strcmp(argv[1], "render") != 0) return false;
    for (char** a = argv + 2; *a; ++a) {
        const std::size_t n = std::strlen(*a);
        if (n > 4 && strcasecmp(*a + n - 4, ".svg") == 0) return true;
    }
    return false;
}

void HandOverToGuiProgram(char** argv) {
    // An SVG picture needs a display (the rest is drawn without one); when
    // there is none, the private server starts now, while the other program
    // loads the GUI toolkit.
    PrivateDisplay display;
    const char* current = std::getenv("DISPLAY");
    std::string ignored; // the other program starts its own and says why it could not
    if (WritesSvg(argv) && (!current || !*current) && display.Launch(ignored)) display.HandOver();
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return;
    const std::string dir(self, static_cast<std::size_t>(n));
    const std::string base = dir.substr(0, dir.rfind('/'));
    // A large record's sample vectors are tens of megabytes; on huge pages
    // they fill with far fewer page faults. A setting of the caller's own
    // is left as it is.
    if (WritesPicture(argv)) setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 0);
    for (const std::string& path :
         {base + "/" PMX_CLI_GUI_PROGRAM, base + "/" PMX_CLI_GUI_INSTALLED_DIR "/" PMX_CLI_GUI_PROGRAM}) {
        if (access(path.c_str(), X_OK) == 0) execv(path.c_str(), argv);
    }
}
#endif
#endif
} // namespace

CliCommand::CliCommand(const char* name_, const char* usage_, const char* summary_, CliRun run_, CliWx wx_)
    : name(name_), usage(usage_), summary(summary_), run(run_), wx(wx_) {
    Registry().push_back(this);
}

std::vector<const CliCommand*> CliCommands() {
    std::vector<const CliCommand*> commands = Registry();
    std::sort(commands.begin(), commands.end(),
              [](const CliCommand* a, const CliCommand* b) { return std::strcmp(a->name, b->name) < 0; });
    return commands;
}

int CliFail(const std::string& message) {
    std::fprintf(stderr, "pmxflow-cli: %s\n", message.c_str());
    return kCliFailure;
}

int CliNoMeter() { return CliFail("no meter found (USB 04d8:fffd)"); }

int CliMeterBusy() {
    return CliFail("another program is using the meter; try again when it has finished (nothing was sent)");
}

bool ParseWholeNumber(const std::string& text, long low, long high, long& value) {
    if (text.empty() || text.size() > 10) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high;
}

const char* const kFlowUnitProblem = "--flow-unit must be 0, 1, 2 or 3";

OptionMatch TakeFlowUnit(const std::vector<std::string>& args, std::size_t& i, std::optional<int>& flowUnit) {
    if (args[i] != "--flow-unit") return OptionMatch::NotMine;
    long unit = 0;
    if (i + 1 == args.size() || !ParseWholeNumber(args[i + 1], 0, 3, unit)) return OptionMatch::Bad;
    flowUnit = static_cast<int>(unit);
    ++i;
    return OptionMatch::Taken;
}

int CliUsage(const CliCommand& command) {
    std::fprintf(stderr, "usage: pmxflow-cli %s %s\n", command.name, command.usage);
    return kCliUsage;
}

int main(int argc, char** argv) {
#ifdef _WIN32
    UseUtf8Console();
    std::vector<std::string> utf8Args = Utf8Arguments();
    std::vector<char*> utf8Argv;
    for (std::string& a : utf8Args) utf8Argv.push_back(a.data());
    if (!utf8Args.empty()) {
        argc = static_cast<int>(utf8Args.size());
        utf8Argv.push_back(nullptr);
        argv = utf8Argv.data();
    }
    // File names in the arguments are UTF-8 from here on.
    wxConvFileName = &wxConvUTF8;
#endif
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("pmxflow-cli %s\n", PMX_VERSION);
        return kCliOk;
    }
#ifdef PMX_CLI_GUI_PROGRAM
    if (argc < 2 || !Find(argv[1])) HandOverToGuiProgram(argv);
#endif
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintHelp(argc < 2 ? stderr : stdout);
        return argc < 2 ? kCliUsage : kCliOk;
    }
    for (const CliCommand* c : CliCommands()) {
        if (std::strcmp(c->name, argv[1]) != 0) continue;
        const std::vector<std::string> args(argv + 2, argv + argc);
        if (c->wx == CliWx::Own) return c->run(args);
        // wxString, wxDateTime and friends need the base library initialised.
        wxInitializer initializer;
        if (!initializer.IsOk()) return CliFail("cannot initialise the wxWidgets base library");
        return c->run(args);
    }
    std::fprintf(stderr, "pmxflow-cli: unknown command \"%s\"\n", argv[1]);
    PrintHelp(stderr);
    return kCliUsage;
}
