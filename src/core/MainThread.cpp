/*
 * Carries calls from other threads to the main thread through two queues, one for posted calls and
 * one for synchronised calls whose callers wait. A synchronised call goes into its own queue, and
 * a small call that drains this queue is then posted the usual way, so both the event loop and a
 * main thread waiting for a worker can serve it. Before a caller starts to wait, the graph of
 * marked blocking waits is searched for it. The queues and the graph have their own locks;
 * `g_mainThread` has none, so it must be set before other threads use it.
 */
#include "core/MainThread.h"

#include "core/Exceptions.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace lurax {

namespace {

std::thread::id g_mainThread = std::this_thread::get_id();  // static start runs on main
std::atomic<IMainThreadDispatcher*> g_dispatcher{nullptr};

struct BuiltInQueue {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::function<void()>> calls;
};

BuiltInQueue& Queue() {
    static BuiltInQueue q;
    return q;
}

// Synchronised calls wait here apart from the event queue, so that a main thread waiting
// for a worker can serve them without running anything else that was posted.
// Runs the queue's calls one by one, each outside the lock (a call may queue another).
bool RunQueued(BuiltInQueue& q) {
    bool ran = false;
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(q.mutex);
            if (q.calls.empty()) return ran;
            // The call leaves the queue before it runs: if it raises, the exception passes to
            // whoever drains the queue, this call is not repeated and the later ones stay queued.
            call = std::move(q.calls.front());
            q.calls.pop_front();
        }
        call();
        ran = true;
    }
}

BuiltInQueue& SyncQueue() {
    static auto* q = new BuiltInQueue;  // never destroyed: late workers may synchronise
    return *q;
}

bool CheckFromEnvironment() {
    // Just the first character counts. A release build needs '1' to turn the check on and a debug
    // build needs '0' to turn it off, so an unset or empty variable keeps the build's default.
    const char* e = std::getenv("LURAX_KONTROLA_WATKOW");
#ifdef NDEBUG
    return e && *e == '1';
#else
    return !(e && *e == '0');
#endif
}

std::atomic<bool> g_checkWaits{CheckFromEnvironment()};

// Who blocks on whom now: one entry per blocked thread.
struct WaitGraph {
    std::mutex mutex;
    std::map<std::thread::id, std::thread::id> waitsFor;
    std::function<void(const std::string&)> report;
};

WaitGraph& Waits() {
    static auto* g = new WaitGraph;  // never destroyed
    return *g;
}

std::string ThreadText(std::thread::id id) {
    std::ostringstream s;
    s << id;
    return s.str();
}

// The chain of blocking waits from the main thread, when it reaches the calling thread.
std::string ChainToCaller() {
    auto& g = Waits();
    std::lock_guard lock(g.mutex);
    const std::thread::id caller = std::this_thread::get_id();
    std::string chain = "main " + ThreadText(g_mainThread);
    std::thread::id at = g_mainThread;
    // Follows one link per step: with main waiting for A and A for B, a call from B is found in
    // two steps. The step limit ends the walk when the waits form a ring that leaves the caller
    // out.
    for (std::size_t steps = 0; steps <= g.waitsFor.size(); ++steps) {
        auto it = g.waitsFor.find(at);
        if (it == g.waitsFor.end()) return {};
        at = it->second;
        chain += " -> " + ThreadText(at);
        if (at == caller) return chain;
    }
    return {};
}

void CheckCallerIsNotWaitedFor() {
    if (!g_checkWaits) return;
    const std::string chain = ChainToCaller();
    if (chain.empty()) return;
    const std::string text =
        "Synchronize from a thread the main thread is blocked on (" + chain + "): the program would hang";
    // The report is copied under the lock and called outside it, because the mutex is not
    // recursive and a report that marks a wait or replaces itself would otherwise block on it.
    std::function<void(const std::string&)> report;
    {
        std::lock_guard lock(Waits().mutex);
        report = Waits().report;
    }
    if (!report) {
        std::fprintf(stderr, "lurax: %s\n", text.c_str());
        std::abort();
    }
    report(text);
    throw Exception(text);
}

}  // namespace

