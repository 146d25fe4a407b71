// Cell texts of the resource prices window: both sides' rate and marker columns, the
// comparison column, the headers of price lists and the bands' and sums' captions.
#include "estimate/dialogs/prices/CenyKomorki.h"
#include "estimate/dialogs/prices/CenyEdycja.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/FakeCenniki.h"

#include <gtest/gtest.h>

using namespace lurax;

namespace {

// Checks the texts that need no price behind them: a header joins the material and equipment list
// names with a bar and drops the bar when there is just one, and a band or sum row is recognised
// by its kind alone. The row tests below go the other way, with an empty kind and a pointer to a
// price.
TEST(CenyKomorki, HeadersAndCaptions) {
    EXPECT_EQ(NaglowekCennikow("MA0012", "SP0012"), "MA 0012|SP  0012");
    EXPECT_EQ(NaglowekCennikow("MA241R", ""), "MA 241R");
    EXPECT_EQ(TekstKomorki({"SM"}, 1, {}), "RAZEM - Materiały"_cp);
    EXPECT_EQ(TekstKomorki({"SS"}, 1, {}), "RAZEM - Sprzęt"_cp);
    EXPECT_NE(kSumaMaterialowWewn, "RAZEM - Materiały"_cp);  // kept in the internal code
    EXPECT_EQ(ZKoduWewn(kZwyklyMaterialWewn), "  _ - zwykły materiał"_cp);
    EXPECT_EQ(TekstKomorki({"M"}, 1, {}), "M A T E R I A Ł Y"_cp);
    EXPECT_EQ(TekstKomorki({"RZ"}, 7, {}), "");  // no totals given
}

TEST(CenyKomorki, PriceRowsOnBothSides) {
    TWermat2 k;
    TGrupa* g = k.Grupy().DodajNowa();
    g->setSymbol("1");
    TPozycja* p = g->Pozycje().DodajNowa();
    p->setSJMnor("020");
    p->setSJM("020");
    TSrodek* m = k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1111111", "033", "Cement");
    // Frozen, marker 2, rate 0.05 and price 1234.5 are the source of the expected "C", "%", "5,0"
    // and "1 234,50" below.
    TSrCenaT* t = m->CenyT().ZnajdzLubDodaj(true, 2, 0.05L, 1234.5L);
    TSrCenaI* i = m->CenyI().ZnajdzLubDodaj(false, false, 0.07L, 10);
    p->Srodki().Dodaj(*m, *t, *i, 1);
    TSrodek* r = k.Srodki().ZnajdzLubDodaj(kTypRobocizna, "", "149", "Robotnicy");
    p->Srodki().Dodaj(*r, *r->CenyT().ZnajdzLubDodaj(false, 0, 0, 20), *r->CenyI().ZnajdzLubDodaj(false, false, 0, 20),
                      1);
    // Serves as the comparison list; its 9.5 for the cement is what column 3 shows.
    lurax::testing::FakeCennik zrodlo;
    zrodlo.ceny["1111111"] = 9.5L;
    zrodlo.ceny["0"] = 1;
    k.Srodki().UstawPorownanieCenniki(1, &zrodlo, nullptr, nullptr);
    // Shown as "2,000", because the context asks for three decimals.
    t->Ilosc = 2;

    TKontekstKomorek kt;
    kt.DokladnoscLimitu = 3;
    const TWierszCen wt{"", t, nullptr};
    const struct {
        int kolumna;
        std::string tekst;
    } offer[] = {{0, "1111111 "}, {3, "9,50"}, {4, ""}, {5, "2,000"}, {6, "1 234,50"}, {8, "%"}, {9, "5,0"}, {10, "C"}};
    for (const auto& c : offer) {
        std::string sym = TekstKomorki(wt, c.kolumna, kt);
        // The symbol's text is cut or padded to the length expected, so just its first eight
        // characters are compared.
        if (c.kolumna == 0) sym.resize(c.tekst.size(), ' ');
        EXPECT_EQ(sym, c.tekst) << c.kolumna;
    }

    TKontekstKomorek ki;
    // The same column numbers now mean the investor side: 8 holds the rate, 0.07 shown as "7,0",
    // and 9 the material mark.
    ki.StronaT = false;
    const TWierszCen wi{"", i, nullptr};
    EXPECT_EQ(TekstKomorki(wi, 8, ki), "7,0");
    EXPECT_EQ(TekstKomorki(wi, 9, ki), "");
    // The first argument says that purchase costs are included, so the rate column changes from
    // "7,0" to the dashes.
    i->setCena(true, 12);
    i->setMatInw(true);
    EXPECT_EQ(TekstKomorki(wi, 8, ki), kBezStawki);
    EXPECT_EQ(TekstKomorki(wi, 6, ki), "12,00");
    EXPECT_EQ(TekstKomorki(wi, 9, ki), "$");
    // Labour has no comparison price.
    EXPECT_EQ(TekstKomorki({"", r->CenyT().GetItem(1), nullptr}, 3, kt), "");
}

}  // namespace
