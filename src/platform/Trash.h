// Moving files and folders to the desktop's trash in the freedesktop.org layout: the
// user's home trash for files on the home file system,
// `$topdir/.Trash-<uid>` on other file systems. Any thread may call this.
#pragma once

#include <string>

namespace lurax::platform {

// The home trash: `$XDG_DATA_HOME/Trash`, else `~/.local/share/Trash`.
std::string HomeTrashDir();

// Moves the file or folder (UTF-8 path) into the trash with its restore information.
// False (with the reason) when it cannot; the item is then left where it was.
bool MoveToTrash(const std::string& path, std::string* error = nullptr);

}  // namespace lurax::platform
