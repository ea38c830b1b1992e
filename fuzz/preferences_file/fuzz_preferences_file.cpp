// Any bytes as the preferences file: reading never fails, and what it read
// writes out and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "settings/preferences_file.h"

namespace {
std::string path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // mkstemp replaces the X's in place, so the name has to be a writable array.
    char name[] = "/tmp/pmx-fuzz-prefs-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) std::abort();
    // Only the path is needed, as each input reopens and truncates the file.
    close(fd);
    path = name;
    std::atexit([] { unlink(path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    // An empty input is a case too: it leaves an empty file to read.
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);

    AppSettings current = DefaultAppSettings();
    // A marker that must survive reading whatever the file holds, which shows that the serial
    // number comes from current.
    current.serialNumber = 4711;
    const AppSettings read = ReadPreferences(path, current);
    if (read.serialNumber != 4711) std::abort();
    if (!WritePreferences(path, read)) std::abort();
    // Reading starts from the same current as before, so a difference can only come from what was
    // written.
    const AppSettings again = ReadPreferences(path, current);
    if (again.metricUnits != read.metricUnits || again.pressureUnit != read.pressureUnit ||
        again.firmwareVersion != read.firmwareVersion || again.showTipsAtStartup != read.showTipsAtStartup ||
        again.flowUnit != read.flowUnit || again.rinquetModel != read.rinquetModel ||
        again.absoluteTime != read.absoluteTime)
        std::abort();
    return 0;
}
