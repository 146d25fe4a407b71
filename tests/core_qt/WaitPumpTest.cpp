#include "core/Exceptions.h"
#include "core/MainThread.h"
#include "core/ThreadMgr.h"
#include "core/ext_Czekanie.h"
#include "ui/platform/ext_Czekanie_qt.h"
#include "ui/vcl/FormMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTest>
#include <QPaintEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace lurax {
namespace {

using namespace std::chrono_literals;

class Probe : public QWidget {
public:
    int keys = 0, paints = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void paintEvent(QPaintEvent*) override { ++paints; }
};

QtWaitPump& Pump() { return dynamic_cast<QtWaitPump&>(WaitPump()); }

TEST(QtWait, PaintsButDropsInputAndTimersUntilSignalled) {
    Probe probe;
    probe.resize(50, 50);
    probe.show();
    QCoreApplication::processEvents();
    const int paintsBefore = probe.paints;

    int autosaves = 0;
    QTimer autosave;
    QObject::connect(&autosave, &QTimer::timeout, [&] { ++autosaves; });
    autosave.start(5);

    TWaitEvent done;
    std::atomic<bool> ranQueued{false};
    std::thread worker([&] {
        std::this_thread::sleep_for(30ms);
        Synchronize([&] {
            ranQueued = true;
            // Posted during the wait: the key is dropped, the repaint done.
            QCoreApplication::postEvent(&probe, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
            probe.update();
        });
        std::this_thread::sleep_for(60ms);
        done.SetEvent();
    });
    WaitWithMessages(done);
    worker.join();
    autosave.stop();

    EXPECT_TRUE(ranQueued);
    EXPECT_EQ(probe.keys, 0);
    EXPECT_GT(probe.paints, paintsBefore);
    EXPECT_EQ(autosaves, 0);
    EXPECT_GE(Pump().DroppedInput(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.keys, 0);  // lost, not postponed
}

// A window closed by a call that runs during a wait is freed after it: the code that waits may
// be the window's own.
// A timer of no interval is due again as soon as its dropped tick is gone: a wait for a slow
// answer behind it turns a few dozen times a second, not as fast as the processor allows,
// keeps painting, and the timer ticks again once the wait is over.
TEST(QtWait, ATimerOfNoIntervalDoesNotSpinTheWait) {
    Probe probe;
    probe.resize(50, 50);
    probe.show();
    QCoreApplication::processEvents();
    int ticks = 0;
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, [&] { ++ticks; });
    idle.start(0);

    TWaitEvent done;
    std::thread worker([&] {
        std::this_thread::sleep_for(100ms);
        Synchronize([&] { probe.update(); });
        std::this_thread::sleep_for(300ms);
        done.SetEvent();
    });
    const int paintsBefore = probe.paints;
    const int turnsBefore = Pump().Turns();
    const auto start = std::chrono::steady_clock::now();
    WaitWithMessages(done);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    worker.join();

    const int turns = Pump().Turns() - turnsBefore;
    // A few turns a pause (a paint, the call, the event loop's own steps come between them);
    // a wait that spins turns thousands of times in that time.
    EXPECT_LE(turns, 5 * (ms.count() / QtWaitPump::kPauseMs) + 40) << "in " << ms.count() << " ms";
    EXPECT_GT(probe.paints, paintsBefore);
    EXPECT_EQ(ticks, 0);
    for (int i = 0; i < 5 && ticks == 0; ++i) QCoreApplication::processEvents();
    EXPECT_GT(ticks, 0);
}

TEST(QtWait, AnObjectIsFreedOnlyAfterTheWaitDuringWhichItWasClosed) {
    QPointer<QObject> window = new QObject;
    TWaitEvent done;
    std::atomic<bool> aliveInTheWait{false};
    std::thread worker([&] {
        Synchronize([&] { window->deleteLater(); });
        std::this_thread::sleep_for(30ms);
        Synchronize([&] { aliveInTheWait = !window.isNull(); });
        done.SetEvent();
    });
    WaitWithMessages(done);
    worker.join();

    EXPECT_TRUE(aliveInTheWait);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST(QtWait, DropMessagesRemovesOnlyThatKind) {
    Probe probe;
    QCoreApplication::postEvent(&probe, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
    DropMessages(&probe, QEvent::KeyPress);
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.keys, 0);
    QCoreApplication::postEvent(&probe, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    DropMessages(&probe, QEvent::User);
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.keys, 1);
}

// A posted message waits until it is handled, dropped or its receiver goes; only its own
// type and receiver count.
TEST(QtWait, HasMessageSeesThePostedMessagesThatWait) {
    Probe probe, inny;
    const QEvent::Type typ = FormMessageType(0x7F0);
    EXPECT_FALSE(HasMessage(&probe, typ));
    PostFormMessage(&probe, typ);
    PostFormMessage(&probe, typ);
    EXPECT_TRUE(HasMessage(&probe, typ));
    EXPECT_FALSE(HasMessage(&probe, FormMessageType(0x7F1)));
    EXPECT_FALSE(HasMessage(&inny, typ));
    QCoreApplication::processEvents();
    EXPECT_FALSE(HasMessage(&probe, typ));

    PostFormMessage(&probe, typ);
    DropMessages(&probe, typ);
    EXPECT_FALSE(HasMessage(&probe, typ));

    auto znika = std::make_unique<Probe>();
    QObject* adres = znika.get();
    PostFormMessage(adres, typ);
    EXPECT_TRUE(HasMessage(adres, typ));
    znika.reset();
    EXPECT_FALSE(HasMessage(adres, typ));
}

TEST(QtWait, QuittingEndsTheWaitWithASilentAbort) {
    TWaitEvent never;
    QTimer::singleShot(0, [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); });
    EXPECT_THROW(WaitWithMessages(never), EAbort);
    EXPECT_FALSE(MainThreadWaiting());
    EXPECT_TRUE(Pump().Terminated());  // the request stays in force
    EXPECT_THROW(Czekaj(0), EAbort);
    Pump().ClearQuitRequest();
}

TEST(QtWait, BusyCursorShowsOverTheWindows) {
    BusyCursor(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    BusyCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(QtWait, JobManagerRunsThroughTheEventLoop) {
    auto pumpUntil = [](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    };
    std::string log;
    {
        TThreadMgr m;
        m.OnJobBefore = [&](TThreadMgr*, TJobThread*) { log += "B"; };
        m.OnJobAfter = [&](TThreadMgr*, TJobThread*) { log += "A"; };
        m.StartJob(0);
        pumpUntil([&] { return log == "BA"; });
        EXPECT_EQ(m.State(), 0);
    }
    EXPECT_EQ(log, "BA");
    pumpUntil([] { return TJobThread::Alive() == 0; });
    EXPECT_EQ(TJobThread::Alive(), 0);
}

// ---- Typing ahead: keys typed while the program waits act once it is back.

class Writer : public QWidget {
public:
    std::string text;
    int clicks = 0, shortcuts = 0;
    Writer() {
        setFocusPolicy(Qt::StrongFocus);
        auto* s = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
        QObject::connect(s, &QShortcut::activated, [this] { text += "^K"; });
    }

protected:
    void keyPressEvent(QKeyEvent* e) override { text += e->text().toStdString(); }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

// Keys as the window system brings them to a window.
void Type(QWindow* w, const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(w, *c);
}

// A shown, focused window that takes keys as the window system brings them.
struct Typing {
    Writer w;
    Typing() {
        w.resize(80, 40);
        w.show();
        w.activateWindow();
        w.setFocus();
        QCoreApplication::processEvents();
    }
    QWindow* Window() { return w.windowHandle(); }
    // Types while the main thread waits, from a worker through the main thread's queue.
    void TypeDuringWait(const std::function<void(QWindow*)>& type) {
        TWaitEvent done;
        std::thread worker([&] {
            std::this_thread::sleep_for(20ms);
            Synchronize([&] { type(Window()); });
            std::this_thread::sleep_for(20ms);
            done.SetEvent();
        });
        WaitWithMessages(done);
        worker.join();
    }
    // Turns of the event loop until nothing more comes.
    static void Settle() {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    }
};

TEST(QtTypeAhead, KeysTypedDuringAWaitArriveInOrderAfterItAndClicksStayDropped) {
    Typing t;
    t.TypeDuringWait([](QWindow* w) {
        Type(w, "ab1");
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::keyClick(w, Qt::Key_K, Qt::ControlModifier);
        Type(w, "c");
    });
    // Nothing acted during the wait; the keys wait for the program's event loop.
    EXPECT_EQ(t.w.text, "");
    EXPECT_EQ(Pump().TypedAhead(), 12);  // presses and releases, Ctrl's too
    Typing::Settle();
    EXPECT_EQ(t.w.text, "ab1^Kc");  // the shortcut acts in its place among the letters
    EXPECT_EQ(t.w.clicks, 0);
    EXPECT_EQ(Pump().TypedAhead(), 0);
}

// A second wait that starts before the keys of the first were delivered keeps them first.
TEST(QtTypeAhead, KeysOfBackToBackWaitsKeepTheirOrder) {
    Typing t;
    t.TypeDuringWait([](QWindow* w) { Type(w, "12"); });
    t.TypeDuringWait([](QWindow* w) { Type(w, "34"); });
    EXPECT_EQ(t.w.text, "");
    Typing::Settle();
    EXPECT_EQ(t.w.text, "1234");
}

// Keys the window system brings after the wait, before those typed during it had their turns,
// come after them: typed "12" through a wait and "34" at once, the window gets "1234".
TEST(QtTypeAhead, KeysTypedAfterTheWaitQueueBehindThoseTypedDuringIt) {
    Typing t;
    t.TypeDuringWait([](QWindow* w) { Type(w, "12"); });
    Type(t.Window(), "34");
    QTest::keyClick(t.Window(), Qt::Key_K, Qt::ControlModifier);
    Typing::Settle();
    EXPECT_EQ(t.w.text, "1234^K");
    EXPECT_EQ(Pump().TypedAhead(), 0);
    Type(t.Window(), "5");
    EXPECT_EQ(t.w.text, "1234^K5");
}

// The wait ends in a box (its error or question), which drops what was typed before it: the
// keys answer neither the box nor the window behind it; keys typed after it act.
TEST(QtTypeAhead, ABoxAfterTheWaitDropsTheKeysTypedBeforeIt) {
    Typing t;
    t.TypeDuringWait([](QWindow* w) { Type(w, "xy"); });
    WaitPump().DropTypedAhead();  // what the message boxes do before they ask
    Typing::Settle();
    EXPECT_EQ(t.w.text, "");
    EXPECT_EQ(Pump().TypedAhead(), 0);
    Type(t.Window(), "z");
    EXPECT_EQ(t.w.text, "z");
}

// A proposal the program makes by itself: keys typed ahead during the wait before it and those
// that come in the moment after it showed are dropped, an Esc among them comes; keys typed once
// the moment is over act.
TEST(QtTypeAhead, AProposalDropsTheKeysTypedBeforeAPersonCouldSeeItButEsc) {
    Typing t;
    t.TypeDuringWait([](QWindow* w) {
        Type(w, "a");
        QTest::keyClick(w, Qt::Key_Escape);
    });
    WaitPump().GuardProposal();
    Type(t.Window(), "b");
    Typing::Settle();
    EXPECT_EQ(t.w.text, "\x1b");
    QTest::qWait(QtWaitPump::kProposalGuardMs + 100);
    Type(t.Window(), "c");
    EXPECT_EQ(t.w.text, std::string(1, '\x1b') + "c");
}

// Keys are judged by when they were typed, not by when their turns come: those typed through a
// wait right after the proposal, handed over only after the program was busy past the moment,
// stay out of it, as does a key typed while the program took long to show the proposal.
TEST(QtTypeAhead, KeysTypedInTheMomentAProposalShowsStayOutOfItHoweverLateTheirTurnsCome) {
    Typing t;
    WaitPump().GuardProposal();
    t.TypeDuringWait([](QWindow* w) { Type(w, "bcd"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(QtWaitPump::kProposalGuardMs + 100));
    Type(t.Window(), "e");
    Typing::Settle();
    EXPECT_EQ(t.w.text, "");
    EXPECT_EQ(Pump().TypedAhead(), 0);
    QTest::qWait(QtWaitPump::kProposalGuardMs + 100);
    Type(t.Window(), "f");
    EXPECT_EQ(t.w.text, "f");
}

// Keys typed in one go after a proposal showed stay out of it however long the typing lasts
// (a loaded machine brings them slowly); an Esc declines the proposal, and what is typed right
// after it goes to what shows instead.
TEST(QtTypeAhead, KeysTypedInOneGoStayOutOfAProposalUntilAnEscDeclinesIt) {
    Typing t;
    WaitPump().GuardProposal();
    Typing::Settle();
    for (const char* c : {"a", "b", "c", "d", "e", "f"}) {
        Type(t.Window(), c);
        QTest::qWait(QtWaitPump::kProposalGuardMs / 4);
    }
    EXPECT_EQ(t.w.text, "");
    QTest::keyClick(t.Window(), Qt::Key_Escape);
    Type(t.Window(), "g");
    EXPECT_EQ(t.w.text, "\x1bg");
}

}  // namespace
}  // namespace lurax
