// Placing a dialog against the window that owns it: a point of the owner's in the
// coordinates of the container both windows live in. Main (GUI) thread only.
#pragma once

#include <QWidget>

namespace lurax {

// `p` in the owner's coordinates, mapped into `okno`'s container; an owner outside that
// container (the host itself, or none) counts as standing at the container's origin.
inline QPoint PunktWlasciciela(const QWidget* okno, QObject* wlasciciel, QPoint p) {
    const QWidget* kontener = okno->parentWidget();
    auto* w = dynamic_cast<QWidget*>(wlasciciel);
    if (!kontener || !w || !kontener->isAncestorOf(w)) return p;
    return w->mapTo(kontener, p);
}

// The owner's height, or the container's when the owner is not inside it.
inline int WysokoscWlasciciela(const QWidget* okno, QObject* wlasciciel) {
    const QWidget* kontener = okno->parentWidget();
    auto* w = dynamic_cast<QWidget*>(wlasciciel);
    if (kontener && w && kontener->isAncestorOf(w)) return w->height();
    return kontener ? kontener->height() : 0;
}

}  // namespace lurax
