// The calculation keeps what it shares between uses (prices per variant, an item's
// coefficients and unit conversion) and rounds without the library's truncation; none of
// that may move a single bit of any amount. The golden dump was written by the calculation
// that priced every use on its own.
#include "ZrzutPrzeliczenia.h"

#include "core/Classes.h"
#include "engine/Wermat2_Obiekty_PozycjaKz.h"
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

// A material resource other than `a`, with another symbol.
TSrodek& InnyMaterial(TWermat2& k, const TSrodek& a) {
    for (int i = 1; i <= k.Srodki().GetCount(); ++i) {
        TSrodek& s = *k.Srodki().Srodek(i);
        if ((s.Typ() & 0x7F) == kTypMaterial && s.Symbol() != a.Symbol()) return s;
    }
    throw std::logic_error("no other material");
}

// Two materials made equal and merged: the uses of one are relinked to the other.
void ScalDwaMaterialy(TWermat2& k) {
    TSrodek& a = *UzycieRodzaju(k, kTypMaterial).Srodek();
    TSrodek& b = InnyMaterial(k, a);
    b.setSymbol(a.Symbol());
    b.setNazwa(a.Nazwa());
    b.setSJM(a.SJM());
    k.Srodki().Scal(a);
}

void UsunMaterial(TWermat2& k) {
    TSrodek& a = *UzycieRodzaju(k, kTypMaterial).Srodek();
    k.Srodki().Usun(k.Srodki().IndeksSrodka(&a));
}

void UsunPozycje(TWermat2& k) {
    TPozycja& p = UzycieRodzaju(k, kTypMaterial).Pozycja();
    p.Grupa().Pozycje().Usun(p.getIndeks());
}

// Cut and pasted, as an item moves between groups.
void PrzeniesPozycje(TWermat2& k) {
    TPozycje& z = k.Grupy().Grupa(1)->Pozycje();
    k.Grupy().Grupa(4)->Pozycje().DodajKopie(*z.GetItem(2), 1);
    z.Usun(2);
}

// Every item's purchase-cost lines (kind, unit, rate, base, value, flag) and row layout:
// what a calculation rebuilds in the lines it kept from the last one.
std::string ZrzutKz(TWermat2& k) {
    k.Przelicz();
    std::string out;
    for (int g = 1; g <= k.Grupy().GetCount(); ++g) {
        const TPozycje& pozycje = k.Grupy().Grupa(g)->Pozycje();
        for (int i = 1; i <= pozycje.GetCount(); ++i) {
            const TPozycja& p = *pozycje.GetItem(i);
            out += p.KolejnoscWierszy() + '\n';
            for (int j = 1; j <= p.ListaKz().GetCount(); ++j) {
                const TPozycjaKz& z = *p.ListaKz().GetItem(j);
                out += "  kz " + std::to_string(z.MatMasowe) + ' ' + z.SJM + ' ' + BityKwoty(z.Stawka) + ' ' +
                       BityKwoty(z.MM_Ilosc) + ' ' + BityKwoty(z.Wartosc) + ' ' + std::to_string(z.Przekroczenie) +
                       ' ' + std::to_string(z.Flagi()) + '\n';
            }
        }
    }
    return out;
}

// Every group (and so every item) calculated again, as after a change without a notice.
void Nieaktualny(TWermat2& k) {
    for (int g = 1; g <= k.Grupy().GetCount(); ++g) k.Grupy().Grupa(g)->KasujPoliczone(false);
    k.fPoliczony = false;
}

// Every offer variant of a material of the estimate gets the mode (and the rate).
void TrybKzWszystkich(TWermat2& k, std::uint8_t wm, Extended stawka) {
    for (int i = 1; i <= k.Srodki().GetCount(); ++i) {
        TSrodek& s = *k.Srodki().Srodek(i);
        for (int j = 1; j <= s.CenyT().GetCount(); ++j) {
            s.CenyT().GetItem(j)->setWM(wm);
            s.CenyT().GetItem(j)->setStawka(stawka);
        }
    }
}

