#include "ui/platform/ext_Czekanie_qt.h"

#include "core/Exceptions.h"
#include "core/MainThread.h"
#include "ui/vcl/FormMessages.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <QKeyEvent>

#include <algorithm>
#include <chrono>
#include <vector>

// Delivers a key as the window system does (shortcuts first, then the focus window). Qt's
// own exported entry, the one its test library types with.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text,
                                    bool autorep, ushort count);

namespace lurax {

namespace {

bool IsUserInput(QEvent::Type t) {
    switch (t) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::InputMethod:
        case QEvent::NativeGesture:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::HoverLeave: return true;
        default: return false;
    }
}

std::vector<QPointer<QObject>>& AllowedWindows() {
    static std::vector<QPointer<QObject>> windows;
    return windows;
}

// The receiver is an allowed window, inside one, or the platform window of one.
bool InAllowedWindow(QObject* receiver) {
    for (const QPointer<QObject>& w : AllowedWindows()) {
        if (!w) continue;
        if (auto* widget = qobject_cast<QWidget*>(w.data());
            widget && receiver == static_cast<QObject*>(widget->windowHandle()))
            return true;
        for (QObject* o = receiver; o; o = o->parent())
            if (o == w) return true;
    }
    return false;
}

Qt::CursorShape ShapeOf(int cursor) { return cursor == crAppStart ? Qt::BusyCursor : Qt::WaitCursor; }

qint64 NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool IsKeyEvent(QEvent::Type t) {
    return t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride;
}

}  // namespace

// Installed on the application only while the main thread waits.
class QtWaitPump::Filter final : public QObject {
public:
    explicit Filter(QtWaitPump& pump) : pump_(pump) { qApp->installEventFilter(this); }
    ~Filter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        // An object is not freed inside a wait: the code that waits may belong to it (a window
        // whose own refresh waits, while a queued close of the same window runs in the wait).
        if (e->type() == QEvent::DeferredDelete) {
            pump_.heldDeletes_.emplace_back(receiver);
            return true;
        }
        if ((IsUserInput(e->type()) || e->type() == QEvent::Timer) && !AllowedWindows().empty() &&
            InAllowedWindow(receiver))
            return false;
        switch (e->type()) {
            case QEvent::ShortcutOverride:
                // Taken as overridden, so that no shortcut acts and the key comes to its window
                // as a plain key press, kept there.
                e->accept();
                return true;
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                // The window system's key comes to the window first, then to the focused widget.
                if (receiver->isWindowType() && e->spontaneous()) pump_.Keep(receiver, *e);
                else if (!receiver->isWidgetType() || !e->spontaneous()) ++pump_.droppedInput_;  // not a typed key
                return true;
            default: break;
        }
        if (IsUserInput(e->type())) {
            ++pump_.droppedInput_;
            return true;
        }
        // Timers of the program's objects are dropped; the platform windows' own update
        // timers drive painting and pass.
        if (e->type() == QEvent::Timer) return !receiver->isWindowType();
        if (e->type() == QEvent::Quit) pump_.quitRequested_ = true;
        return false;
    }

private:
    QtWaitPump& pump_;
};

void AllowInputDuringWaits(QObject* window, bool allow) {
    auto& v = AllowedWindows();
    v.erase(std::remove_if(v.begin(), v.end(), [window](const QPointer<QObject>& w) { return !w || w == window; }),
            v.end());
    if (allow && window) v.emplace_back(window);
}

void DropMessages(QObject* receiver, QEvent::Type type) { QCoreApplication::removePostedEvents(receiver, type); }

bool HasMessage(QObject* receiver, QEvent::Type type) { return FormMessageWaiting(receiver, type); }

QtWaitPump::QtWaitPump() = default;

QtWaitPump::~QtWaitPump() {
    delete keyOrder_.data();
    if (overrideCursor_ && qApp) QGuiApplication::restoreOverrideCursor();
}

