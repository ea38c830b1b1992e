#include <cstdio>
#include <cstring>

#include "window/application.h"
#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif
#include "settings/version.h"

wxIMPLEMENT_APP_NO_MAIN(Application);

int main(int argc, char** argv) {
    // Answered before the toolkit starts, so it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("pmxflow %s\n", PMX_VERSION);
        return 0;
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
