// Waits that keep the program's windows painted while user input is blocked, the message
// routines around them and the stack of busy cursors. The work that needs the window system
// goes through `IWaitPump`: the qt library installs the real one; the built-in pump serves
// programs and tests without windows (it runs the main thread's queued calls while waiting).
// `WaitWithMessages` may be called from any thread; the rest from the main thread only.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>

namespace lurax {

// A manual-reset event: what a thread waits for and another thread signals.
class TWaitEvent {
public:
    void SetEvent();
    void ResetEvent();
    bool IsSet() const;
    void Wait();
    bool WaitFor(std::chrono::milliseconds timeout);  // true when set in time
    // Called on the signalling thread each time the event becomes set (pumps use this to
    // wake their thread). Returns a token for RemoveWaker.
    int AddWaker(std::function<void()> waker);
    void RemoveWaker(int token);

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool set_ = false;
    int nextToken_ = 0;
    std::map<int, std::function<void()>> wakers_;
};

// Cursor codes of the program.
enum TCursor : int { crDefault = 0, crHourGlass = -11, crAppStart = -19 };

class IWaitPump {
public:
    virtual ~IWaitPump() = default;
    // Waits until the event is set while the calling thread's windows stay painted and its
    // queued calls run; nothing the user does acts meanwhile, and timer ticks are dropped.
    // Keys typed during a wait of the main thread are kept in order and delivered once the
    // program is back in its event loop (typing ahead), unless a message box comes first;
    // clicks and other pointer input are dropped. A request to close the program ends the
    // wait with EAbort and stays in force.
    virtual void Wait(TWaitEvent& event) = 0;
    // Drops the keys typed ahead and not yet delivered: a message box is about to ask, and no
    // key typed before the user read it may answer it (main thread).
    virtual void DropTypedAhead() {}
    // A proposal the program makes by itself is about to show: the keys typed ahead, and those
    // that come in the moment before a person could have seen it, were meant for what the user
    // expected instead and are dropped; an Esc among them still comes, and declines it (main
    // thread).
    virtual void GuardProposal() {}
    // While held (holds nest), the keys typed are kept as in a wait and none is delivered:
    // something a key asked for is still to open and takes them once it has (main thread).
    virtual void HoldKeys(bool hold) { (void)hold; }
    // Handles what is pending now, without waiting (main thread).
    virtual void ProcessMessages() = 0;
    // True once the program has been asked to end.
    virtual bool Terminated() = 0;
    // Repaints at once what waits to be repainted.
    virtual void UpdateAllForms() = 0;
    // Shows the cursor (one of TCursor) over the program's windows.
    virtual void ApplyCursor(int cursor) = 0;
};

void SetWaitPump(IWaitPump* pump);  // nullptr: the built-in pump
IWaitPump& WaitPump();

// Waits for the event as `IWaitPump::Wait` describes, with the waiting flags set.
void WaitWithMessages(TWaitEvent& event);
bool MainThreadWaiting();  // the main thread is inside WaitWithMessages
bool ThreadWaiting();      // the calling thread is inside WaitWithMessages
bool IdleDone();           // what the main window's idle step reports

// Handles what is pending with the idle-done flag false (true again afterwards).
void HandleOneMessage();
void UpdateAllForms();

// Sleeps in steps, handling messages after each, until more than the time has passed;
// ends with EAbort when the program is closing. Czekaj(ms) uses steps of 100 ms.
void Czekaj(int milliseconds);
void CzekajKrokami(int milliseconds, int step);

// The busy-cursor stack of the main thread; calls from other threads do nothing. Push adds
// the hourglass (or, with startUp, the application-start cursor unless the hourglass shows
// already); pop removes the top entry, if any.
void BusyCursor(bool push, bool startUp = false);
void ApplyBusyCursor();
void AppStartCursor();
int ScreenCursor();  // the cursor last applied
std::size_t BusyCursorDepth();

// The ordinary pointer on top of the stack for a scope: a message box or a question is
// answered with it whatever wait is under way behind it; the busy cursor comes back after.
void NormalCursor(bool push);
class TNormalCursorScope {
public:
    TNormalCursorScope() { NormalCursor(true); }
    ~TNormalCursorScope() { NormalCursor(false); }
    TNormalCursorScope(const TNormalCursorScope&) = delete;
    TNormalCursorScope& operator=(const TNormalCursorScope&) = delete;
};

// Pushes the busy cursor for a scope.
class TBusyCursorScope {
public:
    explicit TBusyCursorScope(bool startUp = false) { BusyCursor(true, startUp); }
    ~TBusyCursorScope() { BusyCursor(false); }
    TBusyCursorScope(const TBusyCursorScope&) = delete;
    TBusyCursorScope& operator=(const TBusyCursorScope&) = delete;
};

}  // namespace lurax