void QtWaitPump::Wait(TWaitEvent& event) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    if (!dispatcher || !qApp) {
        event.Wait();
        return;
    }
    const int token = event.AddWaker([dispatcher] {
        dispatcher->wakeUp();
        NotifyMainThread();  // ends the pause between turns
    });
    struct Remove {
        TWaitEvent& e;
        int t;
        ~Remove() { e.RemoveWaker(t); }
    } remove{event, token};
    std::unique_ptr<Filter> filter;
    const bool main = QThread::currentThread() == qApp->thread();
    if (main) filter = std::make_unique<Filter>(*this);
    struct MainWait {
        QtWaitPump* pump;
        MainWait(QtWaitPump* p) : pump(p) {
            if (pump) ++pump->mainWaits_;
        }
        ~MainWait() {
            if (pump && --pump->mainWaits_ == 0) {
                pump->WaitEnded();
                pump->ReleaseDeletes();
            }
        }
    } mainWait{main ? this : nullptr};
    while (!event.IsSet()) {
        if (quitRequested_) Abort();
        dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
        ++turns_;
        // The event loop need not block while the filter holds the program still: a timer
        // whose tick was dropped is due again at once when it has no interval (a view's
        // delayed layout, an idle step). The main thread's wait therefore pauses after each
        // turn, and turns a few dozen times a second instead of holding a processor. The
        // pause ends early for the event and for a worker's synchronised call (a worker that
        // synchronises row by row is not slowed); paints, posted calls and kept keys come on
        // the next turn, all that are waiting then at once. A synchronised call already
        // waiting is run here, as its posted call would run it: left waiting, it would end
        // every pause at once.
        if (main && !RunSynchronizedCalls())
            WaitForSynchronizedCall([&event] { return event.IsSet(); }, std::chrono::milliseconds(kPauseMs));
    }
}

void QtWaitPump::Keep(QObject* receiver, const QEvent& e) {
    const auto& k = static_cast<const QKeyEvent&>(e);
    typedAhead_.push_back(Key{k.type(), k.key(), k.modifiers(), k.text(), k.isAutoRepeat(),
                              static_cast<ushort>(std::max(1, k.count())), static_cast<QWindow*>(receiver), NowMs()});
}

// Installed on the application for good (after a wait's own filter, which goes first). Outside
// waits it keeps the order of the keys: the window system's keys that come while keys typed
// earlier still wait for their turns queue up behind them, so a key typed later never acts
// before one typed earlier (a symbol typed through a wait would otherwise come out with two
// digits swapped). And in the moment after a proposal showed it drops every key but Esc.
class QtWaitPump::KeyOrder final : public QObject {
public:
    explicit KeyOrder(QtWaitPump& pump) : pump_(pump) { qApp->installEventFilter(this); }
    ~KeyOrder() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (pump_.replaying_ &&
            (t == QEvent::Shortcut || (receiver->isWindowType() && t != QEvent::ShortcutOverride && IsKeyEvent(t)))) {
            pump_.replaying_ = false;  // the kept key reached its window or shortcut: it acts
            return false;
        }
        if (!IsKeyEvent(t) || pump_.mainWaits_ > 0) return false;
        if (pump_.InProposalMoment() && !pump_.replaying_) {
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
                if (t == QEvent::KeyPress) pump_.ProposalAnswered();
                return false;
            }
            if (t == QEvent::ShortcutOverride) e->accept();  // no shortcut acts either
            if (t == QEvent::KeyPress) pump_.DropInProposalMoment(NowMs());
            return true;
        }
        if (pump_.replaying_ || (pump_.typedAhead_.empty() && pump_.keyHolds_ == 0)) return false;
        if (t == QEvent::ShortcutOverride) {
            // No shortcut acts ahead of its turn either: the key comes as a plain press, kept.
            e->accept();
            return true;
        }
        if (!receiver->isWindowType() || !e->spontaneous()) return false;
        pump_.Keep(receiver, *e);
        pump_.AskDelivery();
        return true;
    }

private:
    QtWaitPump& pump_;
};

void QtWaitPump::WatchKeys() {
    if (!keyOrder_ && qApp && QThread::currentThread() == qApp->thread()) keyOrder_ = new KeyOrder(*this);
}

// The keys go only once the program is back in its event loop: what ended the wait finishes
// first. A message box that opens before then (the wait's error or question) drops them
// (`DropTypedAhead`); any other window the wait's end opens takes them, as typed.
void QtWaitPump::WaitEnded() {
    if (proposalShowing_)
        QMetaObject::invokeMethod(
            qApp, [this] { ProposalShown(); }, Qt::QueuedConnection);
    if (typedAhead_.empty()) return;
    WatchKeys();
    AskDelivery();
}

void QtWaitPump::HoldKeys(bool hold) {
    if (!qApp || QThread::currentThread() != qApp->thread()) return;
    if (hold) {
        ++keyHolds_;
        WatchKeys();
    } else if (keyHolds_ > 0 && --keyHolds_ == 0 && mainWaits_ == 0 && !typedAhead_.empty()) {
        AskDelivery();
    }
}

