#include "ui/KlawiszAlt.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>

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
    kontrolka.setFocus(Qt::ShortcutFocusReason);
    if (auto* b = qobject_cast<QAbstractButton*>(&kontrolka)) b->animateClick();
}

}  // namespace lurax
