/*
 * Wraps Qt's event delivery so that exceptions thrown by event handlers end here, and passes input
 * through an ordered hook chain before the receiver sees it. An event enters notify, which marks
 * idle activity and hands it to Qt; Qt then calls eventFilter, installed on the application
 * itself, where the hooks run until one consumes the event. Exceptions from notify and from idle
 * handlers meet in HandleException, which uses the installed handler or the minimal one.
 */
#include "ui/vcl/LurApplication.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QStyleFactory>

#include <cxxabi.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

namespace lurax {
namespace {

// A function-local static is built on first use, so a handler can be set before the application
// object exists.
LurApplication::TExceptionHandler& HandlerSlot() {
    static LurApplication::TExceptionHandler handler;
    return handler;
}

// The demangler allocates with malloc, hence std::free as the deleter. If it fails, the raw name
// is kept. The prefix "lurax::" is 7 characters long, so "lurax::TLurForm" becomes "TLurForm".
std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    std::string s = status == 0 && d ? d.get() : name;
    if (s.rfind("lurax::", 0) == 0) s.erase(0, 7);
    return s;
}

bool IsInputEvent(QEvent::Type t) {
    switch (t) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Drop:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Shortcut: return true;
        default: return false;
    }
}

// Alt and a letter that no shortcut, button or window took reaches the focused control as a
// plain key: a bare line edit (a folder, a file name) would type the letter into its text,
// where the user pressed a key for a command. Our own edits drop such keys themselves.
bool IsStrayAltLetter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    // Alt together with Ctrl passes, because some platforms report AltGr that way and it types
    // real letters such as "ą".
    if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier)) return false;
    if (key->text().isEmpty() || !key->text()[0].isPrint()) return false;
    // The class name must match exactly: a subclass with its own Q_OBJECT reports another name and
    // is left alone, while one without it still reports QLineEdit.
    return std::strcmp(watched->metaObject()->className(), "QLineEdit") == 0;
}

}  // namespace

void LurApplication::PrepareEnvironment() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

LurApplication::LurApplication(int& argc, char** argv) : QApplication(argc, argv) {
    installEventFilter(this);
    // Idle handlers are called from the event loop's signal, not as an event delivered to a
    // receiver, so their exceptions are routed here with no receiver.
    idle_.ExceptionSink = [](std::exception_ptr e) { HandleException(nullptr, e); };
    idle_.Attach();
}

LurApplication::~LurApplication() { removeEventFilter(this); }

// Gives null when there is no application object or when it is of another class, so callers have
// to test the result.
LurApplication* LurApplication::Instance() { return dynamic_cast<LurApplication*>(QCoreApplication::instance()); }

void LurApplication::ApplyLook() {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(FixedPalette());
    QApplication::setFont(VclFont("MS Sans Serif", 11));
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
    QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
}

bool LurApplication::notify(QObject* receiver, QEvent* event) {
    // Noted before delivery, so the event counts even if its receiver throws or runs an event loop
    // of its own.
    idle_.NoteEvent(event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const EAbort&) {
        return true;  // a cancelled operation: nothing to show
    } catch (...) {
        HandleException(receiver, std::current_exception());
        return true;
    }
}

int LurApplication::AddHook(THookStage stage, THook hook) {
    const int id = nextHookId_++;
    // upper_bound finds the place after the last entry of the same stage: with stages 2, 4, 7
    // present, a new 4 goes between 4 and 7.
    auto pos = std::upper_bound(hooks_.begin(), hooks_.end(), stage,
                                [](THookStage s, const HookEntry& e) { return s < e.stage; });
    hooks_.insert(pos, HookEntry{id, stage, std::move(hook)});
    return id;
}

void LurApplication::RemoveHook(int id) {
    std::erase_if(hooks_, [id](const HookEntry& e) { return e.id == id; });
}

bool LurApplication::eventFilter(QObject* watched, QEvent* event) {
    if (!IsInputEvent(event->type())) return false;
    if (!hooks_.empty()) {
        // A copy, so that a hook may add or remove hooks while it runs.
        const std::vector<HookEntry> chain = hooks_;
        // Because the copy is walked, a hook removed during this event may still be called for it,
        // and one added now first runs with the next event.
        for (const HookEntry& e : chain)
            if (e.hook(watched, event)) return true;
    }
    // Tested last, so that the hooks have had their chance to use the key as a command.
    return IsStrayAltLetter(watched, event);
}

void LurApplication::SetExceptionHandler(TExceptionHandler handler) { HandlerSlot() = std::move(handler); }

void LurApplication::HandleException(QObject* receiver, std::exception_ptr error) {
    try {
        // Rethrown only to sort out EAbort, which must stay silent on the idle path too, where the
        // catch in notify does not apply.
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return;
    } catch (...) {}
    // The handler itself must never let an exception escape into the event loop.
    try {
        if (HandlerSlot()) HandlerSlot()(receiver, error);
        else MinimalExceptionHandler(receiver, error);
    } catch (...) {
        std::fputs("lurax: the exception handler failed\n", stderr);
    }
}

std::string LurApplication::DescribeException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return Demangle(typeid(e).name()) + ": " + ToUtf8(e.Message());
    } catch (const std::exception& e) {
        // typeid on the reference gives the thrown object's own class, not std::exception.
        return Demangle(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void LurApplication::MinimalExceptionHandler(QObject*, std::exception_ptr error) {
    const std::string text = DescribeException(error);
    // Written before the box opens, since the box blocks until it is closed; on the two platforms
    // excluded below nobody could close it.
    std::fprintf(stderr, "lurax: %s\n", text.c_str());
    const QString platform = QGuiApplication::platformName();
    if (platform != "offscreen" && platform != "minimal")
        QMessageBox::critical(nullptr, ToQ("Błąd w programie LURAX !"_cpv), QString::fromStdString(text));
}

}  // namespace lurax
