// The application's idle event: handlers run once each time the event queue has been served
// and the program is about to wait, after something happened (input, a timer, a posted
// message). Work the handlers cause themselves (repaints) does not wake them again, so idle
// handlers never spin the processor. Main (GUI) thread only.
#pragma once

#include <exception>
#include <functional>
#include <map>

class QEvent;

namespace lurax {

class IdleDispatcher {
public:
    using Handler = std::function<void()>;

    // Hooks the dispatcher into the GUI thread's event loop.
    void Attach();

    int Add(Handler handler);  // returns an id for Remove
    void Remove(int id);

    // Records an event that counts as activity (called by the application's funnel).
    void NoteEvent(const QEvent* e);
    // Runs the handlers now (tests; also what the event loop does when it goes idle).
    void RunIdleNow();
    bool Pending() const { return pending_; }

    // Where an exception of a handler goes (the application's handler); the other handlers
    // still run.
    std::function<void(std::exception_ptr)> ExceptionSink;

private:
    void AboutToBlock();

    std::map<int, Handler> handlers_;
    int nextId_ = 1;
    bool pending_ = true;
    bool running_ = false;
};

}  // namespace lurax
