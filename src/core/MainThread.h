// Running code on the main thread from other threads: the program's synchronisation.
// With Qt the calls travel through the application's event queue (installed by the qt
// library); without it they wait in a built-in queue that the main thread drains with
// `CheckSynchronize` (the default wait pump does this while it waits).
// Any thread may call these unless a routine says otherwise.
#pragma once

#include <chrono>
#include <functional>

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
// again in the caller. On the main thread the call runs at once.
void Synchronize(const std::function<void()>& call);

// Main thread: runs the calls waiting in the built-in queue; true when any ran.
bool CheckSynchronize();

// Main thread: blocks until the built-in queue holds a call, `done` answers true or the
// time is up. `NotifyMainThread` (from any thread) makes it look at `done` again.
void WaitForMainThreadWork(const std::function<bool()>& done, std::chrono::milliseconds limit);
void NotifyMainThread();

}  // namespace lurax
