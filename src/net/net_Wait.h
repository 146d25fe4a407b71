// The wait of a thread that sent a request, until its worker reports the attempt done: the
// program's `WaitWithMessages`, so windows stay painted while input is blocked. The item's
// event is the program's manual-reset event; `NetWaitFor` consumes the signal after the
// wait, so each attempt signals once. Tests may replace the wait (`SetNetWaiter`).
// Notifications of posted requests run in the worker, or on the main thread through
// `Synchronize` once the shell (whose event loop serves it) switches that on.
// Threads: any thread may wait and signal; the Set... routines are guarded.
#pragma once

#include "core/ext_Czekanie.h"

#include <chrono>
#include <functional>

namespace lurax {

using TNetEvent = TWaitEvent;

// A replacement of the wait (tests): it returns once the event was set, or raises (EAbort
// when the program is closing). Empty: `WaitWithMessages`.
using TNetWaiter = std::function<void(TNetEvent&)>;
void SetNetWaiter(TNetWaiter waiter);
// Waits for the event, then resets it.
void NetWaitFor(TNetEvent& event);

// A pause of the calling thread: on the main thread through the program's wait routine
// (messages handled, EAbort when closing), elsewhere a plain sleep.
void NetSleep(std::chrono::milliseconds duration);

// Whether posted requests notify on the main thread (through `Synchronize`). Off by
// default: it needs a main thread that serves synchronised calls while requests are posted.
void SetNetSynchronizedNotifications(bool on);
// Runs the call as the setting says; exceptions come back to the caller.
void NetNotify(const std::function<void()>& call);
// The same without waiting for it: with the setting on, the call is queued for the main
// thread (a worker never waits for the main thread, which may be waiting for the thread the
// worker serves); else it runs at once.
void NetPost(std::function<void()> call);
// Whether `NetPost` queues the call for the main thread.
bool NetPostsToMainThread();

}  // namespace lurax
