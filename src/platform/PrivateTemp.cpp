/*
 * Picks the base for temporary files and checks it before handing it out. The runtime folder is
 * preferred and /tmp is the fallback; the choice is made before the folder check, so a failed
 * check gives an empty string, not a second try elsewhere.
 */
#include "platform/PrivateTemp.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax::platform {

namespace {

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

bool EnsurePrivateFolder(const std::string& path, std::string* error) {
    // An existing entry is no error yet; the checks below decide whether it can be used.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return Fail(error, path + ": " + std::strerror(errno));
    struct stat st {};
    // lstat reports a symbolic link itself, so a link to a folder fails the S_ISDIR test.
    if (lstat(path.c_str(), &st) != 0) return Fail(error, path + ": " + std::strerror(errno));
    if (!S_ISDIR(st.st_mode)) return Fail(error, path + ": not a folder");
    if (st.st_uid != getuid()) return Fail(error, path + ": owned by another user");
    if ((st.st_mode & 0077) != 0 && chmod(path.c_str(), 0700) != 0)
        return Fail(error, path + ": " + std::strerror(errno));
    return true;
}

std::string PrivateTempBase(std::string* error) {
    std::string path;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') {
        struct stat st {};
        if (stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid())
            path = std::string(runtime) + "/lurax";
    }
    if (path.empty()) path = "/tmp/lurax-" + std::to_string(getuid());
    if (!EnsurePrivateFolder(path, error)) return {};
    return path + "/";
}

}  // namespace lurax::platform
