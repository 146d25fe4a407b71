/*
 * Wraps file system, process and desktop calls for the rest of the program, turning failures into
 * exceptions, false or -1 depending on the routine. PushDir and PopDir share one stack of folders,
 * so their calls must be paired. The two run routines start a child process and poll it, letting
 * Czekaj run between the polls, and they end the child when an exception interrupts the wait.
 */
#include "core/ext_System.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "platform/CodePage.h"
#include "platform/DiskInfo.h"
#include "platform/Process.h"
#include "platform/Trash.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax {

namespace fs = std::filesystem;

namespace {

constexpr Extended kMB = 1048576.0L;

// Gives -1 when the figures cannot be read, so callers must test for a negative result before
// calculating with it.
Extended SpaceMB(const std::string& path, bool total) {
    std::uint64_t size = 0, available = 0;
    if (!platform::DiskSpace(path, size, available)) return -1;
    return static_cast<Extended>(total ? size : available) / kMB;
}

// An unreadable current folder gives an empty text instead of an exception.
std::string CurrentDir() {
    std::error_code ec;
    auto p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

std::vector<std::string> g_dirStack;

// The error number comes in as a parameter, because building the message could overwrite errno.
[[noreturn]] void RaiseSys(const std::string& what, int err) { throw ESysCallError(what + ": " + std::strerror(err)); }

}  // namespace

// ---- Disks

Extended DiskSizeMB(int drive) { return drive == 0 ? SpaceMB(CurrentDir(), true) : -1; }
Extended DiskFreeMB(int drive) { return drive == 0 ? SpaceMB(CurrentDir(), false) : -1; }
Extended DiskSizeMB(const std::string& path) { return SpaceMB(path, true); }
Extended DiskFreeMB(const std::string& path) { return SpaceMB(path, false); }

// Only the first two characters count: "c:/dane" gives 3, and "1:" or "/dane" gives 0.
int DriveNumber(const std::string& path) {
    if (path.size() < 2 || path[1] != ':') return 0;
    const char c = path[0];
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    return 0;
}

bool IsRemovableDrive(const std::string& path) { return platform::DriveKindOf(path) == platform::dkRemovable; }

void DriveList(std::vector<std::string>& list, const std::set<int>& kinds) {
    list.clear();
    // The root is already "/" and stays as it is; adding the separator would make it "//".
    for (const auto& v : platform::MountedVolumes())
        if (kinds.count(v.kind)) list.push_back(v.mountPoint == "/" ? v.mountPoint : v.mountPoint + "/");
}

void SprawdzKatalogDocelowy(const std::string& folder, bool withoutQuestion, std::string& full) {
    if (folder.empty()) throw ESafeException("Podaj katalog docelowy !"_cp);
    // The caller's text is filled in before the checks, so it is changed even when a later step
    // raises.
    full = folder;
    if (full.back() != '/') full += '/';
    // Windows drive letters name nothing here.
    if (const int drive = DriveNumber(folder)) {
        const std::string name = std::string(1, static_cast<char>('A' + drive - 1)) + ":";
        throw ESafeException("Nieprawidłowy dysk "_cp + name + " !");
    }
    // With an error code the file system calls do not throw for system errors; a folder that
    // cannot be examined simply counts as missing.
    std::error_code ec;
    if (fs::is_directory(full, ec)) return;
    if (!withoutQuestion &&
        !OkienkoTakNie("Nieprawidłowy katalog !"_cp,
                       "Katalog \"" + FromUtf8(full) + "\" nie istnieje.\rCzy chcesz go teraz utworzyć ?"_cp))
        Abort();
    // The outcome is judged by looking for the folder afterwards, since create_directories also
    // returns false when nothing had to be created.
    fs::create_directories(full, ec);
    if (!fs::is_directory(full, ec))
        throw ESafeException("Nie można utworzyć katalogu \r("_cp + FromUtf8(full) + ") !");
}

// For the path "\dane" and the file "C:\x\y.txt" the result is "C:\dane\". The closing separator
// is a backslash when the path holds one or has a drive, otherwise "/"; a path that already ends
// with either keeps it.
void PathOnDriveOf(const std::string& path, const std::string& file, std::string& out) {
    out = BezBialychWokol(path);
    if (DriveNumber(out) == 0 && DriveNumber(file) != 0) out = file.substr(0, 2) + out;
    const char sep = out.find('\\') != std::string::npos || DriveNumber(out) ? '\\' : '/';
    if (out.empty() || (out.back() != '\\' && out.back() != '/')) out += sep;
}

std::string LongPathName(const std::string& path) { return path.substr(0, 260); }
std::string KrotkaSciezka(const std::string& path) { return path; }

bool ResetFileAttributes(const std::string& file) {
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) return false;
    // The mask keeps the permission bits and drops the file type that stat also reports: mode 0444
    // becomes 0644.
    return chmod(file.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool DeleteToRecycleBin(const std::string& path) { return platform::MoveToTrash(path); }

// When the current folder cannot be read an empty entry is stored, and the matching PopDir then
// raises.
void PushDir() { g_dirStack.push_back(CurrentDir()); }

// Does nothing on an empty stack. The entry is removed before the folder change is tried, so after
// a failure the next call goes on to the entry below. The name is copied first because pop_back
// destroys the original.
void PopDir() {
    if (g_dirStack.empty()) return;
    const std::string dir = g_dirStack.back();
    g_dirStack.pop_back();
    if (chdir(dir.c_str()) != 0) RaiseSys(dir, errno);
}

// ---- Programs

namespace {

// StartProcess returns 0 or an error number, which RaiseSys turns into text. An empty argument
// vector has no program name, hence the "?".
pid_t StartProces(const std::vector<std::string>& argv) {
    pid_t pid = 0;
    if (const int err = platform::StartProcess(argv, pid)) RaiseSys(argv.empty() ? std::string("?") : argv[0], err);
    return pid;
}

}  // namespace

// Czekaj may throw while the child still runs; the child is then ended before the exception goes
// on, so it does not outlive the wait.
int RunAndWait(const std::vector<std::string>& argv) {
    const pid_t pid = StartProces(argv);
    int code = 0;
    try {
        while (!platform::ProcessEnded(pid, code)) Czekaj(100);
    } catch (...) {
        platform::EndProcess(pid);
        throw;
    }
    return code;
}

bool RunBatch(const std::vector<std::vector<std::string>>& commands, int timeoutSeconds) {
    TBusyCursorScope busy;
    // One start time serves the whole batch: with a limit of 10 seconds and a first command that
    // takes 7, the second has about 3 left. The steady clock is not affected by changes of the
    // system time.
    const auto start = std::chrono::steady_clock::now();
    auto timedOut = [&] {
        return timeoutSeconds > 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(timeoutSeconds);
    };
    for (const auto& argv : commands) {
        pid_t pid = 0;
        if (platform::StartProcess(argv, pid) != 0) continue;  // as a failing command line
        int code = 0;
        try {
            while (!platform::ProcessEnded(pid, code)) {
                // The limit is tested only while a command is still running, so a batch whose last
                // command has just ended returns true even if the time is over.
                if (timedOut()) {
                    platform::EndProcess(pid);
                    return false;
                }
                Czekaj(100);
            }
        } catch (...) {
            platform::EndProcess(pid);
            throw;
        }
    }
    return true;
}

bool ReadDosDataPaths(const std::string& folder, std::vector<std::string>& lines) {
    lines.clear();
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) return false;
    // Four entries: the folder followed by an empty table name suffix, given twice.
    lines = {dir, "", dir, ""};
    return true;
}

void ReplaceProgramAndRestart(const std::string&, const std::string&, const std::string& newExecutable) {
    std::error_code ec;
    if (!fs::exists(newExecutable, ec)) throw Exception("Brak pliku programu do podmiany");
    throw ESafeException(
        "Podmiana programu nie jest tu dostępna: nową wersję instaluje "
        "menedżer pakietów systemu."_cp);
}

bool ShellOpen(const std::string& target) {
    auto startsWith = [&](const char* prefix) {
        const size_t n = std::strlen(prefix);
        if (target.size() < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(target[i])) != prefix[i]) return false;
        return true;
    };
    const bool address = startsWith("http://") || startsWith("https://") || startsWith("mailto:");
    if (!address) {
        // Only an existing file given by its path (no other scheme, nothing that reads as
        // an option of the opener).
        std::error_code ec;
        if (target.empty() || target[0] == '-' || target.find("://") != std::string::npos || !fs::exists(target, ec))
            return false;
    }
    // Control characters are refused in addresses and file names alike.
    for (unsigned char c : target)
        if (c < 0x20 || c == 0x7F) return false;
    return platform::LaunchDetached({"xdg-open", target});
}

}  // namespace lurax