// The resources, variants and uses read anew may take the freed objects' memory.
void WczytajPonownie(TWermat2& k) {
    UzycieRodzaju(k, kTypMaterial).Pozycja().Srodki().Usun(1);
    TMemoryStream m;
    k.ZapiszStrumien(m);
    k.Clear();
    m.SetPosition(0);
    k.WczytajStrumien(m);
}

}  // namespace

// A calculation keeps, between runs, what the uses read of their resources and variants
// (the resource's kind, the variants' places); a change of links, kinds or units after a
// calculation (uses added, removed or relinked, resources merged or deleted, items moved or
// deleted, the estimate read anew) must give what a calculation of the changed estimate
// from scratch gives.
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
        {"use relinked to another resource by a merge", TWermat2::kOfertowy, ScalDwaMaterialy},
        {"resource deleted with its uses", TWermat2::kInwestorski, UsunMaterial},
        {"item deleted", TWermat2::kOfertowy, UsunPozycje},
        {"item moved within its group", TWermat2::kOfertowy,
         [](TWermat2& k) { k.Grupy().Grupa(2)->Pozycje().PrzesunPozycje(1, 3); }},
        {"item moved to another group", TWermat2::kInwestorski, PrzeniesPozycje},
        {"item moved to a group with overhead rates of its own", TWermat2::kOfertowy,
         [](TWermat2& k) {
             TGrupa& g = *k.Grupy().Grupa(3);
             g.getNarzuty(TPozycja::kNarzutyKoT).UstawStawki(kOdR | kOdS, 0.41f);
             g.getNarzuty(TPozycja::kNarzutyZyskT).UstawStawki(kOdR | kOdS | kOdKo, 0.09f);
             k.Przelicz();
             TPozycje& z = k.Grupy().Grupa(1)->Pozycje();
             g.Pozycje().DodajKopie(*z.GetItem(2), 1);
             z.Usun(2);
         }},
        {"a group's overhead rates changed under subgroups that inherit them", TWermat2::kOfertowy,
         [](TWermat2& k) { k.Grupy().Grupa(4)->getNarzuty(TPozycja::kNarzutyKoT).UstawStawki(kOdR | kOdS, 0.37f); }},
        {"estimate cleared and read again", TWermat2::kOfertowy, WczytajPonownie},
        // What the kept purchase-cost lines are refilled from.
        {"levels' purchase-cost rate changed", TWermat2::kOfertowy,
         [](TWermat2& k) {
             k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaKz, 0.083L);
             Nieaktualny(k);
         }},
        {"variant's purchase-cost mode changed", TWermat2::kOfertowy,
         [](TWermat2& k) {
             TSrCenaT& c = *UzycieRodzaju(k, kTypMaterial).CenaT();
             c.setWM(c.WM() == 1 ? 2 : 1);
         }},
        {"variant's purchase-cost rate changed", TWermat2::kOfertowy,
         [](TWermat2& k) {
             TSrCenaT& c = *UzycieRodzaju(k, kTypMaterial).CenaT();
             c.setWM(2);
             c.setStawka(c.Stawka() + 0.044L);
         }},
        {"every variant's mode changed", TWermat2::kOfertowy, [](TWermat2& k) { TrybKzWszystkich(k, 1, 0.02L); }},
        {"auxiliary materials added", TWermat2::kOfertowy,
         [](TWermat2& k) {
             TMaterPom& mp = UzycieRodzaju(k, kTypMaterial).Pozycja().MaterPom();
             mp.setTyp(TMaterPom::kOdM);
             mp.setStawka(0.05L);
         }},
        {"estimate's kind changed to one without purchase costs", TWermat2::kOfertowy,
         [](TWermat2& k) { k.setTypKosztorysu(TWermat2::kOfertowyBezKZ); }},
    };
    for (const TZmiana& z : zmiany) {
        SCOPED_TRACE(z.nazwa);
        auto policzony = KosztorysDoZrzutu(z.typ, 0);
        const std::string przed = ZrzutPrzeliczenia(*policzony) + ZrzutKz(*policzony);
        z.zmien(*policzony);
        auto swiezy = KosztorysDoZrzutu(z.typ, 0);
        z.zmien(*swiezy);
        // The resource totals of the items recalculated were corrected by the difference
        // (the last bit may differ from a sum afresh): they are summed afresh here.
        policzony->Przelicz();
        policzony->SumujSrodki();
        const std::string po = ZrzutPrzeliczenia(*policzony) + ZrzutKz(*policzony);
        EXPECT_NE(po, przed);
        EXPECT_EQ(po, ZrzutPrzeliczenia(*swiezy) + ZrzutKz(*swiezy));
    }
}

