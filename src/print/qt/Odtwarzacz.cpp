/*
 * Replays a picture's elements, in their recorded order, into a painter whose transform maps
 * picture units onto the target rectangle. One player object serves one picture: text runs are
 * gathered and drawn together, other elements are dispatched by type, and a nested picture starts
 * a player of its own. Clips live on the painter's save stack, so saves and restores must stay
 * balanced.
 */
#include "print/qt/Odtwarzacz.h"

#include "print/CzarnoBiale.h"
#include "print/qt/MiernikQt.h"
#include "ui/vcl/VclColor.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRawFont>

#include <vector>

namespace lurax {
namespace {

// Qt's default cap would lengthen a line by half its width at both ends; the flat cap stops it at
// its end points, and the miter join keeps corners square.
QPen Pioro(const TPioro& p) {
    QPen pen(BgrToQColor(p.Kolor));
    pen.setWidthF(p.Grubosc);  // 0 is a cosmetic one-pixel pen
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QRectF Prost(const TProstokat& r) { return QRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

// Holds references to the painter and the picture, so both must outlive it. It is good for one
// `Graj` call, which uses up the clip count.
class TOdtwarzacz {
public:
    TOdtwarzacz(QPainter& p, const TObraz& o, bool czarnoBialo)
        : fP(p), fO(o), fCzB(czarnoBialo), fFonty(o.Czcionki().size()) {}

    void Graj() {
        const auto& el = fO.Elementy();
        for (std::size_t i = 0; i < el.size();) {
            if (std::holds_alternative<TRunTekstu>(el[i])) {
                // Returns the index after the last run drawn. The first run always matches itself,
                // so the loop moves on by at least one element.
                i = RysujTeksty(i);
                continue;
            }
            std::visit([this](const auto& x) { Rysuj(x); }, el[i]);
            ++i;
        }
        while (fObciecia-- > 0) fP.restore();
    }

private:
    // Faces are resolved at first use and kept by the picture's own font index, which is
    // meaningless in another picture.
    const QRawFont& Font(std::uint32_t i) {
        if (!fFonty[i].isValid()) fFonty[i] = QRawFont::fromFont(CzcionkaRunu(fO.Czcionki()[i]));
        return fFonty[i];
    }

    // Consecutive runs of one font and colour (the fields of a line, the lines of a field)
    // are drawn as one glyph run: a page is played with far fewer painter calls.
    std::size_t RysujTeksty(std::size_t od) {
        const auto& el = fO.Elementy();
        const TRunTekstu& r0 = std::get<TRunTekstu>(el[od]);
        const TCzcionkaRunu& c = fO.Czcionki()[r0.Czcionka];
        const double sx = c.SkalaX > 0 ? c.SkalaX : 1.0;
        fTekst.clear();
        fPunkty.clear();
        std::size_t i = od;
        for (; i < el.size(); ++i) {
            const TRunTekstu* r = std::get_if<TRunTekstu>(&el[i]);
            // Only font and colour must match. Each character carries its own point, so runs on
            // different lines can share one batch.
            if (!r || r->Czcionka != r0.Czcionka || r->Kolor != r0.Kolor) break;
            const std::u16string_view t = fO.Tekst(*r);
            const int* poz = fO.Pozycje(*r);
            fTekst.append(reinterpret_cast<const QChar*>(t.data()), static_cast<qsizetype>(t.size()));
            // The painter is scaled by `sx` below, so positions are divided by it beforehand: with
            // X 100, offset 20 and `sx` 0.8 the point is 150, which lands back at 120. Only the
            // letter shapes get narrower.
            for (std::size_t k = 0; k < t.size(); ++k) fPunkty.append(QPointF((r->X + poz[k]) / sx, r->Y));
        }
        const QRawFont& raw = Font(r0.Czcionka);
        const QVector<quint32> glify = raw.glyphIndexesForString(fTekst);
        fP.save();
        fP.scale(sx, 1.0);
        fP.setPen(BgrToQColor(KolorTekstu(r0.Kolor)));
        if (glify.size() == fPunkty.size() && fCzB && NaRastrze()) {
            // Black and white on pixels allows no grey edges: letters are filled as outlines,
            // unsmoothed. Vector targets (PDF, a printer's own driver) keep real text, so the
            // file stays searchable and copyable.
            for (qsizetype k = 0; k < glify.size(); ++k)
                fP.fillPath(raw.pathForGlyph(glify[k]).translated(fPunkty[k]), fP.pen().color());
        } else if (glify.size() == fPunkty.size()) {
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(glify);
            run.setPositions(fPunkty);
            run.setUnderline(c.Podkreslona);
            fP.drawGlyphRun(QPointF(0, 0), run);
        } else {
            // Characters beyond the basic plane: let the painter place them from the run starts.
            fP.setFont(CzcionkaRunu(c));
            // A surrogate pair is two units with two points but may give one glyph, so points no
            // longer pair with glyphs. Each run is then drawn from its start, without the measured
            // positions inside it.
            for (std::size_t k = od; k < i; ++k) {
                const TRunTekstu& r = std::get<TRunTekstu>(el[k]);
                const std::u16string_view t = fO.Tekst(r);
                fP.drawText(QPointF(r.X / sx, r.Y), QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size())));
            }
        }
        fP.restore();
        return i;
    }

    // `std::visit` needs an overload for each element type; `Graj` takes text runs out before they
    // get here.
    void Rysuj(const TRunTekstu&) {}

    bool NaRastrze() const {
        const QPaintDevice* d = fP.device();
        return d && (d->devType() == QInternal::Image || d->devType() == QInternal::Pixmap);
    }

    TKolor KolorTekstu(TKolor k) const { return KolorTekstuCzB(k, fCzB); }
    TPioro PioroGrane(TPioro p) const { return PioroCzB(p, fCzB); }
    TWypelnienie PedzelGrany(TWypelnienie w) const { return PedzelCzB(w, fCzB); }

    void Rysuj(const TOdcinek& l) {
        fP.setPen(Pioro(PioroGrane(l.Pioro)));
        fP.drawLine(QPointF(l.X1, l.Y1), QPointF(l.X2, l.Y2));
    }

    // Sets both pen and brush each time, so nothing is carried over from the element before.
    void UstawPioroIPedzel(bool zPiorem, const TPioro& pioro, const TWypelnienie& pedzel) {
        fP.setPen(zPiorem ? Pioro(PioroGrane(pioro)) : QPen(Qt::NoPen));
        fP.setBrush(pedzel.Jest ? QBrush(BgrToQColor(PedzelGrany(pedzel).Kolor)) : QBrush(Qt::NoBrush));
    }

    void Rysuj(const TProstokatEl& r) {
        UstawPioroIPedzel(r.ZPiorem, r.Pioro, r.Pedzel);
        fP.drawRect(Prost(r.R));
    }

    void Rysuj(const TWielokat& w) {
        QPolygonF p;
        for (const TPunkt& t : w.Punkty) p << QPointF(t.X, t.Y);
        UstawPioroIPedzel(w.ZPiorem, w.Pioro, w.Pedzel);
        // An open line is not filled, even when a brush is set.
        if (w.Zamkniety) fP.drawPolygon(p);
        else fP.drawPolyline(p);
    }

    void Rysuj(const TRastrEl& r) {
        if (!r.Rastr || r.Rastr->Szerokosc <= 0 || r.Rastr->Wysokosc <= 0) return;
        // The image wraps the picture's pixels without copying them, so they must stay alive until
        // the drawing call returns. Rows are taken as tightly packed, four bytes a pixel.
        const QImage img(reinterpret_cast<const uchar*>(r.Rastr->Piksele.data()), r.Rastr->Szerokosc, r.Rastr->Wysokosc,
                         QImage::Format_ARGB32);
        fP.drawImage(Prost(r.R), img);
    }

    void Rysuj(const TPodobraz& p) {
        if (!p.Obraz) return;
        fP.save();
        OdtworzObraz(fP, *p.Obraz, Prost(p.R), fCzB);
        fP.restore();
    }

    // The save comes before the clip, so the matching restore brings back the wider clip. Nested
    // clips can only narrow the area.
    void Rysuj(const TObciecie& c) {
        fP.save();
        ++fObciecia;
        fP.setClipRect(Prost(c.R), Qt::IntersectClip);
    }

    void Rysuj(const TKoniecObciecia&) {
        // A closing element without an open clip is ignored; restoring here would undo a state
        // saved by the caller.
        if (fObciecia == 0) return;
        --fObciecia;
        fP.restore();
    }

    QPainter& fP;
    const TObraz& fO;
    bool fCzB;
    std::vector<QRawFont> fFonty;
    int fObciecia = 0;
    QString fTekst;
    QVector<QPointF> fPunkty;
};

}  // namespace

void OdtworzObraz(QPainter& p, const TObraz& obraz, const QRectF& cel, bool czarnoBialo) {
    if (obraz.Szerokosc() <= 0 || obraz.Wysokosc() <= 0) return;
    p.save();
    p.translate(cel.topLeft());
    // The shift is set before the scale, so it stays in target units: a picture 2100 units wide,
    // drawn 210 wide from x = 10, puts unit 1000 at 110.
    p.scale(cel.width() / obraz.Szerokosc(), cel.height() / obraz.Wysokosc());
    TOdtwarzacz(p, obraz, czarnoBialo).Graj();
    p.restore();
}

}  // namespace lurax
