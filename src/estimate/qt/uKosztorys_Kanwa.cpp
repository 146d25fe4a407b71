/*
 * Draws one grid row onto a QPainter and measures rich-text descriptions for it. The canvas's
 * constructor saves the painter and moves its origin to the row's top left corner, so the drawing
 * calls take coordinates within the row; the destructor restores the painter, which must outlive
 * the canvas. Descriptions go through a TOpisyRtf passed in by reference, which keeps its measured
 * heights from one canvas to the next. Fonts come from a shared table filled on demand. Some glyph
 * methods leave their pen set, so a new drawing method should set its own.
 */
#include "estimate/qt/uKosztorys_Kanwa.h"

#include "ui/platform/ext_Czcionki.h"
#include "ui/bajery.h"
#include "ui/rtf/RtfRoutines.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace lurax {

// ---- descriptions

TOpisyRtf::TOpisyRtf() = default;
TOpisyRtf::~TOpisyRtf() = default;
void TOpisyRtf::Wyczysc() { fWysokosci.clear(); }

// The width is clamped before the key is built, so zero and negative widths share the entry for
// width 1. Text and width are both in the key because wrapping depends on both.
int TOpisyRtf::Wysokosc(const std::string& rtf, int szerokosc) {
    szerokosc = std::max(1, szerokosc);
    const auto klucz = std::make_pair(rtf, szerokosc);
    if (auto i = fWysokosci.find(klucz); i != fWysokosci.end()) return i->second;
    // Bounded like any cache of a window: far fewer descriptions are ever shown at once.
    if (fWysokosci.size() > 4096) fWysokosci.clear();
    // A QPainter needs a device even when it only measures; one static pixel serves all calls,
    // which relies on the single GUI thread. The rectangle is 1,048,576 pixels high so that its
    // bottom does not limit the height.
    static QImage miejsce(1, 1, QImage::Format_RGB32);
    QPainter p(&miejsce);
    p.setFont(CzcionkaKosztorysu(1, false, false));
    const int h = RtfNaKanwieProste(p, QRect(0, 0, szerokosc, 1 << 20), rtf, false, false);
    fWysokosci.emplace(klucz, h);
    return h;
}

// Uses the same font as Wysokosc; a different one here would wrap the text to another height than
// the row was given.
void TOpisyRtf::Rysuj(QPainter& p, const QRect& r, const std::string& rtf, TColor kolor) {
    p.save();
    p.setFont(CzcionkaKosztorysu(1, false, false));
    p.setPen(BgrToQColor(kolor));
    RtfNaKanwieProste(p, r, rtf, false, true);
    p.restore();
}

// ---- the canvas

TKanwaQt::TKanwaQt(QPainter& p, const QRect& wiersz, TOpisyRtf& opisy) : fP(p), fOpisy(opisy) {
    fP.save();
    fP.translate(wiersz.topLeft());
}

TKanwaQt::~TKanwaQt() { fP.restore(); }

const QFont& CzcionkaKosztorysu(int kroj, bool gruby, bool kursywa) {
    static QFont czcionki[8];
    static bool gotowe[8] = {};
    // Face takes the 4, bold the 2 and italic the 1: face 1 in bold is 4 + 2 = 6. Only the lowest
    // bit of the face counts, which keeps the index within 0 to 7.
    const int i = (kroj & 1) * 4 + (gruby ? 2 : 0) + (kursywa ? 1 : 0);
    if (!gotowe[i]) {
        QFont& f = czcionki[i];
        SetStdFontEx(f, kroj & 1, gruby, kursywa);
        // The standard height is the height of the font's cell, as the rows were laid out
        // for; face 0 also keeps to the 7-pixel character cell of the layout.
        const int komorka = f.pixelSize();
        // Metrics are built anew on each call because the loop shrinks the font between calls,
        // while the cell height stays as first set. Shrinking stops at 8 pixels even if the font
        // is still too large.
        auto zaDuza = [&] {
            const QFontMetrics fm(f);
            return fm.height() > komorka || ((kroj & 1) == 0 && fm.horizontalAdvance(QLatin1Char('0')) > 7);
        };
        while (f.pixelSize() > 8 && zaDuza()) f.setPixelSize(f.pixelSize() - 1);
        // The stand-in for face 1 runs wider than the face the columns were measured for.
        if (kroj & 1) f.setStretch(90);
        gotowe[i] = true;
    }
    return czcionki[i];
}

void TKanwaQt::Wypelnij(const QRect& r, TColor kolor) { fP.fillRect(r, BgrToQColor(kolor)); }

