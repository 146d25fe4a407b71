// Drawing and measuring RTF text on a painter: the text is read into a document laid out for
// the painter's device and its lines are walked to find what fits into the rectangle.
#include "ui/rtf/RtfRoutines.h"

#include "ui/rtf/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace lurax {
namespace {

// The painter's state comes back however the drawing ends.
class ZapisStanu {
public:
    explicit ZapisStanu(QPainter& p) : p_(p) { p_.save(); }
    ~ZapisStanu() { p_.restore(); }
    ZapisStanu(const ZapisStanu&) = delete;
    ZapisStanu& operator=(const ZapisStanu&) = delete;

private:
    QPainter& p_;
};

// The part of the laid-out text that goes into one rectangle: from the top `Od` (document
// units) down to `Do`, and the first character left for the next rectangle (0: none).
struct TZakres {
    qreal Od = 0, Do = 0;
    int Nastepny = 0;
    bool Pusty = true;
};

// Whole lines only. A page break before a paragraph ends the rectangle, as on a printer; the
// first line is always taken, so that a caller that continues from the returned character
// moves on even when a rectangle is lower than a line.
TZakres Zakres(const QTextDocument& doc, int odZnaku, qreal wysokosc) {
    TZakres z;
    QTextBlock b = doc.findBlock(std::max(0, odZnaku));
    if (!b.isValid()) return z;
    const QAbstractTextDocumentLayout* uklad = doc.documentLayout();
    for (; b.isValid(); b = b.next()) {
        const QTextLayout* l = b.layout();
        const qreal gora = l->position().y();
        if (!z.Pusty && b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
            z.Nastepny = b.position();
            return z;
        }
        for (int i = 0; i < l->lineCount(); ++i) {
            const QTextLine linia = l->lineAt(i);
            const int start = b.position() + linia.textStart();
            if (z.Pusty) {
                if (start + linia.textLength() <= odZnaku && i + 1 < l->lineCount()) continue;
                z.Od = i == 0 ? uklad->blockBoundingRect(b).top() : gora + linia.y();
            } else if (gora + linia.y() + linia.height() - z.Od > wysokosc) {
                z.Nastepny = start;
                return z;
            }
            z.Do = gora + linia.y() + linia.height();
            z.Pusty = false;
        }
    }
    return z;
}

}  // namespace

int RtfNaKanwie(QPainter& Canvas, const QRect& Rect, std::string_view Rtf, int* FirstChar, double Scale,
                bool OwnColours, bool Render) {
    if (FirstChar && Rtf.empty()) *FirstChar = 0;
    if (Rtf.empty() || !Canvas.device()) return 0;
    ZapisStanu stan(Canvas);
    QRect r = Rect;
    if (Scale > 0 && Scale != 1) {
        const int w = std::max(1, static_cast<int>(std::lround(Rect.width() / Scale)));
        const int h = std::max(1, static_cast<int>(std::lround(Rect.height() / Scale)));
        Canvas.translate(Rect.topLeft());
        Canvas.scale(static_cast<qreal>(Rect.width()) / w, static_cast<qreal>(Rect.height()) / h);
        r = QRect(0, 0, w, h);
    } else {
        Scale = 1;
    }
    const int dpiX = std::max(1, Canvas.device()->logicalDpiX());
    const int dpiY = std::max(1, Canvas.device()->logicalDpiY());
    // The rectangle goes through twips as on the original device, so that widths and
    // heights round the same way for a screen, a printer and a picture.
    const qreal szerokosc = (r.width() * 1440 / dpiX) * dpiX / 1440.0;
    const qreal wysokosc = (r.height() * 1440 / dpiY) * dpiY / 1440.0;

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(Canvas.device());
    doc.setDocumentMargin(0);
    doc.setDefaultFont(Canvas.font());
    try {
        CzytajRtf(Rtf, doc);
    } catch (const ERtfError&) {
        if (FirstChar) *FirstChar = 0;
        return 0;
    }
    doc.setTextWidth(szerokosc);
    const TZakres z = Zakres(doc, FirstChar ? *FirstChar : 0, wysokosc);
    if (FirstChar) *FirstChar = z.Nastepny;
    if (z.Pusty) return 0;

    if (Render) {
        Canvas.translate(r.left(), r.top() - z.Od);
        const QRectF obszar(0, z.Od, szerokosc, z.Do - z.Od);
        Canvas.setClipRect(obszar, Qt::IntersectClip);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = obszar;
        ctx.palette.setColor(QPalette::Text, OwnColours ? QColor(Qt::black) : Canvas.pen().color());
        doc.documentLayout()->draw(&Canvas, ctx);
    }
    const int dolTw = static_cast<int>((z.Do - z.Od) * 1440 / dpiY);
    return static_cast<int>(std::lround(dolTw * dpiY / 1440.0 * Scale));
}

int RtfNaKanwieProste(QPainter& Canvas, const QRect& Rect, std::string_view Rtf, bool OwnColours, bool Render) {
    return RtfNaKanwie(Canvas, Rect, Rtf, nullptr, 1, OwnColours, Render);
}

}  // namespace lurax
