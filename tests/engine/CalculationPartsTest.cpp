// A large estimate calculated and checked on the kept threads gives, to the last bit, what one
// thread gives: every amount, the resource totals, the problem list in its order and the
// estimate's counters; a build that is dropped stops in every part; scaffolding, whose
// quantity follows items in other groups, is calculated as one thread would.
#include "ZrzutPrzeliczenia.h"

#include "core/Exceptions.h"
#include "core/ProgramState.h"
#include "engine/Wermat2_Bledy.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Przerwanie.h"
#include "engine/Wermat2_Watki.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>

using namespace lurax;
using namespace lurax::testing;

namespace {

// Enough items that the calculation and the check are split.
constexpr int kPozycji = 1500;
constexpr int kGrup = 60;

struct TWynik {
    std::string Zrzut, Bledy;
    std::uint64_t Struktura = 0, Ciche = 0;
};

TWynik Policz(TWermat2& k) {
    TWynik w;
    const std::uint64_t struktura = k.LicznikStruktury(), ciche = k.LicznikCichychZmian();
    w.Zrzut = ZrzutPrzeliczenia(k);
    w.Struktura = k.LicznikStruktury() - struktura;
    w.Ciche = k.LicznikCichychZmian() - ciche;
    for (const TBlad& b : k.getBledy().Wszystkie()) w.Bledy += std::to_string(b.Kod) + ' ' + b.Linia + '\n';
    w.Bledy += "poziom " + std::to_string(k.getPoziomBledow()) + '\n';
    return w;
}

// The same with the kept threads held, so that the estimate's own work finds them taken and
// runs on the one thread it is on.
TWynik PoliczNaJednymWatku(TWermat2& k) {
    TWynik w;
    EXPECT_TRUE(watki::Rozloz(1, [&](int) { w = Policz(k); }));
    return w;
}

void ExpectTakieSame(const TWynik& a, const TWynik& b, const std::string& co) {
    EXPECT_TRUE(a.Zrzut == b.Zrzut) << co;
    EXPECT_EQ(a.Bledy, b.Bledy) << co;
    EXPECT_EQ(a.Struktura, b.Struktura) << co;
    EXPECT_EQ(a.Ciche, b.Ciche) << co;
}

// Items that give problems of several kinds in groups all over the estimate.
void DodajProblemy(TWermat2& k) {
    TWermatUpdate update(k);
    for (int g = 1; g <= k.Grupy().GetCount(); g += 7) {
        TGrupa& grupa = *k.Grupy().Grupa(g);
        grupa.Pozycje().GetItem(1)->setSJM("999");
        grupa.Pozycje().GetItem(2)->UstawIlosc("050", true, 0);
        if (g % 3 == 1) grupa.setSymbol("");
    }
}

}  // namespace

TEST(CalculationParts, ALargeEstimateCalculatesAndChecksAsOnOneThread) {
    if (watki::Rownolegle() < 2) GTEST_SKIP() << "no threads to split over";
    for (std::uint8_t typ = 0; typ <= TWermat2::kOfertowyBezKZ; ++typ) {
        for (std::uint8_t jedn = 0; jedn <= 1; ++jedn) {
            const std::string co = "rodzaj " + std::to_string(typ) + " jednostki " + std::to_string(jedn);
            auto rownolegle = KosztorysDoZrzutu(typ, jedn, kPozycji, kGrup);
            auto jeden = KosztorysDoZrzutu(typ, jedn, kPozycji, kGrup);
            DodajProblemy(*rownolegle);
            DodajProblemy(*jeden);
            const TWynik a = Policz(*rownolegle), b = PoliczNaJednymWatku(*jeden);
            ASSERT_GT(a.Bledy.size(), 1000u) << co;
            ExpectTakieSame(a, b, co);
            // Everything again after the rounding level made every group stale.
            const int poziom = PoziomZaokraglania;
            SetPoziomZaokraglania(2);
            const TWynik a2 = Policz(*rownolegle), b2 = PoliczNaJednymWatku(*jeden);
            SetPoziomZaokraglania(poziom);
            ExpectTakieSame(a2, b2, co + " zaokraglanie 2");
            EXPECT_NE(a2.Zrzut, a.Zrzut) << co;
        }
    }
}

TEST(CalculationParts, ADroppedBuildStopsInEveryPart) {
    if (watki::Rownolegle() < 2) GTEST_SKIP() << "no threads to split over";
    auto k = KosztorysDoZrzutu(TWermat2::kOfertowy, 0, kPozycji, kGrup);
    std::atomic<bool> przerwij{true};
    {
        const TPrzerwanieBudowy przerwanie(przerwij);
        EXPECT_THROW(k->Przelicz(), EAbort);
        EXPECT_THROW(k->getPoziomBledow(), EAbort);
    }
    for (int g = 1; g <= k->Grupy().GetCount(); ++g) EXPECT_FALSE(k->Grupy().Grupa(g)->fPoliczona) << g;
    // Nothing of the stopped run stays in the way of the next.
    auto jeden = KosztorysDoZrzutu(TWermat2::kOfertowy, 0, kPozycji, kGrup);
    EXPECT_TRUE(ZrzutPrzeliczenia(*k) == PoliczNaJednymWatku(*jeden).Zrzut);
}

TEST(CalculationParts, ScaffoldingFollowsItemsOfLaterGroupsAsOnOneThread) {
    if (watki::Rownolegle() < 2) GTEST_SKIP() << "no threads to split over";
    auto zRusztowaniem = [] {
        auto k = KosztorysDoZrzutu(TWermat2::kTradycyjny, 0, kPozycji, kGrup);
        TWermatUpdate update(*k);
        TPozycja* ruszt = k->Grupy().Grupa(1)->Pozycje().DodajNowa();
        ruszt->setTyp(kTypSprzet);
        ruszt->setSJMnor("050");
        ruszt->setSJM("050");
        ruszt->setTypSymbol('Z', "4801-01");
        // Items of the last top group, which a loop in order has not come to yet.
        TPozycje& dalsze = k->Grupy().Grupa(kGrup - 2)->Pozycje();
        for (int i = 1; i <= 3; ++i) {
            auto* r = ruszt->Rusztowanie()->Add(new TRusztPozycja(*dalsze.GetItem(i)));
            r->SkladZespolu = 4;
            r->WspPrzestoju = 1.5f;
        }
        return k;
    };
    auto rownolegle = zRusztowaniem(), jeden = zRusztowaniem();
    ExpectTakieSame(Policz(*rownolegle), PoliczNaJednymWatku(*jeden), "rusztowanie");
}
