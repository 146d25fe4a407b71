#include "print/qt/Odtwarzacz.h"

#include "print/qt/MiernikQt.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRawFont>

#include <vector>

namespace lurax {
namespace {

QColor Kolor(TKolor k) { return QColor(k & 0xFF, (k >> 8) & 0xFF, (k >> 16) & 0xFF); }

QPen Pioro(const TPioro& p) {
    QPen pen(Kolor(p.Kolor));
    pen.setWidthF(p.Grubosc);  // 0 is a cosmetic one-pixel pen
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QRectF Prost(const TProstokat& r) { return QRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

class TOdtwarzacz {
public:
    TOdtwarzacz(QPainter& p, const TObraz& o) : fP(p), fO(o), fFonty(o.Czcionki().size()) {}

    void Graj() {
        for (const TElementObrazu& e : fO.Elementy()) std::visit([this](const auto& x) { Rysuj(x); }, e);
        while (fObciecia-- > 0) fP.restore();
    }

private:
    const QRawFont& Font(std::uint32_t i) {
        if (!fFonty[i].isValid()) fFonty[i] = QRawFont::fromFont(CzcionkaRunu(fO.Czcionki()[i]));
        return fFonty[i];
    }

    void Rysuj(const TRunTekstu& r) {
        const TCzcionkaRunu& c = fO.Czcionki()[r.Czcionka];
        const QRawFont& raw = Font(r.Czcionka);
        const std::u16string_view t = fO.Tekst(r);
        const QString s = QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
        const QVector<quint32> glify = raw.glyphIndexesForString(s);
        const double sx = c.SkalaX > 0 ? c.SkalaX : 1.0;
        fP.save();
        fP.translate(r.X, r.Y);
        fP.scale(sx, 1.0);
        fP.setPen(Kolor(r.Kolor));
        if (glify.size() == s.size()) {
            const int* poz = fO.Pozycje(r);
            QVector<QPointF> punkty(glify.size());
            for (qsizetype i = 0; i < glify.size(); ++i) punkty[i] = QPointF(poz[i] / sx, 0);
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(glify);
            run.setPositions(punkty);
            run.setUnderline(c.Podkreslona);
            fP.drawGlyphRun(QPointF(0, 0), run);
        } else {
            fP.setFont(CzcionkaRunu(c));
            fP.drawText(QPointF(0, 0), s);
        }
        fP.restore();
    }

    void Rysuj(const TOdcinek& l) {
        fP.setPen(Pioro(l.Pioro));
        fP.drawLine(QPointF(l.X1, l.Y1), QPointF(l.X2, l.Y2));
    }

    void UstawPioroIPedzel(bool zPiorem, const TPioro& pioro, const TWypelnienie& pedzel) {
        fP.setPen(zPiorem ? Pioro(pioro) : QPen(Qt::NoPen));
        fP.setBrush(pedzel.Jest ? QBrush(Kolor(pedzel.Kolor)) : QBrush(Qt::NoBrush));
    }

    void Rysuj(const TProstokatEl& r) {
        UstawPioroIPedzel(r.ZPiorem, r.Pioro, r.Pedzel);
        fP.drawRect(Prost(r.R));
    }

    void Rysuj(const TWielokat& w) {
        QPolygonF p;
        for (const TPunkt& t : w.Punkty) p << QPointF(t.X, t.Y);
        UstawPioroIPedzel(w.ZPiorem, w.Pioro, w.Pedzel);
        if (w.Zamkniety)
            fP.drawPolygon(p);
        else
            fP.drawPolyline(p);
    }

    void Rysuj(const TRastrEl& r) {
        if (!r.Rastr || r.Rastr->Szerokosc <= 0 || r.Rastr->Wysokosc <= 0) return;
        const QImage img(reinterpret_cast<const uchar*>(r.Rastr->Piksele.data()), r.Rastr->Szerokosc, r.Rastr->Wysokosc,
                         QImage::Format_ARGB32);
        fP.drawImage(Prost(r.R), img);
    }

    void Rysuj(const TPodobraz& p) {
        if (!p.Obraz) return;
        fP.save();
        OdtworzObraz(fP, *p.Obraz, Prost(p.R));
        fP.restore();
    }

    void Rysuj(const TObciecie& c) {
        fP.save();
        ++fObciecia;
        fP.setClipRect(Prost(c.R), Qt::IntersectClip);
    }

    void Rysuj(const TKoniecObciecia&) {
        if (fObciecia == 0) return;
        --fObciecia;
        fP.restore();
    }

    QPainter& fP;
    const TObraz& fO;
    std::vector<QRawFont> fFonty;
    int fObciecia = 0;
};

}  // namespace

void OdtworzObraz(QPainter& p, const TObraz& obraz, const QRectF& cel) {
    if (obraz.Szerokosc() <= 0 || obraz.Wysokosc() <= 0) return;
    p.save();
    p.translate(cel.topLeft());
    p.scale(cel.width() / obraz.Szerokosc(), cel.height() / obraz.Wysokosc());
    TOdtwarzacz(p, obraz).Graj();
    p.restore();
}

}  // namespace lurax
