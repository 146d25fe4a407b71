#include "core/MainThread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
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

}  // namespace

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
    struct Done {
        std::mutex mutex;
        std::condition_variable cv;
        bool finished = false;
        std::exception_ptr error;
    };
    auto done = std::make_shared<Done>();
    RunOnMainThread([done, &call] {
        try {
            call();
        } catch (...) {
            done->error = std::current_exception();
        }
        {
            std::lock_guard lock(done->mutex);
            done->finished = true;
        }
        done->cv.notify_all();
    });
    std::unique_lock lock(done->mutex);
    done->cv.wait(lock, [&] { return done->finished; });
    if (done->error) std::rethrow_exception(done->error);
}

bool CheckSynchronize() {
    auto& q = Queue();
    bool ran = false;
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(q.mutex);
            if (q.calls.empty()) return ran;
            call = std::move(q.calls.front());
            q.calls.pop_front();
        }
        call();
        ran = true;
    }
}

void WaitForMainThreadWork(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto& q = Queue();
    std::unique_lock lock(q.mutex);
    q.cv.wait_for(lock, limit, [&] { return !q.calls.empty() || done(); });
}

void NotifyMainThread() {
    auto& q = Queue();
    { std::lock_guard lock(q.mutex); }
    q.cv.notify_all();
}

}  // namespace lurax
