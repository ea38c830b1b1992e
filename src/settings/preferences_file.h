#pragma once
#include <string>
#include "settings/app_settings.h"

// The preferences file: seven decimal integers, one per line ("%d\n").

// Reads the file at path into a copy of current. A missing file gives the
// defaults; a value that cannot be read (short or non-numeric file) gets its
// default. serialNumber is never read and keeps current's value.
AppSettings ReadPreferences(const std::string& path, const AppSettings& current);

// Writes the seven values; false when the file cannot be written.
bool WritePreferences(const std::string& path, const AppSettings& settings);

// Joins the user's configuration directory and "pmxv48.ini" with the
// platform's separator (a backslash on Windows, "/" elsewhere).
std::string PreferencesPathIn(const std::string& configDir);

// The path in the current user's configuration directory.
std::string PreferencesPath();
