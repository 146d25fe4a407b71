// Each feature of an estimate's money through the ATH file and back, one small estimate per
// case: every price kind on each side of every estimate kind, every state of a works price
// and both rounding modes with both unit types. Net, VAT and gross, every group and every
// item come back to the grosz, and no message says otherwise on either side.
#include "AthKosztorysy.h"
#include "AthPorownanie.h"
#include "AthTestUtil.h"

#include "core/ProgramState.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Srodki_Ceny.h"

#include <gtest/gtest.h>

namespace lurax::testing {
namespace {

constexpr std::uint8_t kRodzajeKosztorysow[] = {TWermat2::kTradycyjny, TWermat2::kOfertowy, TWermat2::kInwestorski,
                                                TWermat2::kTradycyjnyBezKZ, TWermat2::kOfertowyBezKZ};

// A price kind of both sides: the contractor's mode with its rate (an amount per kg for
// "@"), the investor's price with or without purchase costs, and the frozen flag.
struct TRodzajCeny {
    const char* Opis;
    std::uint8_t WM;
    Extended StawkaT;
    bool BezKZInwestora;
    Extended StawkaI;
    bool Zamrozona;
};

constexpr TRodzajCeny kCeny[] = {
    {"levels' purchase costs", 0, 0, false, 0, false},
    {"@ amount per mass", 1, 0.8L, true, 0.05L, false},
    {"% own rate", 2, 0.07L, true, 0.08L, false},
    {"# investor's inside the value", 3, 0, false, 0, false},
    {"$ investor's outside the value", 4, 0, true, 0.05L, false},
    {"frozen", 0, 0, false, 0, true},
};

void UstawRodzajCeny(TSrCenaT& t, TSrCenaI& i, const TRodzajCeny& r) {
    t.setWM(r.WM);
    t.setStawka(r.StawkaT);
    t.setZamrozona(r.Zamrozona);
    i.setMatInw(r.WM == 3 || r.WM == 4);
    if (r.BezKZInwestora) {
        i.setCenaBezKZ(i.Cena());
        i.setStawka(r.StawkaI);
    }
    i.setZamrozona(r.Zamrozona);
}

// Two items: labour, the tried material (with auxiliary materials on materials, whose base
// an investor's material inside the value changes), a plain material and equipment; then
// the tried material beside labour.
std::unique_ptr<TWermat2> ZMaterialem(std::uint8_t typ, const TRodzajCeny& r) {
    TBudowa b(typ);
    b.Stawki();
    TGrupa* g = b.Grupa("Fundamenty");
    TPozycja* a = b.Pozycja(g, "Ława", 12.5L, "060");
    b.Uzyj(a, kTypRobocizna, "999", "Robotnik", "149", 1.5L, 20);
    TPozSrodek* m = b.Uzyj(a, kTypMaterial, "1904011 ", "Cement", "033", 3, 10.37L);
    b.Uzyj(a, kTypMaterial, "2000000 ", "Piasek", "060", 0.25L, 65);
    b.Uzyj(a, kTypSprzet, "00100 ", "Betoniarka", "148", 0.5L, 40);
    a->MaterPom().setTyp(TMaterPom::kOdM);
    a->MaterPom().setStawka(0.02L);
    UstawRodzajCeny(*m->CenaT(), *m->CenaI(), r);
    TPozycja* c = b.Pozycja(g, "Podsypka", 4.25L, "060");
    b.Uzyj(c, kTypRobocizna, "999", "Robotnik", "149", 0.75L, 20);
    // The same material at its price in the first item: the same variant.
    TSrodek& s = *m->Srodek();
    c->Srodki().Dodaj(s, *m->CenaT(), *m->CenaI(), 1.2L);
    return std::move(b.k);
}

void PrzezPlikIPorownaj(TWermat2& zrodlo, const std::string& opis) {
    TPlikATH f, i;
    auto cel = PrzezPlik(zrodlo, f, i);
    EXPECT_TRUE(f.Komunikaty.empty()) << opis << ": " << ToUtf8(f.Komunikaty.empty() ? "" : f.Komunikaty[0]);
    EXPECT_TRUE(i.Komunikaty.empty()) << opis << ": " << ToUtf8(i.Komunikaty.empty() ? "" : i.Komunikaty[0]);
    PorownajKwotyDoGrosza(Pieniadze(zrodlo, true), Pieniadze(*cel, false), opis);
    PorownajPozycje(zrodlo, *cel, opis);
    EXPECT_EQ(cel->getBezZaokraglen(), zrodlo.getBezZaokraglen()) << opis;
    EXPECT_EQ(cel->getTypJednostek(), zrodlo.getTypJednostek()) << opis;
}

TEST(AthFeatureRoundTrip, EveryPriceKindOnEveryEstimateKind) {
    for (const std::uint8_t typ : kRodzajeKosztorysow) {
        for (const TRodzajCeny& r : kCeny) {
            auto k = ZMaterialem(typ, r);
            const std::string opis = "kind " + std::to_string(typ) + ", " + r.Opis;
            PrzezPlikIPorownaj(*k, opis);
        }
    }
}

// The levels' coefficients and purchase-cost rate reach the prices the way the estimate
// computes them, on both sides.
TEST(AthFeatureRoundTrip, LevelsCoefficientsAndPurchaseCosts) {
    for (const std::uint8_t typ : kRodzajeKosztorysow) {
        auto k = ZMaterialem(typ, kCeny[0]);
        TPoziomyCen& p = k->getPoziomyCen();
        for (int n = 1; n <= 3; ++n) p.setWsp(n, 1 + 0.05L * n);
        p.setStawka(TPoziomyCen::kStawkaKz, 0.07L);
        PrzezPlikIPorownaj(*k, "kind " + std::to_string(typ));
    }
}

enum TStanCenyPozycji { kWlasna, kAktywna, kAktywnaBezNakladow, kNieaktywna };

TEST(AthFeatureRoundTrip, EveryWorksPriceState) {
    for (const std::uint8_t typ : kRodzajeKosztorysow) {
        for (const TStanCenyPozycji stan : {kWlasna, kAktywna, kAktywnaBezNakladow, kNieaktywna}) {
            auto k = ZMaterialem(typ, kCeny[0]);
            TPozycja& p = *k->Grupy().Grupa(1)->Pozycje().GetItem(1);
            TPozCena& c = p.getCena();
            if (stan == kAktywnaBezNakladow) p.Srodki().Clear();
            if (stan == kWlasna) {
                c.setCena(2, 123.45L);
            } else if (stan == kNieaktywna) {
                c.setCena(2, 123.45L);
                c.setAktywna(false);
            } else {
                c.setAktywna(true);
                if (stan == kAktywnaBezNakladow) c.setCena(1, 77.7L);
            }
            ASSERT_EQ(c.Wlasna(), stan == kWlasna);
            ASSERT_EQ(c.Aktywna(), stan != kNieaktywna);
            PrzezPlikIPorownaj(*k, "kind " + std::to_string(typ) + ", state " + std::to_string(stan));
        }
    }
}

// Amounts that round differently with and without rounding: norms of four decimals,
// auxiliary materials, a quantity of three decimals.
TEST(AthFeatureRoundTrip, BothRoundingModesAndUnitTypes) {
    for (const std::uint8_t typ : kRodzajeKosztorysow) {
        for (const bool bez : {false, true}) {
            for (const std::uint8_t jednostki : {0, 1}) {
                auto k = ZMaterialem(typ, kCeny[2]);
                TPozycja& p = *k->Grupy().Grupa(1)->Pozycje().GetItem(2);
                p.MaterPom().setTyp(TMaterPom::kOdR);
                p.MaterPom().setStawka(0.0333L);
                p.UstawIlosc("060", true, 7.777L);
                k->setBezZaokraglen(bez);
                k->setTypJednostek(jednostki);
                PrzezPlikIPorownaj(*k, "kind " + std::to_string(typ) + (bez ? ", no rounding" : ", rounding") +
                                           ", unit type " + std::to_string(jednostki));
                EXPECT_EQ(k->getBezZaokraglen(), bez) << "the export leaves the estimate's rounding";
                EXPECT_EQ(k->getTypJednostek(), jednostki);
            }
        }
    }
}

// Indirect costs at different rates on R and S have no common rate for the file: the export
// names the loss, the import repeats it and names what differs, and the estimate comes back
// short by exactly those costs, in the estimate and in each group.
TEST(AthFeatureRoundTrip, ANamedLossIsExactlyTheDifference) {
    for (const std::uint8_t typ : {TWermat2::kOfertowy, TWermat2::kTradycyjny}) {
        auto k = ZMaterialem(typ, kCeny[0]);
        TPoziomyCen& p = k->getPoziomyCen();
        p.NarzutyKo().UstawStawki(kOdR, 0.65f);
        p.NarzutyKo().setStawkaOdS(0.6f);
        p.NarzutyZysk().UstawStawki(kOdR | kOdS, 0.12f);
        p.setStawka(TPoziomyCen::kStawkaDopl, 0);
        // Without rounding, so that no item's total rounds apart from its components.
        k->setBezZaokraglen(true);
        TPlikATH f, i;
        auto cel = PrzezPlik(*k, f, i);
        const std::string opis = "kind " + std::to_string(typ);
        const std::string strata =
            "Nie można przenieść do pliku ATH: koszty pośrednie - różne stawki na różnych podstawach";
        ASSERT_EQ(f.Komunikaty.size(), 1u) << opis;
        EXPECT_EQ(ToUtf8(f.Komunikaty[0]), strata);
        ASSERT_GE(i.Komunikaty.size(), 2u) << opis;
        EXPECT_EQ(ToUtf8(i.Komunikaty[0]), strata);
        EXPECT_EQ(ToUtf8(i.Komunikaty.back()).rfind("Wartość kosztorysu ", 0), 0u) << ToUtf8(i.Komunikaty.back());
        const TPieniadze a = Pieniadze(*k, false), b = Pieniadze(*cel, false);
        const Extended ko = k->Wartosci().WartosciWszystkie().KosztyOgolne;
        EXPECT_GT(ko, 1) << opis;
        EXPECT_TRUE(DoGrosza(a.Netto - b.Netto, ko))
            << opis << ": " << static_cast<double>(a.Netto - b.Netto) << " " << static_cast<double>(ko);
        ASSERT_EQ(a.Grupy.size(), b.Grupy.size());
        for (std::size_t g = 0; g < a.Grupy.size(); ++g)
            EXPECT_TRUE(DoGrosza(a.Grupy[g] - b.Grupy[g],
                                 k->Grupy().Grupa(static_cast<int>(g) + 1)->Wartosci().WartosciPozRazem().KosztyOgolne))
                << opis << " group " << g + 1;
    }
}

// Items measured in another unit than their norms: cable in cm under norms per 100 m (a
// material of 0.05 per 100 m is 0.0005 per metre, which three decimals make 0.001), and
// steel work in kg under norms per t with purchase costs by mass (12.345 per t is 0.012345
// per kg). Each comes back to the grosz at every rounding level, with both unit types and
// without rounding.
// The program's rounding level for one case, put back after it.
struct TPoziomPrzypadku {
    explicit TPoziomPrzypadku(int poziom) { SetPoziomZaokraglania(poziom); }
    ~TPoziomPrzypadku() { SetPoziomZaokraglania(5); }
};

std::unique_ptr<TWermat2> WInnejJednostce(std::uint8_t typ) {
    TBudowa b(typ);
    b.Stawki();
    TGrupa* g = b.Grupa("Instalacje");
    TPozycja* a = b.Pozycja(g, "Przewód w rurce", 1, "042");
    a->setSJM("046");
    a->UstawIlosc("046", true, 12345);
    b.Uzyj(a, kTypRobocizna, "999", "Elektryk", "149", 1.234L, 20);
    b.Uzyj(a, kTypMaterial, "2601011 ", "Opaska", "020", 0.05L, 123.45L);
    b.Uzyj(a, kTypMaterial, "2601012 ", "Przewód", "040", 101.5L, 3.21L);
    b.Uzyj(a, kTypSprzet, "00200 ", "Wiertarka", "148", 0.123L, 40);
    TPozycja* c = b.Pozycja(g, "Konstrukcja stalowa", 1, "034");
    c->setSJM("033");
    c->UstawIlosc("033", true, 2537);
    b.Uzyj(c, kTypRobocizna, "999", "Elektryk", "149", 12.345L, 20);
    for (TPozSrodek* m : {b.Uzyj(c, kTypMaterial, "1101011 ", "Stal", "034", 1.023L, 3456.78L),
                          b.Uzyj(c, kTypMaterial, "1101012 ", "Elektrody", "033", 12.3L, 4.56L)}) {
        m->CenaT()->setWM(1);
        m->CenaT()->setStawka((m->Srodek()->SJM() == "034") ? 45 : 0.05L);
    }
    b.Uzyj(c, kTypSprzet, "00300 ", "Spawarka", "148", 0.567L, 90);
    return std::move(b.k);
}

TEST(AthFeatureRoundTrip, ItemsInAnotherUnitThanTheirNormsAtEveryRoundingLevel) {
    for (const std::uint8_t typ : {TWermat2::kTradycyjny, TWermat2::kOfertowy, TWermat2::kInwestorski}) {
        for (const int poziom : {0, 1, 2, 3, 4, 5}) {
            for (const std::uint8_t jednostki : {0, 1}) {
                for (const bool bez : {false, true}) {
                    if (bez && poziom != 5) continue;  // without rounding the level changes nothing
                    TPoziomPrzypadku p(poziom);
                    auto k = WInnejJednostce(typ);
                    k->setTypJednostek(jednostki);
                    k->setBezZaokraglen(bez);
                    PrzezPlikIPorownaj(*k, "kind " + std::to_string(typ) + ", level " + std::to_string(poziom) +
                                               ", unit type " + std::to_string(jednostki) +
                                               (bez ? ", no rounding" : ""));
                }
            }
        }
    }
}

// An item that uses one material twice at one price and once more at another: each use is
// priced and rounded on its own (0.45 x 10.01 = 4.5045 is 5 at the lowest level, twice 10,
// where 0.9 x 10.01 is 9), so the import keeps them apart as they were.
TEST(AthFeatureRoundTrip, RepeatedUsesStayApartAtEveryRoundingLevel) {
    for (const int poziom : {0, 1, 2, 3, 4, 5}) {
        for (const std::uint8_t jednostki : {0, 1}) {
            TPoziomPrzypadku p(poziom);
            TBudowa b(TWermat2::kOfertowy);
            b.Stawki();
            TGrupa* g = b.Grupa("Tynki");
            TPozycja* a = b.Pozycja(g, "Tynk", 137, "050");
            b.Uzyj(a, kTypRobocizna, "999", "Tynkarz", "149", 0.45L, 20.01L);
            b.Uzyj(a, kTypMaterial, "1904011 ", "Zaprawa", "060", 0.45L, 10.01L);
            b.Uzyj(a, kTypMaterial, "1904011 ", "Zaprawa", "060", 0.45L, 10.01L);
            b.Uzyj(a, kTypMaterial, "1904011 ", "Zaprawa", "060", 0.25L, 12.5L);
            b.Uzyj(a, kTypRobocizna, "999", "Tynkarz", "149", 0.45L, 20.01L);
            b.k->setTypJednostek(jednostki);
            const std::string opis = "level " + std::to_string(poziom) + ", unit type " + std::to_string(jednostki);
            PrzezPlikIPorownaj(*b.k, opis);
            TPlikATH f, i;
            auto cel = PrzezPlik(*b.k, f, i);
            EXPECT_EQ(cel->Grupy().Grupa(1)->Pozycje().GetItem(1)->Srodki().GetCount(), 5) << opis;
        }
    }
}

}  // namespace
}  // namespace lurax::testing
