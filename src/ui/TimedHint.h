// The timed hint of the hint bar as a state machine over one timer: idle -> pending (the
// delay runs) -> shown (the duration runs) -> idle, and a suppression that ignores new hints
// for a while. The timer is an interface, so tests drive the machine with a fake clock.
// Plain code without Qt: main thread only (the timer ticks there).
#pragma once

#include <functional>
#include <string>

namespace lurax {

class IHintTimer {
public:
    virtual ~IHintTimer() = default;
    virtual void Start(int ms) = 0;  // (re)starts with the interval; ticks repeat
    virtual void Stop() = 0;
};

class TTimedHint {
public:
    explicit TTimedHint(IHintTimer& timer) : timer_(timer) {}

    // A hint shown after `delay` ms for `duration` ms (delay 0: at once). While a hint is
    // shown another text replaces it and restarts the duration; an empty text hides or
    // cancels it. Ignored while hints are suppressed.
    void Show(const std::string& text, int delay, int duration);
    // Hides or cancels any hint and ignores new ones for `ms` milliseconds.
    void Suppress(int ms);
    // The timer fired.
    void Tick();

    bool Shown() const { return shown_; }
    bool Suppressed() const { return suppressed_; }
    const std::string& Text() const { return text_; }

    // Called whenever what the bar shows may have changed.
    std::function<void()> OnChange;

private:
    void Changed() {
        if (OnChange) OnChange();
    }

    IHintTimer& timer_;
    std::string text_;
    int duration_ = 0;
    bool shown_ = false;
    bool suppressed_ = false;
};

}  // namespace lurax
