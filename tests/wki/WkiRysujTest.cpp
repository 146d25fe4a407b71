// How cells look: brushes and text colours by state and level (the program's $00BBGGRR
// values shown as RGB), the expand box of position numbers and its hit test.
#include "WkiTestSupport.h"

#include "support/WidgetProbe.h"
#include "wki/qt/WkiRysuj.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace lurax {
namespace {

struct Komorka {
    QImage obraz{120, 21, QImage::Format_RGB32};
    explicit Komorka(TWkiKolumna& k, int stan) {
        obraz.fill(Qt::white);
        QPainter p(&obraz);
        Rysuj(k, p, QRect(0, 0, 120, 21), stan);
    }
    QRgb Tlo() const { return obraz.pixel(118, 19); }
};

class RysujWki : public ::testing::Test {
protected:
    void SetUp() override {
        t.Wyczysc(true);  // rows "1" .. "7"
        TWkiWiersz& a = t.Wiersze.Wiersz(0);
        TWkiWiersz& a1 = a.Podwiersze().Dodaj();
        a1.Podwiersze().Dodaj();
        a.setRozwiniety(true);
    }
    TWkiTabInw t;
};

TEST_F(RysujWki, BrushesByStateAndLevel) {
    TWkiWiersz& a = t.Wiersze.Wiersz(0);
    TWkiWiersz& a1 = a.Podwiersze().Wiersz(0);
    TWkiWiersz& a11 = a1.Podwiersze().Wiersz(0);
    const struct {
        TWkiWiersz* w;
        int stan;
        QRgb tlo;
    } przypadki[] = {
        {&a, 0, qRgb(0x88, 0xFF, 0x88)},    // level 0: 0x0088FF88
        {&a1, 0, qRgb(0xFF, 0xFF, 0xB7)},   // level 1: 0x0088FFFF lighter by 40 %
        {&a11, 0, qRgb(0xFF, 0xFF, 0xE7)},  // level 2: by 80 %
        {&a, 1, qRgb(0x40, 0x40, 0xFF)},    // selected: 0x00FF4040
    };
    for (const auto& p : przypadki) {
        Komorka c(p.w->Komorka(1), p.stan);
        EXPECT_EQ(c.Tlo(), p.tlo) << p.w->Poziom() << " " << p.stan;
    }
    // The sum row: 0x0044CCFF with its text in 0x00003366.
    Komorka razem(t.KomorkaRazem(1), 4);
    EXPECT_EQ(razem.Tlo(), qRgb(0xFF, 0xCC, 0x44));
    EXPECT_GT(test::CountColor(razem.obraz, kWkiTekstRazem), 0);
    // A one-shot colour replaces the brush once.
    TWkiKolumna& k = a.Komorka(1);
    k.KolorJednorazowy = 0x00FF00FF;
    EXPECT_EQ(Komorka(k, 0).Tlo(), qRgb(0xFF, 0x00, 0xFF));
    EXPECT_EQ(Komorka(a.Komorka(1), 0).Tlo(), qRgb(0x88, 0xFF, 0x88));
}

TEST_F(RysujWki, ComputedNumbersAreDrawnInTheirOwnColour) {
    TWkiWiersz& w = t.Wiersze.Wiersz(1);
    w.UstawTekst(3, "2");   // quantity
    w.UstawTekst(4, "50");  // price: the value is worked out
    Komorka wyliczona(w.Komorka(5), 0);
    EXPECT_GT(test::CountColor(wyliczona.obraz, kWkiWyliczona), 0);
    Komorka wybrana(w.Komorka(5), 1);
    EXPECT_GT(test::CountColor(wybrana.obraz, kWkiWyliczonaZazn), 0);
    Komorka wpisana(w.Komorka(4), 0);
    EXPECT_EQ(test::CountColor(wpisana.obraz, kWkiWyliczona), 0);
}

TEST_F(RysujWki, ExpandBoxOfPositionNumbers) {
    TWkiWiersz& a = t.Wiersze.Wiersz(0);
    TWkiWiersz& a1 = a.Podwiersze().Wiersz(0);
    TWkiWiersz& b = t.Wiersze.Wiersz(1);
    const struct {
        TWkiWiersz* w;
        int x, y, wynik;
    } przypadki[] = {
        {&a, 3, 6, 1},  {&a, 12, 15, 1}, {&a, 2, 10, 0},  {&a, 13, 10, 0},  {&a, 8, 5, 0},
        {&a, 8, 16, 0}, {&b, 8, 10, 2},  {&a1, 8, 10, 0}, {&a1, 13, 10, 1},  // one level deeper: 10 pixels right
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(PunktPrzycisku(p.w->Komorka(0), p.x, p.y), p.wynik) << p.w->Tekst(0) << " " << p.x << "," << p.y;
    EXPECT_EQ(PunktPrzycisku(a.Komorka(1), 8, 10), 0);  // other columns have no box
    // The box: a "-" for an expanded row, a "+" for a collapsed one (its vertical bar).
    Komorka otwarty(a.Komorka(0), 2);
    EXPECT_NE(otwarty.obraz.pixel(8, 10), qRgb(255, 255, 255));
    EXPECT_EQ(otwarty.obraz.pixel(8, 8), qRgb(255, 255, 255));
    a.setRozwiniety(false);
    Komorka zamkniety(a.Komorka(0), 2);
    EXPECT_NE(zamkniety.obraz.pixel(8, 8), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace lurax
