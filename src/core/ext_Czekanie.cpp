/*
 * Lets a thread wait for an event while the main thread goes on serving its queued calls, and
 * keeps the stack of busy cursors. WaitWithMessages marks the wait in flags and hands it to the
 * installed pump, or else to the built-in one; wakers registered on a TWaitEvent let SetEvent
 * rouse a pump that sleeps on something other than the event. Cursor calls change the stack on the
 * main thread and then show its top through the pump.
 */
#include "core/ext_Czekanie.h"

#include "core/Exceptions.h"
#include "core/MainThread.h"

#include <atomic>
#include <thread>
#include <vector>

namespace lurax {

// ---- TWaitEvent

void TWaitEvent::SetEvent() {
    // The wakers are copied here and called unlocked, so one of them may use this event without a
    // deadlock.
    std::vector<std::function<void()>> wakers;
    {
        std::lock_guard lock(mutex_);
        set_ = true;
        for (auto& [token, w] : wakers_) wakers.push_back(w);
    }
    cv_.notify_all();
    for (auto& w : wakers) w();
}

void TWaitEvent::ResetEvent() {
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool TWaitEvent::IsSet() const {
    std::lock_guard lock(mutex_);
    return set_;
}

void TWaitEvent::Wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return set_; });
}

bool TWaitEvent::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [&] { return set_; });
}

int TWaitEvent::AddWaker(std::function<void()> waker) {
    std::lock_guard lock(mutex_);
    // Tokens count up from 1, so a removed one is not handed out again.
    wakers_[++nextToken_] = std::move(waker);
    return nextToken_;
}

void TWaitEvent::RemoveWaker(int token) {
    std::lock_guard lock(mutex_);
    wakers_.erase(token);
}

namespace {

// Without windows: the main thread runs its queued calls while it waits.
class BuiltInPump final : public IWaitPump {
public:
    void Wait(TWaitEvent& event) override {
        if (!IsMainThread()) {
            event.Wait();
            return;
        }
        // Registered before the first IsSet check, so a SetEvent that comes after the check still
        // wakes this thread. Remove takes the waker off even when a queued call throws.
        const int token = event.AddWaker([] { NotifyMainThread(); });
        struct Remove {
            TWaitEvent& e;
            int t;
            ~Remove() { e.RemoveWaker(t); }
        } remove{event, token};
        for (;;) {
            // Served before the check, so queued calls get a turn even if the event is set
            // already.
            CheckSynchronize();
            if (event.IsSet()) return;
            WaitForMainThreadWork([&] { return event.IsSet(); }, std::chrono::seconds(1));
        }
    }
    void ProcessMessages() override {
        if (IsMainThread()) CheckSynchronize();
    }
    bool Terminated() override { return false; }
    void UpdateAllForms() override {}
    void ApplyCursor(int) override {}
};

IWaitPump* g_pump = nullptr;
std::atomic<int> g_mainWaiting{0};  // depth: a wait may start inside another's pump
thread_local bool t_waiting = false;
bool g_idleDone = true;
std::vector<int> g_cursors;
int g_screenCursor = crDefault;

}  // namespace

void SetWaitPump(IWaitPump* pump) { g_pump = pump; }

IWaitPump& WaitPump() {
    static BuiltInPump builtIn;
    return g_pump ? *g_pump : builtIn;
}

void WaitWithMessages(TWaitEvent& event) {
    const bool main = IsMainThread();
    struct Flags {
        bool main;
        // Putting back the outer value, not false, keeps ThreadWaiting() true when a wait started
        // inside another one ends.
        bool outer = t_waiting;
        Flags(bool m) : main(m) {
            t_waiting = true;
            if (main) ++g_mainWaiting;
        }
        ~Flags() {
            t_waiting = outer;
            if (main) --g_mainWaiting;
        }
    } flags(main);
    WaitPump().Wait(event);
}

bool MainThreadWaiting() { return g_mainWaiting > 0; }
bool ThreadWaiting() { return t_waiting; }
bool IdleDone() { return g_idleDone; }

void HandleOneMessage() {
    g_idleDone = false;
    struct Restore {
        ~Restore() { g_idleDone = true; }
    } restore;
    WaitPump().ProcessMessages();
}

void UpdateAllForms() { WaitPump().UpdateAllForms(); }

void Czekaj(int milliseconds) { CzekajKrokami(milliseconds, 100); }

void CzekajKrokami(int milliseconds, int step) {
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::milliseconds(milliseconds);
    // The time is checked after each step, so at least one step is slept: Czekaj(250) ends after
    // about 300 ms and Czekaj(0) after about 100.
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(step > 0 ? step : 1));
        WaitPump().ProcessMessages();
        if (WaitPump().Terminated()) Abort();
    } while (std::chrono::steady_clock::now() - start <= limit);
}

void BusyCursor(bool push, bool startUp) {
    // The cursor is the main thread's: data sets read on a search thread show nothing, and
    // must not touch the stack the windows use.
    if (!IsMainThread()) return;
    // With startUp, a default cursor leads to crAppStart, while an hourglass already shown is
    // pushed again as crHourGlass. Either way one entry is added, so each push needs its own pop.
    if (push) g_cursors.push_back(startUp && g_screenCursor != crHourGlass ? crAppStart : crHourGlass);
    else if (!g_cursors.empty()) g_cursors.pop_back();
    ApplyBusyCursor();
}

void NormalCursor(bool push) {
    if (!IsMainThread()) return;
    if (push) g_cursors.push_back(crDefault);
    else if (!g_cursors.empty()) g_cursors.pop_back();
    ApplyBusyCursor();
}

void ApplyBusyCursor() {
    // Worked out from the stack alone, so it also replaces a cursor set by AppStartCursor, which
    // pushes nothing.
    g_screenCursor = g_cursors.empty() ? crDefault : g_cursors.back();
    WaitPump().ApplyCursor(g_screenCursor);
}

void AppStartCursor() {
    if (g_screenCursor == crHourGlass) return;
    g_screenCursor = crAppStart;
    WaitPump().ApplyCursor(g_screenCursor);
}

int ScreenCursor() { return g_screenCursor; }
std::size_t BusyCursorDepth() { return g_cursors.size(); }

}  // namespace lurax
