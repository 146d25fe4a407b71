// The estimate grid's row map: the rows each model shape gives, the tree tags, the row of
// the current object found again, stale maps, and the marks.
#include "support/EstimateGridFixture.h"

#include "estimate/KosztWymiary.h"
#include "estimate/KosztorysMapa.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace lurax;
using namespace lurax::testing;

namespace {

// One letter per row kind, so that a whole map reads as one short text.
std::string Kody(const TMapaWierszy& m) {
    static const char kKod[kRodzajowWierszy + 1] = "0+NGPrqjt%LORMSTC....I....";
    std::string s;
    for (int i = 0; i < m.Ilosc(); ++i) {
        TRodzajWiersza r;
        TWermatObj* o;
        m.RodzajWiersza(i, r, o);
        s += kKod[r];
    }
    return s;
}

struct Siatka {
    FakeKosztorysOkno okno;
    TKosztWymiary wymiary{okno};
    TMapaWierszy mapa{okno, wymiary};
    explicit Siatka(TWermat2* k, int szerokosc = 1000) {
        okno.K = k;
        Uklad(szerokosc);
    }
    void Uklad(int szerokosc) {
        wymiary.UstawSzerokoscStrzalki(17);
        wymiary.UstawSzerokoscSiatki(szerokosc + 19);
        wymiary.Zmierz();
        wymiary.UstawUklad(true);
    }
    std::string Buduj() {
        mapa.Buduj(nullptr, rwNull);
        return Kody(mapa);
    }
};

// Two positions of one labour use each in a settlement period, the second with a quantity
// in the period: the settlement window skips the first unless the estimate is a bill of
// quantities.
void DrugaPozycjaZIlosciaOkresu(MaleKosztorysy& d) {
    TGrupa* g = d.Grupa("1");
    d.Uzyj(d.Pozycja(g), kTypRobocizna);
    TPozycja* b = d.Pozycja(g);
    d.Uzyj(b, kTypRobocizna);
    d.k.OkresyRozl().setAktywne(true);
    b->setIloscOkresu(3);
}

}  // namespace

TEST(KosztorysMapa, HeaderRowAlwaysFirstAndEmptyPanelWithoutAnEstimate) {
    MaleKosztorysy d;
    Siatka s(&d.k);
    EXPECT_EQ(s.Buduj(), "N");
    EXPECT_EQ(s.mapa.Wysokosc(0), 26);

    Siatka bez(nullptr);
    bez.okno.TrybOkna = 32;
    const auto w = bez.mapa.Buduj(nullptr, rwNull);
    EXPECT_TRUE(w.Pusta);
    EXPECT_EQ(Kody(bez.mapa), "0");
    EXPECT_EQ(bez.mapa.Wysokosc(0), 40);
}

