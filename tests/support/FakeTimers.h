// A clock the test advances by hand; the timers it makes tick on the calling thread.
#pragma once

#include "core/Timers.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace lurax::test {

// Stands in for the timer factory from construction to destruction and keeps time as a millisecond
// count that moves only in Advance. Callers own the timers; the factory holds bare pointers, which
// each timer removes in its destructor, so timers must be destroyed before the factory.
class FakeTimers final : public ITimerFactory {
public:
    FakeTimers() { SetTimerFactory(this); }
    ~FakeTimers() override { SetTimerFactory(nullptr); }

    std::unique_ptr<ITimer> CreateTimer(std::function<void()> onTick) override {
        auto t = std::make_unique<Timer>(*this, std::move(onTick));
        timers_.push_back(t.get());
        return t;
    }

    // Moves the clock on, firing every tick that falls due, in time order.
    void Advance(long ms) {
        const long end = now_ + ms;
        for (;;) {
            Timer* next = nullptr;
            for (Timer* t : timers_)
                if (t->enabled && t->due <= end && (!next || t->due < next->due)) next = t;
            if (!next) break;
            now_ = next->due;
            // The next due time is set before the tick, so a callback may stop, restart or destroy
            // its timer. With interval 1000, Advance(2500) from 0 fires at 1000 and 2000.
            next->due += next->interval;
            auto tick = next->onTick;
            tick();
        }
        now_ = end;
    }

private:
    struct Timer final : ITimer {
        Timer(FakeTimers& o, std::function<void()> f) : owner(o), onTick(std::move(f)) {}
        ~Timer() override {
            auto& v = owner.timers_;
            v.erase(std::remove(v.begin(), v.end(), this), v.end());
        }
        void SetInterval(int ms) override { interval = ms; }
        void SetEnabled(bool e) override {
            // Enabling a running timer again leaves its due time alone.
            if (e && !enabled) due = owner.now_ + interval;
            enabled = e;
        }
        bool Enabled() const override { return enabled; }
        FakeTimers& owner;
        std::function<void()> onTick;
        int interval = 1000;
        bool enabled = false;
        long due = 0;
    };
    long now_ = 0;
    std::vector<Timer*> timers_;
};

}  // namespace lurax::test
