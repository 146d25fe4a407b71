/*
 * A scrolling list that keeps only a line count and a current line, and leaves the drawing to
 * OnRysuj. The scroll bar counts whole lines, so its value is the index of the top line; painting,
 * mouse hits and paging all start from it. Keys and clicks go through UstawIndeks, which clamps
 * the index, scrolls it into view and reports a change.
 */
#include "ui/ListaRysowana.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace lurax {

TListaRysowana::TListaRysowana(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
}

// Whole lines only, and at least 1: a viewport of 100 with lines of 16 gives 6.
int TListaRysowana::Strona() const { return std::max(1, viewport()->height() / std::max(WysokoscLinii, 1)); }

void TListaRysowana::UstawPaski() {
    verticalScrollBar()->setPageStep(Strona());
    // The last position puts the last line at the bottom: 20 lines with 6 shown give 0 to 14. A
    // new WysokoscLinii counts here only after the next UstawIlosc or resize.
    verticalScrollBar()->setRange(0, std::max(0, ilosc_ - Strona()));
}

void TListaRysowana::UstawIlosc(int n) {
    ilosc_ = std::max(n, 0);
    // An empty list gives -1. OnZmiana is not called here, even when the index drops.
    indeks_ = std::min(indeks_, ilosc_ - 1);
    UstawPaski();
    viewport()->update();
}

void TListaRysowana::UstawIndeks(int i) {
    if (ilosc_ == 0) i = -1;
    else i = std::clamp(i, 0, ilosc_ - 1);
    const bool zmiana = i != indeks_;
    indeks_ = i;
    if (i >= 0) {
        QScrollBar* sb = verticalScrollBar();
        if (i < sb->value()) sb->setValue(i);
        else if (i >= sb->value() + Strona()) sb->setValue(i - Strona() + 1);
    }
    viewport()->update();
    // Called last, so the handler already sees the new index and scroll position.
    if (zmiana && OnZmiana) OnZmiana();
}

bool TListaRysowana::Klawisz(int key, Qt::KeyboardModifiers mods) {
    const bool ctrl = mods & Qt::ControlModifier;
    switch (key) {
        // Steps past either end are left to the clamp in UstawIndeks; the key counts as handled
        // even if nothing moves.
        case Qt::Key_Up: UstawIndeks(indeks_ - 1); return true;
        case Qt::Key_Down: UstawIndeks(indeks_ + 1); return true;
        case Qt::Key_PageUp: UstawIndeks(ctrl ? 0 : indeks_ - Strona()); return true;
        case Qt::Key_PageDown: UstawIndeks(ctrl ? ilosc_ - 1 : indeks_ + Strona()); return true;
        case Qt::Key_Home:
            if (!ctrl) return false;
            UstawIndeks(0);
            return true;
        case Qt::Key_End:
            if (!ctrl) return false;
            UstawIndeks(ilosc_ - 1);
            return true;
        default: return false;
    }
}

void TListaRysowana::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const int pierwsza = verticalScrollBar()->value();
    const int w = viewport()->width();
    for (int i = pierwsza; i < ilosc_; ++i) {
        const QRect r(0, (i - pierwsza) * WysokoscLinii, w, WysokoscLinii);
        if (r.top() > viewport()->height()) break;
        if (OnRysuj) {
            // Keeps a pen, font or clip set for one line from reaching the next.
            p.save();
            OnRysuj(p, i, r, i == indeks_);
            p.restore();
        }
    }
}

void TListaRysowana::keyPressEvent(QKeyEvent* e) {
    if (!Klawisz(e->key(), e->modifiers())) QAbstractScrollArea::keyPressEvent(e);
}

void TListaRysowana::mousePressEvent(QMouseEvent* e) {
    const int i = e->position().toPoint().y() / std::max(WysokoscLinii, 1) + verticalScrollBar()->value();
    if (i < ilosc_) UstawIndeks(i);
}

void TListaRysowana::mouseDoubleClickEvent(QMouseEvent* e) {
    // Makes the clicked line current before OnAkceptuj runs.
    mousePressEvent(e);
    if (indeks_ >= 0 && OnAkceptuj) OnAkceptuj();
}

void TListaRysowana::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    UstawPaski();
}

}  // namespace lurax
