// Per-group differentiation of overheads over a small estimate: rows and columns by kind and
// subject, a rate typed for a group, the restore of every group and item, group amounts and
// what closing gives the levels.
#include "estimate/dialogs/levels/PoziomyRoznic.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// Groups I (with subgroup I.1 holding one item) and II with two items.
struct Kosztorys {
    TWermat2 k;
    TGrupa *g1, *g11, *g2;
    explicit Kosztorys(std::uint8_t typ) {
        k.setTypKosztorysu(typ);
        g1 = Grupa("I");
        g11 = Grupa("1", g1);
        g2 = Grupa("II");
        g11->Pozycje().DodajNowa()->setNazwa("a");
        g2->Pozycje().DodajNowa()->setNazwa("b");
        g2->Pozycje().DodajNowa()->setNazwa("c");
        k.PoziomyCenT().NarzutyKo().UstawStawki(kOdR | kOdS, 0.6f);
    }
    TGrupa* Grupa(const std::string& s, TGrupa* nad = nullptr) {
        TGrupa* g = k.Grupy().DodajNowa();
        g->setNadrzedna(nad);
        g->setSymbol(s);
        g->setNazwa("G" + s);
        return g;
    }
};

TEST(Roznicowanie, RowsAndColumnsFollowTheKindAndTheSubject) {
    struct Przypadek {
        std::uint8_t typ;
        int rodzaj, temat;
        size_t wierszy;
        std::string kolumny;
        std::string tytul;
    };
    const Przypadek przypadki[] = {
        {TWermat2::kTradycyjny, 0, 1, 3, "RMTS", "  - Różnicowanie kosztów pośrednich"_cp},
        {TWermat2::kOfertowy, 1, 2, 6, "RMTSK", "  - Różnicowanie zysku"_cp},
        {TWermat2::kInwestorski, 2, 0, 6, "RS", "  - Różnicowanie kosztów pośrednich"_cp},
        {TWermat2::kOfertowy, 1, 4, 2, "", "  - Kwotowe różnicowanie kosztów pośrednich"_cp},
    };
    for (const Przypadek& p : przypadki) {
        Kosztorys d(p.typ);
        TRoznicowanie r(TUchwytKosztorysu::Staly(d.k), p.rodzaj, p.temat);
        r.Wypelnij();
        EXPECT_EQ(r.Wiersze().size(), p.wierszy) << p.tytul;
        EXPECT_EQ(r.Kolumny(), p.kolumny) << p.tytul;
        const std::string t = r.Tytul();
        ASSERT_GE(t.size(), p.tytul.size());
        EXPECT_EQ(t.substr(t.size() - p.tytul.size()), p.tytul);
    }
}

TEST(Roznicowanie, AGroupRateMakesItsSetOwnAndRestoreResetsEverything) {
    Kosztorys d(TWermat2::kOfertowy);
    TRoznicowanie r(TUchwytKosztorysu::Staly(d.k), 1, 1);
    r.Wypelnij();
    EXPECT_EQ(r.TekstPrzywroc(), "Przywróć domyślną stawkę: 60,0%"_cp);
    ASSERT_EQ(r.Wiersze()[0].Grupa, d.g1);
    r.UstawWartosc(3, 0, 12.5L);  // column M of group I
    EXPECT_TRUE(d.g1->getNarzuty(1).Zmienione());
    EXPECT_EQ(r.Komorka(3, 0), "12,5");
    // The subgroup and its item follow their group.
    EXPECT_NEAR(d.g11->getNarzuty(1).StawkaOdM(), 0.125f, 1e-6);
    EXPECT_FALSE(d.g11->getNarzuty(1).Zmienione());
    TPozycja* c = d.g2->Pozycje().GetItem(2);
    r.UstawWartosc(2, 5, 30);  // column R of item c
    EXPECT_TRUE(c->getNarzuty(1).Zmienione());
    // The items hidden by "Rozwiń grupy" are restored as well.
    r.PrzelaczGrupy();
    EXPECT_EQ(r.Wiersze().size(), 3u);
    r.Przywroc();
    EXPECT_FALSE(d.g1->getNarzuty(1).Zmienione());
    EXPECT_FALSE(c->getNarzuty(1).Zmienione());
    EXPECT_NEAR(c->getNarzuty(1).StawkaOdR(), 0.6f, 1e-6);
}

TEST(Roznicowanie, GroupAmountsGiveTheLevelsTheirSumOrTheAmountAtOpening) {
    Kosztorys d(TWermat2::kOfertowy);
    d.k.PoziomyCenT().KwotaKosztow = 700;
    {
        TRoznicowanie r(TUchwytKosztorysu::Staly(d.k), 1, 4);
        r.Wypelnij();
        ASSERT_EQ(r.Wiersze().size(), 2u);
        r.UstawWartosc(2, 0, 10000);
        r.UstawWartosc(2, 1, 5000);
        EXPECT_EQ(r.Komorka(2, 1), "5000,00");
        r.Zamknij();
        EXPECT_EQ(d.k.PoziomyCenT().KwotaKosztow, 15000);
    }
    TRoznicowanie r(TUchwytKosztorysu::Staly(d.k), 1, 4);
    r.Wypelnij();
    r.UstawWartosc(2, 0, 0);
    r.UstawWartosc(2, 1, 0);
    d.k.PoziomyCenT().KwotaKosztow = 1;
    r.Zamknij();
    EXPECT_EQ(d.k.PoziomyCenT().KwotaKosztow, 15000);
}

TEST(Roznicowanie, AnEstimateWithoutGroupsHasNoRows) {
    TWermat2 k;
    TRoznicowanie r(TUchwytKosztorysu::Staly(k), 0, 1);
    r.Wypelnij();
    EXPECT_TRUE(r.Wiersze().empty());
    EXPECT_EQ(r.Komorka(1, 0), "");
    r.UstawWartosc(2, 0, 5);  // nothing to set
}

}  // namespace
}  // namespace lurax
