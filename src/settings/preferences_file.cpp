/*
 * Loads and stores the preferences as lines of integers whose meaning comes only from their
 * position. ReadPreferences and WritePreferences must therefore handle the fields in the same
 * order, and inserting one in the middle would shift the values of existing files. PreferencesPath
 * builds the path for the current user through PreferencesPathIn.
 */
#include "settings/preferences_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include "settings/native_path.h"

namespace {

// One line as an integer; false when the line is missing or not a number.
bool ReadIntegerLine(std::FILE* file, long& value) {
    char line[64];
    if (!std::fgets(line, sizeof line, file)) return false;
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success, so an older ERANGE
    // would reject a good number.
    errno = 0;
    long parsed = std::strtol(line, &end, 10);
    if (end == line || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
    // Only blanks and line ends may follow the digits: "12 \r\n" gives 12, while "12abc" is
    // refused and value stays as it was.
    if (*end != '\0') return false;
    value = parsed;
    return true;
}

} // namespace

AppSettings ReadPreferences(const std::string& path, const AppSettings& current) {
    AppSettings result = DefaultAppSettings();
    result.serialNumber = current.serialNumber;
    std::FILE* file = OpenNativeFile(path, "r");
    if (!file) return result;

    long v = 0;
    // A line that fails to parse is still consumed, so the values after it keep their places. The
    // mask keeps the low byte: 257 becomes 1.
    if (ReadIntegerLine(file, v)) result.metricUnits = static_cast<std::uint8_t>(v & 0xFF);
    if (ReadIntegerLine(file, v)) result.pressureUnit = static_cast<std::uint8_t>(v & 0xFF);
    if (ReadIntegerLine(file, v)) result.firmwareVersion = static_cast<std::int32_t>(v);
    if (ReadIntegerLine(file, v)) result.showTipsAtStartup = v != 0;
    if (ReadIntegerLine(file, v)) result.flowUnit = static_cast<std::uint8_t>(v & 0xFF);
    if (ReadIntegerLine(file, v)) result.rinquetModel = v != 0;
    if (ReadIntegerLine(file, v)) result.absoluteTime = v != 0;
    std::fclose(file);
    return result;
}

bool WritePreferences(const std::string& path, const AppSettings& s) {
    std::FILE* file = OpenNativeFile(path, "w");
    if (!file) return false;
    int written = std::fprintf(file, "%d\n%d\n%d\n%d\n%d\n%d\n%d\n", static_cast<int>(s.metricUnits),
                               static_cast<int>(s.pressureUnit), static_cast<int>(s.firmwareVersion),
                               s.showTipsAtStartup ? 1 : 0, static_cast<int>(s.flowUnit),
                               s.rinquetModel ? 1 : 0, s.absoluteTime ? 1 : 0);
    bool ok = written > 0;
    // Output is buffered, so a full disk may show up only when fclose flushes it; success needs
    // both checks.
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

std::string PreferencesPathIn(const std::string& configDir) {
    std::string path = configDir;
    const char separator = static_cast<char>(wxFileName::GetPathSeparator());
    // Adds a separator only where one is missing: on Linux "/a" and "/a/" both give
    // "/a/pmxv48.ini". The empty test comes first because back() on an empty string is undefined.
    if (path.empty() || path.back() != separator) path += separator;
    return path + "pmxv48.ini";
}

std::string PreferencesPath() {
    return PreferencesPathIn(NativePath(wxStandardPaths::Get().GetUserConfigDir()));
}
