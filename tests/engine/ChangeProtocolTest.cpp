#include "engine/Wermat2.h"

#include "FakeEstimateParts.h"
#include "core/CpLiteral.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lurax;
using namespace lurax::testing;

namespace {

struct Obserwator {
    int zmiany = 0;
    std::uint8_t rodzaje = 0;
    std::uint32_t maska = 0;
    explicit Obserwator(TWermat2& k) {
        k.OnChange = [this](TWermat2& w) {
            ++zmiany;
            rodzaje = w.RodzajeZmian();
            maska = w.MaskaZmian();
        };
    }
};

TEST(ChangeProtocol, NestedUpdatesFireOnceAtTheOutermostEnd) {
    TWermat2 k;
    Obserwator o(k);
    const int wpisy = k.HistZmian().GetCount();
    k.BeginUpdate();
    k.setBezZaokraglen(true);  // kind 5
    k.BeginUpdate();
    k.Nazwy().setKomentarz("uwaga");  // kind 6
    k.setTrybPrzedmiar(true);         // kind 4
    EXPECT_FALSE(k.EndUpdate());
    EXPECT_EQ(o.zmiany, 0);
    EXPECT_TRUE(k.EndUpdate());
    EXPECT_EQ(o.zmiany, 1);
    EXPECT_EQ(o.rodzaje, (1u << 4) | (1u << 5) | (1u << 6));
    EXPECT_EQ(o.maska, 4094u);
    EXPECT_TRUE(k.fZmieniony);
    EXPECT_GE(k.HistZmian().GetCount(), wpisy + 1);  // stamped: a period was opened

    // An update without a change fires nothing; a lone change fires at once.
    k.BeginUpdate();
    EXPECT_FALSE(k.EndUpdate());
    k.setBezZaokraglen(false);
    EXPECT_EQ(o.zmiany, 2);
    EXPECT_EQ(o.rodzaje, 1u << 5);
    // Closing more than was opened reports nothing twice.
    EXPECT_FALSE(k.EndUpdate());

    {
        TWermatUpdate zakres(k);
        k.setDokladnosc(1, 4);
        k.setDokladnosc(2, 4);
    }
    EXPECT_EQ(o.zmiany, 3);

    k.BeginUpdate();
    k.setDokladnosc(1, 2);
    k.EndUpdateBezZmian();
    EXPECT_EQ(o.zmiany, 3);
}

TEST(ChangeProtocol, HandlerExceptionsStayAway) {
    TWermat2 k;
    int zgloszone = 0;
    ObslugaWyjatkow = [&](std::exception_ptr) { ++zgloszone; };
    k.OnChange = [](TWermat2&) { throw std::runtime_error("handler"); };
    EXPECT_NO_THROW(k.setBezZaokraglen(true));
    EXPECT_EQ(zgloszone, 1);
    ObslugaWyjatkow = nullptr;
    EXPECT_NO_THROW(k.setBezZaokraglen(false));
}

TEST(ChangeProtocol, NoticeClimbsFromANestedItem) {
    TWermat2 k;
    FakeGrupa& g = DodajGrupe(k);
    FakePozycja& p = g.DodajPozycje();
    FakePozycja pod(g, p);  // a sub-item: its parent is the item
    k.getPozycje();
    k.fPoliczony = true;
    k.ParamWydruku().ZmienioneWyd = 0;
    Obserwator o(k);

    pod.Changed(&pod, kZmianaWartosci, 0);
    EXPECT_EQ(o.zmiany, 1);
    EXPECT_FALSE(pod.Policzona);
    EXPECT_FALSE(p.Policzona);
    EXPECT_FALSE(k.fPoliczony);
    EXPECT_EQ(k.ParamWydruku().ZmienioneWyd, 510);  // the group's mask

    // Texts keep the calculation; a kind 4 turns into values at the group and resets it.
    k.fPoliczony = true;
    pod.Changed(&pod, kZmianaTekstow, 0);
    EXPECT_TRUE(k.fPoliczony);
    pod.Changed(&pod, kZmianaTypu, 0);
    EXPECT_EQ(o.rodzaje, 1u << kZmianaWartosci);
    EXPECT_EQ(g.Kasowania, 0);
}

TEST(ChangeProtocol, StaleStateByKind) {
    TWermat2 k;
    FakeGrupa& g = DodajGrupe(k);
    g.DodajPozycje();
    EXPECT_EQ(k.getPozycje().GetCount(), 1);
    EXPECT_EQ(k.getGrupyGlowne().GetCount(), 1);

    g.DodajPozycje();
    k.Changed(&g, kZmianaTekstow, 0);
    EXPECT_EQ(k.getPozycje().GetCount(), 1);  // texts leave the caches
    k.Changed(&g, kZmianaPozycji, 0);
    EXPECT_EQ(k.getPozycje().GetCount(), 2);

    DodajGrupe(k, &g);
    const auto pokolenie = k.Grupy().PokoleniePodgrup();
    k.Changed(&g, kZmianaPozycji, 0);
    EXPECT_EQ(k.getGrupyGlowne().GetCount(), 1);
    EXPECT_EQ(k.Grupy().PokoleniePodgrup(), pokolenie);  // subgroup lists still current
    k.Changed(&g, kZmianaGrup, 0);
    EXPECT_EQ(k.getGrupyGlowne().GetCount(), 1);
    EXPECT_EQ(k.Grupy().GetCount(), 2);
    // Every group's subgroup lists are stale now, at the cost of one step.
    EXPECT_GT(k.Grupy().PokoleniePodgrup(), pokolenie);

    k.setTrybPrzedmiar(true);  // kind 4: items lose their state, lines kept
    k.setBezZaokraglen(true);  // kind 5: lines too
    EXPECT_EQ(g.Kasowania, 2);
    EXPECT_EQ(g.KasowaniaZeSkladnikami, 1);

    // A norm or unit change in bill-of-quantities mode unsettles both levels.
    k.PoziomyCenT().setStan(TPoziomyCen::kUstalone, true);
    k.PoziomyCenI().setStan(TPoziomyCen::kUstalone, true);
    k.Changed(&g, kZmianaNormy, 0);
    EXPECT_FALSE(k.PoziomyCenT().getStan(TPoziomyCen::kUstalone));
    EXPECT_FALSE(k.PoziomyCenI().getStan(TPoziomyCen::kUstalone));
}

TEST(Validation, ProblemsAndSeverities) {
    TWermat2 k;
    EXPECT_EQ(k.getPoziomBledow(), 4);
    ASSERT_EQ(k.getBledy().GetCount(), 1);
    EXPECT_EQ(k.getBledy().GetItem(1).Kod, kBladPusty);
    EXPECT_EQ(k.getBledy().GetItem(1).Obiekt, &k);
    EXPECT_EQ(k.getBledy().GetItem(1).Linia, "\t  \t  \t  Kosztorys jest pusty !!!");

    FakeGrupa& g = DodajGrupe(k);
    k.Changed(&g, kZmianaGrup, 0);
    ASSERT_EQ(k.getBledy().GetCount(), 1);
    EXPECT_EQ(k.getBledy().GetItem(1).Linia, "\t  \t  \t  Brak pozycji w kosztorysie !!!");

    FakePozycja& p = g.DodajPozycje();
    p.Problem = kBladSymbolPozycji;
    k.Changed(&g, kZmianaPozycji, 0);
    EXPECT_EQ(k.getPoziomBledow(), 1);
    const int przebiegi = g.Sprawdzenia;
    EXPECT_EQ(k.getPoziomBledow(), 1);  // kept until the next change
    EXPECT_EQ(g.Sprawdzenia, przebiegi);
    EXPECT_EQ(k.getBledy().GetItem(1).Linia, "I\t  1\t  \t  problem");

    struct {
        int kod;
        int poziom;
    } kody[] = {{kBladWartosciGrupy, 3},
                {kBladWartosciObmiaru, 3},
                {kBladGrupaPusta, 2},
                {kBladPozycjaPusta, 2},
                {kBladNazwaPozycji, 1}};
    for (auto [kod, poziom] : kody) {
        p.Problem = kod;
        k.Changed(&p, kZmianaTekstow, 0);
        EXPECT_EQ(k.getPoziomBledow(), poziom) << kod;
    }

    // A surcharge rate without a base is a problem of the levels, but not in
    // bill-of-quantities mode.
    p.Problem = 0;
    k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaDopl, 0.05L);
    k.Changed(&k.PoziomyCenT(), kZmianaTypu, 0);
    ASSERT_EQ(k.getBledy().GetCount(), 1);
    EXPECT_EQ(k.getBledy().GetItem(1).Kod, kBladDoplaty);
    EXPECT_EQ(k.getBledy().GetItem(1).Obiekt, &k.PoziomyCenT());
    k.setTrybPrzedmiar(true);
    EXPECT_EQ(k.getBledy().GetCount(), 0);
    EXPECT_EQ(k.getPoziomBledow(), 0);
}

TEST(Validation, OverflowText) {
    EXPECT_EQ(TekstPrzekroczenia("zysku", 1234567.891L), "Przekroczenie zysku (1 234 567,89)");
}

}  // namespace
