// What the transfer monitor is told: requests that start and end waits, and bytes read and
// written by every worker. The window that shows it is installed by the user interface;
// the built-in counters keep the figures (tests and diagnostics read them).
// Any thread may call these.
#pragma once

#include <cstdint>

namespace lurax {

// Reasons of `SocketStatus`.
inline constexpr int kSocketRead = 10;
inline constexpr int kSocketWrite = 11;

class INetTransferMonitor {
public:
    virtual ~INetTransferMonitor() = default;
    virtual void RequestStarted() = 0;
    virtual void RequestEnded() = 0;
    // While an error window is open.
    virtual void Suppress(bool on) = 0;
    // kSocketRead / kSocketWrite with the byte count; other reasons are ignored.
    virtual void SocketStatus(int reason, std::int64_t value) = 0;
};

// The figures the client counts whatever monitor is installed.
struct THttpCounters {
    std::int64_t running = 0;  // counted requests waited for now
    std::int64_t started = 0;  // counted requests since the start
    std::int64_t bytesRead = 0;
    std::int64_t bytesWritten = 0;
    bool suppressed = false;
};
THttpCounters NetCounters();
void ResetNetCounters();

// The installed monitor (nullptr: counters only). Install at start or in tests.
void SetNetTransferMonitor(INetTransferMonitor* monitor);
INetTransferMonitor& NetMonitor();  // counts, then forwards to the installed monitor

}  // namespace lurax
