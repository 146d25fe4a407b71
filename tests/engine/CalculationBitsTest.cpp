// The calculation keeps what it shares between uses (prices per variant, an item's
// coefficients and unit conversion) and rounds without the library's truncation; none of
// that may move a single bit of any amount. The golden dump was written by the calculation
// that priced every use on its own.
#include "ZrzutPrzeliczenia.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace lurax;
using namespace lurax::testing;

TEST(CalculationBits, EveryAmountAsBeforeToTheLastBit) {
    EXPECT_TRUE(lurax::test::MatchesGolden("engine/przeliczenie_bity.txt", SkrotZrzutu(ZrzutWszystkichRodzajow())));
}

// A second calculation of the same estimate after a price changed must not take the price
// kept by the first one.
TEST(CalculationBits, APriceChangedBetweenCalculationsIsTaken) {
    auto k = KosztorysDoZrzutu(TWermat2::kOfertowy, 0);
    const std::string przed = ZrzutPrzeliczenia(*k);
    TSrodek& s = *k->Srodki().Srodek(3);
    TSrCenaT& c = *s.CenyT().GetItem(1);
    const Extended stara = c.Cena();
    c.setCena(stara + 1);
    const std::string po = ZrzutPrzeliczenia(*k);
    EXPECT_NE(przed, po);
    c.setCena(stara);
    EXPECT_EQ(ZrzutPrzeliczenia(*k), przed);
    // The same estimate built afresh agrees with the one recalculated after the changes.
    auto swiezy = KosztorysDoZrzutu(TWermat2::kOfertowy, 0);
    EXPECT_EQ(ZrzutPrzeliczenia(*swiezy), przed);
}

namespace {

// The total and offer variants' quantities of each resource group 2 uses, after summing
// group 2 alone (the other resources keep whatever they held).
std::string SumyGrupy(TWermat2& k) {
    std::vector<TSrodek*> dotkniete;
    k.SumujSrodkiGrupy(*k.Grupy().Grupa(2), dotkniete);
    std::string out;
    for (int s = 1; s <= k.Srodki().GetCount(); ++s) {
        const TSrodek& srodek = *k.Srodki().Srodek(s);
        if (std::find(dotkniete.begin(), dotkniete.end(), &srodek) == dotkniete.end()) continue;
        out += std::to_string(s) + ' ' + BityKwoty(srodek.IloscRazem);
        for (int j = 1; j <= srodek.CenyT().GetCount(); ++j) out += ' ' + BityKwoty(srodek.CenyT().GetItem(j)->Ilosc);
        out += '\n';
    }
    return out;
}

}  // namespace

// One group's resource sums taken from what the calculation kept in the uses are those a
// walk from nothing gives; a printout setting changed since the calculation (without a
// notice) is not answered from the kept contributions.
TEST(CalculationBits, OneGroupsSumsFromKeptContributions) {
    auto policzony = KosztorysDoZrzutu(TWermat2::kTradycyjny, 1);
    policzony->ParamWydruku().setParametr(TParamWydruku::kLimitDokl, 2);
    policzony->Przelicz();
    auto nieliczony = KosztorysDoZrzutu(TWermat2::kTradycyjny, 1);
    nieliczony->ParamWydruku().setParametr(TParamWydruku::kLimitDokl, 2);
    // Nothing calculated: every use works its contribution out.
    for (int g = 1; g <= nieliczony->Grupy().GetCount(); ++g) nieliczony->Grupy().Grupa(g)->Przelicz();
    nieliczony->fPoliczony = false;
    const std::string przed = SumyGrupy(*policzony);
    EXPECT_EQ(przed, SumyGrupy(*nieliczony));
    // Twice in a row (as a list of every group does) gives the same again.
    EXPECT_EQ(SumyGrupy(*policzony), przed);

    policzony->ParamWydruku().setParametr(TParamWydruku::kLimitDokl, 0);
    nieliczony->ParamWydruku().setParametr(TParamWydruku::kLimitDokl, 0);
    const std::string po = SumyGrupy(*policzony);
    EXPECT_EQ(po, SumyGrupy(*nieliczony));
    EXPECT_NE(po, przed);
}

