// Limit lists: rows by kind for the whole estimate and group by group, with and without
// prices, the five sort orders with their running numbers, and the search by text.
#include "engine/Wermat2_Limit.h"

#include "support/CalculationFixture.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace lurax;
using namespace lurax::testing;

namespace {

using W = TLimitWiersz;

// Group 1: item of 1 unit with labour 3 x 20, materials Piasek 10 x 5, Cement 2 x 30,
// Deski 1 x 12, an investor's material (WM 4) and equipment 0.5 x 100; an item of quantity 0
// with Wapno. Group 2: Cement 2 x 25 (another offer variant) and a composite item whose
// sub-item uses Żwir. Every symbol, name, quantity, price and value of the three first
// materials is in a different order.
struct Limit : ::testing::Test {
    Kosztorys d;
    TGrupa* g2 = nullptr;
    TPozycja* p1 = nullptr;
    TSrodek *cement = nullptr, *zwir = nullptr, *cegla = nullptr;
    TWermatLimit limit;

    TSrodek* Srodek(std::uint8_t typ, const std::string& symbol, const std::string& nazwa,
                    const std::string& jm = "033") {
        return d.k.Srodki().ZnajdzLubDodaj(typ, symbol, jm, nazwa);
    }
    void Uzyj(TPozycja* p, TSrodek* s, Extended norma, Extended cenaT, std::uint8_t wm = 0, Extended cenaI = -1,
              bool matInw = false) {
        TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, wm, 0, cenaT);
        TSrCenaI* i = s->CenyI().ZnajdzLubDodaj(false, false, 0, cenaI < 0 ? cenaT : cenaI);
        i->setMatInw(matInw);
        p->Srodki().Dodaj(*s, *t, *i, norma);
    }
    void SetUp() override {
        d.k.ParamWydruku().setParametr(TParamWydruku::kLimitDokl, 3);
        p1 = d.Pozycja(1);
        Uzyj(p1, Srodek(kTypRobocizna, "", "Robotnik", "149"), 3, 20);
        Uzyj(p1, Srodek(kTypMaterial, "0000100", "Piasek"), 10, 5);
        cement = Srodek(kTypMaterial, "0000200", "Cement");
        Uzyj(p1, cement, 2, 30);
        Uzyj(p1, Srodek(kTypMaterial, "0000300", "Deski"), 1, 12);
        cegla = Srodek(kTypMaterial, "0000400", "Cegła"_cp);
        Uzyj(p1, cegla, 5, 1, 4, 1, true);
        Uzyj(p1, Srodek(kTypSprzet, "000500", "Koparka", "148"), 0.5L, 100);
        Uzyj(d.Pozycja(0), Srodek(kTypMaterial, "0000600", "Wapno"), 7, 3);
        g2 = d.Grupa("2");
        Uzyj(d.Pozycja(2, g2), cement, 1, 25);
        TPozycja* scalona = d.Pozycja(1, g2);
        scalona->setTyp(kTypScalona);
        TPozycja* pod = scalona->PozycjeScal().DodajNowa();
        pod->setSJMnor("020");
        pod->setSJM("020");
        pod->UstawIlosc("020", true, 4);
        zwir = Srodek(kTypMaterial, "0000050", "Żwir"_cp);
        Uzyj(pod, zwir, 0.25L, 40);
    }
    void Opcja(int n, bool b) { d.k.ParamWydruku().setOpcja(n, b); }
    // The rows as "type:symbol-or-name" for a compact comparison.
    std::vector<std::string> Opis() const {
        std::vector<std::string> wynik;
        for (const W& w : limit.Wiersze()) {
            std::string s =
                std::to_string(w.Typ) + "/" + std::to_string(w.RodzajWiersza) + "/" + std::to_string(w.Grupa);
            if (w.RodzajWiersza == W::kSrodek) s += ":" + w.Nazwa + "#" + std::to_string(w.Numer);
            wynik.push_back(s);
        }
        return wynik;
    }
    std::vector<std::string> Materialy() const {
        std::vector<std::string> wynik;
        for (const W& w : limit.Wiersze())
            if (w.Typ == kTypMaterial && w.RodzajWiersza == W::kSrodek) wynik.push_back(w.Nazwa);
        return wynik;
    }
    const W& Wiersz(const std::string& nazwa, int grupa = 0) const {
        for (const W& w : limit.Wiersze())
            if (w.RodzajWiersza == W::kSrodek && w.Nazwa == nazwa && w.Grupa == grupa) return w;
        throw std::runtime_error("no row " + nazwa);
    }
    const W& Suma(std::uint8_t typ, std::uint8_t rodzaj, int grupa = 0) const {
        for (const W& w : limit.Wiersze())
            if (w.Typ == typ && w.RodzajWiersza == rodzaj && w.Grupa == grupa) return w;
        throw std::runtime_error("no sum row");
    }
};

