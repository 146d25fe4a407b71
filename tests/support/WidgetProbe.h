// Pixel probes that do not depend on font shapes: colours present in a region of a widget;
// and the first window of a class anywhere on screen.
#pragma once

#include "ui/vcl/VclColor.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

namespace lurax::test {

inline QImage Shot(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

inline int CountColor(const QImage& img, TColor color, QRect area = {}) {
    if (area.isNull()) area = img.rect();
    area &= img.rect();
    const QRgb want = ToQColor(color).rgb();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += img.pixel(x, y) == want;
    return n;
}

inline TColor PixelAt(const QImage& img, int x, int y) { return FromQColor(QColor(img.pixel(x, y))); }

// The first widget of class T among the top-level windows and their children, whatever its
// owner (kit forms carry no meta-object of their own, so they are told apart by C++ type).
template <class T>
T* ZnajdzOkno() {
    for (QWidget* t : QApplication::topLevelWidgets()) {
        if (auto* x = dynamic_cast<T*>(t)) return x;
        for (QObject* o : t->findChildren<QObject*>())
            if (auto* x = dynamic_cast<T*>(o)) return x;
    }
    return nullptr;
}

}  // namespace lurax::test
