#pragma once
#include <string>
#include <vector>

// What the window remembers between runs beyond the seven-number
// preferences file (which other copies of the program read and which stays
// as it is): recently used workspaces, the last folder, the window's place.
// A text file of "key value" lines in the user's configuration folder
// (pmxflow/desktop.conf); unknown or damaged lines are skipped.
struct DesktopPreferences {
    static constexpr std::size_t kRecentFiles = 8;
    std::vector<std::string> recentFiles; // newest first, UTF-8
    std::string lastFolder;
    int x = 0, y = 0, width = 0, height = 0; // width 0: no place remembered
    bool maximised = false;
    // The site archive: another file than the default (empty: the default),
    // and whether a saved download goes into it by itself.
    std::string archiveFile;
    bool archiveDownloads = true;
};

// pmxflow/desktop.conf in the user's configuration folder.
std::string DesktopPreferencesPath();
DesktopPreferences ReadDesktopPreferences(const std::string& path);
// Creates the folder when needed; false when the file could not be written.
bool WriteDesktopPreferences(const std::string& path, const DesktopPreferences& preferences);
// path first, once, at most kRecentFiles.
void RememberRecentFile(DesktopPreferences& preferences, const std::string& path);
