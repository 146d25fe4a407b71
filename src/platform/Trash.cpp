/*
 * Moves an item into a trash folder on its own file system, because the move is a plain rename,
 * which cannot cross devices. The path is made absolute, the home trash or one at the item's mount
 * point is chosen by device number, and a free name is claimed by creating its info file. Only
 * then is the item moved; if that fails, the info file is removed again.
 */
#include "platform/Trash.h"

#include "platform/PercentEncode.h"
#include "platform/XdgDirs.h"

#include "platform/PrivateTemp.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax::platform {

namespace fs = std::filesystem;

namespace {

bool Zawiedz(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// The Path= key of the trash info file keeps unreserved characters and '/'.
bool PathByte(unsigned char c) { return Unreserved(c) || c == '/'; }

std::string UrlEncodePath(const std::string& path) { return PercentEncode(path, PathByte); }

std::string NowIso() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

// Uses lstat, so a symbolic link counts as lying where the link itself is, not where it points.
dev_t DeviceOf(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_dev : static_cast<dev_t>(-1);
}

// The mount point of the file system holding the path: the highest ancestor on its device.
std::string TopDirOf(const fs::path& path) {
    const dev_t dev = DeviceOf(path.parent_path());
    // For "/mnt/usb/a/b" with a volume on "/mnt/usb", the climb goes from "/mnt/usb/a" to
    // "/mnt/usb" and stops there, as "/mnt" is on another device.
    fs::path top = path.parent_path();
    while (top.has_parent_path() && top != top.parent_path() && DeviceOf(top.parent_path()) == dev)
        top = top.parent_path();
    return top.string();
}

bool EnsureTrash(const std::string& trash, std::string* error) {
    return EnsurePrivateFolder(trash, error) && EnsurePrivateFolder(trash + "/files", error) &&
           EnsurePrivateFolder(trash + "/info", error);
}

// Claims a unique name by creating its .trashinfo file exclusively; returns its fd.
int ClaimInfoFile(const std::string& trash, const std::string& base, std::string& name) {
    // Tries "a.txt", then "a.txt.2" and so on up to "a.txt.9999".
    for (int n = 1; n < 10000; ++n) {
        name = n == 1 ? base : base + "." + std::to_string(n);
        struct stat st {};
        // An item in "files" takes its name even without an info file; the later rename could
        // otherwise replace it.
        if (lstat((trash + "/files/" + name).c_str(), &st) == 0) continue;
        // O_EXCL makes the claim atomic: of two callers after the same name, one gets EEXIST and
        // tries the next number. Another error ends the search.
        const int fd =
            open((trash + "/info/" + name + ".trashinfo").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

std::string HomeTrashDir() { return XdgBase(XdgKind::Data) + "/Trash"; }

bool MoveToTrash(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::path abs = fs::absolute(fs::path(path), ec).lexically_normal();
    if (ec || abs.empty()) return Zawiedz(error, path + ": invalid path");
    if (!abs.has_filename()) abs = abs.parent_path();  // a closing separator
    struct stat st {};
    // lstat lets a symbolic link be moved as a link, even when its target is gone.
    if (lstat(abs.c_str(), &st) != 0) return Zawiedz(error, path + ": " + std::strerror(errno));

    std::string trash = HomeTrashDir();
    std::string infoPath = abs.string();
    fs::create_directories(fs::path(trash).parent_path(), ec);
    // The home trash must exist before the comparison below, which needs its device number, so it
    // is made even for items that end up in another trash.
    if (!EnsureTrash(trash, error)) return false;
    if (DeviceOf(trash) != st.st_dev) {
        const std::string top = TopDirOf(abs);
        trash = top + "/.Trash-" + std::to_string(getuid());
        if (!EnsureTrash(trash, error)) return false;
        // Stored relative to the mount point, "/mnt/usb/a/b" as "a/b", so the record still fits
        // when the volume is mounted elsewhere.
        infoPath = abs.lexically_relative(top).string();
    }

    std::string name;
    const int fd = ClaimInfoFile(trash, abs.filename().string(), name);
    if (fd < 0) return Zawiedz(error, trash + ": " + std::strerror(errno));
    const std::string info = "[Trash Info]\nPath=" + UrlEncodePath(infoPath) + "\nDeletionDate=" + NowIso() + "\n";
    const bool written = write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
    close(fd);
    const std::string infoFile = trash + "/info/" + name + ".trashinfo";
    if (!written || rename(abs.c_str(), (trash + "/files/" + name).c_str()) != 0) {
        // Copied before unlink, which may change errno.
        const std::string why = std::strerror(errno);
        unlink(infoFile.c_str());
        return Zawiedz(error, path + ": " + why);
    }
    return true;
}

}  // namespace lurax::platform
