// The application object. Every event goes through one funnel (`notify`): an exception that
// escapes a handler is caught there and handed to the installed exception handler (the
// error dialog), a silent abort is dropped. Input passes one ordered chain of hooks before
// it reaches a control (assistant, help pick mode, blocked windows, the main window's keys,
// activation of windows, the windows' key preview). The idle event and the fixed look of
// the program live here too. Main (GUI) thread only.
#pragma once

#include "ui/vcl/IdleDispatcher.h"

#include <QApplication>

#include <exception>
#include <functional>
#include <vector>

namespace lurax {

// Stages of the hook chain, in the order they see an event.
enum THookStage : int {
    hsNoteInput = 0,     // notes that the user acted (the online client's questions); never consumes
    hsAssistant = 1,     // the assistant's message filter
    hsHelpPick = 2,      // help pick mode swallows everything
    hsOutsideClick = 3,  // a click outside a window that closes on it (also onto a blocked one)
    hsBlocked = 4,       // input to a blocked window is dropped
    hsMainKeys = 5,      // Ctrl+Tab, Ctrl+Enter, Ctrl+F4, Shift+Pause
    hsActivate = 6,      // a press on an inactive window activates it first
    hsKeyPreview = 7,    // the key preview of the window holding the focus
};

class LurApplication : public QApplication {
public:
    // Returns true when it consumed the event.
    using THook = std::function<bool(QObject* receiver, QEvent* event)>;
    // Shows an exception that reached the funnel; `receiver` may be none.
    using TExceptionHandler = std::function<void(QObject* receiver, std::exception_ptr error)>;

    // Settings that must precede the application object (scaling policy).
    static void PrepareEnvironment();

    LurApplication(int& argc, char** argv);
    ~LurApplication() override;

    static LurApplication* Instance();

    // The fixed look: Fusion style, the classic palette, pixel-sized default font.
    static void ApplyLook();

    bool notify(QObject* receiver, QEvent* event) override;

    // Hooks of one stage run in the order they were added; Remove with the returned id.
    int AddHook(THookStage stage, THook hook);
    void RemoveHook(int id);

    // The handler of exceptions that reach the funnel; none restores the minimal handler.
    static void SetExceptionHandler(TExceptionHandler handler);
    // Hands the exception being handled (call inside a catch block) to the handler.
    static void HandleException(QObject* receiver, std::exception_ptr error);
    // The minimal handler: the message on stderr, and a plain box where a screen exists.
    static void MinimalExceptionHandler(QObject* receiver, std::exception_ptr error);
    // The text an exception shows: its class name and its message (UTF-8).
    static std::string DescribeException(std::exception_ptr error);

    IdleDispatcher& Idle() { return idle_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct HookEntry {
        int id;
        THookStage stage;
        THook hook;
    };
    std::vector<HookEntry> hooks_;  // sorted by stage, then by insertion
    int nextHookId_ = 1;
    IdleDispatcher idle_;
};

}  // namespace lurax
