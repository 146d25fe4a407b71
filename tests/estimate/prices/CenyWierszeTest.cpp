// The resource prices window's rows without widgets: the limit form of amounts, the row
// lists of one side, the rows with bands and sums, the current row and the sorting.
#include "estimate/dialogs/prices/CenyWiersze.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"

#include <gtest/gtest.h>

using namespace lurax;

namespace {

// Amounts are rounded to three significant digits and grouped in thousands: 1234.5 becomes 1 230,
// and 999.6 carries over to 1 000. Shorter amounts lose only their fraction, as 12.4 does.
TEST(CenyWiersze, KwotaLimitu) {
    const struct {
        Extended x;
        const char* tekst;
    } przypadki[] = {{1234.5L, "1 230"}, {999.6L, "1 000"}, {-1234.5L, "-1 230"},
                     {0, "0"},           {12.4L, "12"},     {1234567.0L, "1 230 000"}};
    for (const auto& p : przypadki) EXPECT_EQ(KwotaLimitu(p.x), p.tekst) << static_cast<double>(p.x);
}

// An estimate with labour, two materials (one with two variants) and equipment, a one-off
// equipment cost, and an item priced by hand.
struct KosztorysWierszy {
    TWermat2 k;
    TGrupa* g;
    TPozycja* p;
    KosztorysWierszy() {
        g = k.Grupy().DodajNowa();
        g->setSymbol("1");
        g->setNazwa("G");
        // Has to follow the assignment of g, because Pozycja adds the new item to that group.
        p = Pozycja();
    }
    TPozycja* Pozycja() {
        TPozycja* x = g->Pozycje().DodajNowa();
        x->setTyp(kTypNorma);
        x->setSJMnor("020");
        x->setSJM("020");
        x->UstawIlosc("020", true, 1);
        return x;
    }
    // Adds the resource to the first item with a use of 1, then sets the variant's quantity by
    // hand. No test here recalculates the estimate, so the given quantity stands, and 0 can be
    // used to make a variant without a row.
    TSrCenaT* Uzyj(std::uint8_t typ, const std::string& symbol, const std::string& nazwa, Extended cena, Extended ilosc,
                   const std::string& jm = "033") {
        TSrodek* s = k.Srodki().ZnajdzLubDodaj(typ, symbol, jm, nazwa);
        TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, 0, 0, cena);
        p->Srodki().Dodaj(*s, *t, *s->CenyI().ZnajdzLubDodaj(false, false, 0, cena), 1);
        t->Ilosc = ilosc;
        return t;
    }
};

// Turns the rows into one comparable string: a row's own code, or else c for a resource price and
// p for an item. Every entry ends with a blank, hence the blank at the end of the expected
// strings.
std::string Kody(const TWiersze& w) {
    std::string s;
    for (const auto& x : w.Wiersze) s += (x.Kod.empty() ? std::string(x.Cena ? "c" : "p") : x.Kod) + " ";
    return s;
}

TEST(CenyWiersze, RowsWithBandsSumsAndFilters) {
    KosztorysWierszy d;
    TSrCenaT* r = d.Uzyj(kTypRobocizna, "", "Robotnicy", 20, 10);
    TSrCenaT* m1 = d.Uzyj(kTypMaterial, "1111111", "Cement", 5, 3);
    TSrCenaT* m2 = d.Uzyj(kTypMaterial, "2222222", "Piasek", 7, 0);  // zero quantity: no row
    TSrCenaT* m3 = d.Uzyj(kTypMaterial, "1111111", "Cement", 6, 1);  // second variant
    TSrCenaT* s = d.Uzyj(kTypSprzet, "12345", "Koparka", 100, 2);
    d.Uzyj(kTypSprzet, "22222", "Transport", 50, 1, "020");  // one-off costs: never listed
    TPozycja* reczna = d.Pozycja();
    reczna->setSymbol("KNR 2-01");
    reczna->getCena().setCenaWlasna(12);

    TListyCen listy = WypelnijListy(d.k, true);
    ASSERT_EQ(listy.Srodki[0], (std::vector<TSrCena*>{r}));
    // Variants stay together by resource, so m3 comes before m2 although it was added later. The
    // zero quantity of m2 does not keep it out of this list; it is dropped when the rows are
    // built.
    ASSERT_EQ(listy.Srodki[1], (std::vector<TSrCena*>{m1, m3, m2}));
    ASSERT_EQ(listy.Srodki[2], (std::vector<TSrCena*>{s}));
    ASSERT_EQ(listy.CenyRobot, (std::vector<TPozycja*>{reczna}));

    // Empty rodzaje shows all four kinds, in the order labour, materials, equipment, works. The KZ
    // row needs both pokazKZ and visible materials, so the last case lacks it even with pokazKZ
    // true.
    const struct {
        TRodzajeCen rodzaje;
        bool pokazKZ;
        const char* kody;
    } przypadki[] = {
        {{}, true, "R c SR M c c SM S c SS C p CR KB KZ KP ZY RZ "},
        {{}, false, "R c SR M c c SM S c SS C p CR KB KP ZY RZ "},
        // Materials hidden: their band, rows and the purchase-costs row go.
        {{true, false, true, true}, true, "R c SR S c SS C p CR KB KP ZY RZ "},
        {{false, false, false, false}, true, "KB KP ZY RZ "},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(Kody(BudujWiersze(listy, p.rodzaje, false, "", p.pokazKZ)), p.kody) << p.kody;
    }
    // Backwards each list on its own.
    TWiersze w = BudujWiersze(listy, {}, true, "", false);
    // Rows 0 to 3 are R, the labour price, SR and M, so the materials start at 4. Reversed they
    // run m2, m3, m1, and m2 has no row.
    EXPECT_EQ(w.Wiersze[4].Cena, m3);
    EXPECT_EQ(w.Wiersze[5].Cena, m1);
}