// The whole estimate with prices: per kind a header, the resources by symbol (two variants
// of one resource by price), the total; the investor's material, the unused resource and
// nothing of the equipment's one-off costs.
TEST_F(Limit, WholeEstimateWithPrices) {
    limit.Buduj(d.k);
    EXPECT_TRUE(limit.JestR && limit.JestM && limit.JestS);
    const std::vector<std::string> oczekiwane = {
        "1/0/0"_cp,          "1/2/0:Robotnik#1"_cp, "1/4/0"_cp,          "2/0/0"_cp,         "2/2/0:Żwir#1"_cp,
        "2/2/0:Piasek#2"_cp, "2/2/0:Cement#3"_cp,   "2/2/0:Cement#4"_cp, "2/2/0:Deski#5"_cp, "2/4/0"_cp,
        "4/0/0"_cp,          "4/2/0:Koparka#1"_cp,  "4/4/0"_cp};
    EXPECT_EQ(Opis(), oczekiwane);
    // Cement at 25 in group 2 (2 units) comes before Cement at 30 in group 1.
    EXPECT_KW(limit.GetWiersz(7).Cena, 25);
    EXPECT_KW(limit.GetWiersz(7).Ilosc, 2);
    EXPECT_KW(limit.GetWiersz(7).Wartosc, 50);
    EXPECT_KW(limit.GetWiersz(8).Cena, 30);
    const W& piasek = Wiersz("Piasek");
    EXPECT_EQ(piasek.Symbol, "0000100 ");
    EXPECT_EQ(piasek.Jednostka, NazwaJednostki("033"));
    EXPECT_KW(piasek.Ilosc, 10);
    EXPECT_KW(piasek.Cena, 5);
    EXPECT_KW(piasek.Wartosc, 50);
    const Extended wZwir = Wiersz("Żwir"_cp).Wartosc;
    EXPECT_GT(wZwir, 0);
    EXPECT_KW(wZwir, 40 * Wiersz("Żwir"_cp).Ilosc);
    EXPECT_KW(Suma(kTypRobocizna, W::kSumaTypu).Wartosc, 60);
    EXPECT_KW(Suma(kTypMaterial, W::kSumaTypu).Wartosc, 50 + 60 + 50 + 12 + wZwir);
    EXPECT_KW(Suma(kTypSprzet, W::kSumaTypu).Wartosc, 50);
    EXPECT_THROW(limit.GetWiersz(0), EWermatError);
    EXPECT_THROW(limit.GetWiersz(limit.GetCount() + 1), EWermatError);
}

