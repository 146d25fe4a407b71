/*
 * Runs delay, display and suppression on one timer; shown_ and suppressed_ tell Tick which phase
 * has just ended.
 */
#include "ui/TimedHint.h"

namespace lurax {

void TTimedHint::Show(const std::string& text, int delay, int duration) {
    if (suppressed_) return;
    timer_.Stop();
    if (shown_) {
        if (text != text_) {
            text_ = text;
            if (text.empty()) shown_ = false;
            Changed();
        }
        duration_ = duration;
        if (shown_) timer_.Start(duration);
        return;
    }
    if (text.empty()) return;  // the stopped timer cancels a pending hint
    text_ = text;
    duration_ = duration;
    if (delay == 0) {
        shown_ = true;
        timer_.Start(duration);
        Changed();
    } else {
        timer_.Start(delay);
    }
}

void TTimedHint::Suppress(int ms) {
    // Must precede setting suppressed_, because Show returns at once while that is on.
    Show(std::string(), 200, 1000);
    suppressed_ = true;
    timer_.Start(ms);
}

void TTimedHint::Tick() {
    if (suppressed_) {
        suppressed_ = false;
        timer_.Stop();
    } else if (shown_) {
        shown_ = false;
        timer_.Stop();
    } else {
        shown_ = true;
        // Replaces the repeating delay interval with the display time, so the next tick hides the
        // hint.
        timer_.Start(duration_);
    }
    Changed();
}

}  // namespace lurax
