// Disk figures of the file system that holds a path, and the kind of the device behind it.
// Any thread may call these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lurax::platform {

// Size and space available to the user of the file system holding the path (UTF-8).
// False when the path cannot be examined.
bool DiskSpace(const std::string& path, std::uint64_t& total, std::uint64_t& available);

// Device kinds, numbered as the program has always numbered drive types.
enum DriveKind { dkUnknown = 0, dkNoRoot = 1, dkRemovable = 2, dkFixed = 3, dkRemote = 4, dkCdRom = 5, dkRamDisk = 6 };

// The kind of the device holding the path; dkNoRoot when the path cannot be examined.
int DriveKindOf(const std::string& path);

struct MountedVolume {
    std::string mountPoint;  // UTF-8, without a closing separator except for "/"
    int kind = dkUnknown;
};
// The mounted volumes that hold files (pseudo file systems left out), in mount order.
std::vector<MountedVolume> MountedVolumes();

}  // namespace lurax::platform