// A list asks for the totals afresh only when they are not a whole sum untouched since: an
// item's change replaces its share in the totals one by one, which a fresh sum may not match
// to the last bit, so the next list sums again. (A marked total shows which happened.)
TEST_F(Limit, TotalsAreSummedAgainOnlyAfterAChange) {
    d.k.Przelicz();
    d.k.SumujSrodki();
    EXPECT_KW(cement->IloscRazem, 2 + 2);  // item 1 of group 1 and item 2 of group 2
    cement->IloscRazem = -1000;
    d.k.SumujSrodkiJesliTrzeba();
    EXPECT_EQ(cement->IloscRazem, -1000) << "an untouched whole sum is kept";
    p1->UstawIlosc("020", true, 3);
    d.k.Przelicz();
    ASSERT_NEAR(static_cast<double>(cement->IloscRazem), -1000 + 3 * 2 - 2, 1e-9)
        << "the change replaced the item's share only";
    limit.Buduj(d.k);
    EXPECT_KW(cement->IloscRazem, 3 * 2 + 2);
}

// Without prices a resource gives one row of its total quantity; the investor's material
// counts, the resource of the item with quantity 0 does not; sums and totals carry nothing.
// Bill-of-quantities mode gives the same even with the values option on.
TEST_F(Limit, QuantitiesOnly) {
    for (bool przedmiar : {false, true}) {
        SCOPED_TRACE(przedmiar);
        Opcja(44, przedmiar);
        d.k.setTrybPrzedmiar(przedmiar);
        limit.Buduj(d.k);
        EXPECT_EQ(Materialy(), (std::vector<std::string>{"Żwir"_cp, "Piasek", "Cement", "Deski", "Cegła"_cp}));
        EXPECT_KW(Wiersz("Cement").Ilosc, 4);
        EXPECT_KW(Wiersz("Cegła"_cp).Ilosc, 5);
        for (const W& w : limit.Wiersze()) {
            EXPECT_KW(w.Cena, 0);
            EXPECT_KW(w.Wartosc, 0);
        }
    }
}

// Group by group: each group lists its own resources between its header and its sum, in
// the group list's order (a composite item's sub-items included); afterwards the resources
// hold the whole estimate's quantities again.
TEST_F(Limit, GroupByGroup) {
    Opcja(45, true);
    limit.Buduj(d.k);
    const std::vector<std::string> oczekiwane = {"1/0/0"_cp,           "1/1/1"_cp,          "1/2/1:Robotnik#1"_cp,
                                                 "1/3/1"_cp,           "1/4/0"_cp,          "2/0/0"_cp,
                                                 "2/1/1"_cp,           "2/2/1:Piasek#1"_cp, "2/2/1:Cement#2"_cp,
                                                 "2/2/1:Deski#3"_cp,   "2/3/1"_cp,          "2/1/2"_cp,
                                                 "2/2/2:Żwir#1"_cp,    "2/2/2:Cement#2"_cp, "2/3/2"_cp,
                                                 "2/4/0"_cp,           "4/0/0"_cp,          "4/1/1"_cp,
                                                 "4/2/1:Koparka#1"_cp, "4/3/1"_cp,          "4/4/0"_cp};
    EXPECT_EQ(Opis(), oczekiwane);
    // The build lays the rows out in the order a sort by symbol gives.
    limit.Sortuj(TWermatLimit::kPoSymbolu);
    EXPECT_EQ(Opis(), oczekiwane);
    const W& naglowek = Suma(kTypMaterial, W::kNaglowekGrupy, 2);
    EXPECT_EQ(naglowek.Symbol, g2->getSymbolPelny());
    EXPECT_EQ(naglowek.Nazwa, "G2");
    EXPECT_KW(Wiersz("Cement", 2).Ilosc, 2);
    EXPECT_KW(Wiersz("Cement", 2).Cena, 25);
    EXPECT_KW(Suma(kTypMaterial, W::kSumaGrupy, 1).Wartosc, 50 + 60 + 12);
    const W& rZwir = Wiersz("Żwir"_cp, 2);
    EXPECT_GT(rZwir.Ilosc, 0);
    EXPECT_KW(Suma(kTypMaterial, W::kSumaGrupy, 2).Wartosc, 50 + rZwir.Wartosc);
    EXPECT_KW(Suma(kTypMaterial, W::kSumaTypu).Wartosc, 50 + 60 + 12 + 50 + rZwir.Wartosc);
    // The last group listed had only the variant at 25; the one at 30 is back at 2 too.
    EXPECT_KW(cement->IloscRazem, 4);
    EXPECT_KW(cement->CenyT().Znajdz(false, 0, 0, 30)->Ilosc, 2);
    EXPECT_KW(zwir->IloscRazem, rZwir.Ilosc);
}

