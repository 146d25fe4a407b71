// Running code on the main thread from other threads: the program's synchronisation.
// With Qt the calls travel through the application's event queue (installed by the qt
// library); without it they wait in a built-in queue that the main thread drains with
// `CheckSynchronize` (the default wait pump does this while it waits).
// Any thread may call these unless a routine says otherwise.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace lurax {

// True on the thread that started the program (or the one named by `MarkMainThread`).
bool IsMainThread();
void MarkMainThread();

class IMainThreadDispatcher {
public:
    virtual ~IMainThreadDispatcher() = default;
    // Queues the call to run on the main thread; never runs it at once.
    virtual void Post(std::function<void()> call) = 0;
};

// nullptr: the built-in queue. Install before other threads start.
void SetMainThreadDispatcher(IMainThreadDispatcher* dispatcher);

// Queues a call for the main thread and returns.
void RunOnMainThread(std::function<void()> call);

// Runs the call on the main thread and waits for it; an exception it raises is raised
// again in the caller. On the main thread the call runs at once. The call is served by the
// main thread's event loop and by `RunSynchronizedCalls` (a main thread that waits for a
// worker serves these calls meanwhile, so a worker that synchronises never waits for good).
void Synchronize(const std::function<void()>& call);

// Main thread: runs the synchronised calls waiting now, and only those; true when any ran.
bool RunSynchronizedCalls();
// Main thread: blocks until a synchronised call waits, `done` answers true or the time is
// up; `NotifyMainThread` makes it look at `done` again.
void WaitForSynchronizedCall(const std::function<bool()>& done, std::chrono::milliseconds limit);

// The rule of the program's threads: the main thread never blocks on a thread that can wait
// for the main thread. Every blocking wait of one thread for another (a join, a wait for a
// worker's answer) is marked by this scope; a thread that the main thread waits for,
// directly or down such a chain, and that then calls `Synchronize` would hang the program
// for good. With the check on, that call is reported (`SetThreadWaitReport`; by default on
// standard error, then the program aborts) and, when the report returns, raises instead of
// waiting. A wait that serves synchronised calls meanwhile is not marked.
class TBlockingWait {
public:
    explicit TBlockingWait(std::thread::id target);
    ~TBlockingWait();
    TBlockingWait(const TBlockingWait&) = delete;
    TBlockingWait& operator=(const TBlockingWait&) = delete;

private:
    bool marked_ = false;
};
// On by default in debug builds, and when LURAX_KONTROLA_WATKOW=1 is in the environment.
void SetThreadWaitCheck(bool on);
bool ThreadWaitCheck();
// Replaces the report (tests); empty: the default.
void SetThreadWaitReport(std::function<void(const std::string&)> report);

// Main thread: runs the calls waiting in the built-in queue; true when any ran.
bool CheckSynchronize();

// Main thread: blocks until the built-in queue holds a call, `done` answers true or the
// time is up. `NotifyMainThread` (from any thread) makes it look at `done` again.
void WaitForMainThreadWork(const std::function<bool()>& done, std::chrono::milliseconds limit);
void NotifyMainThread();

}  // namespace lurax
