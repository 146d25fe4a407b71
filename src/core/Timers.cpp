/*
 * Provides the timers used when no other factory is installed: each has a thread that waits out
 * the interval and then queues a tick to the main thread. The settings sit in a State block,
 * guarded by its mutex and shared with that thread and the queued ticks. Each change raises a
 * generation number, which restarts the wait and voids older queued ticks.
 */
#include "core/Timers.h"

#include "core/MainThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace lurax {

namespace {

// A timer thread that sleeps for the interval and queues the tick to the main thread.
class ThreadTimer final : public ITimer {
public:
    explicit ThreadTimer(std::function<void()> onTick) : s_(std::make_shared<State>()) {
        s_->onTick = std::move(onTick);
        thread_ = std::thread([s = s_] { Run(s); });
    }
    // Joins with the mutex released, because the thread needs it to see stop. A tick still queued
    // keeps State alive, finds stop set and does not call onTick.
    ~ThreadTimer() override {
        {
            std::lock_guard lock(s_->mutex);
            s_->stop = true;
        }
        s_->cv.notify_all();
        thread_.join();
    }
    void SetInterval(int milliseconds) override {
        Change([&] { s_->interval = milliseconds; });
    }
    void SetEnabled(bool enabled) override {
        Change([&] { s_->enabled = enabled; });
    }
    bool Enabled() const override {
        std::lock_guard lock(s_->mutex);
        return s_->enabled;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable cv;
        bool enabled = false;
        bool stop = false;
        int interval = 1000;
        unsigned generation = 0;  // every change drops the ticks queued before it
        std::function<void()> onTick;
    };

    template <typename F>
    void Change(F&& f) {
        {
            std::lock_guard lock(s_->mutex);
            f();
            ++s_->generation;
        }
        s_->cv.notify_all();
    }

    static void Run(const std::shared_ptr<State>& s) {
        std::unique_lock lock(s->mutex);
        while (!s->stop) {
            if (!s->enabled) {
                s->cv.wait(lock);
                continue;
            }
            // The wait belongs to this generation: with an interval of 1000, SetInterval(200)
            // after 700 ms ends it without a tick, and a full 200 ms starts from there.
            const unsigned gen = s->generation;
            const auto interval = std::chrono::milliseconds(s->interval);
            if (s->cv.wait_for(lock, interval, [&] { return s->stop || s->generation != gen; })) continue;
            RunOnMainThread([s, gen] {
                std::function<void()> tick;
                {
                    std::lock_guard l(s->mutex);
                    if (s->stop || !s->enabled || s->generation != gen) return;
                    // Copied out so that onTick runs unlocked and may itself call SetInterval or
                    // SetEnabled, which take the mutex.
                    tick = s->onTick;
                }
                tick();
            });
        }
    }

    std::shared_ptr<State> s_;
    std::thread thread_;
};

class ThreadTimerFactory final : public ITimerFactory {
public:
    std::unique_ptr<ITimer> CreateTimer(std::function<void()> onTick) override {
        return std::make_unique<ThreadTimer>(std::move(onTick));
    }
};

ITimerFactory* g_factory = nullptr;

}  // namespace

// The factory is not owned; timers already made keep working as they were.
void SetTimerFactory(ITimerFactory* factory) { g_factory = factory; }

ITimerFactory& TimerFactory() {
    static ThreadTimerFactory builtIn;
    return g_factory ? *g_factory : builtIn;
}

}  // namespace lurax
