/*
 * Plays one recorded page into a rectangle of a painter, directly or through bitmap strips. Both
 * ways meet in RysujMetaplik, which picks colour or forced black and white. The strips only change
 * which painter the page is played onto.
 */
#include "print/qt/DrawMetafile.h"

#include "print/qt/Odtwarzacz.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace lurax {

void OdtworzCzarnoBialo(QPainter& p, const QRect& r, const TObraz& strona) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setBackground(Qt::white);
    OdtworzObraz(p, strona, QRectF(r), true);
    p.restore();
}

void RysujMetaplik(QPainter& p, const QRect& r, const TObraz& strona, bool czarnoBialo) {
    if (czarnoBialo) OdtworzCzarnoBialo(p, r, strona);
    else OdtworzObraz(p, strona, QRectF(r));
}

// A height of 7016 gives strips of 350: twenty full ones and a last one of 16. Under 20 the result
// is 1, as a step of 0 would never end the loop.
int WysokoscPaska(int wysokosc) { return std::max(1, wysokosc / 20); }

void RysujStroneNaDrukarce(QPainter& p, const QRect& r, const TObraz& strona, bool czarnoBialo, bool bitmapa) {
    if (!bitmapa) {
        RysujMetaplik(p, r, strona, czarnoBialo);
        return;
    }
    if (r.width() <= 0 || r.height() <= 0) return;
    const int pasek = WysokoscPaska(r.height());
    // Band by band keeps a whole page from being held as one bitmap.
    for (int y = 0; y < r.height(); y += pasek) {
        const int h = std::min(pasek, r.height() - y);
        QImage obraz(r.width(), h, czarnoBialo ? QImage::Format_Mono : QImage::Format_RGB16);
        if (czarnoBialo) obraz.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        obraz.fill(Qt::white);
        {
            QPainter pp(&obraz);
            // The whole page is played for each strip, shifted up by y, so just that strip's slice
            // lands on the image.
            RysujMetaplik(pp, QRect(0, -y, r.width(), r.height()), strona, czarnoBialo);
        }
        p.drawImage(QPoint(r.x(), r.y() + y), obraz);
    }
}

}  // namespace lurax
