/*
 * Draws rings one pixel at a time and recolours pictures pixel by pixel. Frame3D does the ring
 * drawing and shrinks the caller's rectangle as it goes; DrawEdge3D builds on that by calling it
 * for an outer and then an inner ring. MakeDisabledBitmap stands apart and works on image memory
 * alone.
 */
#include "ui/vcl/VclGraphics.h"

#include "ui/vcl/VclColor.h"

#include <QPainter>

namespace lurax {

void Frame3D(QPainter& p, QRect& rect, TColor topLeft, TColor bottomRight, int width) {
    const QColor tl = ToQColor(topLeft), br = ToQColor(bottomRight);
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        p.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), tl);
        p.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), tl);
        // Drawn after the top and left lines, so the top right and bottom left corner pixels take
        // the second colour.
        p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), br);
        p.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), br);
        rect.adjust(1, 1, -1, -1);
    }
}

void DrawEdge3D(QPainter& p, QRect rect, unsigned edges, bool soft) {
    // Outer ring first; a soft edge lightens the top-left line of each raised ring.
    if (edges & edRaisedOuter) Frame3D(p, rect, soft ? clBtnHighlight : cl3DLight, cl3DDkShadow, 1);
    else if (edges & edSunkenOuter) Frame3D(p, rect, soft ? cl3DDkShadow : clBtnShadow, clBtnHighlight, 1);
    // The local copy of the rectangle has already shrunk if an outer ring was drawn. Where both
    // flags of a pair are set, the raised one wins.
    if (edges & edRaisedInner) Frame3D(p, rect, soft ? cl3DLight : clBtnHighlight, clBtnShadow, 1);
    else if (edges & edSunkenInner) Frame3D(p, rect, soft ? clBtnShadow : cl3DDkShadow, cl3DLight, 1);
}

QImage MakeDisabledBitmap(const QImage& source, TColor colorA, TColor colorB, TColor colorC, TColor colorD) {
    // ARGB32 is needed so that each scan line can be read as an array of QRgb.
    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_ARGB32);
    const QRgb a = ToQColor(colorA).rgb(), b = ToQColor(colorB).rgb();
    const QRgb c = ToQColor(colorC).rgb(), d = ToQColor(colorD).rgb();
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            // The compared colours are opaque, so the pixel's alpha is forced to 255 first. A
            // fully transparent pixel is tested separately and takes the background colour
            // whatever its hidden RGB value.
            const QRgb px = in[x] | 0xFF000000u;
            o[x] = (qAlpha(in[x]) != 0 && (px == a || px == b)) ? c : d;
        }
    }
    return out;
}

}  // namespace lurax
