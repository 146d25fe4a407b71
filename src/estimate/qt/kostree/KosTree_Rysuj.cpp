// Painting of the tree of estimates: each visible row from its columns, the expand boxes with
// their dotted joins, the information icon, and the owner's paint events.
#include "estimate/qt/kostree/KosTree.h"

#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

namespace lurax {

namespace {

constexpr TColor kCzerwony = 0x0000FF;
constexpr TColor kSzary = 0x808080;

// A name as one line: without a leading not-in-catalogue marker, CR and LF as blanks.
QString NazwaWiersza(std::string n) {
    if (!n.empty() && n[0] == '\x01') n.erase(0, 1);
    for (char& c : n)
        if (c == '\r' || c == '\n') c = ' ';
    return ToQ(n);
}

// The row's fonts are given by their cell height (the character itself takes about seven
// eighths of the cell), so the sizes read as the layout of the columns expects.
QFont Czcionka(const char* kroj, int komorka, unsigned styl = 0) { return VclFont(kroj, komorka * 7 / 8, styl); }

// A symbol is never cut: where its column is narrower than the face (a standalone estimate
// at the top level), the face is made smaller until the symbol fits.
void Dopasuj(QPainter& p, const QString& t, int szerokosc) {
    QFont f = p.font();
    while (f.pixelSize() > 9 && QFontMetrics(f).horizontalAdvance(t) > szerokosc) f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
}

void Tekst(QPainter& p, const QRect& kolumna, const QString& t) {
    if (kolumna.width() <= 0) return;
    p.save();
    p.setClipRect(kolumna);
    p.drawText(kolumna.adjusted(0, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t);
    p.restore();
}

}  // namespace

void TKosTree::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QRect caly = viewport()->rect();
    // The background is erased first, so that an owner's notice on an empty tree stays.
    p.fillRect(caly, ToQColor(color_));
    if (OnBeforePaint) OnBeforePaint(p);
    if (ladowanie_ || czyszczenie_) return;
    const auto& v = dane_.Widoczne();
    const int pierwszy = verticalScrollBar()->value();
    int y = 0;
    for (std::size_t i = static_cast<std::size_t>(pierwszy); i < v.size() && y < caly.height(); ++i) {
        RysujWiersz(p, v[i], QRect(0, y, caly.width(), kWysokoscWiersza));
        y += kWysokoscWiersza;
    }
    if (OnAfterPaint) OnAfterPaint(p);
}

void TKosTree::RysujWiersz(QPainter& p, TKTElement* e, const QRect& r) {
    TKTNode* n = e->Wezel;
    const bool wybrany = e == dane_.Wybrany();
    const TColor tlo = !wybrany ? color_ : hasFocus() ? ColorSelected : ColorUnfocusedSelected;
    p.fillRect(r, ToQColor(tlo));
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(ToQColor(tlo));
    const TKosTreeKolumny k = ObliczKolumny(e);
    RysujPlus(p, e, k, r);

    // Painting a row that is not loaded asks the reader for it first, without waiting.
    const bool zaladowany = n->Zaladuj(false);
    TKTNodeRec rek;
    if (zaladowany) n->KopiaDanych(rek);
    const bool kosztorys = n->JestKosztorysem();
    if (zaladowany && kosztorys) {
        if (uklad_.WyswietlIkonke) RysujIkonke(p, k, r);
        if (uklad_.WyswietlDaty) {
            p.setFont(Czcionka("Tahoma", 13));
            p.setPen(Qt::black);
            Tekst(p, QRect(k.DataUtwOd, r.top(), k.DataUtwDo - k.DataUtwOd, r.height()), ToQ(rek.DataUtw));
            Tekst(p, QRect(k.DataModOd, r.top(), k.DataModDo - k.DataModOd, r.height()), ToQ(rek.DataMod));
        }
    }
    const TColor kolor = e->Zaznaczony ? kCzerwony : zaladowany ? e->Kolor : kSzary;
    p.setPen(ToQColor(kolor));
    p.setFont(kosztorys ? Czcionka("Courier New", 16, fsBold) : Czcionka("Courier New", 15));
    const QString symbol = ToQ(n->GetSymbol());
    Dopasuj(p, symbol, k.SymbolDo - k.SymbolOd);
    Tekst(p, QRect(k.SymbolOd, r.top(), k.SymbolDo - k.SymbolOd, r.height()), symbol);
    int koniec = k.SymbolOd + p.fontMetrics().horizontalAdvance(symbol);
    if (nazwy_ && zaladowany) {
        p.setFont(Czcionka("Courier New", 15));
        p.setPen(ToQColor(e->Kolor));
        const QString nazwa = NazwaWiersza(rek.Nazwa);
        Tekst(p, QRect(k.NazwaOd, r.top(), k.NazwaDo - k.NazwaOd, r.height()), nazwa);
        koniec = std::min(k.NazwaDo, k.NazwaOd + p.fontMetrics().horizontalAdvance(nazwa));
    }
    // A closed branch that hides marked rows says so under its symbol and name.
    if (!e->Dzieci.empty() && !e->Rozwiniety && !e->Zaznaczony && TKosTreeDane::ZaznaczonyPonizej(e))
        p.fillRect(QRect(k.SymbolOd, r.bottom() - 2, koniec - k.SymbolOd, 2), ToQColor(kCzerwony));
    p.setBackgroundMode(Qt::TransparentMode);

    const unsigned stan = (wybrany ? unsigned(kStanWybrany) : 0u) | (hasFocus() ? unsigned(kStanFokus) : 0u) |
                          (e->Zaznaczony ? unsigned(kStanZaznaczony) : 0u);
    const int prawy = Uklad().Prawy();
    if (OnMyItemPaint)
        OnMyItemPaint(this, e, stan, QRect(uklad_.MarginesLewy, r.top(), prawy - uklad_.MarginesLewy, r.height()), p);
    if (OnMyLeftPaint && uklad_.MarginesLewy > 0)
        OnMyLeftPaint(this, e, stan, QRect(0, r.top(), uklad_.MarginesLewy, r.height()), p);
    if (OnMyRightPaint && uklad_.MarginesPrawy > 0)
        OnMyRightPaint(this, e, stan, QRect(prawy, r.top(), uklad_.MarginesPrawy, r.height()), p);
}

void TKosTree::RysujPlus(QPainter& p, TKTElement* e, const TKosTreeKolumny& k, const QRect& r) {
    const int srodek = r.top() + r.height() / 2;
    QPen kropki(ToQColor(kSzary), 1, Qt::DotLine);
    p.save();
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(kropki);
    // Joins: an object hangs from its building's box, an estimate from its object's box.
    const int l = uklad_.MarginesLewy;
    const int poziom = e->Poziom();
    auto pion = [&](int x, bool doDolu) { p.drawLine(x, r.top(), x, doDolu ? r.bottom() : srodek); };
    auto ostatni = [](const TKTElement* x) { return x->Rodzic && x->Rodzic->Dzieci.back() == x; };
    if (poziom >= 1) {
        const TKTElement* obiektLubTen = poziom == 2 ? e->Rodzic : e;
        if (poziom == 2 || !ostatni(obiektLubTen)) pion(l + 10, !ostatni(obiektLubTen));
        else pion(l + 10, false);
        if (poziom == 1)
            p.drawLine(l + 10, srodek, (e->Wezel->Rodzaj == kRodzajObiekt && !uklad_.Slownik ? l + 21 : k.SymbolOd - 2),
                       srodek);
    }
    if (poziom == 2 && !uklad_.Slownik) {
        pion(l + 26, !ostatni(e));
        p.drawLine(l + 26, srodek, k.SymbolOd - 2, srodek);
    }
    if (k.Plus >= 0 && !e->Dzieci.empty()) {
        if (e->Rozwiniety) p.drawLine(k.Plus, srodek + 5, k.Plus, r.bottom());
        const QRect box(k.Plus - 4, srodek - 4, 8, 8);
        p.setPen(ToQColor(kSzary));
        p.setBrush(Qt::white);
        p.drawRect(box);
        p.setPen(Qt::black);
        p.drawLine(k.Plus - 2, srodek, k.Plus + 2, srodek);
        if (!e->Rozwiniety) p.drawLine(k.Plus, srodek - 2, k.Plus, srodek + 2);
    }
    p.restore();
}

void TKosTree::RysujIkonke(QPainter& p, const TKosTreeKolumny& k, const QRect& r) {
    // A small page with lines: the estimate's information can be shown.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect kartka(k.IkonkaOd + 4, r.top() + 2, 11, 15);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(kartka);
    for (int y = kartka.top() + 4; y < kartka.bottom() - 1; y += 3)
        p.drawLine(kartka.left() + 3, y, kartka.right() - 3, y);
    p.restore();
}

}  // namespace lurax
