// One stay in the resource prices window on a managed estimate: a price edit changes the
// totals, cancelling asks and restores them exactly, accepting merges identical variants.
#include "estimate/dialogs/prices/CenySesja.h"
#include "estimate/dialogs/prices/CenyEdycja.h"

#include "support/FakeWermatStore.h"
#include "support/TempDir.h"
#include "support/ExpectKw.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"

#include <gtest/gtest.h>

#include <functional>

namespace lurax {
namespace {

class CenySesjaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        KatalogDanych = tmp.Path() + "/";
        mgr.Nowy("CEN00001");
        Zbuduj(mgr.getWermat());
    }
    // Two items of 2 units, each with 3 of cement at 10,00, in two variants.
    static void Zbuduj(TWermat2& k) {
        TGrupa* g = k.Grupy().DodajNowa();
        g->setSymbol("1");
        g->setNazwa("Roboty");
        for (Extended cena : {10.0L, 10.0L}) {
            TPozycja* p = g->Pozycje().DodajNowa();
            p->setTyp(kTypNorma);
            p->setSJMnor("020");
            p->setSJM("020");
            p->UstawIlosc("020", true, 2);
            TSrodek* m = k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1111111", "033", "Cement");
            // Two variants that differ only by the frozen flag: one merge away from one.
            TSrCenaT* t = m->CenyT().ZnajdzLubDodaj(cena == 10 && m->CenyT().GetCount() == 1, 0, 0, cena);
            p->Srodki().Dodaj(*m, *t, *m->CenyI().ZnajdzLubDodaj(false, false, 0, cena), 3);
        }
        k.Przelicz();
    }
    void TearDown() override {
        if (mgr.JestWermat()) mgr.ZamknijBezZapisu();
        ResetProgramState();
    }
    TWermat2& K() { return mgr.getWermat(); }
    Extended Razem() { return K().Wartosci().WartosciPozRazem().Ogolem; }
    TSrCenaT* Pierwsza() { return K().Srodki().Srodek(1)->CenyT().GetItem(1); }

    test::TempDir tmp;
    test::FakeWermatStore store;
    TWermatMgr mgr;
};

TEST_F(CenySesjaTest, CancelAsksAfterAChangeAndRestoresTheTotals) {
    const Extended przed = Razem();
    ASSERT_GT(przed, 0);
    TSesjaCen sesja(mgr);
    EXPECT_TRUE(sesja.Anuluj([] {
        ADD_FAILURE() << "asked without a change";
        return true;
    }));
    K().Przelicz();  // the restored copy is calculated afresh, as the estimate window does
    EXPECT_KW(Razem(), przed);

    TSesjaCen druga(mgr);
    TSrCenaT* t = Pierwsza();
    TPolaWiersza pola{"1111111", "Cement", "", "", "", "6,000", "12,00", "", "", "", t->Zamrozona() ? "C" : ""};
    druga.Zmiana(ZapiszWiersz(K(), *t, true, pola, "10,00"));
    ASSERT_TRUE(druga.Zmieniono());
    K().Przelicz();
    // Two items of 2 units with 3 of the material each: 6 units at the price that moved by 2.
    EXPECT_KW(Razem(), przed + 12);

    int pytania = 0;
    EXPECT_FALSE(druga.Anuluj([&] {
        ++pytania;
        return false;
    }));
    EXPECT_KW(Razem(), przed + 12);
    EXPECT_TRUE(druga.Anuluj([&] {
        ++pytania;
        return true;
    }));
    EXPECT_EQ(pytania, 2);
    K().Przelicz();
    EXPECT_KW(Razem(), przed);
    EXPECT_KW(Pierwsza()->Cena(), 10);
}

