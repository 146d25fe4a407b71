// A timer driven by a fake clock: Advance(ms) fires every tick that falls due, in order.
#pragma once

#include "ui/TimedHint.h"

#include <functional>

namespace lurax::test {

class FakeHintTimer : public IHintTimer {
public:
    std::function<void()> OnTick;

    void Start(int ms) override {
        interval_ = ms;
        due_ = now_ + ms;
        running_ = true;
    }
    void Stop() override { running_ = false; }

    void Advance(int ms) {
        const long long end = now_ + ms;
        while (running_ && due_ <= end) {
            now_ = due_;
            due_ = now_ + (interval_ > 0 ? interval_ : 1);  // repeats until stopped or restarted
            if (OnTick) OnTick();
        }
        now_ = end;
    }
    bool Running() const { return running_; }
    int Interval() const { return interval_; }

private:
    long long now_ = 0, due_ = 0;
    int interval_ = 0;
    bool running_ = false;
};

}  // namespace lurax::test