TBlockingWait::TBlockingWait(std::thread::id target) {
    if (!g_checkWaits || target == std::thread::id()) return;
    std::lock_guard lock(Waits().mutex);
    // `emplace` keeps an entry that is already there, so a nested scope on the same thread stays
    // unmarked and its end does not remove the outer scope's entry. The entry is keyed by the
    // current thread, so the scope must end on the thread that opened it.
    marked_ = Waits().waitsFor.emplace(std::this_thread::get_id(), target).second;
}

TBlockingWait::~TBlockingWait() {
    if (!marked_) return;
    std::lock_guard lock(Waits().mutex);
    Waits().waitsFor.erase(std::this_thread::get_id());
}

void SetThreadWaitCheck(bool on) { g_checkWaits = on; }
bool ThreadWaitCheck() { return g_checkWaits; }

void SetThreadWaitReport(std::function<void(const std::string&)> report) {
    std::lock_guard lock(Waits().mutex);
    Waits().report = std::move(report);
}

bool IsMainThread() { return std::this_thread::get_id() == g_mainThread; }
void MarkMainThread() { g_mainThread = std::this_thread::get_id(); }

void SetMainThreadDispatcher(IMainThreadDispatcher* dispatcher) { g_dispatcher = dispatcher; }

void RunOnMainThread(std::function<void()> call) {
    if (auto* d = g_dispatcher.load()) {
        d->Post(std::move(call));
        return;
    }
    auto& q = Queue();
    {
        std::lock_guard lock(q.mutex);
        q.calls.push_back(std::move(call));
    }
    q.cv.notify_all();
}

void Synchronize(const std::function<void()>& call) {
    if (IsMainThread()) {
        call();
        return;
    }
    CheckCallerIsNotWaitedFor();
    struct Done {
        std::mutex mutex;
        std::condition_variable cv;
        bool finished = false;
        std::exception_ptr error;
    };
    // Shared with the queued call, because the waiter may see `finished` and return before the
    // main thread reaches `notify_all`. `call` itself can be held by reference, as it is not
    // touched after `finished` is set.
    auto done = std::make_shared<Done>();
    auto& q = SyncQueue();
    {
        std::lock_guard lock(q.mutex);
        q.calls.push_back([done, &call] {
            try {
                call();
            } catch (...) {
                done->error = std::current_exception();
            }
            {
                // Set under the lock so that the waiter cannot miss the notification between
                // testing `finished` and going to sleep; `error` is stored before that and can
                // then be read without the lock.
                std::lock_guard lock(done->mutex);
                done->finished = true;
            }
            done->cv.notify_all();
        });
    }
    q.cv.notify_all();
    // Posted after the call is queued, so this drain cannot come too early. If the main thread has
    // served the call by then, it just finds the queue empty.
    RunOnMainThread([] { RunSynchronizedCalls(); });
    std::unique_lock lock(done->mutex);
    done->cv.wait(lock, [&] { return done->finished; });
    if (done->error) std::rethrow_exception(done->error);
}

bool RunSynchronizedCalls() { return RunQueued(SyncQueue()); }

void WaitForSynchronizedCall(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto& q = SyncQueue();
    std::unique_lock lock(q.mutex);
    // `done` is evaluated with the queue's mutex held, so it must not synchronise, notify or do
    // anything else that takes this lock.
    q.cv.wait_for(lock, limit, [&] { return !q.calls.empty() || done(); });
}

bool CheckSynchronize() { return RunQueued(Queue()); }

void WaitForMainThreadWork(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto& q = Queue();
    std::unique_lock lock(q.mutex);
    q.cv.wait_for(lock, limit, [&] { return !q.calls.empty() || done(); });
}

void NotifyMainThread() {
    // Taking each lock for a moment waits out a main thread that has tested `done` but is not yet
    // asleep; without it the notification could fall into that gap and be lost. Whatever `done`
    // reads must be changed before this call.
    for (BuiltInQueue* q : {&Queue(), &SyncQueue()}) {
        { std::lock_guard lock(q->mutex); }
        q->cv.notify_all();
    }
}

}  // namespace lurax
