/*
 * Scan walks the process's descriptors, lets PeerOf pick the accepted connections of the port, and
 * joins each with its entry in seen_, which Begin and End update from the handler threads. The
 * peer's address and port are the only link between the two sides, so the handlers must pass the
 * address in the form inet_ntop writes. mutex_ guards the entries; the port and the pressure
 * callback are read without it or set without it, so they belong before the first scan.
 */
#include "ConnectionWatch.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace lurax::service {
namespace {

std::string Key(const std::string& address, int port) { return address + ":" + std::to_string(port); }

// The peer of an accepted connection of the port, or false for any other descriptor.
bool PeerOf(int fd, int port, std::string& address, int& peerPort) {
    // A descriptor that is no socket fails this call, and the listening socket itself is turned
    // away by the flag.
    int listening = 0;
    socklen_t size = sizeof listening;
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || listening) return false;
    sockaddr_storage local{}, peer{};
    socklen_t localSize = sizeof local, peerSize = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
        getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
        return false;
    char text[INET6_ADDRSTRLEN] = {};
    if (local.ss_family == AF_INET) {
        if (ntohs(reinterpret_cast<sockaddr_in&>(local).sin_port) != port) return false;
        const auto& p = reinterpret_cast<sockaddr_in&>(peer);
        inet_ntop(AF_INET, &p.sin_addr, text, sizeof text);
        peerPort = ntohs(p.sin_port);
    } else if (local.ss_family == AF_INET6) {
        if (ntohs(reinterpret_cast<sockaddr_in6&>(local).sin6_port) != port) return false;
        const auto& p = reinterpret_cast<sockaddr_in6&>(peer);
        inet_ntop(AF_INET6, &p.sin6_addr, text, sizeof text);
        peerPort = ntohs(p.sin6_port);
    } else {
        return false;
    }
    address = text;
    return true;
}

}  // namespace

void TConnectionWatch::Begin(const std::string& address, int port) {
    std::lock_guard lock(mutex_);
    seen_[Key(address, port)].busy = true;
}

void TConnectionWatch::End(const std::string& address, int port) {
    std::lock_guard lock(mutex_);
    TSeen& s = seen_[Key(address, port)];
    s.busy = false;
    // The wait for the next request is counted from here.
    s.lastAnswer = Clock::now();
}

int TConnectionWatch::Scan() {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return 0;
    const auto now = Clock::now();
    // Asked before the lock is taken, so the callback never runs under mutex_.
    const bool pressed = pressed_ && pressed_();
    std::lock_guard lock(mutex_);
    // Entries whose socket is not met again below stay false and are dropped at the end.
    for (auto& [key, s] : seen_) s.alive = false;
    std::map<std::string, std::vector<std::pair<Clock::time_point, int>>> perAddress;
    std::vector<int> doomed;
    while (dirent* entry = readdir(dir)) {
        const int fd = std::atoi(entry->d_name);
        std::string address;
        int peerPort = 0;
        // "." and ".." become 0 through atoi and are skipped with the standard streams.
        if (fd <= 2 || !PeerOf(fd, port_, address, peerPort)) continue;
        TSeen& s = seen_[Key(address, peerPort)];
        // Another descriptor under the same peer means a new connection; an entry made by Begin
        // has no opening time yet. Both count from this scan.
        if (s.fd != fd || s.opened == Clock::time_point{}) {
            s.fd = fd;
            s.opened = now;
        }
        s.alive = true;
        perAddress[address].emplace_back(s.opened, fd);
        const auto since = std::max(s.opened, s.lastAnswer);
        const bool keptAlive = s.lastAnswer > s.opened;
        // With a header time of 10 s and a keep-alive of 5 s, a new connection gets 10 s and an
        // answered one 15 s, or 500 ms under pressure.
        const Clock::duration allowed = keptAlive && pressed ? Clock::duration(kShortKeepAlive)
                                        : keptAlive          ? Clock::duration(keepAlive_ + headerTime_)
                                                             : Clock::duration(headerTime_);
        if (!s.busy && now - since > allowed) doomed.push_back(fd);
    }
    closedir(dir);
    for (auto& [address, connections] : perAddress) {
        if (static_cast<int>(connections.size()) <= maxPerAddress_) continue;
        // Oldest first, ties by descriptor: with a cap of 3 and five connections, indices 3 and 4
        // go, busy or not.
        std::sort(connections.begin(), connections.end());
        for (std::size_t i = static_cast<std::size_t>(maxPerAddress_); i < connections.size(); ++i)
            doomed.push_back(connections[i].second);
    }
    // A busy entry outlives its socket until End has cleared the flag.
    for (auto it = seen_.begin(); it != seen_.end();) it = it->second.alive || it->second.busy ? std::next(it) : seen_.erase(it);
    // A connection can be both overdue and over the cap; sorting lets unique drop the repeat, so
    // it is counted once.
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    // Shut down, not closed: the library's thread still owns the descriptor and closes it.
    for (int fd : doomed) shutdown(fd, SHUT_RDWR);
    return static_cast<int>(doomed.size());
}

}  // namespace lurax::service
