#include "DataFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax::service {

bool LockDataFolder(const std::string& folder, std::string& error) {
    const std::string path = folder + "/lurax-service.lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        close(fd);
        error = code == EWOULDBLOCK ? "another service process uses the data folder " + folder
                                    : "cannot lock " + path + ": " + std::strerror(code);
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
