/*
 * Stores the window's remembered state as text, one key and value per line, parted by a space.
 * Reading starts from the struct's defaults and overrides them line by line, so a file that cannot
 * be opened simply yields the defaults. Writing replaces the whole file and leaves out unset
 * values, which the next read then fills with defaults again.
 */
#include "settings/desktop_preferences.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/stdpaths.h>

#include "settings/native_path.h"

namespace {
constexpr const char* kFolder = "pmxflow";
constexpr const char* kFile = "desktop.conf";
} // namespace

std::string DesktopPreferencesPath() {
    std::filesystem::path dir(NativePath(wxStandardPaths::Get().GetUserConfigDir()));
    return (dir / kFolder / kFile).string();
}

DesktopPreferences ReadDesktopPreferences(const std::string& path) {
    DesktopPreferences preferences;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode keeps the carriage return of a CRLF line; left in, "0\r" would match neither
        // "0" nor "1" below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only the first space splits, so paths may contain spaces: "folder /a b" gives the value
        // "/a b".
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string key = line.substr(0, space);
        const std::string value = line.substr(space + 1);
        if (key == "recent") {
            if (!value.empty() && preferences.recentFiles.size() < DesktopPreferences::kRecentFiles)
                preferences.recentFiles.push_back(value);
        } else if (key == "folder") {
            preferences.lastFolder = value;
        } else if (key == "archive") {
            preferences.archiveFile = value;
        } else if (key == "archive_downloads") {
            if (value == "0" || value == "1") preferences.archiveDownloads = value == "1";
        } else if (key == "window") {
            std::istringstream numbers(value);
            int x, y, width, height, maximised;
            // All five numbers must parse before one is stored, so a cut-off line cannot leave
            // half a window place.
            if (numbers >> x >> y >> width >> height >> maximised && width > 0 && height > 0 &&
                width < 100000 && height < 100000) {
                preferences.x = x;
                preferences.y = y;
                preferences.width = width;
                preferences.height = height;
                preferences.maximised = maximised != 0;
            }
        }
    }
    return preferences;
}

bool WriteDesktopPreferences(const std::string& path, const DesktopPreferences& preferences) {
    // The error is not checked here: without the folder the open below fails, and the result is
    // false.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // A name holding a line break would be read back as two lines, so it is skipped.
    for (const std::string& file : preferences.recentFiles)
        if (file.find('\n') == std::string::npos) out << "recent " << file << '\n';
    if (!preferences.lastFolder.empty() && preferences.lastFolder.find('\n') == std::string::npos)
        out << "folder " << preferences.lastFolder << '\n';
    if (preferences.width > 0)
        out << "window " << preferences.x << ' ' << preferences.y << ' ' << preferences.width << ' '
            << preferences.height << ' ' << (preferences.maximised ? 1 : 0) << '\n';
    if (!preferences.archiveFile.empty() && preferences.archiveFile.find('\n') == std::string::npos)
        out << "archive " << preferences.archiveFile << '\n';
    // On is the default, so only off needs a line.
    if (!preferences.archiveDownloads) out << "archive_downloads 0\n";
    // Buffered text must go out first, or a failed write would not yet show in the stream state.
    out.flush();
    return static_cast<bool>(out);
}

void RememberRecentFile(DesktopPreferences& preferences, const std::string& path) {
    std::vector<std::string>& files = preferences.recentFiles;
    // Removing the old entry first keeps the path unique: opening b in a, b, c gives b, a, c.
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    if (files.size() > DesktopPreferences::kRecentFiles) files.resize(DesktopPreferences::kRecentFiles);
}
