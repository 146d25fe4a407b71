// The Qt wait pump: while a thread waits, its windows are painted and its queued calls run,
// but no user input acts: mouse, wheel, touch, shortcut and context-menu events are dropped,
// and so are the ticks of the program's timers (a wait never runs an autosave; the main
// thread's wait pauses a moment between turns, so a timer it keeps dropping never spins it). Keys typed
// while the main thread waits are kept in order and delivered, one per turn of the event loop,
// once the wait is over, to the window that has the focus then; keys typed before the last of
// them was delivered queue up behind them (none overtakes another); a message box shown before
// they are delivered drops them all (no key typed before a box may answer it). A request to
// quit the program ends the wait with EAbort and stays in force. `HoldKeys` keeps keys as a
// wait does, without waiting, until its last hold ends. Main thread, except `Wait`,
// which any thread may call (a thread without a Qt event loop simply blocks).
#pragma once

#include "core/ext_Czekanie.h"

#include <QEvent>
#include <QPointer>
#include <QString>

#include <deque>
#include <vector>

class QObject;
class QWindow;

namespace lurax {

// Removes every pending posted event of the type for the receiver. Main thread only.
void DropMessages(QObject* receiver, QEvent::Type type);
// Whether a message of the type, posted with `PostFormMessage` (the program's own messages),
// waits for the receiver. Main thread only.
bool HasMessage(QObject* receiver, QEvent::Type type);

// An object that must stay alive while the main thread waits: a window answering a
// question asked by the very worker the wait depends on, or the transfer monitor whose
// window shows that the wait goes on. Input and timers of the object and of everything
// inside it pass the wait's filter. Main thread only; the object is forgotten when it goes.
void AllowInputDuringWaits(QObject* window, bool allow);

class QtWaitPump final : public IWaitPump {
public:
    QtWaitPump();
    ~QtWaitPump() override;
    void Wait(TWaitEvent& event) override;
    void ProcessMessages() override;
    bool Terminated() override;
    void UpdateAllForms() override;
    void ApplyCursor(int cursor) override;
    void DropTypedAhead() override;
    void GuardProposal() override;
    void HoldKeys(bool hold) override;
    // How long after a proposal shows (the program is back in its event loop with it), and
    // after each key typed in that moment, the keys typed are taken as typed before it.
    static constexpr int kProposalGuardMs = 400;

    // The longest pause of the main thread's wait between two turns of its event loop.
    static constexpr int kPauseMs = 20;

    int DroppedInput() const { return droppedInput_; }                       // since the pump was made
    int Turns() const { return turns_; }                                     // of the waits' loops, since then
    int TypedAhead() const { return static_cast<int>(typedAhead_.size()); }  // kept, not yet delivered
    void ClearQuitRequest() { quitRequested_ = false; }

private:
    class Filter;
    friend class Filter;
    class KeyOrder;
    struct Key {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool autoRepeat;
        ushort count;
        QPointer<QWindow> window;
        qint64 typedAt;  // ms of the steady clock, when it came from the window system
    };
    void Keep(QObject* receiver, const QEvent& e);
    void WaitEnded();
    void AskDelivery();
    void Deliver();
    void WatchKeys();
    void ProposalShown();
    bool InProposalMoment() const;
    void DropInProposalMoment(qint64 typedAt);
    void ProposalAnswered();
    void ReleaseDeletes();

    int droppedInput_ = 0;
    int turns_ = 0;
    bool quitRequested_ = false;
    bool overrideCursor_ = false;
    int mainWaits_ = 0;  // depth of the main thread's waits
    int keyHolds_ = 0;   // holds of `HoldKeys`: keys are kept, none delivered
    std::deque<Key> typedAhead_;
    QPointer<QObject> keyOrder_;                  // installed for good once keys were kept or a proposal guarded
    bool deliveryAsked_ = false;                  // a delivery step is queued
    bool replaying_ = false;                      // a kept key is on its way to its window, not yet there
    bool proposalShowing_ = false;                // a proposal's moment starts once the event loop has it
    qint64 proposalUntil_ = 0;                    // keys typed before this moment (steady ms) never act in it
    std::vector<QPointer<QObject>> heldDeletes_;  // freed by `deleteLater` during a wait
};

}  // namespace lurax
