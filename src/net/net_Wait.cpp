#include "net/net_Wait.h"

#include <thread>

namespace lurax {

void TNetEvent::SetEvent() {
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    cv_.notify_all();
}

void TNetEvent::ResetEvent() {
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool TNetEvent::IsSet() const {
    std::lock_guard lock(mutex_);
    return set_;
}

void TNetEvent::Wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return set_; });
    set_ = false;
}

bool TNetEvent::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!cv_.wait_for(lock, timeout, [this] { return set_; })) return false;
    set_ = false;
    return true;
}

namespace {
std::mutex waiterMutex;
TNetWaiter& Waiter() {
    static TNetWaiter waiter;
    return waiter;
}
}  // namespace

void SetNetWaiter(TNetWaiter waiter) {
    std::lock_guard lock(waiterMutex);
    Waiter() = std::move(waiter);
}

void NetWaitFor(TNetEvent& event) {
    TNetWaiter waiter;
    {
        std::lock_guard lock(waiterMutex);
        waiter = Waiter();
    }
    if (waiter)
        waiter(event);
    else
        event.Wait();
}

void NetSleep(std::chrono::milliseconds duration) {
    if (duration.count() <= 0) return;
    bool installed;
    {
        std::lock_guard lock(waiterMutex);
        installed = static_cast<bool>(Waiter());
    }
    if (!installed) {
        std::this_thread::sleep_for(duration);
        return;
    }
    // A timer thread sets the event; the wait keeps the windows painted meanwhile.
    TNetEvent event;
    std::thread timer([&event, duration] {
        std::this_thread::sleep_for(duration);
        event.SetEvent();
    });
    try {
        NetWaitFor(event);
    } catch (...) {
        timer.join();
        throw;
    }
    timer.join();
}

}  // namespace lurax
