// The service processes that share one temporary folder (several processes of one PostgreSQL
// store on one machine use the same folder unless told otherwise). Each process holds a lock
// on a small file of its own in the folder for its life; the others count the files whose
// lock is held, and remove those left by a process that ended. The bodies waiting in the
// folder are counted by each process for itself: dividing the folder's cap by the number of
// processes keeps their sum under it. A count is at most a second old. Any thread.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

namespace lurax::service {

class TFolderPeers {
public:
    explicit TFolderPeers(std::string folder);
    ~TFolderPeers();
    TFolderPeers(const TFolderPeers&) = delete;
    TFolderPeers& operator=(const TFolderPeers&) = delete;

    // The processes sharing the folder, this one included (at least 1).
    int Count();

private:
    int Scan();

    std::string folder_;
    std::string own_;  // the name of this process's file
    int fd_ = -1;
    std::mutex mutex_;
    int count_ = 1;
    std::chrono::steady_clock::time_point counted_{};
};

}  // namespace lurax::service