void TKanwaQt::Tekst(const QRect& obszar, int x, int y, bool doPrawej, const std::string& tekst, int kroj, bool gruby,
                     bool kursywa, TColor kolor) {
    if (tekst.empty() || obszar.width() <= 0) return;
    const QFont& f = CzcionkaKosztorysu(kroj, gruby, kursywa);
    const QString s = ToQKodWewn(tekst);
    fP.save();
    fP.setClipRect(obszar, Qt::IntersectClip);
    fP.setFont(f);
    fP.setPen(BgrToQColor(kolor));
    const QFontMetrics fm(f);
    // Right-aligned text starts its own width before x: 30 pixels ending at 100 start at 70. The
    // ascent is added below because drawText takes the baseline, not the top.
    const int lewa = doPrawej ? x - fm.horizontalAdvance(s) : x;
    fP.drawText(lewa, y + fm.ascent(), s);
    fP.restore();
}

void TKanwaQt::Linia(int x1, int y1, int x2, int y2, TColor kolor) {
    fP.setPen(BgrToQColor(kolor));
    fP.drawLine(x1, y1, x2, y2);
}

void TKanwaQt::Kropki(bool pionowa, int od, int doPoz, int poz, TColor kolor, TColor tlo) {
    if (doPoz <= od) return;
    if (pionowa) GetDotLines().VLine(fP, kolor, doPoz, od, poz, tlo);
    else GetDotLines().HLine(fP, kolor, doPoz, od, poz, tlo);
}

void TKanwaQt::Kwadrat(int x, int y, int pol, bool dzieci, bool plus) {
    // The outline reaches one pixel past the rectangle, which centres it: x = 10 with half size 4
    // gives edges at 6 and 14, and a bar from 8 to 12.
    const QRect r(x - pol, y - pol, 2 * pol, 2 * pol);
    fP.setPen(Qt::black);
    if (dzieci) {
        fP.fillRect(r, Qt::white);
        fP.drawRect(r);
        fP.drawLine(x - pol + 2, y, x + pol - 2, y);
        if (plus) fP.drawLine(x, y - pol + 2, x, y + pol - 2);
    } else {
        fP.setBrush(Qt::NoBrush);
        fP.drawRect(r);
    }
}

void TKanwaQt::Trojkat(int x, int y, int pol, bool wDol) {
    QPainterPath t;
    if (wDol) {
        t.moveTo(x - 3, y - pol);
        t.lineTo(x + 3, y - pol);
        t.lineTo(x, y + pol);
    } else {
        t.moveTo(x - 3, y + pol);
        t.lineTo(x + 3, y + pol);
        t.lineTo(x, y - pol);
    }
    t.closeSubpath();
    fP.setPen(Qt::black);
    fP.setBrush(Qt::white);
    fP.drawPath(t);
    fP.setBrush(Qt::NoBrush);
}

void TKanwaQt::Kolo(int x, int y, int promien) {
    fP.setPen(Qt::black);
    fP.setBrush(Qt::white);
    fP.drawEllipse(QPoint(x, y), promien, promien);
    fP.setBrush(Qt::NoBrush);
}

// The four icons of the grid, drawn in code: a closed and an open folder for groups, a
// closed and an open stack of sheets for merged positions.
void TKanwaQt::Ikona(int x, int y, int indeks) {
    fP.save();
    fP.translate(x, y);
    fP.setPen(QColor(96, 72, 0));
    // Index 1 adds the open front to the folder and index 3 adds two lines to the sheets; any
    // other value above 1 draws the plain stack.
    if (indeks <= 1) {
        fP.setBrush(QColor(240, 200, 80));
        fP.drawRect(1, 4, 13, 9);
        fP.drawRect(1, 2, 5, 2);
        if (indeks == 1) {
            fP.setBrush(QColor(255, 230, 140));
            QPolygon otwarta;
            otwarta << QPoint(3, 7) << QPoint(15, 7) << QPoint(13, 13) << QPoint(1, 13);
            fP.drawPolygon(otwarta);
        }
    } else {
        fP.setPen(QColor(0, 64, 128));
        fP.setBrush(QColor(220, 235, 255));
        fP.drawRect(4, 1, 9, 11);
        fP.drawRect(2, 3, 9, 11);
        if (indeks == 3) {
            fP.drawLine(4, 7, 9, 7);
            fP.drawLine(4, 10, 9, 10);
        }
    }
    fP.restore();
}

void TKanwaQt::Rtf(const QRect& r, const std::string& rtf, TColor kolor) { fOpisy.Rysuj(fP, r, rtf, kolor); }

}  // namespace lurax
