// TLurForm: the input hooks every window shares (blocked windows drop input, a press on an
// inactive window activates it, the key preview of the window holding the focus), the
// focus moves, and help with its pick mode.
#include "ui/uLurForm.h"

#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/KlawiszAlt.h"
#include "ui/LurBtn.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/vcl/LurApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace lurax {

class TLurFormHooks {
public:
    static bool Blocked(QObject* receiver, QEvent* e);
    static bool Activate(QObject* receiver, QEvent* e);
    static bool KeyPreview(QObject* receiver, QEvent* e);
    static bool AcceptMnemonic(QObject* receiver, QEvent* e);
    static void FocusChanged(QWidget* now);
};

namespace {

bool IsPress(QEvent::Type t) { return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick; }

// The first control from the pressed one up to its window that takes the focus by a click.
QWidget* ClickFocusTarget(QWidget* w, TLurForm* form) {
    for (; w && w != form; w = w->parentWidget())
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) return w;
    return nullptr;
}

// The letter after a single "&" of a caption ("&Akceptuj" -> A), 0 without one.
int MnemonicKey(const std::string& caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        const char c = caption[i + 1];
        if (c >= 'a' && c <= 'z') return Qt::Key_A + (c - 'a');
        if (c >= 'A' && c <= 'Z') return Qt::Key_A + (c - 'A');
        return 0;
    }
    return 0;
}

}  // namespace

bool TLurFormHooks::Blocked(QObject* receiver, QEvent* e) {
    if (e->type() == QEvent::MouseMove) return false;  // a blocked window still tracks the pointer
    TLurForm* form = TLurForm::FormOf(receiver);
    if (!form || !form->Blocked() || form->Destroying()) return false;
    // A press on a blocked window that is not active brings its chain forward (its
    // sub-window comes to the front); the press itself is dropped.
    if (IsPress(e->type()) && !form->Active() && form->registered_ && form->host_) form->host_->ActivateChild(form);
    return true;
}

bool TLurFormHooks::Activate(QObject* receiver, QEvent* e) {
    if (!IsPress(e->type())) return false;
    TLurForm* form = TLurForm::FormOf(receiver);
    if (!form || form->Active() || form->Destroying() || !form->registered_ || !form->host_) return false;
    // A press on a part of the frame that does nothing while inactive (the edges of a
    // docked window) only activates the window.
    const QPoint at = form->mapFromGlobal(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
    const bool frameOnly = form->FormHitTest(at) == htBorder;
    form->host_->ActivateChild(form);
    if (!form->Active() || form->Blocked() || frameOnly) return true;  // nothing more for this press
    // The press goes on to the control, which takes the focus as a click on an active
    // window would have given it.
    if (QWidget* target = ClickFocusTarget(qobject_cast<QWidget*>(receiver), form))
        target->setFocus(Qt::MouseFocusReason);
    return false;
}

bool TLurFormHooks::KeyPreview(QObject* receiver, QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    TLurForm* form = TLurForm::FormOf(receiver);
    if (!form || !form->KeyPreview() || form->Destroying()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // The window's own keys are claimed before the main window's shortcuts: their press then
    // comes here as a key.
    if (e->type() == QEvent::ShortcutOverride) {
        if (!form->KlawiszOkna(k->key(), ShiftStateOf(k->modifiers()))) return false;
        e->accept();
        return true;
    }
    int key = k->key();
    form->FormKeyDown(key, ShiftStateOf(k->modifiers()));
    if (key != 0) return false;
    e->accept();
    return true;
}

// Alt and the underlined letter of the hint bar's accept caption accept the window holding
// the focus. The main window's menu has mnemonics of its own ("&Administracja"): the window
// claims the key before the menu bar's shortcut can take it. A letter the window claims as
// its own (a button shown beside the bar with the same letter) goes to the window instead.
bool TLurFormHooks::AcceptMnemonic(QObject* receiver, QEvent* e) {
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const auto mod = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mod != Qt::AltModifier) return false;
    TLurForm* form = TLurForm::FormOf(receiver);
    if (!form || form->Destroying() || form->Blocked() || !form->hb || !form->hb->OnAccept) return false;
    const int key = MnemonicKey(form->hb->TextAccept());
    if (key == 0 || k->key() != key || form->KlawiszOkna(key, ssAlt)) return false;
    e->accept();
    if (e->type() == QEvent::KeyPress && !k->isAutoRepeat()) form->hb->OnAccept(nullptr);
    return true;
}

void TLurFormHooks::FocusChanged(QWidget* now) {
    if (TLurForm* form = TLurForm::FormOf(now); form && form != now) form->lastFocus_ = now;
}

void InstallLurFormHooks() {
    static QPointer<LurApplication> installedOn;
    LurApplication* app = LurApplication::Instance();
    if (!app || installedOn == app) return;
    installedOn = app;
    app->AddHook(hsBlocked, &TLurFormHooks::Blocked);
    app->AddHook(hsActivate, &TLurFormHooks::Activate);
    app->AddHook(hsKeyPreview, &TLurFormHooks::AcceptMnemonic);
    app->AddHook(hsKeyPreview, &TLurFormHooks::KeyPreview);
    app->AddHook(hsKeyPreview, &LiteraAltOkna);
    QObject::connect(app, &QApplication::focusChanged, app,
                     [](QWidget*, QWidget* now) { TLurFormHooks::FocusChanged(now); });
}

// ------------------------------------------------------------------------------ keys
void TLurForm::FormKeyDown(int& key, TShiftState shift) {
    if (shift & (ssShift | ssAlt | ssCtrl)) return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!hb->TextAccept().empty() && hb->OnAccept) {
            key = 0;
            hb->OnAccept(nullptr);
        }
    } else if (key == Qt::Key_Escape) {
        if (!hb->TextCancel().empty() && hb->OnCancel) {
            key = 0;
            hb->OnCancel(nullptr);
        }
    } else if (key == Qt::Key_F1) {
        // The help request: the focused control of the windows, else the window.
        key = 0;
        QWidget* focus = QApplication::focusWidget();
        HelpFor(focus && FormOf(focus) ? focus : this);
        const TLurFormServices& s = LurFormServices();
        if (s.AssistExists && s.AssistExists() && s.FocusAssist) s.FocusAssist();
    }
}

