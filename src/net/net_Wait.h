// The wait of a thread that sent a request, until its worker reports the attempt done.
// A small stand-in: the program's wait that keeps windows painted plugs in through
// `SetNetWaiter`; without one the thread simply blocks. `TNetEvent` may be signalled and
// waited for from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace lurax {

// An auto-reset event: one signal releases one wait.
class TNetEvent {
public:
    void SetEvent();
    void ResetEvent();
    bool IsSet() const;
    // Blocks until set and consumes the signal.
    void Wait();
    // True when set in time (the signal is consumed).
    bool WaitFor(std::chrono::milliseconds timeout);

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool set_ = false;
};

// The wait of the calling thread for its request: it returns once the event was set (and
// consumes the signal) or raises (EAbort when the program is closing).
using TNetWaiter = std::function<void(TNetEvent&)>;
void SetNetWaiter(TNetWaiter waiter);  // empty: a plain blocking wait
void NetWaitFor(TNetEvent& event);
// A pause of the calling thread that goes through the same wait (windows stay painted).
void NetSleep(std::chrono::milliseconds duration);

}  // namespace lurax
