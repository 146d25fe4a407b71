// Layout invariants of a window as its user sees it: no visible control reaches outside the
// window, and no visible control lies over another visible one that is not its own parent or
// child. Controls are the visible widgets without visible children of their own (buttons,
// edits, labels, grids' viewports); panels only hold them.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace lurax::test {

inline QString NazwaKontrolki(const QWidget* w) {
    QString n = w->objectName();
    if (n.isEmpty()) n = QString::fromLatin1(w->metaObject()->className());
    if (const auto* p = w->parentWidget(); p && !p->objectName().isEmpty()) n = p->objectName() + "/" + n;
    return n;
}

inline std::vector<QWidget*> KontrolkiOkna(QWidget& okno) {
    std::vector<QWidget*> k;
    for (QWidget* w : okno.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&okno) || w->isWindow() || w->width() <= 0 || w->height() <= 0) continue;
        bool lisc = true;
        for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisibleTo(&okno) && !c->isWindow()) lisc = false;
        if (lisc) k.push_back(w);
    }
    return k;
}

// "A over B" for every pair of controls that overlap, and "A outside" for a control the
// window cuts (empty: the layout is sound).
inline QStringList BledyUkladu(QWidget& okno) {
    QStringList bledy;
    const std::vector<QWidget*> k = KontrolkiOkna(okno);
    std::vector<QRect> r;
    for (QWidget* w : k) r.emplace_back(w->mapTo(&okno, QPoint()), w->size());
    for (std::size_t i = 0; i < k.size(); ++i) {
        if (!okno.rect().contains(r[i])) bledy << NazwaKontrolki(k[i]) + " outside";
        for (std::size_t j = i + 1; j < k.size(); ++j)
            if (r[i].intersects(r[j]) && !k[i]->isAncestorOf(k[j]) && !k[j]->isAncestorOf(k[i]))
                bledy << NazwaKontrolki(k[i]) + " over " + NazwaKontrolki(k[j]);
    }
    return bledy;
}

}  // namespace lurax::test