// Each order within the materials of group 1 (symbol, name, quantity, price, value); the
// kind header and total keep the ends of the kind, the group header and sum the ends of
// the group, and the resource rows are numbered from 1 after each sort.
TEST_F(Limit, SortOrders) {
    Opcja(45, true);
    limit.Buduj(d.k);
    const struct {
        int kolejnosc;
        std::vector<std::string> nazwy;
    } przypadki[] = {
        {TWermatLimit::kPoSymbolu, {"Piasek", "Cement", "Deski"}},
        {TWermatLimit::kPoNazwie, {"Cement", "Deski", "Piasek"}},
        {TWermatLimit::kPoIlosci, {"Deski", "Cement", "Piasek"}},
        {TWermatLimit::kPoCenie, {"Piasek", "Deski", "Cement"}},
        {TWermatLimit::kPoWartosci, {"Deski", "Piasek", "Cement"}},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.kolejnosc);
        limit.Sortuj(c.kolejnosc);
        std::vector<std::string> grupa1;
        for (const W& w : limit.Wiersze())
            if (w.Typ == kTypMaterial && w.Grupa == 1 && w.RodzajWiersza == W::kSrodek) grupa1.push_back(w.Nazwa);
        EXPECT_EQ(grupa1, c.nazwy);
        EXPECT_EQ(Opis()[5], "2/0/0");
        EXPECT_EQ(Opis()[6], "2/1/1");
        EXPECT_EQ(Opis()[7].substr(0, 6), "2/2/1:");
        EXPECT_EQ(Opis()[7].back(), '1');
        EXPECT_EQ(Opis()[9].back(), '3');
        EXPECT_EQ(Opis()[10], "2/3/1");
        EXPECT_EQ(Opis()[15], "2/4/0");
        for (const W& w : limit.Wiersze()) EXPECT_EQ(w.Numer == 0, w.RodzajWiersza != W::kSrodek);
    }
}

// Ties of the first key fall to symbol, name and unit: equal quantities, prices and values
// come by symbol; equal names by symbol; one symbol and name in two units by unit name.
TEST(LimitSort, TiesFallToTheTexts) {
    Kosztorys d;
    TPozycja* p = d.Pozycja(1);
    auto uzyj = [&](const std::string& symbol, const std::string& nazwa, const std::string& jm) {
        TSrodek* s = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, symbol, jm, nazwa);
        p->Srodki().Dodaj(*s, *s->CenyT().ZnajdzLubDodaj(false, 0, 0, 7),
                          *s->CenyI().ZnajdzLubDodaj(false, false, 0, 7), 1);
    };
    uzyj("0000300", "Alfa", "033");
    uzyj("0000200", "Beta", "033");
    uzyj("0000100", "Alfa", "020");
    uzyj("0000100", "Alfa", "033");
    TWermatLimit limit;
    limit.Buduj(d.k);
    std::vector<const W*> r;
    auto symbole = [&] {
        std::string s;
        r.clear();
        for (const W& w : limit.Wiersze())
            if (w.RodzajWiersza == W::kSrodek) {
                s += w.Symbol.substr(4, 3) + " ";
                r.push_back(&w);
            }
        return s;
    };
    for (int k :
         {TWermatLimit::kPoIlosci, TWermatLimit::kPoCenie, TWermatLimit::kPoWartosci, TWermatLimit::kPoSymbolu}) {
        limit.Sortuj(k);
        EXPECT_EQ(symbole(), "100 100 200 300 ") << k;
        EXPECT_LT(r[0]->Jednostka, r[1]->Jednostka) << k;
    }
    limit.Sortuj(TWermatLimit::kPoNazwie);
    EXPECT_EQ(symbole(), "100 100 300 200 ");
    EXPECT_LT(r[0]->Jednostka, r[1]->Jednostka);
}