// A read numbers the resources and variants for the calculation as it builds them, each
// side's variants counted apart until every offer variant is known: the estimate read back
// is priced as the one written on either side, also where resources hold several variants
// of their own prices and some variants are used by no item.
TEST(CalculationBits, AnEstimateReadBackIsPricedAsTheOneWritten) {
    for (const std::uint8_t typ : {TWermat2::kOfertowy, TWermat2::kInwestorski}) {
        SCOPED_TRACE(static_cast<int>(typ));
        auto k = KosztorysDoZrzutu(typ, 0);
        std::vector<TSrCenaI*> drugie(static_cast<std::size_t>(k->Srodki().GetCount()) + 1, nullptr);
        for (int i = 1; i <= k->Srodki().GetCount(); ++i) {
            TSrodek& s = *k->Srodki().Srodek(i);
            s.CenyI().GetItem(1)->setCenaBezKZ(1.5L * s.CenyT().GetItem(1)->Cena() + i);
            if (i % 3 != 0) continue;
            s.CenyT().ZnajdzLubDodaj(true, 0, 0, 900.0L + i);
            drugie[static_cast<std::size_t>(i)] = s.CenyI().ZnajdzLubDodaj(true, false, 0, 800.0L + i);
        }
        // Every other item takes the second investor variant where its resource has one.
        for (int g = 1; g <= k->Grupy().GetCount(); ++g) {
            TPozycje& pozycje = k->Grupy().Grupa(g)->Pozycje();
            for (int i = 1; i <= pozycje.GetCount(); i += 2) {
                TPozSrodki& uzycia = pozycje.GetItem(i)->Srodki();
                for (int j = 1; j <= uzycia.GetCount(); ++j) {
                    TPozSrodek& u = *uzycia.GetItem(j);
                    const int nr = k->Srodki().IndeksSrodka(u.Srodek());
                    if (TSrCenaI* c = drugie[static_cast<std::size_t>(nr)]) u.setCenaI(*c);
                }
            }
        }
        const std::string przed = ZrzutPrzeliczenia(*k);
        TMemoryStream m;
        k->ZapiszStrumien(m);
        m.SetPosition(0);
        TWermat2 wczytany("ABC12346");
        wczytany.WczytajStrumien(m);
        EXPECT_EQ(ZrzutPrzeliczenia(wczytany), przed);
    }
}

// The grid keeps its rows while the estimate's structure count stays. A calculation that
// refills the kept purchase-cost lines keeps it; one that changes an item's layout (its
// lines' values gone to nothing, the "t" rows with them) moves it, and its lines are those
// of the changed estimate calculated from scratch.
TEST(CalculationBits, KeptPurchaseCostLinesAndTheGridsRows) {
    auto zmien = [](TWermat2& k, Extended stawka) {
        k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaKz, stawka);
        Nieaktualny(k);
    };
    auto k = KosztorysDoZrzutu(TWermat2::kOfertowy, 0);
    TrybKzWszystkich(*k, 0, 0);
    const std::string przed = ZrzutKz(*k);
    ASSERT_NE(przed.find("tT"), std::string::npos);
    const std::uint64_t licznik = k->LicznikStruktury();
    Nieaktualny(*k);
    EXPECT_EQ(ZrzutKz(*k), przed);
    EXPECT_EQ(k->LicznikStruktury(), licznik);

    zmien(*k, 0);
    const std::string bez = ZrzutKz(*k);
    EXPECT_EQ(bez.find("tT"), std::string::npos);
    EXPECT_NE(k->LicznikStruktury(), licznik);
    auto swiezy = KosztorysDoZrzutu(TWermat2::kOfertowy, 0);
    TrybKzWszystkich(*swiezy, 0, 0);
    zmien(*swiezy, 0);
    EXPECT_EQ(bez, ZrzutKz(*swiezy));
    // And back: the same lines as before the change.
    zmien(*k, 0.057L);
    EXPECT_EQ(ZrzutKz(*k), przed);
}

