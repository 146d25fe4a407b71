#include "DataFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax::service {

bool LockDataFolder(const std::string& folder, std::string& error) {
    // The folder itself is locked, not a file in it: a file could be deleted, and the next
    // process would lock a new one beside the running one.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + folder + ": " + std::strerror(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        close(fd);
        error = code == EWOULDBLOCK ? "another service process uses the data folder " + folder
                                    : "cannot lock " + folder + ": " + std::strerror(code);
        return false;
    }
    // Kept open (and locked) until the process ends.
    return true;
}

void OwnerOnlyFiles(const std::string& databasePath) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string path = databasePath + suffix;
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) chmod(path.c_str(), st.st_mode & 0700);
    }
}

}  // namespace lurax::service
