// The private folder of the program's temporary files: `$XDG_RUNTIME_DIR/lurax`, else
// `/tmp/lurax-<uid>`; mode 0700, owned by the user, never a symbolic link, so that another
// user can neither read the files nor plant them. Any thread may call this.
#pragma once

#include <string>

namespace lurax::platform {

// Makes (or checks) the folder and returns its path with a closing '/'. An empty result
// means the folder is not safe to use; `error` then says why.
std::string PrivateTempBase(std::string* error = nullptr);

// Makes (or checks) one private folder at the given path: created with mode 0700 when
// missing; an existing one must be a real folder owned by the user (its mode is then
// tightened to 0700). False with the reason otherwise.
bool EnsurePrivateFolder(const std::string& path, std::string* error = nullptr);

}  // namespace lurax::platform