// The grid's rows hold the lines' objects: a calculation that keeps the structure count
// leaves every line in its object, even where the uses bring the rates out of order.
TEST(CalculationBits, KeptPurchaseCostLinesStayInTheirObjects) {
    auto k = KosztorysDoZrzutu(TWermat2::kOfertowy, 0);
    k->Przelicz();
    std::vector<std::pair<const TListaKz*, std::vector<const TPozycjaKz*>>> listy;
    for (int g = 1; g <= k->Grupy().GetCount(); ++g)
        for (int i = 1; i <= k->Grupy().Grupa(g)->Pozycje().GetCount(); ++i) {
            const TListaKz& l = k->Grupy().Grupa(g)->Pozycje().GetItem(i)->ListaKz();
            std::vector<const TPozycjaKz*> linie;
            for (int j = 1; j <= l.GetCount(); ++j) linie.push_back(l.GetItem(j));
            if (linie.size() > 1) listy.emplace_back(&l, linie);
        }
    ASSERT_FALSE(listy.empty());
    const std::string przed = ZrzutKz(*k);
    const std::uint64_t licznik = k->LicznikStruktury();
    Nieaktualny(*k);
    k->Przelicz();
    ASSERT_EQ(k->LicznikStruktury(), licznik);
    EXPECT_EQ(ZrzutKz(*k), przed);
    for (const auto& [l, linie] : listy)
        for (int j = 1; j <= l->GetCount(); ++j) EXPECT_EQ(l->GetItem(j), linie[static_cast<std::size_t>(j - 1)]);
}

// A subgroup's rates changed: its items are calculated again, not those of its sibling,
// which takes its rates from the parent.
TEST(CalculationBits, ASubgroupsRatesLeaveItsSiblingCalculated) {
    auto k = KosztorysDoZrzutu(TWermat2::kOfertowy, 0);
    k->Przelicz();
    TGrupa& siostra = *k->Grupy().Grupa(3);
    ASSERT_EQ(siostra.Nadrzedna(), k->Grupy().Grupa(1));
    k->Grupy().Grupa(2)->getNarzuty(TPozycja::kNarzutyKoT).UstawStawki(kOdR, 0.5f);
    for (int i = 1; i <= k->Grupy().Grupa(2)->Pozycje().GetCount(); ++i)
        EXPECT_FALSE(k->Grupy().Grupa(2)->Pozycje().GetItem(i)->fPoliczonaJedn);
    for (int i = 1; i <= siostra.Pozycje().GetCount(); ++i) EXPECT_TRUE(siostra.Pozycje().GetItem(i)->fPoliczonaJedn);
}

// A group with rates of its own deleted and its subgroups kept: they take the rates from
// above now, calculated or not before.
TEST(CalculationBits, SubgroupsKeptWhenTheirGroupGoesTakeTheRatesAbove) {
    auto zbuduj = [] {
        auto k = KosztorysDoZrzutu(TWermat2::kOfertowy, 0);
        k->Grupy().Grupa(1)->getNarzuty(TPozycja::kNarzutyKoT).UstawStawki(kOdR | kOdS, 0.9f);
        return k;
    };
    auto policzony = zbuduj();
    policzony->Przelicz();
    policzony->Grupy().UsunZostawPodgrupy(1);
    auto swiezy = zbuduj();
    swiezy->Grupy().UsunZostawPodgrupy(1);
    // The resource totals summed afresh (a calculation corrects them by the difference).
    for (TWermat2* k : {policzony.get(), swiezy.get()}) {
        k->Przelicz();
        k->SumujSrodki();
    }
    EXPECT_EQ(ZrzutPrzeliczenia(*policzony), ZrzutPrzeliczenia(*swiezy));
}
