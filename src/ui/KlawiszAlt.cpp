#include "ui/KlawiszAlt.h"

#include "ui/LurBtn.h"
#include "ui/uLurForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QShortcutEvent>

namespace lurax {

QWidget* KontrolkaZKlawiszemAlt(const QWidget& okno, const QKeySequence& klawisz) {
    for (QWidget* w : okno.findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled()) continue;
        QString tekst;
        if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy() && l->buddy()->isEnabled()) tekst = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) tekst = b->text();
        if (!tekst.isEmpty() && QKeySequence::mnemonic(tekst) == klawisz) return w;
    }
    return nullptr;
}

void NacisnijKlawiszAlt(QWidget& kontrolka) {
    if (auto* l = qobject_cast<QLabel*>(&kontrolka)) {
        l->buddy()->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    // A key-cap button clicks as its own letter clicks it, leaving the keyboard where it is.
    if (auto* lb = dynamic_cast<TLurBtn*>(&kontrolka)) {
        lb->PerformClick();
        return;
    }
    if (kontrolka.focusPolicy() != Qt::NoFocus) kontrolka.setFocus(Qt::ShortcutFocusReason);
    auto* b = qobject_cast<QAbstractButton*>(&kontrolka);
    if (!b) return;
    // A choice or tick box takes its letter at once: the next key of a fast hand (an Enter
    // accepting the window) comes after it, not before the pressed look has passed.
    if (b->isCheckable()) b->click();
    else b->animateClick();
}

namespace {

// A choice or tick box of the window with the keyboard whose letter Qt would press with its
// pressed look, the change coming a moment later.
bool ZaznaczOdRazu(QObject* odbiorca) {
    auto* b = qobject_cast<QAbstractButton*>(odbiorca);
    if (!b || !b->isCheckable() || dynamic_cast<TLurBtn*>(b) || !b->isVisible() || !b->isEnabled()) return false;
    NacisnijKlawiszAlt(*b);
    return true;
}

}  // namespace

QWidget* OknoWlasnychLiter(QWidget* fokus) {
    if (!fokus) return nullptr;
    QWidget* okno = fokus->window();
    if (!okno->findChild<QMenuBar*>()) return okno;
    for (QWidget* w = fokus; w && w != okno; w = w->parentWidget())
        if (dynamic_cast<TLurForm*>(w)) return w;
    return nullptr;
}

namespace {

// Whether the shortcut's receiver (a control, an action, a shortcut object) lies in `okno`.
bool WOknie(const QWidget& okno, const QObject* odbiorca) {
    for (const QObject* o = odbiorca; o; o = o->parent())
        if (const auto* w = qobject_cast<const QWidget*>(o)) return w == &okno || okno.isAncestorOf(w);
    return false;
}

}  // namespace

// Qt matches the letter against every window's shortcuts: the main menu's "&Okna" shares it
// with a print dialog's "&Opcje zaawansowane", and Qt then takes turns between the two, so
// every other press only moved the keyboard to the button; a letter of a message box over a
// window went to that window. The letter's own control in the window with the keyboard
// takes it; the rest goes on as Qt sends it (the main menu keeps the letters no window
// claims).
bool LiteraAltOkna(QObject* odbiorca, QEvent* e) {
    if (e->type() != QEvent::Shortcut) return false;
    const auto* se = static_cast<QShortcutEvent*>(e);
    if (se->key().count() != 1 || se->key()[0].keyboardModifiers() != Qt::AltModifier) return false;
    QWidget* okno = OknoWlasnychLiter(QApplication::focusWidget());
    if (!okno) return false;
    if (!se->isAmbiguous() && WOknie(*okno, odbiorca)) return ZaznaczOdRazu(odbiorca);
    // Key-cap buttons of one window sharing a letter choose among themselves by their rule.
    if (se->isAmbiguous() && dynamic_cast<TLurBtn*>(odbiorca) && WOknie(*okno, odbiorca)) return false;
    QWidget* kontrolka = KontrolkaZKlawiszemAlt(*okno, se->key());
    if (!kontrolka) return false;
    NacisnijKlawiszAlt(*kontrolka);
    return true;
}

}  // namespace lurax