void QtWaitPump::AskDelivery() {
    if (deliveryAsked_) return;
    deliveryAsked_ = true;
    QMetaObject::invokeMethod(
        qApp, [this] { Deliver(); }, Qt::QueuedConnection);
}

// One key a step: a key that opens a window gets the next keys in that window, as typed.
void QtWaitPump::Deliver() {
    deliveryAsked_ = false;
    if (mainWaits_ > 0 || keyHolds_ > 0 || typedAhead_.empty()) return;  // the wait's or hold's end delivers them
    Key k = std::move(typedAhead_.front());
    typedAhead_.pop_front();
    if (!typedAhead_.empty()) AskDelivery();
    // A key is judged by when it was typed, not by when its turn came: one typed in the moment
    // a proposal showed stays out of it however late it is handed over.
    if (k.typedAt < proposalUntil_ && k.key != Qt::Key_Escape) {
        if (k.type == QEvent::KeyPress) DropInProposalMoment(k.typedAt);
        return;
    }
    if (k.key == Qt::Key_Escape && k.type == QEvent::KeyPress && InProposalMoment()) ProposalAnswered();
    QWindow* target = QGuiApplication::focusWindow();
    if (!target) target = k.window;
    if (!target) {
        if (k.type == QEvent::KeyPress) ++droppedInput_;
        return;
    }
    replaying_ = true;
    qt_handleKeyEvent(target, k.type, k.key, k.modifiers, k.text, k.autoRepeat, k.count);
    replaying_ = false;
}

// The objects whose freeing a wait held back go once the program is back in its event loop.
void QtWaitPump::ReleaseDeletes() {
    std::vector<QPointer<QObject>> held;
    held.swap(heldDeletes_);
    for (const QPointer<QObject>& o : held)
        if (o) o->deleteLater();
}

void QtWaitPump::DropTypedAhead() {
    droppedInput_ += static_cast<int>(typedAhead_.size());
    typedAhead_.clear();
}

// The kept keys go at once; those typed until a moment after the proposal is on screen (the
// program back in its event loop with it) are dropped as they come, or when their turn comes.
void QtWaitPump::GuardProposal() {
    const std::size_t before = typedAhead_.size();
    typedAhead_.erase(
        std::remove_if(typedAhead_.begin(), typedAhead_.end(), [](const Key& k) { return k.key != Qt::Key_Escape; }),
        typedAhead_.end());
    droppedInput_ += static_cast<int>(before - typedAhead_.size());
    if (!qApp || QThread::currentThread() != qApp->thread()) return;
    WatchKeys();
    proposalUntil_ = NowMs() + kProposalGuardMs;
    if (proposalShowing_) return;
    proposalShowing_ = true;
    QMetaObject::invokeMethod(
        qApp, [this] { ProposalShown(); }, Qt::QueuedConnection);
}

// A wait that runs the queued call is not yet the proposal on screen: its end asks again.
void QtWaitPump::ProposalShown() {
    if (!proposalShowing_ || mainWaits_ > 0) return;
    proposalShowing_ = false;
    proposalUntil_ = std::max(proposalUntil_, NowMs() + kProposalGuardMs);
}

bool QtWaitPump::InProposalMoment() const { return proposalShowing_ || NowMs() < proposalUntil_; }

// Keys typed in one go belong together: the moment lasts until a pause in the typing, so the
// tail of what was typed ahead for what the user expected never lands in the proposal, however
// slowly the keys come.
void QtWaitPump::DropInProposalMoment(qint64 typedAt) {
    ++droppedInput_;
    proposalUntil_ = std::max(proposalUntil_, typedAt + kProposalGuardMs);
}

// An Esc declined the proposal: the keys typed after it are meant for what shows instead.
void QtWaitPump::ProposalAnswered() {
    proposalShowing_ = false;
    proposalUntil_ = 0;
}

void QtWaitPump::ProcessMessages() {
    if (qApp && QThread::currentThread() == qApp->thread()) QCoreApplication::processEvents();
}

bool QtWaitPump::Terminated() { return quitRequested_ || QCoreApplication::closingDown(); }

void QtWaitPump::UpdateAllForms() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void QtWaitPump::ApplyCursor(int cursor) {
    if (cursor == crDefault) {
        if (overrideCursor_) QGuiApplication::restoreOverrideCursor();
        overrideCursor_ = false;
    } else if (overrideCursor_) {
        QGuiApplication::changeOverrideCursor(QCursor(ShapeOf(cursor)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(ShapeOf(cursor)));
        overrideCursor_ = true;
    }
}

}  // namespace lurax