// Over many groups (composite items, resources with three variants on each side, some
// shared by many groups) the groups' quantities of each resource and variant add up to the
// whole estimate's, on both sides and without prices: no group keeps another's sums, and
// every use counts for its own variant.
TEST(LimitGroups, GroupQuantitiesAddUpToTheWhole) {
    Kosztorys d;
    d.k.ParamWydruku().setParametr(TParamWydruku::kLimitDokl, 3);
    std::vector<TSrodek*> srodki;
    for (int i = 0; i < 60; ++i) {
        const std::uint8_t typ = i % 6 == 0 ? kTypRobocizna : i % 6 == 1 ? kTypSprzet : kTypMaterial;
        srodki.push_back(d.k.Srodki().ZnajdzLubDodaj(typ, typ == kTypRobocizna ? "" : std::to_string(2000000 + i),
                                                     typ == kTypSprzet ? "148" : "033", "S" + std::to_string(i)));
    }
    int n = 0;
    auto uzyj = [&](TPozycja* p) {
        for (int u = 0; u < 4; ++u, ++n) {
            TSrodek* s = srodki[static_cast<size_t>((n * 7) % 60)];
            const Extended cena = 5 + (n / 60) % 3;
            p->Srodki().Dodaj(*s, *s->CenyT().ZnajdzLubDodaj(false, 0, 0, cena),
                              *s->CenyI().ZnajdzLubDodaj(false, false, 0, cena + 2), 0.125L * (1 + n % 5));
        }
    };
    for (int g = 0; g < 25; ++g) {
        TGrupa* grupa = d.Grupa(std::to_string(g + 2));
        for (int i = 0; i < 4; ++i) {
            TPozycja* p = d.Pozycja(1 + (g + i) % 4, grupa);
            uzyj(p);
            if (i != 3) continue;
            p->setTyp(kTypScalona);
            TPozycja* pod = p->PozycjeScal().DodajNowa();
            pod->setSJMnor("020");
            pod->setSJM("020");
            pod->UstawIlosc("020", true, 3);
            uzyj(pod);
        }
    }
    using Klucz = std::tuple<std::string, Extended>;
    auto ilosci = [&](bool grupami) {
        d.k.ParamWydruku().setOpcja(45, grupami);
        TWermatLimit limit;
        limit.Buduj(d.k);
        std::map<Klucz, Extended> wynik;
        for (const W& w : limit.Wiersze())
            if (w.RodzajWiersza == W::kSrodek) wynik[{w.Nazwa, w.Cena}] += w.Ilosc;
        return wynik;
    };
    for (const std::uint8_t typ : {TWermat2::kTradycyjny, TWermat2::kInwestorski})
        for (const bool zCenami : {true, false}) {
            SCOPED_TRACE(::testing::Message() << int(typ) << zCenami);
            d.k.setTypKosztorysu(typ);
            d.k.ParamWydruku().setOpcja(44, zCenami);
            const std::map<Klucz, Extended> calosc = ilosci(false);
            const std::map<Klucz, Extended> grupy = ilosci(true);
            ASSERT_EQ(calosc.size(), grupy.size());
            EXPECT_EQ(calosc.size(), zCenami ? 180u : 60u);
            for (const auto& [klucz, ilosc] : calosc) {
                ASSERT_EQ(grupy.count(klucz), 1u) << std::get<0>(klucz);
                EXPECT_KW(grupy.at(klucz), ilosc);
            }
        }
}