TEST_F(CenySesjaTest, QuantityEditScalesTheUsesOfTheVariant) {
    const Extended przed = Razem();
    TSesjaCen sesja(mgr);
    TSrCenaT* t = Pierwsza();
    EXPECT_KW(t->Ilosc, 6);
    TPolaWiersza pola{"1111111", "Cement", "", "", "", "9,000", "10,00", "", "", "", t->Zamrozona() ? "C" : ""};
    sesja.Zmiana(ZapiszWiersz(K(), *t, true, pola, "10,00"));
    K().Przelicz();
    EXPECT_KW(Pierwsza()->Ilosc, 9);
    EXPECT_KW(Razem(), przed + 30);  // 3 more units at 10
    EXPECT_TRUE(sesja.Anuluj([] { return true; }));
    K().Przelicz();
    EXPECT_KW(Razem(), przed);
}

// A price and a quantity typed in the row editor against the same change made through the
// model on a twin estimate: every total equal, the total as worked by hand, and cancelling
// brings every total back exactly.
TEST_F(CenySesjaTest, PriceAndQuantityEditsMoveEveryTotalAsTheModelDoes) {
    struct Przypadek {
        const char* opis;
        const char* ilosc;
        const char* cena;
        std::function<void(TSrCenaT&)> model;
        Extended roznica;  // of the estimate's total, worked by hand
    } przypadki[] = {
        // 6 units of the first variant at 12,00 instead of 10,00.
        {"price", "6,000", "12,00", [](TSrCenaT& t) { t.setCena(12); }, 12},
        // 9 units instead of 6 at 10,00: the uses of the variant grow by half.
        {"quantity", "9,000", "10,00", [](TSrCenaT& t) { t.setIlosc(9); }, 30},
    };
    auto sumy = [](TWermat2& k) {
        k.Przelicz();
        const TWartosci& w = k.Wartosci().WartosciPozRazem();
        return std::vector<Extended>{w.Robocizna,    w.Material, w.KosztyZakupu, w.Sprzet,
                                     w.KosztyOgolne, w.Zysk,     w.Ogolem};
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const std::vector<Extended> przed = sumy(K());
        TWermat2 blizniak;
        Zbuduj(blizniak);
        ASSERT_EQ(sumy(blizniak), przed);
        {
            TWermatUpdate zmiana(blizniak);
            p.model(*blizniak.Srodki().Srodek(1)->CenyT().GetItem(1));
        }

        TSesjaCen sesja(mgr);
        TSrCenaT* t = Pierwsza();
        TPolaWiersza pola{"1111111", "Cement", "", "", "", p.ilosc, p.cena, "", "", "", t->Zamrozona() ? "C" : ""};
        sesja.Zmiana(ZapiszWiersz(K(), *t, true, pola, "10,00"));
        EXPECT_TRUE(sesja.Zmieniono());
        const std::vector<Extended> po = sumy(K()), wzorcowe = sumy(blizniak);
        for (std::size_t i = 0; i < po.size(); ++i) EXPECT_KW(po[i], wzorcowe[i]) << "total " << i;
        EXPECT_KW(po.back(), przed.back() + p.roznica);
        EXPECT_TRUE(sesja.Anuluj([] { return true; }));
        const std::vector<Extended> cofniete = sumy(K());
        for (std::size_t i = 0; i < po.size(); ++i) EXPECT_EQ(cofniete[i], przed[i]) << "total " << i;
    }
}

TEST_F(CenySesjaTest, AcceptMergesOnlyWhenChangedOrAsked) {
    TSrodek* m = K().Srodki().Srodek(1);
    ASSERT_EQ(m->CenyT().GetCount(), 2);
    const Extended przed = Razem();
    TSrCenaT* zamrozona = m->CenyT().GetItem(1)->Zamrozona() ? m->CenyT().GetItem(1) : m->CenyT().GetItem(2);
    zamrozona->setZamrozona(false);  // now identical to the other variant
    {
        TSesjaCen sesja(mgr);
        sesja.Zatwierdz(false);
        EXPECT_EQ(K().Srodki().Srodek(1)->CenyT().GetCount(), 2);
    }
    TSesjaCen sesja(mgr);
    sesja.Zatwierdz(true);
    EXPECT_EQ(K().Srodki().Srodek(1)->CenyT().GetCount(), 1);
    K().Przelicz();
    EXPECT_KW(Razem(), przed);  // the merge changes no total
}