TEST(CenyWiersze, CurrentRowIsTheLastVariantOfTheNamedResource) {
    KosztorysWierszy d;
    TSrCenaT* r = d.Uzyj(kTypRobocizna, "", "Robotnicy", 20, 10);
    d.Uzyj(kTypMaterial, "1111111", "Cement", 5, 3);
    TSrCenaT* m3 = d.Uzyj(kTypMaterial, "1111111", "Cement", 6, 1);
    d.Uzyj(kTypMaterial, "1111111", "Cement", 8, 0);  // zero quantity: cannot be current
    TListyCen listy = WypelnijListy(d.k, true);

    TWiersze w = BudujWiersze(listy, {}, false, "Cement", true);
    // Stops the test before -1 could be used as an index.
    ASSERT_GE(w.Biezacy, 0);
    EXPECT_EQ(w.Wiersze[w.Biezacy].Cena, m3);
    w = BudujWiersze(listy, {}, false, "", true);
    // An empty name, like an unknown one below, falls back to the first price row; -1 is left for
    // lists without a price.
    EXPECT_EQ(w.Wiersze[w.Biezacy].Cena, r);
    w = BudujWiersze(listy, {}, false, "Brak", true);
    EXPECT_EQ(w.Wiersze[w.Biezacy].Cena, r);
    w = BudujWiersze(TListyCen{}, {}, false, "", true);
    EXPECT_EQ(w.Biezacy, -1);
}

TEST(CenyWiersze, SortingTogglesAndBreaksTies) {
    KosztorysWierszy d;
    TSrCenaT* a = d.Uzyj(kTypMaterial, "3000000", "Beton", 10, 1);     // value 10
    TSrCenaT* b = d.Uzyj(kTypMaterial, "1000000", "Cement", 2, 20);    // value 40
    TSrCenaT* c = d.Uzyj(kTypMaterial, "2000000", "Amelinium", 5, 2);  // value 10, name first
    TListyCen listy = WypelnijListy(d.k, true);
    auto wartosc = [](TSrCena* x) { return x->Ilosc * x->Cena(); };
    ASSERT_EQ(wartosc(a), 10);
    TSortowanie stan;
    // Rebuilds the rows after each sort, because the direction kept in stan takes effect in
    // BudujWiersze and not in the lists alone.
    auto kolejnosc = [&] {
        std::vector<TSrCena*> v;
        for (const auto& w : BudujWiersze(listy, {}, stan.Odwrotnie, "", true).Wiersze)
            if (w.Cena) v.push_back(w.Cena);
        return v;
    };

    // The values are 40 for b and 10 for both a and c. The tie puts c before a in rising order, so
    // the falling order is b, a, c and the second call gives its exact reverse.
    ASSERT_TRUE(Sortuj(listy, stan, 7));  // first show: highest value first
    EXPECT_EQ(kolejnosc(), (std::vector<TSrCena*>{b, a, c}));
    ASSERT_TRUE(Sortuj(listy, stan, 7));  // again: lowest first
    EXPECT_EQ(kolejnosc(), (std::vector<TSrCena*>{c, a, b}));
    // A new column starts in its own direction, whatever the last one had: symbols and names
    // rising, price and value falling.
    ASSERT_TRUE(Sortuj(listy, stan, 0));
    EXPECT_EQ(kolejnosc(), (std::vector<TSrCena*>{b, c, a}));
    ASSERT_TRUE(Sortuj(listy, stan, 1));
    EXPECT_EQ(kolejnosc(), (std::vector<TSrCena*>{c, a, b}));
    ASSERT_TRUE(Sortuj(listy, stan, 7));  // symbol or name, then value: highest first again
    EXPECT_EQ(kolejnosc(), (std::vector<TSrCena*>{b, a, c}));
    // By price: 10, 5, 2.
    ASSERT_TRUE(Sortuj(listy, stan, 6));
    EXPECT_EQ(kolejnosc(), (std::vector<TSrCena*>{a, c, b}));
    // Column 3 cannot be sorted by, and the refusal must leave the state on column 6.
    EXPECT_FALSE(Sortuj(listy, stan, 3));
    EXPECT_EQ(stan.Kolumna, 6);
}

}  // namespace