// The address table finds every address added, past the room it was first given, and
// nothing else; an address added again keeps its first value.
TEST(LimitAddresses, FindsWhatWasAdded) {
    std::vector<int> obiekty(1000);
    for (const size_t miejsce : {size_t{0}, size_t{10}, size_t{1000}}) {
        SCOPED_TRACE(miejsce);
        TLimitAdresy a;
        a.Wyczysc(miejsce);
        for (size_t i = 0; i + 1 < obiekty.size(); ++i) a.Dodaj(&obiekty[i], static_cast<std::int32_t>(i));
        a.Dodaj(&obiekty[5], 77);
        for (size_t i = 0; i + 1 < obiekty.size(); ++i) ASSERT_EQ(a.Szukaj(&obiekty[i]), static_cast<std::int32_t>(i));
        EXPECT_EQ(a.Szukaj(&obiekty.back()), -1);
        EXPECT_EQ(a.Szukaj(nullptr), -1);
    }
}

// The kinds the estimate has are known even when none is asked for; one-off equipment
// costs do not count as equipment.
TEST(LimitKinds, FlagsWithoutRequestedKinds) {
    Kosztorys d;
    TPozycja* p = d.Pozycja(1);
    d.Uzyj(p, kTypMaterial, 1, 10);
    d.Uzyj(p, kTypSprzet, 1, 10, 0, 0, "020");
    for (int n : {40, 41, 42}) d.k.ParamWydruku().setOpcja(n, false);
    TWermatLimit limit;
    limit.Buduj(d.k);
    EXPECT_EQ(limit.GetCount(), 0);
    EXPECT_FALSE(limit.JestR);
    EXPECT_TRUE(limit.JestM);
    EXPECT_FALSE(limit.JestS);
    // Only labour asked for: no rows of the materials the estimate has.
    d.Uzyj(p, kTypRobocizna, 1, 10);
    d.k.ParamWydruku().setOpcja(40, true);
    limit.Buduj(d.k);
    EXPECT_EQ(limit.GetCount(), 3);
    EXPECT_TRUE(limit.JestR && limit.JestM);
    EXPECT_EQ(limit.Szukaj("M"), -1);
}

// On the investor's side the investor prices count and the investor's own materials stay
// off the list.
TEST_F(Limit, InvestorSide) {
    d.k.setTypKosztorysu(TWermat2::kInwestorski);
    TPozycja* p = d.Pozycja(1);
    Uzyj(p, Srodek(kTypMaterial, "0000700", "Stal"), 2, 10, 0, 15);
    limit.Buduj(d.k);
    EXPECT_KW(Wiersz("Stal").Cena, 15);
    EXPECT_KW(Wiersz("Stal").Wartosc, 30);
    EXPECT_EQ(Materialy(), (std::vector<std::string>{"Żwir"_cp, "Piasek", "Cement", "Cement", "Deski", "Stal"}));
}

// The search is case-insensitive over symbol and name, Polish letters included, and gives
// the first matching row in the current order.
TEST_F(Limit, SearchByText) {
    limit.Buduj(d.k);
    const auto nazwa = [&](int i) { return limit.GetWiersz(i).Nazwa; };
    EXPECT_EQ(nazwa(limit.Szukaj("iase")), "Piasek");
    EXPECT_EQ(nazwa(limit.Szukaj("żw"_cp)), "Żwir"_cp);
    EXPECT_EQ(nazwa(limit.Szukaj("00003")), "Deski");
    EXPECT_EQ(nazwa(limit.Szukaj("e")), "Piasek");
    limit.Sortuj(TWermatLimit::kPoNazwie);
    EXPECT_EQ(nazwa(limit.Szukaj("e")), "Cement");
    EXPECT_EQ(limit.Szukaj("beton"), -1);
    EXPECT_EQ(limit.Szukaj(""), -1);
}

}  // namespace
