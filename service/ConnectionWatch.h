// Watches the service's open connections from outside the HTTP library, which reads a
// request's headers with a time-out per read but none for the whole: a client that sends a
// byte every few seconds would hold its thread for ever. Every half second the watch lists
// the process's connected sockets of the service's port; a connection that has been waiting
// for its request's headers for longer than the header time (counted from its opening or
// from its last answer, past the kept-alive wait) is shut down, and so are the newest of an
// address's connections beyond its cap. While the service is pressed (no thread free for a
// further connection), a kept-alive connection gets only a short wait for its next request:
// its thread then serves a client that is waiting instead.
// `Begin`/`End` from the handler threads around each request; `Scan` from one thread.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace lurax::service {

class TConnectionWatch {
public:
    TConnectionWatch(std::chrono::seconds headerTime, std::chrono::seconds keepAlive, int maxPerAddress)
        : headerTime_(headerTime), keepAlive_(keepAlive), maxPerAddress_(maxPerAddress) {}
    // The port the service listens on (known once it is bound).
    void SetPort(int port) { port_ = port; }
    // Tells whether the service is pressed; asked once per scan.
    void SetPressure(std::function<bool()> pressed) { pressed_ = std::move(pressed); }

    // The kept-alive wait for the next request while the service is pressed.
    static constexpr std::chrono::milliseconds kShortKeepAlive{500};

    // A request of the connection (peer address and port) has its headers / was answered.
    void Begin(const std::string& address, int port);
    void End(const std::string& address, int port);
    // One look at the connections; returns how many were shut down.
    int Scan();

private:
    using Clock = std::chrono::steady_clock;
    struct TSeen {
        int fd = -1;
        Clock::time_point opened;
        Clock::time_point lastAnswer;
        bool busy = false;
        bool alive = false;
    };

    int port_ = 0;
    std::chrono::seconds headerTime_;
    std::chrono::seconds keepAlive_;
    int maxPerAddress_;
    std::function<bool()> pressed_;
    std::mutex mutex_;
    std::map<std::string, TSeen> seen_;  // by "address:port" of the peer
};

}  // namespace lurax::service
