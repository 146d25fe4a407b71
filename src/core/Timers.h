// Timers whose ticks run on the main thread. The qt library installs Qt's timers; tests
// install a fake clock they advance by hand; the built-in timers run a thread each and
// queue their ticks to the main thread (see MainThread.h). Main thread only.
#pragma once

#include <functional>
#include <memory>

namespace lurax {

class ITimer {
public:
    virtual ~ITimer() = default;
    virtual void SetInterval(int milliseconds) = 0;
    // Enabling starts a full interval; a tick already queued when the timer is disabled
    // or destroyed is dropped.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
};

class ITimerFactory {
public:
    virtual ~ITimerFactory() = default;
    // A disabled timer with an interval of 1000 ms that calls onTick on the main thread.
    virtual std::unique_ptr<ITimer> CreateTimer(std::function<void()> onTick) = 0;
};

void SetTimerFactory(ITimerFactory* factory);  // nullptr: the built-in timers
ITimerFactory& TimerFactory();

}  // namespace lurax
