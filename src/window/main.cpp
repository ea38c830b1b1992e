#include <cstdio>
#include <cstring>

#include "window/application.h"
#include "settings/version.h"

wxIMPLEMENT_APP_NO_MAIN(Application);

int main(int argc, char** argv) {
    // Answered before the toolkit starts, so it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("pmxflow %s\n", PMX_VERSION);
        return 0;
    }
    return wxEntry(argc, argv);
}
