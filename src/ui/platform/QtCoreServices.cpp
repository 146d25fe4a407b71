#include "ui/platform/QtCoreServices.h"

#include "core/CallStack.h"
#include "core/MainThread.h"
#include "core/ProgramState.h"
#include "core/Timers.h"
#include "ui/platform/ext_Czekanie_qt.h"
#include "platform/CodePage.h"
#include "ui/vcl/VclText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <memory>

namespace lurax {

namespace {

class QtDispatcher final : public IMainThreadDispatcher {
public:
    void Post(std::function<void()> call) override {
        auto shared = std::make_shared<std::function<void()>>(std::move(call));
        QMetaObject::invokeMethod(
            qApp, [shared] { (*shared)(); }, Qt::QueuedConnection);
    }
};

class QtTimer final : public ITimer {
public:
    explicit QtTimer(std::function<void()> onTick) {
        timer_.setInterval(1000);
        QObject::connect(&timer_, &QTimer::timeout, [tick = std::move(onTick)] { tick(); });
    }
    void SetInterval(int ms) override { timer_.setInterval(ms); }
    void SetEnabled(bool enabled) override { enabled ? timer_.start() : timer_.stop(); }
    bool Enabled() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

class QtTimerFactory final : public ITimerFactory {
public:
    std::unique_ptr<ITimer> CreateTimer(std::function<void()> onTick) override {
        return std::make_unique<QtTimer>(std::move(onTick));
    }
};

bool FatalBox(const std::string& caption, const std::string& text, bool ask) {
    QMessageBox box(QMessageBox::Critical, ToQLinie(caption), ToQLinie(text),
                    ask ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    // The program loads no Qt translations: the answers are named as in every other box here.
    if (ask) {
        box.button(QMessageBox::Yes)->setText(ToQ("&Tak"));
        box.button(QMessageBox::No)->setText(ToQ("&Nie"));
    }
    return box.exec() != QMessageBox::No;
}

// The modifier keys as the window system has them now, not as the last input event left
// them: a Shift held while a button is clicked asks for the variant of its action. Other
// threads may not talk to the window system; for them no key is held.
bool KlawiszWcisniety(ModifierKey key) {
    if (!IsMainThread()) return false;
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    return m & (key == ModifierKey::Shift ? Qt::ShiftModifier : Qt::ControlModifier);
}

QtDispatcher g_dispatcher;
QtTimerFactory g_timers;
std::unique_ptr<QtWaitPump> g_pump;

}  // namespace

void InstallQtCoreServices() {
    MarkMainThread();
    SetMainThreadDispatcher(&g_dispatcher);
    SetTimerFactory(&g_timers);
    g_pump = std::make_unique<QtWaitPump>();
    SetWaitPump(g_pump.get());
    SetFatalErrorBox(FatalBox);
    SetKeyStateProvider(KlawiszWcisniety);
}

void UninstallQtCoreServices() {
    SetKeyStateProvider({});
    SetFatalErrorBox({});
    SetWaitPump(nullptr);
    g_pump.reset();
    SetTimerFactory(nullptr);
    SetMainThreadDispatcher(nullptr);
}

}  // namespace lurax