// Row sequences of model shapes and window states.
TEST(KosztorysMapa, KindSequences) {
    struct Przypadek {
        const char* nazwa;
        std::function<void(MaleKosztorysy&, Siatka&)> zbuduj;
        const char* wiersze;
    };
    const Przypadek przypadki[] = {
        {"collapsed group still shows its subgroups",
         [](MaleKosztorysy& d, Siatka&) {
             TGrupa* g = d.Grupa("1");
             d.Pozycja(g);
             TGrupa* pod = d.Grupa("1", g);
             TPozycja* p = d.Pozycja(pod);
             d.Uzyj(p, kTypRobocizna);
             g->setFlaga(0, true);
         },
         "NGGPrRI"},
        {"collapsed position keeps its shown lines only",
         [](MaleKosztorysy& d, Siatka&) {
             TPozycja* p = d.PozycjaRMS(d.Grupa("1"));
             d.Linia(p, "2*3");
             d.Linia(p, "4");
             p->setFlaga(0, true);
             p->setFlaga(1, true);
         },
         "NGPLL"},
        {"expanded position with lines, description and content",
         [](MaleKosztorysy& d, Siatka&) {
             TPozycja* p = d.PozycjaRMS(d.Grupa("1"));
             d.Linia(p, "2");
             p->setOpis("{\\rtf1 Opis}");
             p->setFlaga(1, true);
             p->setFlaga(2, true);
         },
         "NGPOLrRrMrSI"},
        {"compact layout shows no description, lines or inputs",
         [](MaleKosztorysy& d, Siatka& s) {
             TPozycja* p = d.PozycjaRMS(d.Grupa("1"));
             d.Linia(p, "2");
             p->setOpis("{\\rtf1 Opis}");
             p->setFlaga(1, true);
             p->setFlaga(2, true);
             s.Uklad(449);
         },
         "NGP"},
        {"single one-off equipment cost",
         [](MaleKosztorysy& d, Siatka&) {
             TPozycja* p = d.Pozycja(d.Grupa("1"));
             d.Uzyj(p, kTypSprzet, 1, 100, "020");
         },
         "NGPjSI"},
        {"settlement window skips positions of zero quantity",
         [](MaleKosztorysy& d, Siatka& s) {
             DrugaPozycjaZIlosciaOkresu(d);
             s.okno.Rozl = true;
         },
         "NGPrRI"},
        {"a bill of quantities skips none there",
         [](MaleKosztorysy& d, Siatka& s) {
             DrugaPozycjaZIlosciaOkresu(d);
             d.k.setTrybPrzedmiar(true);
             s.okno.Rozl = true;
         },
         "NGPrRPrR"},
        {"no calculation rows when the setting is off",
         [](MaleKosztorysy& d, Siatka& s) {
             d.Uzyj(d.Pozycja(d.Grupa("1")), kTypRobocizna);
             s.okno.Podsumowania = false;
         },
         "NGPrR"},
        {"the tutorial window shows them anyway",
         [](MaleKosztorysy& d, Siatka& s) {
             d.Uzyj(d.Pozycja(d.Grupa("1")), kTypRobocizna);
             s.okno.Podsumowania = false;
             s.okno.Samouczek = true;
         },
         "NGPrRI"},
        {"traditional estimates have no calculation rows",
         [](MaleKosztorysy& d, Siatka&) {
             d.k.setTypKosztorysu(TWermat2::kTradycyjny);
             d.Uzyj(d.Pozycja(d.Grupa("1")), kTypRobocizna);
         },
         "NGPrR"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        MaleKosztorysy d;
        Siatka s(&d.k);
        p.zbuduj(d, s);
        d.Policz();
        s.wymiary.Zmierz();
        s.wymiary.UstawUklad(false);
        EXPECT_EQ(s.Buduj(), p.wiersze);
    }
}

// Group 1 with two positions and subgroup 1.1 with one: the group line continues past the
// first position and the group, and the last rows close it.
TEST(KosztorysMapa, TreeTagsCarryTheLines) {
    MaleKosztorysy d;
    TGrupa* g = d.Grupa("1");
    TPozycja* a = d.Pozycja(g);
    d.Uzyj(a, kTypRobocizna);
    d.Pozycja(g);
    TGrupa* pod = d.Grupa("1", g);
    d.Pozycja(pod);
    d.Policz();
    Siatka s(&d.k);
    s.okno.Podsumowania = false;
    ASSERT_EQ(s.Buduj(), "NGPrRPGP");
    auto tag = [&](int row) { return s.mapa.TagWiersza(row); };
    EXPECT_EQ(tag(1), 1u << 0);                             // group 1 shows content
    EXPECT_EQ(tag(2), (1u << 0) | (1u << kBitZawartosci));  // its first position, content below
    EXPECT_EQ(tag(3), 1u << 0);                             // the last content rows close it
    EXPECT_EQ(tag(4), 1u << 0);
    EXPECT_EQ(tag(5), 1u << 0);  // nothing below: no content line
    EXPECT_EQ(tag(6), 1u << 1);  // last subgroup closes level 0
    EXPECT_EQ(tag(7), 0u);       // last position closes level 1
}

TEST(KosztorysMapa, TheTargetRowIsFoundAtItsNewIndex) {
    MaleKosztorysy d;
    TGrupa* g = d.Grupa("1");
    d.Pozycja(g);
    TPozycja* b = d.Pozycja(g);
    d.Policz();
    Siatka s(&d.k);
    EXPECT_EQ(s.mapa.Buduj(b, rwPozycja).Wybrany, 3);
    TGrupa* przed = d.Grupa("0");
    d.k.Grupy().PrzesunGrupe(d.k.Grupy().IndexOf(przed), 1);
    d.Pozycja(przed);
    d.Policz();
    EXPECT_EQ(s.mapa.Buduj(b, rwPozycja).Wybrany, 5);
    EXPECT_EQ(s.mapa.Buduj(b, rwGrupa).Wybrany, -1);
}

// Lists longer than the walk asks for ahead, an empty subgroup, a collapsed group and a
// last group: every row in walking order, each at its kind's height.
TEST(KosztorysMapa, LongListsAcrossGroups) {
    MaleKosztorysy d;
    auto pozycje = [&](TGrupa* g, int n) {
        for (int i = 0; i < n; ++i) d.Pozycja(g);
    };
    TGrupa* g1 = d.Grupa("1");
    pozycje(g1, 20);
    d.Grupa("1", g1);
    pozycje(d.Grupa("2", g1), 3);
    TGrupa* g2 = d.Grupa("2");
    pozycje(g2, 5);
    g2->setFlaga(0, true);
    pozycje(d.Grupa("3"), 17);
    d.Policz();
    Siatka s(&d.k, 449);
    EXPECT_EQ(s.Buduj(), "NG" + std::string(20, 'P') + "GGPPPGG" + std::string(17, 'P'));
    for (int i = 0; i < s.mapa.Ilosc(); ++i) {
        TRodzajWiersza r;
        TWermatObj* o;
        s.mapa.RodzajWiersza(i, r, o);
        EXPECT_EQ(s.mapa.Wysokosc(i), s.wymiary.WysokoscWiersza(r)) << i;
    }
}

// Objects added or freed after a rebuild make the map stale: nothing in it is followed.
TEST(KosztorysMapa, StaleMapAnswersNothing) {
    MaleKosztorysy d;
    TGrupa* g = d.Grupa("1");
    d.Pozycja(g);
    d.Policz();
    Siatka s(&d.k);
    s.Buduj();
    ASSERT_TRUE(s.mapa.Aktualna());
    g->Pozycje().Usun(1);
    EXPECT_FALSE(s.mapa.Aktualna());
    TRodzajWiersza r;
    TWermatObj* o;
    s.mapa.RodzajWiersza(2, r, o);
    EXPECT_EQ(r, rwNull);
    EXPECT_EQ(o, nullptr);
    EXPECT_EQ(s.mapa.PozycjaWiersza(2), nullptr);
    EXPECT_EQ(s.mapa.ZnajdzWiersz(0, false, nullptr, Rodzaje({rwGrupa})), -1);
    EXPECT_EQ(s.Buduj(), "NG");

    MaleKosztorysy inny;
    s.okno.K = &inny.k;
    EXPECT_FALSE(s.mapa.Aktualna());
}

TEST(KosztorysMapa, LookupsAndSearch) {
    MaleKosztorysy d;
    TGrupa* g = d.Grupa("1");
    TPozycja* p = d.Pozycja(g);
    TPozSrodek* u = d.Uzyj(p, kTypRobocizna);
    TSkladnik* l = d.Linia(p, "2");
    p->setFlaga(1, true);
    d.Policz();
    Siatka s(&d.k);
    ASSERT_EQ(s.Buduj(), "NGPLrRI");
    EXPECT_EQ(s.mapa.PozycjaWiersza(3), p);
    EXPECT_EQ(s.mapa.PozycjaWiersza(4), p);
    EXPECT_EQ(s.mapa.PozycjaWiersza(1), nullptr);
    EXPECT_EQ(s.mapa.GrupaWiersza(4), g);
    EXPECT_EQ(s.mapa.ObiektRodzaju(3, Rodzaje({rwSkladnik})), l);
    EXPECT_EQ(s.mapa.ObiektRodzaju(3, Rodzaje({rwSrodek})), nullptr);
    EXPECT_EQ(s.mapa.ZnajdzWiersz(0, false, u, Rodzaje({rwSrodek})), 4);
    EXPECT_EQ(s.mapa.ZnajdzWiersz(6, true, nullptr, Rodzaje({rwGrupa})), 1);
    EXPECT_EQ(s.mapa.ZnajdzWiersz(1, true, nullptr, Rodzaje({rwGrupa})), -1);
    TRodzajWiersza r;
    TWermatObj* o;
    s.mapa.RodzajWiersza(99, r, o);
    EXPECT_EQ(r, rwNull);
}

// Clearing the mark of a measurement line or of a resource use clears its position, its
// group, the parent groups and the estimate; its neighbours keep theirs.
TEST(KosztorysMapa, ClearingAMarkClearsEverythingAboveIt) {
    for (int ktory = 0; ktory < 2; ++ktory) {
        SCOPED_TRACE(ktory == 0 ? "line" : "resource use");
        MaleKosztorysy d;
        TGrupa* g = d.Grupa("1");
        TGrupa* pod = d.Grupa("1", g);
        TPozycja* p = d.PozycjaRMS(pod);
        TPozycja* q = d.PozycjaRMS(pod);
        TSkladnik* l = d.Linia(p, "2");
        TSkladnik* l2 = d.Linia(p, "3");
        d.Policz();
        Siatka s(&d.k);
        s.okno.Stan.ZaznaczanieDoKopii = true;
        s.mapa.Zaznacz(&d.k, true);
        for (TWermatObj* o : std::initializer_list<TWermatObj*>{&d.k, g, pod, p, q, l, p->Srodki().GetItem(2)})
            EXPECT_TRUE(o->getFlaga(3));
        EXPECT_FALSE(s.okno.Stan.BrakZaznaczen);
        EXPECT_EQ(s.okno.Odswiezenia, 1);

        TWermatObj* klik = ktory == 0 ? static_cast<TWermatObj*>(l) : p->Srodki().GetItem(2);
        s.mapa.Zaznacz(klik, false);
        for (TWermatObj* o : std::initializer_list<TWermatObj*>{&d.k, g, pod, p, klik}) EXPECT_FALSE(o->getFlaga(3));
        EXPECT_TRUE(q->getFlaga(3));
        EXPECT_TRUE((ktory == 0 ? static_cast<TWermatObj*>(l2) : l)->getFlaga(3));
        EXPECT_TRUE(p->Srodki().GetItem(1)->getFlaga(3));
        EXPECT_FALSE(s.okno.Stan.BrakZaznaczen);

        s.mapa.Zaznacz(&d.k, false);
        EXPECT_TRUE(s.mapa.NicNieZaznaczone());
        EXPECT_TRUE(s.okno.Stan.BrakZaznaczen);
        EXPECT_EQ(s.okno.Odswiezenia, 2);

        // Setting never marks upwards.
        s.mapa.Zaznacz(l, true);
        EXPECT_TRUE(l->getFlaga(3));
        EXPECT_FALSE(p->getFlaga(3));
        EXPECT_FALSE(s.mapa.NicNieZaznaczone());
    }
}

// A sub-position knows when a position above it is marked.
TEST(KosztorysMapa, MarkedAncestor) {
    MaleKosztorysy d;
    TPozycja* p = d.Pozycja(d.Grupa("1"));
    p->setTyp(kTypScalona);
    TPozycja* pod = p->PozycjeScal().DodajNowa();
    Siatka s(&d.k);
    EXPECT_FALSE(s.mapa.ZaznaczonyPrzodek(*pod));
    s.mapa.Zaznacz(p, true);
    EXPECT_TRUE(pod->getFlaga(3));
    EXPECT_TRUE(s.mapa.ZaznaczonyPrzodek(*pod));
    EXPECT_FALSE(s.mapa.ZaznaczonyPrzodek(*p));
}

// Choosing scaffolding marks norm positions of the top level that use no scaffolding
// equipment; groups and the estimate keep no mark of their own.
TEST(KosztorysMapa, ScaffoldingChoiceMarksOnlyEligiblePositions) {
    MaleKosztorysy d;
    TGrupa* g = d.Grupa("1");
    TPozycja* norma = d.PozycjaRMS(g);
    TPozycja* z48 = d.Pozycja(g);
    d.Uzyj(z48, kTypSprzet, 1, 40, "148", "4801000");
    TPozycja* material = d.Pozycja(g);
    material->setTyp(kTypMaterial);
    d.Policz();
    Siatka s(&d.k);
    s.okno.Stan.WyborRusztowania = true;
    s.Buduj();
    s.mapa.Zaznacz(g, true);
    EXPECT_FALSE(g->getFlaga(3));
    EXPECT_TRUE(norma->getFlaga(3));
    EXPECT_FALSE(z48->getFlaga(3));
    EXPECT_FALSE(material->getFlaga(3));
    EXPECT_TRUE(s.mapa.CzyZaznaczony(2));
    EXPECT_FALSE(s.mapa.CzyZaznaczony(1));
    s.okno.Stan.WyborRusztowania = false;
    EXPECT_FALSE(s.mapa.CzyZaznaczony(2));
}
