/*
 * Paints one cell at a time from a column bound to a row. Rysuj seeds the painter's brush with the
 * grid's background, lets UstawKolory settle brush, font and pen, then fills the cell, draws the
 * tree for a position number and puts the text on top. The tree, the text offset and
 * PunktPrzycisku share one geometry of 10 pixels per level, so a change to one must be made in all
 * of them.
 */
#include "wki/qt/WkiRysuj.h"

#include "core/ext_Kolory.h"
#include "ui/platform/ext_Czcionki.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"
#include "wki/WkiKolumny.h"
#include "wki/WkiTabela.h"

#include <QPainter>

#include <algorithm>

namespace lurax {

namespace {

int Poziom(TWkiKolumna& k) { return k.Wiersz() ? k.Wiersz()->Poziom() : -1; }

bool Wyliczona(TWkiKolumna& k) {
    auto* l = dynamic_cast<TWkiKolLiczba*>(&k);
    return l && k.Wiersz() && l->JestWyliczona();
}

bool JestOstatni(const TWkiWiersz& w) { return w.Indeks() == w.Lista().Count() - 1; }

void LiniaKropkowana(QPainter& p, int x1, int y1, int x2, int y2) {
    QPen pen(ToQColor(kWkiLinie));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.drawLine(x1, y1, x2, y2);
}

// The position number's tree lines and its box, left of its text.
void RysujDrzewo(TWkiKolumna& k, QPainter& p, QRect r) {
    TWkiWiersz* w = k.Wiersz();
    if (!w) return;
    const int poziom = w->Poziom();
    const int srodek = r.top() + 6 + 4;
    const int xBox = r.left() + poziom * 10 + 4;
    // The row's own connector hangs from its parent's column; each ancestor that has a later
    // sibling carries its line through the cell.
    const int xRodzica = xBox + 4 - 10;
    if (poziom > 0) {
        LiniaKropkowana(p, xRodzica, r.top(), xRodzica, JestOstatni(*w) ? srodek : r.bottom());
        LiniaKropkowana(p, xRodzica, srodek, xBox, srodek);
    }
    int x = xRodzica - 10;
    // Starts at the parent and stops before the top level, because rows of level 0 have no
    // connector. For a row of level 2 in a cell at x 0, its own line stands at x 18 and its
    // parent's at x 8.
    for (TWkiWiersz* a = w->Nadrzedny(); a && a->Nadrzedny(); a = a->Nadrzedny(), x -= 10)
        if (!JestOstatni(*a)) LiniaKropkowana(p, x, r.top(), x, r.bottom());
    if (!w->MaPodwiersze()) {
        LiniaKropkowana(p, xBox, srodek, xBox + 8, srodek);
        return;
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(xBox, r.top() + 6, 8, 8);
    p.drawLine(xBox + 2, srodek, xBox + 6, srodek);
    // The vertical stroke turns the minus into a plus while the sub-rows are folded.
    if (!w->Rozwiniety()) p.drawLine(xBox + 4, r.top() + 8, xBox + 4, r.top() + 12);
}

}  // namespace

TColor KolorTla(TWkiKolumna& k, int stan, TColor tloSiatki) {
    switch (stan) {
        case 0: {
            const int poziom = Poziom(k);
            if (poziom == 0) return kWkiPoziom0;
            // Level 1 passes 40 to AdjustColor, level 2 passes 80, and from level 3 on the value
            // stays at 100.
            return static_cast<TColor>(AdjustColor(kWkiPoziomy, std::min(poziom * 40, 100)));
        }
        case 1: return kWkiZaznaczony;
        case 4: return kWkiRazem;
        default: return tloSiatki;
    }
}

namespace {

TColor KolorTekstu(TWkiKolumna& k, int stan) {
    // A calculated number has its own colour in states 0, 1 and 2 only; in the others it takes the
    // ordinary colour of the state.
    if (Wyliczona(k)) {
        if (stan == 1) return kWkiWyliczonaZazn;
        if (stan == 0 || stan == 2) return kWkiWyliczona;
    }
    switch (stan) {
        case 1: return clWhite;
        case 4: return kWkiTekstRazem;
        default: return clBlack;
    }
}

}  // namespace

void UstawKolory(TWkiKolumna& k, QPainter& canvas, int stan) {
    TColor tlo = KolorTla(k, stan, FromQColor(canvas.brush().color()));
    // Zero means that no one-shot colour is set, so black cannot be requested this way. Clearing
    // the field limits the colour to a single call.
    if (k.KolorJednorazowy != 0) {
        tlo = static_cast<TColor>(k.KolorJednorazowy);
        k.KolorJednorazowy = 0;
    }
    canvas.setBrush(ToQColor(tlo));
    QFont f = canvas.font();
    SetStdFont(f, 0, stan == 4);
    canvas.setFont(f);
    canvas.setPen(ToQColor(KolorTekstu(k, stan)));
}

void Rysuj(TWkiKolumna& k, QPainter& canvas, QRect r, int stan, TColor tloSiatki) {
    canvas.save();
    canvas.setBrush(ToQColor(tloSiatki));
    UstawKolory(k, canvas, stan);
    // Both colours are read before RysujDrzewo, which leaves its own pen and brush on the painter.
    const QColor tlo = canvas.brush().color();
    const QColor tekst = canvas.pen().color();
    canvas.setClipRect(r);
    canvas.fillRect(r, tlo);
    const bool lp = dynamic_cast<TWkiKolLP*>(&k) != nullptr;
    if (lp) RysujDrzewo(k, canvas, r);
    // Cell texts are held in the grid texts' letter code.
    const QString s = ToQKodWewn(k.TekstWidoku());
    const QFontMetrics fm(canvas.font());
    int x = r.left() + 3;
    if (k.DoPrawej) x = r.right() + 1 - fm.horizontalAdvance(s) - 3;
    else if (lp) x = r.left() + std::max(0, Poziom(k)) * 10 + 18;
    canvas.setPen(tekst);
    canvas.drawText(x, r.top() + 2 + fm.ascent(), s);
    // Painted after the text, so a long name is cut off 8 pixels before the cell's right edge.
    if (dynamic_cast<TWkiKolNazwa*>(&k)) canvas.fillRect(QRect(r.right() + 1 - 8, r.top(), 8, r.height()), tlo);
    canvas.restore();
}

int PunktPrzycisku(TWkiKolumna& k, int x, int y) {
    if (!dynamic_cast<TWkiKolLP*>(&k) || !k.Wiersz()) return 0;
    const int poziom = k.Wiersz()->Poziom();
    // x and y count from the cell's corner. At level 1 the box is drawn from x 14, y 6, and the
    // area that reacts is x 13 to 22, y 6 to 15.
    if (x < poziom * 10 + 3 || x > poziom * 10 + 12 || y < 6 || y > 15) return 0;
    return k.Wiersz()->MaPodwiersze() ? 1 : 2;
}

}  // namespace lurax
