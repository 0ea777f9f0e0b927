// The program's settings file: where it lives, typed access to its values, the start-up log.
//
// Each Read/Write function opens the settings file when it is not open, does one operation
// straight on the file and closes it again only when it opened it, so a caller may hold it
// open (OpenAppIni/CloseAppIni) around several calls. An empty section means DefaultSection.
// Writes replace the file through a temporary file; they throw std::runtime_error naming the
// file when that fails. Reads of a missing or unreadable file give the defaults.
#pragma once

#include <string>

#include "infra/ini_file.h"

namespace kelvano {

inline constexpr const char* DefaultSection = "Other";

// Uses another settings file for the rest of the run (the command's --settings); an empty
// path goes back to the usual one.
void SetAppIniFileName(const std::string& path);

// Full path of the settings file in use: the one set above; else the program's path with
// ".ini" when that file exists (portable form); else <local app data>/Qorin/ when that folder
// exists, otherwise <local app data>/Ardentis/ (created), followed by the program's name
// and ".ini"; the program's folder when neither folder can be used.
std::string GetAppIniFileName();
// The same rules for a given program file (without the --settings override).
std::string AppIniFileNameFor(const std::string& programFilePath);

// The shared ini object while open, otherwise nullptr.
TIniFile* AppIni();
bool OpenAppIni();  // true when this call opened it
void CloseAppIni();

std::string ReadAppString(const std::string& section, const std::string& ident,
                          const std::string& defaultValue);
void WriteAppString(const std::string& section, const std::string& ident, const std::string& value);
bool ReadAppBool(const std::string& section, const std::string& ident, bool defaultValue);
void WriteAppBool(const std::string& section, const std::string& ident, bool value);
int ReadAppInteger(const std::string& section, const std::string& ident, int defaultValue);
void WriteAppInteger(const std::string& section, const std::string& ident, int value);
// "," or "." as the point; a missing or unreadable value gives the default.
double ReadAppFloat(const std::string& section, const std::string& ident, double defaultValue);
void WriteAppFloat(const std::string& section, const std::string& ident, double value);

// Start-up log: switched on by "log" = 1 in section "DEBUG". Call once at start-up, after any
// SetAppIniFileName. A new log file starts with the line appTitle + "  logfile"; each start
// adds "*******************" and "Running App " + the program path.
void StartAppLog(const std::string& appTitle);
bool AppLogEnabled();
// The settings file's path with its extension replaced by ".log".
std::string AppLogFileName();
// Appends "date time text" when the log is on; errors are ignored.
void WriteLog(const std::string& text);

}  // namespace kelvano
