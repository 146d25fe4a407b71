// One stay in the resource prices window on a managed estimate: a price edit changes the
// totals, cancelling asks and restores them exactly, accepting merges identical variants.
#include "estimate/dialogs/prices/CenySesja.h"
#include "estimate/dialogs/prices/CenyEdycja.h"

#include "support/FakeWermatStore.h"
#include "support/TempDir.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

#define EXPECT_KW(a, b) EXPECT_NEAR(static_cast<double>(a), static_cast<double>(b), 1e-9)

class CenySesjaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        KatalogDanych = tmp.Path() + "/";
        mgr.Nowy("CEN00001");
        TWermat2& k = mgr.getWermat();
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
    EXPECT_TRUE(sesja.Anuluj([] { ADD_FAILURE() << "asked without a change"; return true; }));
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
    EXPECT_FALSE(druga.Anuluj([&] { ++pytania; return false; }));
    EXPECT_KW(Razem(), przed + 12);
    EXPECT_TRUE(druga.Anuluj([&] { ++pytania; return true; }));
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

}  // namespace
}  // namespace lurax
