// The reference service for a benchmark: started on a free loopback port in a private
// temporary folder, stopped (and its folder removed) with the object. Bounded waits.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace lurax::bench {

class TService {
public:
    explicit TService(std::vector<std::string> extra = {}) {
        std::string folder = (std::filesystem::temp_directory_path() / "lurax-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) return;
        folder_ = folder;
        const std::string portFile = folder_ + "/port";
        std::vector<std::string> argv = {LURAX_SERVICE,    "--port", "0",      "--port-file",    portFile,
                                         "--idle-timeout", "30",     "--data", folder_ + "/data"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        if (posix_spawn(&pid_, args[0], nullptr, nullptr, args.data(), environ) != 0) pid_ = -1;
        for (int i = 0; i < 500 && pid_ > 0 && port_ == 0; ++i) {
            std::ifstream in(portFile);
            if (!(in >> port_)) port_ = 0;
            if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~TService() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            for (int i = 0; i < 500 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    // The service's data folder (its store files).
    std::string DataFolder() const { return folder_ + "/data"; }

private:
    std::string folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// The store's files in the data folder leave the system's cache (written first, so that they
// can go): the next reads come from the disk.
inline void DropStoreFromCache(const std::string& dataFolder) {
    for (const char* name : {"/lurax-store.db", "/lurax-store.db-wal"}) {
        const int fd = open((dataFolder + name).c_str(), O_RDONLY);
        if (fd < 0) continue;
        fsync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}

}  // namespace lurax::bench
