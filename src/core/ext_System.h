// Routines that touch the operating system: disk figures, target folders, attributes and
// the trash, the stack of current folders, starting programs and opening documents.
// Programs always start with an argument vector, never through a shell. Paths are UTF-8;
// messages cp1250. Main thread only (they show boxes and pump messages while waiting).
#pragma once

#include "core/Exceptions.h"
#include "core/Types.h"

#include <set>
#include <string>
#include <vector>

namespace lurax {

// A failure of the operating system (its text in the message).
LURAX_EXCEPTION(ESysCallError, Exception);

// ---- Disks. This system has no drive letters: drive 0 is the file system of the current
// folder, numbered drives do not exist. The path forms answer for the file system holding it.
Extended DiskSizeMB(int drive);
Extended DiskFreeMB(int drive);
Extended DiskSizeMB(const std::string& path);
Extended DiskFreeMB(const std::string& path);  // space the user may fill; -1 when unreadable
int DriveNumber(const std::string& path);      // of a "X:" prefix (A = 1), else 0
bool IsRemovableDrive(const std::string& path);
// The mount points of the volumes whose kind (platform::DriveKind) is in the set, each
// ending with '/'.
void DriveList(std::vector<std::string>& list, const std::set<int>& kinds);

// Checks a target folder and creates it (after asking, unless `withoutQuestion`); `full`
// gets the folder with a closing '/'. Failures raise ESafeException with the texts the
// user knows; "no" ends with EAbort.
void SprawdzKatalogDocelowy(const std::string& folder, bool withoutQuestion, std::string& full);
// The path trimmed, completed with the drive of the file when it has none, ending with a
// separator.
void PathOnDriveOf(const std::string& path, const std::string& file, std::string& out);
// Paths have no short forms here: the path as given (at most 260 characters).
std::string LongPathName(const std::string& path);
std::string KrotkaSciezka(const std::string& path);

// Makes the file writable by its owner again; false when it is missing or that fails.
bool ResetFileAttributes(const std::string& file);
// Moves the file or folder to the desktop's trash; true on success. No dialogs.
bool DeleteToRecycleBin(const std::string& path);

void PushDir();
void PopDir();  // raises ESysCallError when the folder cannot be entered again

// ---- Programs.
// Starts the program, handles messages every 100 ms while it runs, returns its exit code.
// A failed start raises ESysCallError; closing the program meanwhile ends with EAbort.
int RunAndWait(const std::vector<std::string>& argv);
// Runs the commands one after another (each an argument vector, a failing one does not stop
// the rest) with the busy cursor. False when the time-out (seconds, 0: none) ran out first;
// the running program is then ended.
bool RunBatch(const std::vector<std::vector<std::string>>& commands, int timeoutSeconds);
// Where the old DOS version's data lie: its data folder, its dictionary's folder and the
// suffix of its table names. That version kept them in "RIZIROZ.MEM", which only its own
// program reads; here the folder the user gives is taken as the data folder and the
// dictionary's, with plain table names. False, with `lines` empty, when it is no folder.
bool ReadDosDataPaths(const std::string& folder, std::vector<std::string>& lines);
// Replacing the running program is the package manager's work here: raises
// "Brak pliku programu do podmiany" when the new file is missing, else ESafeException
// saying that the replacement is not available.
[[noreturn]] void ReplaceProgramAndRestart(const std::string& batchName, const std::string& message,
                                           const std::string& newExecutable);
// Opens an http, https or mailto address, or an existing local file, with the desktop's
// program (`xdg-open`, the target as its one argument). False when refused or not started.
bool ShellOpen(const std::string& target);

}  // namespace lurax