namespace {

// The first use of the first item whose resource is of the kind (and, for equipment, not
// a one-off cost).
TPozSrodek& UzycieRodzaju(TWermat2& k, std::uint8_t rodzaj) {
    for (int g = 1; g <= k.Grupy().GetCount(); ++g)
        for (int i = 1; i <= k.Grupy().Grupa(g)->Pozycje().GetCount(); ++i) {
            TPozSrodki& uzycia = k.Grupy().Grupa(g)->Pozycje().GetItem(i)->Srodki();
            for (int u = 1; u <= uzycia.GetCount(); ++u) {
                TSrodek& s = *uzycia.GetItem(u)->Srodek();
                if ((s.Typ() & 0x7F) == rodzaj && !s.JestKjs()) return *uzycia.GetItem(u);
            }
        }
    throw std::logic_error("no such use");
}

}  // namespace

// A calculation keeps, between runs, what the uses read of their resources and variants
// (the resource's kind, the variants' places); a change of links, kinds or units after a
// calculation must give what a calculation of the changed estimate from scratch gives.
TEST(CalculationBits, ChangesOfLinksAndKindsAfterACalculationAreTaken) {
    struct TZmiana {
        const char* nazwa;
        std::uint8_t typ;
        void (*zmien)(TWermat2& k);
    };
    const TZmiana zmiany[] = {
        {"material becomes equipment", TWermat2::kOfertowy,
         [](TWermat2& k) { UzycieRodzaju(k, kTypMaterial).Srodek()->setTyp(kTypSprzet); }},
        {"equipment becomes a one-off cost", TWermat2::kOfertowy,
         [](TWermat2& k) { UzycieRodzaju(k, kTypSprzet).Srodek()->setSJM("020"); }},
        {"use moves to another offer variant", TWermat2::kOfertowy,
         [](TWermat2& k) {
             TPozSrodek& u = UzycieRodzaju(k, kTypMaterial);
             u.setCenaT(*u.Srodek()->CenyT().ZnajdzLubDodaj(false, 3, 0, 77.77L));
         }},
        {"use moves to another investor variant", TWermat2::kInwestorski,
         [](TWermat2& k) {
             TPozSrodek& u = UzycieRodzaju(k, kTypMaterial);
             u.setCenaI(*u.Srodek()->CenyI().ZnajdzLubDodaj(false, true, 0, 66.66L));
         }},
        {"use added with a new resource", TWermat2::kOfertowy,
         [](TWermat2& k) {
             TSrodek* s = k.Srodki().ZnajdzLubDodaj(kTypMaterial, "0099999", "033", "Nowy");
             TPozycja& p = UzycieRodzaju(k, kTypMaterial).Pozycja();
             p.Srodki().Dodaj(*s, *s->CenyT().ZnajdzLubDodaj(false, 0, 0, 12.34L),
                              *s->CenyI().ZnajdzLubDodaj(false, false, 0, 12.34L), 2.5L);
         }},
        {"use removed", TWermat2::kInwestorski,
         [](TWermat2& k) { UzycieRodzaju(k, kTypSprzet).Pozycja().Srodki().Usun(1); }},
    };
    for (const TZmiana& z : zmiany) {
        SCOPED_TRACE(z.nazwa);
        auto policzony = KosztorysDoZrzutu(z.typ, 0);
        const std::string przed = ZrzutPrzeliczenia(*policzony);
        z.zmien(*policzony);
        auto swiezy = KosztorysDoZrzutu(z.typ, 0);
        z.zmien(*swiezy);
        // The resource totals of the items recalculated were corrected by the difference
        // (the last bit may differ from a sum afresh): they are summed afresh here.
        policzony->Przelicz();
        policzony->SumujSrodki();
        const std::string po = ZrzutPrzeliczenia(*policzony);
        EXPECT_NE(po, przed);
        EXPECT_EQ(po, ZrzutPrzeliczenia(*swiezy));
    }
}
