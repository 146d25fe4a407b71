// The grid's tab bar: every way Qt would change the tab by itself (a press, the wheel, the
// keys of a focused bar, an Alt letter) goes through the owner's consent instead.
#include "estimate/qt/uKosztorys_Zakladki.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QSignalBlocker>

namespace lurax {

TZakladkiSiatki::TZakladkiSiatki(QWidget* rodzic) : QTabBar(rodzic) {
    setDrawBase(false);
    setFocusPolicy(Qt::NoFocus);
    setExpanding(false);
}

bool TZakladkiSiatki::Wybierz(int indeks) {
    if (indeks < 0 || indeks >= count()) return false;
    if (indeks == currentIndex()) return true;
    if (OnChanging && !OnChanging(indeks)) return false;
    Pokaz(indeks);
    if (OnChange) OnChange(indeks);
    return currentIndex() == indeks;
}

void TZakladkiSiatki::Pokaz(int indeks) {
    const QSignalBlocker bez(this);
    setCurrentIndex(indeks);
}

void TZakladkiSiatki::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) Wybierz(tabAt(e->position().toPoint()));
    e->accept();
}

void TZakladkiSiatki::wheelEvent(QWheelEvent* e) { e->ignore(); }

void TZakladkiSiatki::keyPressEvent(QKeyEvent* e) { e->ignore(); }

bool TZakladkiSiatki::event(QEvent* e) {
    if (e->type() == QEvent::Shortcut) {
        const QKeySequence klawisz = static_cast<QShortcutEvent*>(e)->key();
        for (int i = 0; i < count(); ++i)
            if (QKeySequence::mnemonic(tabText(i)) == klawisz) {
                Wybierz(i);
                return true;
            }
    }
    return QTabBar::event(e);
}

}  // namespace lurax
