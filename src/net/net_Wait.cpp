/*
 * Waits on events and picks the thread on which notification calls run. All threads share one
 * replaceable waiter, guarded by a mutex, and one atomic flag; with the flag on, calls made off
 * the main thread are handed to it, while calls made on it run directly.
 */
#include "net/net_Wait.h"

#include "core/MainThread.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace lurax {
namespace {

std::mutex waiterMutex;
TNetWaiter& Waiter() {
    static auto* waiter = new TNetWaiter;  // never destroyed: late threads may wait
    return *waiter;
}

std::atomic<bool> synchronizedNotifications{false};

}  // namespace

void SetNetWaiter(TNetWaiter waiter) {
    std::lock_guard lock(waiterMutex);
    Waiter() = std::move(waiter);
}

void NetWaitFor(TNetEvent& event) {
    TNetWaiter waiter;
    {
        // The waiter is copied out so the lock is free during the wait; holding it would block
        // other waits and SetNetWaiter until the event came.
        std::lock_guard lock(waiterMutex);
        waiter = Waiter();
    }
    if (waiter) waiter(event);
    else WaitWithMessages(event);
    event.ResetEvent();
}

void NetSleep(std::chrono::milliseconds duration) {
    if (duration.count() <= 0) return;
    if (IsMainThread()) CzekajKrokami(static_cast<int>(duration.count()), 20);
    else std::this_thread::sleep_for(duration);
}

void SetNetSynchronizedNotifications(bool on) { synchronizedNotifications = on; }

bool NetPostsToMainThread() { return synchronizedNotifications && !IsMainThread(); }

void NetPost(std::function<void()> call) {
    if (NetPostsToMainThread()) RunOnMainThread(std::move(call));
    else call();
}

void NetNotify(const std::function<void()>& call) {
    if (synchronizedNotifications && !IsMainThread()) Synchronize(call);
    else call();
}

}  // namespace lurax