bool TLurForm::KlawiszLiteryPrzycisku(int key) {
    if (key < Qt::Key_A || key > Qt::Key_Z) return false;
    static constexpr char kLitery[] = "ABCDEFGHIJKLMNOPRSTUWZ";
    const char litera = static_cast<char>('A' + (key - Qt::Key_A));
    // (the buttons declare no meta-object of their own: filter by the C++ type)
    for (QWidget* w : findChildren<QWidget*>()) {
        auto* b = dynamic_cast<TLurBtn*>(w);
        if (!b || b->Typ() > sbZ || kLitery[b->Typ()] != litera || FormOf(b) != this) continue;
        if (!b->isVisible() || !b->isEnabled()) continue;
        b->PerformClick();
        return true;
    }
    return false;
}

void TLurForm::FocusNext() { MoveFocus(true); }
void TLurForm::FocusPrev() { MoveFocus(false); }

// After the current event, the focus moves to the next (previous) control of this window
// that takes it by Tab: the handlers on the stack may still use the control being left. A key
// typed in the same instant (text typed right after Enter) waits for the move and lands in the
// control it reaches, not in the one being left.
void TLurForm::MoveFocus(bool next) {
    OtworzPoKlawiszu(this, [this, next] {
        QWidget* from = QApplication::focusWidget();
        if (!from || FormOf(from) != this) from = this;
        for (QWidget* w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
             w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
            if (FormOf(w) == this && w != this && w->isVisible() && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return;
            }
        }
    });
}

// ------------------------------------------------------------------------------ help
void TLurForm::GetHelpTopic(QWidget*, std::string& key) { key.clear(); }

void TLurForm::HelpFor(QWidget* control) {
    EndHelpPick();
    if (!control) control = this;
    for (QWidget* w :
         {static_cast<QWidget*>(btnCapHelp), static_cast<QWidget*>(btnCapMinimize),
          static_cast<QWidget*>(btnCapMaximize), static_cast<QWidget*>(btnCapClose), static_cast<QWidget*>(hb)})
        if (control == w || w->isAncestorOf(control)) return;
    std::string key;
    QWidget* found = nullptr;
    for (QWidget* w = control; w; w = w->parentWidget()) {
        GetHelpTopic(w, key);
        if (!key.empty()) {
            found = w;
            break;
        }
        if (w == this) break;  // the host's panels have no topics of this window
    }
    const auto comma = key.find(',');
    const std::string chapter = comma == std::string::npos ? std::string() : key.substr(0, comma);
    const std::string topic = comma == std::string::npos ? key : key.substr(comma + 1);
    if (LurFormServices().PokazTemat) LurFormServices().PokazTemat(chapter, topic, found == this);
}

void TLurForm::StartHelpPick() {
    if (helpPicking_) return;
    helpPicking_ = true;
    btnCapHelp->setChecked(true);
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    if (LurApplication* app = LurApplication::Instance()) {
        QPointer<TLurForm> self(this);
        helpHook_ = app->AddHook(hsHelpPick,
                                 [self](QObject* r, QEvent* e) { return self ? self->HelpPickEvent(r, e) : false; });
    }
}

void TLurForm::EndHelpPick() {
    if (!helpPicking_) return;
    helpPicking_ = false;
    btnCapHelp->setChecked(false);
    QApplication::restoreOverrideCursor();
    if (LurApplication* app = LurApplication::Instance(); app && helpHook_) app->RemoveHook(helpHook_);
    helpHook_ = 0;
}

// While the mode lasts nothing reaches any control: a left press shows the help of the
// control under the pointer, a key release only ends the mode.
bool TLurForm::HelpPickEvent(QObject* receiver, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        EndHelpPick();
        auto* w = qobject_cast<QWidget*>(receiver);
        TLurForm* form = FormOf(w);
        (form ? form : this)->HelpFor(w);
    } else if (e->type() == QEvent::KeyRelease) {
        EndHelpPick();
    }
    return true;
}

}  // namespace lurax
