/*
 * Answers how large the file system behind a path is and what kind of device carries it, from
 * statvfs, the mount table and the removable flag in sysfs. Reading the table gives a list of
 * mounts with their kinds already worked out; the lookup for a path then picks from that list the
 * mount that covers it. The table is read afresh on each call, so volumes that come and go are
 * noticed.
 */
#include "platform/DiskInfo.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace lurax::platform {

namespace {

bool IsPseudoFs(const std::string& type) {
    static const std::set<std::string> pseudo = {
        "proc",   "sysfs",   "devtmpfs",    "devpts",     "cgroup",  "cgroup2",  "securityfs",
        "pstore", "debugfs", "tracefs",     "configfs",   "fusectl", "mqueue",   "hugetlbfs",
        "bpf",    "autofs",  "binfmt_misc", "rpc_pipefs", "nsfs",    "efivarfs", "selinuxfs"};
    return pseudo.count(type) > 0;
}

bool IsRemoteFs(const std::string& type) {
    return type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" || type == "smbfs" || type == "sshfs" ||
           type == "fuse.sshfs" || type == "9p" || type == "afs" || type == "ceph" || type == "glusterfs";
}

// Reads the removable flag of the block device (or of the disk a partition lies on).
bool IsRemovableDevice(dev_t dev) {
    const std::string base = "/sys/dev/block/" + std::to_string(major(dev)) + ":" + std::to_string(minor(dev));
    // A partition has no flag file of its own, so the second try goes up from its sysfs folder to
    // that of the disk. When neither file can be read, the device counts as not removable.
    for (const char* rel : {"/removable", "/../removable"}) {
        std::ifstream f(base + rel);
        int flag = 0;
        if (f >> flag) return flag == 1;
    }
    return false;
}

// The file system type decides first, so network, disc and memory mounts are classified without a
// stat call, which could wait on a remote server.
int KindOf(const std::string& type, const std::string& path) {
    if (IsRemoteFs(type)) return dkRemote;
    if (type == "iso9660" || type == "udf") return dkCdRom;
    if (type == "tmpfs" || type == "ramfs") return dkRamDisk;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return dkNoRoot;
    return IsRemovableDevice(st.st_dev) ? dkRemovable : dkFixed;
}

// Undoes the octal escapes of /proc/self/mounts ("\040" for a blank).
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // All three digits must follow the backslash, else it is copied as it stands. For "\040"
        // stoi gives 32, a blank; i += 3 and the loop's own ++i then step past the escape.
        if (s[i] == '\\' && i + 3 < s.size()) {
            const std::string oct = s.substr(i + 1, 3);
            if (oct.find_first_not_of("01234567") == std::string::npos) {
                out += static_cast<char>(std::stoi(oct, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

}  // namespace

bool DiskSpace(const std::string& path, std::uint64_t& total, std::uint64_t& available) {
    struct statvfs vfs {};
    if (statvfs(path.c_str(), &vfs) != 0) return false;
    // Both counts are in units of f_frsize; the cast widens them before the multiplication.
    // f_bavail leaves out the blocks reserved for the superuser.
    total = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    available = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    return true;
}

std::vector<MountedVolume> MountedVolumes() {
    std::vector<MountedVolume> out;
    std::ifstream f("/proc/self/mounts");
    std::string line;
    while (std::getline(f, line)) {
        std::istringstream in(line);
        std::string device, mountPoint, type;
        if (!(in >> device >> mountPoint >> type) || IsPseudoFs(type)) continue;
        // Unescaped only after the line is split, since a blank inside the mount point would
        // otherwise end the field early.
        mountPoint = Unescape(mountPoint);
        out.push_back({mountPoint, KindOf(type, mountPoint)});
    }
    return out;
}

// The match is on text alone, with no links resolved; a path under no listed mount gets dkFixed.
int DriveKindOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return dkNoRoot;
    // The volume whose mount point is the longest prefix of the path decides the kind.
    int kind = dkFixed;
    size_t best = 0;
    for (const auto& v : MountedVolumes()) {
        const auto& mp = v.mountPoint;
        // The prefix must end at a separator: "/mnt/usb" covers "/mnt/usb/a" but not "/mnt/usb2".
        const bool prefix =
            path.compare(0, mp.size(), mp) == 0 && (mp == "/" || path.size() == mp.size() || path[mp.size()] == '/');
        // With >=, the later of two mounts on the same point wins, as it hides the earlier one.
        if (prefix && mp.size() >= best) {
            best = mp.size();
            kind = v.kind;
        }
    }
    return kind;
}

}  // namespace lurax::platform
