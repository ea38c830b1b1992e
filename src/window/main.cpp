#include <cstdio>
#include <cstring>

#include "window/application.h"
#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif
#include "settings/version.h"

wxIMPLEMENT_APP_NO_MAIN(Application);

namespace {
const char kUsage[] = "Usage: pmxflow [WORKSPACE.vqd]\n"
                      "       pmxflow --help | --version\n"
                      "Downloads, charts and records the PMX water flow and pressure meter.\n"
                      "WORKSPACE.vqd: a workspace file to open at start.\n"
                      "See also pmxflow-cli --help.\n";
} // namespace

int main(int argc, char** argv) {
    // Answered before the toolkit starts, so it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("pmxflow %s\n", PMX_VERSION);
        return 0;
    }
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // An option we do not know is not a file to open.
    if (argc > 2 || (argc == 2 && argv[1][0] == '-' && argv[1][1] != '\0')) {
        std::fputs(kUsage, stderr);
        return 2;
    }
#ifdef _WIN32
    // The wide command line: a workspace named with č or ž stays whole.
    (void)argv;
    int wideArgc = 0;
    wchar_t** wideArgv = CommandLineToArgvW(GetCommandLineW(), &wideArgc);
    if (!wideArgv) return wxEntry(argc, argv);
    const int status = wxEntry(wideArgc, wideArgv);
    LocalFree(wideArgv);
    return status;
#else
    return wxEntry(argc, argv);
#endif
}