// Markers and rates typed in the row editor against the same change made through the model on
// a twin estimate: every total equal, the purchase costs as worked by hand, and cancelling
// brings every total back exactly.
TEST_F(CenySesjaTest, MarkersAndRatesMoveEveryTotalAsTheModelDoes) {
    struct Przypadek {
        const char* opis;
        std::uint8_t typKosztorysu;
        const char* znacznik;
        const char* pole9;
        std::uint8_t wm;
        Extended stawka;
        Extended kz;  // purchase costs worked by hand; negative: not checked
    } przypadki[] = {
        // 12 units at 10 over both variants: 5 % of 120, and 1,50 of transport on each unit.
        {"rate", TWermat2::kTradycyjny, "%", "5,0", 2, 0.05L, 6},
        {"amount", TWermat2::kTradycyjny, "@", "1,50", 1, 1.5L, 18},
        {"investor without Kz", TWermat2::kTradycyjny, "$", "", 4, 0, -1},
        {"rate folded into the material (no separate Kz)", TWermat2::kTradycyjnyBezKZ, "%", "5,0", 2, 0.05L, 0},
    };
    auto sumy = [](TWermat2& k) {
        k.Przelicz();
        const TWartosci& w = k.Wartosci().WartosciPozRazem();
        return std::vector<Extended>{w.Robocizna,    w.Material, w.KosztyZakupu, w.Sprzet,
                                     w.KosztyOgolne, w.Zysk,     w.Ogolem};
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        K().setTypKosztorysu(p.typKosztorysu);
        const std::vector<Extended> przed = sumy(K());

        TWermat2 blizniak;
        blizniak.setTypKosztorysu(p.typKosztorysu);
        TGrupa* g = blizniak.Grupy().DodajNowa();
        g->setSymbol("1");
        for (int i = 0; i < 2; ++i) {
            TPozycja* poz = g->Pozycje().DodajNowa();
            poz->setTyp(kTypNorma);
            poz->setSJMnor("020");
            poz->setSJM("020");
            poz->UstawIlosc("020", true, 2);
            TSrodek* m = blizniak.Srodki().ZnajdzLubDodaj(kTypMaterial, "1111111", "033", "Cement");
            TSrCenaT* t = m->CenyT().ZnajdzLubDodaj(false, 0, 0, 10);
            poz->Srodki().Dodaj(*m, *t, *m->CenyI().ZnajdzLubDodaj(false, false, 0, 10), 3);
        }
        ASSERT_EQ(sumy(blizniak), przed);
        TSrCenaT* wzor = blizniak.Srodki().Srodek(1)->CenyT().GetItem(1);
        blizniak.BeginUpdate();
        wzor->setWM(p.wm);
        wzor->setStawka(p.stawka);
        blizniak.EndUpdate();

        // Both variants of the estimate under test get the marker: the twin has one variant.
        TSesjaCen sesja(mgr);
        TSrodek* m = K().Srodki().Srodek(1);
        for (int i = 1; i <= m->CenyT().GetCount(); ++i) {
            TSrCenaT* t = m->CenyT().GetItem(i);
            TPolaWiersza pola{
                "1111111", "Cement", "", "", "", "6,000", "10,00", "", p.znacznik, p.pole9, t->Zamrozona() ? "C" : ""};
            sesja.Zmiana(ZapiszWiersz(K(), *t, true, pola, "10,00"));
        }
        EXPECT_TRUE(sesja.Zmieniono());
        const std::vector<Extended> po = sumy(K()), wzorcowe = sumy(blizniak);
        for (std::size_t i = 0; i < po.size(); ++i) EXPECT_KW(po[i], wzorcowe[i]) << "total " << i;
        if (p.kz >= 0) {
            EXPECT_KW(po[2], p.kz);
        }
        EXPECT_TRUE(sesja.Anuluj([] { return true; }));
        const std::vector<Extended> cofniete = sumy(K());
        for (std::size_t i = 0; i < po.size(); ++i) EXPECT_EQ(cofniete[i], przed[i]) << "total " << i;
    }
}

}  // namespace
}  // namespace lurax
