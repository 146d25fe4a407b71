// Marks on prices and their transfer into the estimate or into an own price list.
#include "estimate/dialogs/prices/CenyPrzerzut.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/FakeCenniki.h"
#include "support/ExpectKw.h"

#include <gtest/gtest.h>

using namespace lurax;
using lurax::testing::FakeCennik;

namespace {

// The price stored under the symbol, whatever blanks pad it; -1 when none.
Extended Zapisana(const FakeCennik& c, const std::string& symbol) {
    for (const auto& [s, cena] : c.zapisane)
        if (lurax::testing::Klucz(s) == symbol) return cena;
    // The tests expect 5 and 50 from this function, so -1 for a symbol that was never written
    // fails the comparison instead of passing as a price.
    return -1;
}

// One item of quantity 1, to which the tests add resources through Uzyj. The zrodlo lists are
// registered as comparison source 1 at once, while the wlasny lists stay idle until a test
// registers them in that place.
struct KosztorysPrzerzutu {
    TWermat2 k;
    TPozycja* p;
    FakeCennik zrodloM, zrodloS, wlasnyM, wlasnyS;
    std::vector<TWierszCen> wiersze;

    KosztorysPrzerzutu() {
        TGrupa* g = k.Grupy().DodajNowa();
        g->setSymbol("1");
        g->setNazwa("G");
        p = g->Pozycje().DodajNowa();
        p->setTyp(kTypNorma);
        p->setSJMnor("020");
        p->setSJM("020");
        p->UstawIlosc("020", true, 1);
        k.Srodki().UstawPorownanieCenniki(1, &zrodloM, nullptr, &zrodloS);
    }
    // Finds or adds the resource, then a variant on each side at the same price. A second call for
    // the same symbol with another price or frozen flag gives a second variant of one resource,
    // such as 1111111 at 7 and frozen at 5. The returned T variant is also appended to wiersze,
    // the rows later given to Przerzut and ZaznaczWszystkie.
    TSrCena* Uzyj(std::uint8_t typ, const std::string& symbol, Extended cena, bool zamrozona = false) {
        TSrodek* s = k.Srodki().ZnajdzLubDodaj(typ, symbol, "033", "N" + symbol);
        TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(zamrozona, 0, 0, cena);
        p->Srodki().Dodaj(*s, *t, *s->CenyI().ZnajdzLubDodaj(zamrozona, false, 0, cena), 1);
        wiersze.push_back({"", t, nullptr});
        return t;
    }
};

TEST(CenyPrzerzut, MarkingRulesAndModes) {
    KosztorysPrzerzutu d;
    TSrCena* r = d.Uzyj(kTypRobocizna, "", 20);
    TSrCena* m = d.Uzyj(kTypMaterial, "1111111", 5);
    TSrCena* bez = d.Uzyj(kTypMaterial, "0000000 ", 5);
    TSrCena* zero = d.Uzyj(kTypMaterial, "2222222", 0);
    TSrCena* s = d.Uzyj(kTypSprzet, "12345", 50);
    d.zrodloM.ceny["1111111"] = 7;
    d.zrodloM.ceny["0000000"] = 7;
    d.zrodloS.ceny["12345"] = 60;
    TZaznaczenia z(true);

    // Refused: labour, the symbol without index, a zero comparison price, a second source
    // without prices.
    EXPECT_FALSE(z.Zaznacz(r, 6, true));
    // The list does hold 7 under 0000000, so the refusal comes from the symbol and not from a
    // missing price.
    EXPECT_FALSE(z.Zaznacz(bez, 3, true));
    EXPECT_FALSE(z.Zaznacz(zero, 3, true));
    EXPECT_FALSE(z.Zaznacz(m, 4, true));
    EXPECT_EQ(z.Tryb(), TTrybZaznaczen::Brak);

    ASSERT_TRUE(z.Zaznacz(m, 3, true));
    EXPECT_FALSE(z.Zaznacz(m, 3, true));  // already so
    EXPECT_EQ(z.Tryb(), TTrybZaznaczen::Porownawcze);
    // The mark on m has fixed the mode to comparison prices, so column 6 is closed to the other
    // rows too until the last mark goes.
    EXPECT_FALSE(z.Zaznacz(s, 6, true));  // the other mode's column
    z.Przelacz(s);                        // Insert: column 3
    EXPECT_TRUE(TZaznaczenia::Zaznaczony(*s, 3));
    EXPECT_EQ(z.LiczbaM(), 1);
    EXPECT_EQ(z.LiczbaS(), 1);
    EXPECT_EQ(z.KolumnaDocelowa(), 6);

    // As s is already marked, the call clears instead of setting, and the kind argument leaves the
    // material's mark alone.
    z.ZaznaczWszystkie(d.wiersze, 3, kTypSprzet);  // marked: all of that kind off
    EXPECT_FALSE(TZaznaczenia::Zaznaczony(*s, 3));
    EXPECT_TRUE(TZaznaczenia::Zaznaczony(*m, 3));
    // This was the last mark, so the mode is released. Without that, the refusal of zero below
    // could come from the mode rather than from its price of 0.
    ASSERT_TRUE(z.Zaznacz(m, 3, false));
    EXPECT_EQ(z.Tryb(), TTrybZaznaczen::Brak);
    EXPECT_FALSE(z.Zaznacz(zero, 6, true));  // no price to send
}

TEST(CenyPrzerzut, MarkMovesBetweenTheComparisonColumns) {
    KosztorysPrzerzutu d;
    TSrCena* m = d.Uzyj(kTypMaterial, "1111111", 5);
    FakeCennik drugi;
    drugi.ceny["1111111"] = 8;
    // Source 2 stands behind column 4, so m has a price in both comparison columns: 7 in column 3
    // and 8 in column 4.
    d.k.Srodki().UstawPorownanieCenniki(2, &drugi, nullptr, nullptr);
    d.zrodloM.ceny["1111111"] = 7;
    TZaznaczenia z(true);
    ASSERT_TRUE(z.Zaznacz(m, 4, true));
    // A price holds one comparison mark at a time: marking column 3 takes the mark from column 4,
    // and the count stays 1 instead of growing to 2.
    ASSERT_TRUE(z.Zaznacz(m, 3, true));
    EXPECT_TRUE(TZaznaczenia::Zaznaczony(*m, 3));
    EXPECT_FALSE(TZaznaczenia::Zaznaczony(*m, 4));
    EXPECT_EQ(z.LiczbaM(), 1);
    z.Przelacz(m);  // Insert moves 3 to 4
    EXPECT_TRUE(TZaznaczenia::Zaznaczony(*m, 4));
    EXPECT_FALSE(TZaznaczenia::Zaznaczony(*m, 3));
    z.Przelacz(m);  // and removes the mark of 4
    EXPECT_FALSE(z.Cokolwiek());
    EXPECT_EQ(z.Tryb(), TTrybZaznaczen::Brak);
}

TEST(CenyPrzerzut, ComparisonPricesIntoTheEstimateUnfreezeAtTheFirstVariantsPrice) {
    KosztorysPrzerzutu d;
    TSrCena* m1 = d.Uzyj(kTypMaterial, "1111111", 7);
    TSrCena* m2 = d.Uzyj(kTypMaterial, "1111111", 5, true);  // frozen second variant
    d.zrodloM.ceny["1111111"] = 7;
    TZaznaczenia z(true);
    ASSERT_TRUE(z.Zaznacz(m2, 3, true));
    // Marks in a comparison column can go only to column 6. The refused call must leave them in
    // place, since the next call still writes one price.
    EXPECT_THROW(z.Przerzut(d.k, d.wiersze, 3, nullptr), ESafeException);
    auto w = z.Przerzut(d.k, d.wiersze, 6, nullptr);
    EXPECT_EQ(w.Zapisane, 1);
    EXPECT_TRUE(w.Zmiana);
    // The list's 7 replaces the frozen 5. That equals the price of the unfrozen first variant, so
    // m2 loses its frozen flag as well.
    EXPECT_KW(m2->Cena(), 7);
    EXPECT_FALSE(m2->Zamrozona());
    EXPECT_KW(m1->Cena(), 7);
    EXPECT_FALSE(z.Cokolwiek());
    EXPECT_EQ(z.Tryb(), TTrybZaznaczen::Brak);
}

TEST(CenyPrzerzut, EstimatePricesIntoAnOwnListWithThePreview) {
    KosztorysPrzerzutu d;
    TSrCena* m = d.Uzyj(kTypMaterial, "1111111", 5);
    TSrCena* s = d.Uzyj(kTypSprzet, "12345", 50);
    int zapamietane = 0, przywrocone = 0;
    TZaznaczenia z(true);
    // Called by the first mark in column 6 while no own list is open. It has to swap source 1 for
    // the own lists and describe them in Zrodla, or the marked prices would have no column to go
    // to.
    z.ZapamietajZrodla = [&] {
        ++zapamietane;
        d.k.Srodki().UstawPorownanieCenniki(1, &d.wlasnyM, nullptr, &d.wlasnyS);
        z.Zrodla[0] = {false, true, false};  // own materials list only
    };
    z.PrzywrocZrodla = [&] { ++przywrocone; };
    EXPECT_THROW(z.KolumnaDocelowa(), ESafeException);  // nothing can receive yet

    ASSERT_TRUE(z.Zaznacz(m, 6, true));
    EXPECT_EQ(zapamietane, 1);
    EXPECT_EQ(z.Tryb(), TTrybZaznaczen::Cena);
    ASSERT_TRUE(z.Zaznacz(s, 6, true));
    EXPECT_EQ(z.KolumnaDocelowa(), 3);
    EXPECT_FALSE(z.MoznaPrzerzucic(4));

    // Only the material is written: 5 goes to wlasnyM, while the equipment price of 50 waits for a
    // list that can take it.
    auto w = z.Przerzut(d.k, d.wiersze, 3, nullptr);
    EXPECT_EQ(w.Zapisane, 1);
    EXPECT_KW(Zapisana(d.wlasnyM, "1111111"), 5);
    EXPECT_TRUE(d.wlasnyS.zapisane.empty());
    // The equipment has no own list open: it keeps its mark, so no preview yet.
    EXPECT_TRUE(TZaznaczenia::Zaznaczony(*s, 6));
    EXPECT_FALSE(TZaznaczenia::Zaznaczony(*m, 6));
    EXPECT_FALSE(w.PodgladWlasnych);

    // With the equipment list open the remaining mark can be sent, and once no mark is left the
    // result announces the preview.
    z.Zrodla[0].WlasnyS = true;
    w = z.Przerzut(d.k, d.wiersze, 3, nullptr);
    EXPECT_KW(Zapisana(d.wlasnyS, "12345"), 50);
    EXPECT_TRUE(w.PodgladWlasnych);
    // The former sources come back only when the preview ends, because until then the grid has to
    // show the own lists.
    EXPECT_EQ(przywrocone, 0);
    z.KoniecPodgladu();
    EXPECT_EQ(przywrocone, 1);
    EXPECT_EQ(z.Tryb(), TTrybZaznaczen::Brak);
}

TEST(CenyPrzerzut, InvestorPriceWithPurchaseCostsStaysMarkedForAListWithout) {
    KosztorysPrzerzutu d;
    TSrodek* sr = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1111111", "033", "Cement");
    TSrCenaI* ci = sr->CenyI().ZnajdzLubDodaj(false, true, 0, 9);
    d.p->Srodki().Dodaj(*sr, *sr->CenyT().ZnajdzLubDodaj(false, 0, 0, 9), *ci, 1);
    // Guards the setup: if the variant did not include purchase costs, the warning expected below
    // would have no cause.
    ASSERT_TRUE(ci->WliczoneKZ());
    d.wiersze = {{"", ci, nullptr}};
    TZaznaczenia z(false);
    z.Zrodla[0] = {false, true, true};
    d.k.Srodki().UstawPorownanieCenniki(1, &d.wlasnyM, nullptr, &d.wlasnyS);
    ASSERT_TRUE(z.Zaznacz(ci, 6, true));
    auto w = z.Przerzut(d.k, d.wiersze, 3, nullptr);
    EXPECT_TRUE(w.Ostrzezenie);
    EXPECT_EQ(w.Zapisane, 0);
    EXPECT_TRUE(d.wlasnyM.zapisane.empty());
    EXPECT_TRUE(TZaznaczenia::Zaznaczony(*ci, 6));
    EXPECT_TRUE(z.Cokolwiek());
}

}  // namespace
