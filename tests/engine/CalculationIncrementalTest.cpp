// A calculation after a change redoes only the groups that changed and replaces only the
// resource contributions of the items that recalculated. Whatever the change, the result
// must be that of a fresh calculation: each step below is compared with a copy of the
// estimate read back from its container and calculated from nothing.
#include "ContainerFixture.h"

#include "engine/Wermat2_Obiekty_Ruszt.h"

#include <functional>
#include <random>
#include <set>
#include <vector>

using namespace lurax;
using namespace lurax::testing;

namespace {

// Groups 1, 1.1, 1.1.1, 2 and 3. A material shared by items in three groups (one of them a
// sub-item of a composite item), works-price items in groups 1.1 and 3, and an automatic
// scaffolding item in group 2 linked to items of group 1.1.1 and of group 3 (calculated
// after it).
struct Budowa {
    Kosztorys d;
    TGrupa *g11, *g111, *g2, *g3;
    TPozycja *a, *b, *c, *scalona, *pod, *cr, *ruszt;
    TPozSrodek* wspolny;

    Budowa() {
        TPoziomyCen& p = d.k.PoziomyCenT();
        p.setStawka(TPoziomyCen::kStawkaKz, 0.05L);
        p.setStawka(TPoziomyCen::kStawkaDopR, 0.1L);
        p.setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
        p.NarzutyKo().UstawStawki(kOdR | kOdS, 0.65f);
        p.NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.12f);
        d.k.ParamWydruku().setParametr(TParamWydruku::kLimitDokl, 3);
        g11 = d.Grupa("1", d.g);
        g111 = d.Grupa("1", g11);
        g2 = d.Grupa("2");
        g3 = d.Grupa("3");
        a = d.Pozycja(2.5L, g111);
        d.Uzyj(a, kTypRobocizna, 1.5L, 20);
        wspolny = d.Uzyj(a, kTypMaterial, 3.333L, 10.37L);
        d.Uzyj(a, kTypSprzet, 0.5L, 40, 0, 0, "148");
        b = d.Pozycja(7, d.g);
        d.Uzyj(b, kTypRobocizna, 0.75L, 21.5L);
        Wspolny(b, 1.25L);
        scalona = d.Pozycja(3, g11);
        scalona->setTyp(kTypScalona);
        pod = scalona->PozycjeScal().DodajNowa();
        pod->setSJMnor("020");
        pod->setSJM("020");
        pod->UstawIlosc("020", true, 4);
        d.Uzyj(pod, kTypRobocizna, 2, 18);
        Wspolny(pod, 0.5L);
        cr = d.Pozycja(2, g11);
        d.Uzyj(cr, kTypRobocizna, 1, 30);
        cr->getCena().setCenaWlasna(44.44L);
        c = d.Pozycja(11, g3);
        d.Uzyj(c, kTypRobocizna, 0.4L, 25);
        d.Pozycja(1, g3)->getCena().setCenaWlasna(12.34L);
        ruszt = d.Pozycja(1, g2);
        ruszt->setTyp(kTypSprzet);
        ruszt->setTypSymbol('Z', "4801-01");
        d.Uzyj(ruszt, kTypSprzet, 1, 3.5L, 0, 0, "020");
        for (TPozycja* p : {a, c}) {
            auto* r = ruszt->Rusztowanie()->Add(new TRusztPozycja(*p));
            r->SkladZespolu = 2;
            r->WspPrzestoju = 1;
        }
    }
    TPozSrodek* Wspolny(TPozycja* p, Extended norma) {
        return p->Srodki().Dodaj(*wspolny->Srodek(), *wspolny->CenaT(), *wspolny->CenaI(), norma);
    }
};

void PorownajWartosci(const TWartosci& x, const TWartosci& y) {
    for (int i = 0; i < TWartosci::kPola; ++i) EXPECT_KW(x.Kwota(i), y.Kwota(i)) << "amount " << i;
}

void PorownajGrupy(const TWartosciGrupa& x, const TWartosciGrupa& y) {
    EXPECT_KW(x.IloscRoboczogodzin, y.IloscRoboczogodzin);
    PorownajWartosci(x.WartosciPozZwykle(), y.WartosciPozZwykle());
    PorownajWartosci(x.WartosciPozCRupr(), y.WartosciPozCRupr());
    PorownajWartosci(x.WartosciPozRazem(), y.WartosciPozRazem());
    PorownajWartosci(x.WartosciDoplataR(), y.WartosciDoplataR());
}

// Calculates the estimate and a copy of it from nothing and compares every total, group
// value, resource total and variant quantity.
void PorownajZeSwiezym(TWermat2& k) {
    k.Przelicz();
    TMemoryStream m;
    Zapisz(k, m);
    TWermat2 kopia;
    Wczytaj(kopia, m);
    kopia.Przelicz();
    const TWartosciKosztorys& x = k.Wartosci();
    const TWartosciKosztorys& y = kopia.Wartosci();
    PorownajWartosci(x.WartosciPozZwykle(), y.WartosciPozZwykle());
    PorownajWartosci(x.WartosciPozCRupr(), y.WartosciPozCRupr());
    PorownajWartosci(x.WartosciPozRazem(), y.WartosciPozRazem());
    PorownajWartosci(x.WartosciWszystkie(), y.WartosciWszystkie());
    EXPECT_KW(x.IloscRoboczogodzin, y.IloscRoboczogodzin);
    EXPECT_KW(x.WartoscKosztNetto, y.WartoscKosztNetto);
    EXPECT_KW(x.WartoscKosztBrutto, y.WartoscKosztBrutto);
    EXPECT_KW(x.WartoscMatInw, y.WartoscMatInw);
    ASSERT_EQ(k.Grupy().GetCount(), kopia.Grupy().GetCount());
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) {
        SCOPED_TRACE("group " + k.Grupy().Grupa(i)->getSymbolPelny());
        PorownajGrupy(k.Grupy().Grupa(i)->WartosciPoz(), kopia.Grupy().Grupa(i)->WartosciPoz());
        PorownajGrupy(k.Grupy().Grupa(i)->Wartosci(), kopia.Grupy().Grupa(i)->Wartosci());
    }
    ASSERT_EQ(k.Srodki().GetCount(), kopia.Srodki().GetCount());
    for (int i = 1; i <= k.Srodki().GetCount(); ++i) {
        const TSrodek& s = *k.Srodki().Srodek(i);
        const TSrodek& t = *kopia.Srodki().Srodek(i);
        SCOPED_TRACE("resource " + s.Nazwa());
        EXPECT_KW(s.IloscRazem, t.IloscRazem);
        ASSERT_EQ(s.CenyT().GetCount(), t.CenyT().GetCount());
        for (int j = 1; j <= s.CenyT().GetCount(); ++j)
            EXPECT_KW(s.CenyT().GetItem(j)->Ilosc, t.CenyT().GetItem(j)->Ilosc);
        ASSERT_EQ(s.CenyI().GetCount(), t.CenyI().GetCount());
        for (int j = 1; j <= s.CenyI().GetCount(); ++j)
            EXPECT_KW(s.CenyI().GetItem(j)->Ilosc, t.CenyI().GetItem(j)->Ilosc);
    }
}

// Right after a read nothing is calculated: the scaffolding still reads the hours of the
// items it follows, also of those in a later group, without any hook a test installs.
TEST(CalculationIncremental, ScaffoldingHoursRightAfterARead) {
    Budowa e;
    e.d.k.Przelicz();
    TMemoryStream m;
    Zapisz(e.d.k, m);
    TWermat2 kopia;
    Wczytaj(kopia, m);
    TPozycja* ruszt = kopia.Grupy().Grupa(e.g2->getIndeks())->Pozycje().GetItem(1);
    ASSERT_TRUE(ruszt->JestRusztowaniem());
    TRusztLista& linki = *ruszt->Rusztowanie();
    ASSERT_EQ(linki.GetCount(), 2);
    for (int i = 1; i <= 2; ++i) {
        const Extended godziny = e.ruszt->Rusztowanie()->GetItem(i)->getRoboczogodziny();
        EXPECT_GT(godziny, 0);
        EXPECT_KW(linki.GetItem(i)->getRoboczogodziny(), godziny) << i;
    }
    kopia.Przelicz();
    EXPECT_KW(ruszt->Ilosc(), e.ruszt->Ilosc());
}

// Every change in turn on one estimate, so that each step also starts from what the steps
// before it kept.
TEST(CalculationIncremental, EveryChangeGivesWhatAFreshCalculationGives) {
    Budowa e;
    PorownajZeSwiezym(e.d.k);
    const struct {
        const char* nazwa;
        std::function<void()> zmiana;
    } kroki[] = {
        {"quantity of an item", [&] { e.a->UstawIlosc("020", true, 5.125L); }},
        {"quantity of a sub-item", [&] { e.pod->UstawIlosc("020", true, 6); }},
        {"price of the shared material", [&] { e.wspolny->CenaT()->setCena(12.5L); }},
        {"norm of a use", [&] { e.b->Srodki().GetItem(1)->setIloscNor(2); }},
        {"labour of an item the scaffolding follows, in a later group",
         [&] { e.c->Srodki().GetItem(1)->setIloscNor(1.2L); }},
        {"quantity of a linked item", [&] { e.a->UstawIlosc("020", true, 8); }},
        {"use of a new resource", [&] { e.d.Uzyj(e.c, kTypMaterial, 2, 7); }},
        {"another use of the shared material", [&] { e.Wspolny(e.cr, 4); }},
        {"use removed", [&] { e.b->Srodki().Usun(1); }},
        {"own works price", [&] { e.b->getCena().setCenaWlasna(100); }},
        {"own works price dropped", [&] { e.cr->getCena().setCenaWlasna(0); }},
        {"overheads of a group its subgroup inherits", [&] { e.g11->getNarzuty(1).UstawStawki(kOdR, 0.5f); }},
        {"fixed indirect costs of a subgroup", [&] { e.g111->setKwKoszt(123.45L); }},
        {"item removed", [&] { e.d.g->Pozycje().Usun(e.b->getIndeks()); }},
        {"new group with an item", [&] { e.d.Uzyj(e.d.Pozycja(3, e.d.Grupa("4")), kTypRobocizna, 1, 17); }},
        {"unit type", [&] { e.d.k.setTypJednostek(1); }},
        // Neither comes with a notice; each is followed by a change that sums every total
        // afresh, which must neither give the newcomer another's total nor lose one.
        {"a variant without uses, then the unit type",
         [&] {
             e.wspolny->Srodek()->CenyT().ZnajdzLubDodaj(false, 0, 0, 99.99L);
             e.d.k.setTypJednostek(0);
         }},
        {"a resource without uses, then the unit type",
         [&] {
             e.d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "9999999", "033", "Nowy");
             e.d.k.setTypJednostek(1);
         }},
        {"the shared material supplied by the investor", [&] { e.wspolny->CenaT()->setWM(3); }},
        {"then its quantity", [&] { e.a->UstawIlosc("020", true, 6); }},
        {"a new material of the investor's", [&] { e.d.Uzyj(e.c, kTypMaterial, 3, 9.99L)->CenaT()->setWM(4); }},
        {"resources and variants sorted",
         [&] {
             for (int i = 1; i <= e.d.k.Srodki().GetCount(); ++i) e.d.k.Srodki().Srodek(i)->CenyT().Sortuj();
             e.d.k.Srodki().Sortuj();
         }},
        {"the shared material no longer the investor's", [&] { e.wspolny->CenaT()->setWM(0); }},
        {"printout places of quantities, set without a notice, then an item's quantity",
         [&] {
             e.d.k.ParamWydruku().setParametr(TParamWydruku::kLimitDokl, 1);
             e.c->UstawIlosc("020", true, 12.345L);
         }},
        {"works prices split into the groups",
         [&] {
             e.d.k.ParamWydruku().setOpcja(12, true);
             e.a->UstawIlosc("020", true, 3);
         }},
        {"split dropped",
         [&] {
             e.d.k.ParamWydruku().setOpcja(12, false);
             e.a->UstawIlosc("020", true, 4);
         }},
    };
    for (const auto& krok : kroki) {
        SCOPED_TRACE(krok.nazwa);
        krok.zmiana();
        PorownajZeSwiezym(e.d.k);
    }
}

// The investor's materials are kept from run to run as a list of variants: a flag set or
// dropped, and the side of the estimate, must each give what a fresh calculation gives.
// (Only the amount is compared: the other side's variant quantities stay as they were.)
TEST(CalculationIncremental, InvestorsMaterialsFollowTheFlagsAndTheSide) {
    Budowa e;
    auto swiezy = [&] {
        TMemoryStream m;
        Zapisz(e.d.k, m);
        TWermat2 kopia;
        Wczytaj(kopia, m);
        kopia.Przelicz();
        return kopia.Wartosci().WartoscMatInw;
    };
    const struct {
        const char* nazwa;
        std::function<void()> zmiana;
        bool zero;
    } kroki[] = {
        {"none", [] {}, true},
        {"the shared material's offer variant the investor's", [&] { e.wspolny->CenaT()->setWM(4); }, false},
        {"investor's side without the flag", [&] { e.d.k.setTypKosztorysu(TWermat2::kInwestorski); }, true},
        {"its investor variant flagged", [&] { e.wspolny->CenaI()->setMatInw(true); }, false},
        {"then a quantity", [&] { e.a->UstawIlosc("020", true, 9); }, false},
        {"the flag dropped", [&] { e.wspolny->CenaI()->setMatInw(false); }, true},
        {"back to the contractor's side", [&] { e.d.k.setTypKosztorysu(TWermat2::kTradycyjny); }, false},
    };
    for (const auto& krok : kroki) {
        SCOPED_TRACE(krok.nazwa);
        krok.zmiana();
        e.d.k.Przelicz();
        const Extended x = e.d.k.Wartosci().WartoscMatInw;
        EXPECT_KW(x, swiezy());
        EXPECT_EQ(x == 0, krok.zero);
    }
    // Asked straight after a flag changed, before a calculation: the kept list of variants
    // must not hide the change (the quantities are those of the last calculation).
    e.d.k.setTypKosztorysu(TWermat2::kTradycyjny);
    e.wspolny->CenaT()->setWM(0);
    e.d.k.Przelicz();
    ASSERT_EQ(e.d.k.LiczMatInw(), 0);
    e.wspolny->CenaT()->setWM(3);
    EXPECT_GT(e.d.k.LiczMatInw(), 0);
    e.wspolny->CenaT()->setWM(0);
    EXPECT_EQ(e.d.k.LiczMatInw(), 0);
    e.d.k.setTypKosztorysu(TWermat2::kInwestorski);
    e.d.k.Przelicz();
    ASSERT_EQ(e.d.k.LiczMatInw(), 0);
    e.wspolny->CenaI()->setMatInw(true);
    EXPECT_GT(e.d.k.LiczMatInw(), 0);
}

// An estimate read whole is calculated with what its uses took as they were read: each use
// must be priced from, and counted on, the variant it names, on either side, with resources
// of several variants each before it (the variants are numbered across all resources).
TEST(CalculationIncremental, AReadCountsEachUseOnItsOwnVariant) {
    for (const std::uint8_t typ : {TWermat2::kTradycyjny, TWermat2::kInwestorski}) {
        SCOPED_TRACE(static_cast<int>(typ));
        Kosztorys d(typ);
        TPozycja* p = d.Pozycja(3);
        TPozycja* q = d.Pozycja(5);
        std::vector<TPozSrodek*> wzory;
        for (Extended cena : {10.0L, 20.0L, 40.0L}) wzory.push_back(d.Uzyj(p, kTypMaterial, 1, cena));
        wzory.push_back(d.Uzyj(p, kTypSprzet, 0.25L, 300, 0, 0, "020"));  // a one-off equipment cost
        // Each resource gets variants priced apart; the items' uses take the later ones.
        for (std::size_t r = 0; r < wzory.size(); ++r) {
            TSrodek& s = *wzory[r]->Srodek();
            for (int v = 1; v <= static_cast<int>(r % 3) + 1; ++v) {
                TSrCenaT* t = s.CenyT().ZnajdzLubDodaj(false, 0, 0, 100 * (r + 1) + v);
                TSrCenaI* i = s.CenyI().ZnajdzLubDodaj(false, false, 0, 1000 * (r + 1) + v);
                q->Srodki().Dodaj(s, *t, *i, 0.5L * v);
            }
        }
        PorownajZeSwiezym(d.k);
    }
}

// The paths above are really taken: a change in one group leaves the other groups' values
// alone, the linked change reaches the scaffolding item of another group, and a quantity
// change moves the resource totals by the item's part only.
TEST(CalculationIncremental, OneChangeRedoesOnlyItsPath) {
    Budowa e;
    e.d.k.Przelicz();
    const Extended rusztPrzed = e.ruszt->Ilosc();
    const Extended razemPrzed = e.wspolny->Srodek()->IloscRazem;
    e.g3->Wartosci().WartosciDoplataR().Sprzet = 999;  // a mark: only a recalculation of group 3 clears it
    e.a->UstawIlosc("020", true, 5);
    e.d.k.Przelicz();
    EXPECT_KW(e.g3->Wartosci().WartosciDoplataR().Sprzet, 999);
    // 3.333 x 5 instead of 3.333 x 2.5, at three places.
    EXPECT_KW(e.wspolny->Srodek()->IloscRazem - razemPrzed, 16.665L - 8.333L);
    // Labour 1.5 h per unit: 2.5 more units add 3.75 h, by a crew of 2: 1.875 more.
    EXPECT_KW(e.ruszt->Ilosc() - rusztPrzed, 1.875L);

    e.c->Srodki().GetItem(1)->setIloscNor(0.8L);  // 0.4 h more per unit of 11: 2.2 more
    e.d.k.Przelicz();
    EXPECT_NE(e.g3->Wartosci().WartosciDoplataR().Sprzet, 999);
    EXPECT_KW(e.ruszt->Ilosc() - rusztPrzed, 1.875L + 2.2L);
}

// A generated estimate (nested groups, shared resources, works prices, overheads of its own
// in some groups, lump sums) takes a long run of random changes; after each one the
// calculation must give what a fresh calculation of a copy gives. A change of one item's
// quantity must also have marked one group only (the path the speed of a keystroke rests on).
TEST(CalculationIncremental, RandomChangesAgreeWithAFreshCalculation) {
    Kosztorys d;
    TPoziomyCen& p = d.k.PoziomyCenT();
    p.setStawka(TPoziomyCen::kStawkaKz, 0.05L);
    p.setStawka(TPoziomyCen::kStawkaDopR, 0.1L);
    p.setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    p.NarzutyKo().UstawStawki(kOdR | kOdS, 0.65f);
    p.NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.12f);
    d.k.ParamWydruku().setParametr(TParamWydruku::kLimitDokl, 3);
    std::mt19937 los(20261214);
    auto z = [&](int n) { return static_cast<int>(los() % static_cast<unsigned>(n)); };
    std::vector<TGrupa*> grupy = {d.g};
    for (int i = 2; i <= 9; ++i) {
        TGrupa* g = d.Grupa(std::to_string(i));
        TGrupa* pod = d.Grupa("1", g);
        grupy.insert(grupy.end(), {g, pod, d.Grupa("2", g), d.Grupa("1", pod)});
    }
    // Shared materials by their resource and price variants. An item whose use made one is never
    // deleted below: a resource without uses may go with its last one.
    struct TWspolny {
        TSrodek* Srodek;
        TSrCenaT* CenaT;
        TSrCenaI* CenaI;
    };
    std::vector<TWspolny> wspolne;
    std::set<const TPozycja*> zrodla;
    auto nowaPozycja = [&](TGrupa* g) {
        TPozycja* poz = d.Pozycja(1 + z(40) / 4.0L, g);
        d.Uzyj(poz, kTypRobocizna, 0.5L + z(8) / 8.0L, 18 + z(10));
        if (wspolne.size() < 6 || z(3) == 0) {
            const TPozSrodek* u = d.Uzyj(poz, kTypMaterial, 1 + z(30) / 10.0L, 3.33L + z(50));
            wspolne.push_back({u->Srodek(), u->CenaT(), u->CenaI()});
            zrodla.insert(poz);
        } else {
            const TWspolny& w = wspolne[static_cast<size_t>(z(static_cast<int>(wspolne.size())))];
            poz->Srodki().Dodaj(*w.Srodek, *w.CenaT, *w.CenaI, 0.25L + z(12) / 4.0L);
        }
        d.Uzyj(poz, kTypSprzet, 0.125L * (1 + z(4)), 40 + z(20), 0, 0, "148");
        return poz;
    };
    for (int i = 0; i < 120; ++i) nowaPozycja(grupy[static_cast<size_t>(z(static_cast<int>(grupy.size())))]);
    grupy[3]->getNarzuty(1).UstawStawki(kOdR, 0.5f);
    grupy[7]->setKwZysku(250);
    PorownajZeSwiezym(d.k);

    auto pozycja = [&] {
        TPozycjeRO& wsz = d.k.getPozycje();
        return static_cast<TPozycja*>(wsz.GetItem(1 + z(wsz.GetCount())));
    };
    auto grupa = [&] { return grupy[static_cast<size_t>(z(static_cast<int>(grupy.size())))]; };
    for (int krok = 0; krok < 150; ++krok) {
        const int rodzaj = z(10);
        SCOPED_TRACE("step " + std::to_string(krok) + ", change " + std::to_string(rodzaj));
        switch (rodzaj) {
            case 0:
            case 1: pozycja()->UstawIlosc("020", true, 0.5L + z(400) / 8.0L); break;
            case 2: {
                TPozycja* poz = pozycja();
                if (poz->Srodki().GetCount() > 0)
                    poz->Srodki().GetItem(1 + z(poz->Srodki().GetCount()))->setIloscNor(0.1L + z(50) / 10.0L);
                break;
            }
            case 3:
                wspolne[static_cast<size_t>(z(static_cast<int>(wspolne.size())))].CenaT->setCena(2 + z(900) / 9.0L);
                break;
            case 4: pozycja()->getCena().setCenaWlasna(z(2) ? 0 : 10 + z(1000) / 3.0L); break;
            case 5:
                grupa()->getNarzuty(1 + z(2)).UstawStawki(z(2) ? kOdR : kOdR | kOdS,
                                                          static_cast<Single>(z(80)) / 100.0f);
                break;
            case 6:
                if (z(2)) grupa()->setKwKoszt(z(3) ? 0 : 100 + z(500));
                else grupa()->setKwZysku(z(3) ? 0 : 50 + z(300));
                break;
            case 7: nowaPozycja(grupa()); break;
            case 8: {
                TPozycja* poz = pozycja();
                if (poz->Nadrzedna() == nullptr && !zrodla.count(poz) && d.k.getPozycje().GetCount() > 60)
                    poz->Grupa().Pozycje().Usun(poz->getIndeks());
                break;
            }
            case 9: wspolne[static_cast<size_t>(z(static_cast<int>(wspolne.size())))].CenaT->setWM(z(2) ? 3 : 0); break;
        }
        PorownajZeSwiezym(d.k);
        if (rodzaj <= 1) {
            EXPECT_LE(d.k.GrupyPrzeliczenia().OstatnioOznaczonych(), 1u);
        }
        if (::testing::Test::HasFailure()) break;
    }
}

// Two estimates open at once each keep their own look-ups: calculating one after a change in
// the other finds its selection of the investor's materials and its groups' lump sums as it
// left them, and both still give what a fresh calculation gives.
TEST(CalculationIncremental, TwoEstimatesKeepTheirOwnLookUps) {
    Budowa a, b;
    for (Budowa* e : {&a, &b}) {
        e->wspolny->CenaT()->setWM(3);
        e->g111->setKwKoszt(100);
        e->d.k.Przelicz();
    }
    auto kolejka = [&](int i) {
        for (Budowa* e : {&a, &b}) {
            e->c->UstawIlosc("020", true, 5 + i);
            e->d.k.Przelicz();
        }
    };
    // The first round settles what the first calculations moved in the model's counters.
    kolejka(0);
    const std::uint64_t cenA = a.d.k.WyboryRachunku().WyboryCen(), kwotA = a.d.k.WyboryRachunku().WyboryKwot();
    const std::uint64_t cenB = b.d.k.WyboryRachunku().WyboryCen(), kwotB = b.d.k.WyboryRachunku().WyboryKwot();
    for (int i = 1; i <= 4; ++i) kolejka(i);
    EXPECT_EQ(a.d.k.WyboryRachunku().WyboryCen(), cenA);
    EXPECT_EQ(a.d.k.WyboryRachunku().WyboryKwot(), kwotA);
    EXPECT_EQ(b.d.k.WyboryRachunku().WyboryCen(), cenB);
    EXPECT_EQ(b.d.k.WyboryRachunku().WyboryKwot(), kwotB);
    // A notice in one estimate leaves the other's selection alone.
    a.wspolny->CenaT()->setWM(0);
    a.d.k.Przelicz();
    b.d.k.Przelicz();
    EXPECT_EQ(a.d.k.WyboryRachunku().WyboryCen(), cenA + 1);
    EXPECT_EQ(b.d.k.WyboryRachunku().WyboryCen(), cenB);
    EXPECT_EQ(a.d.k.Wartosci().WartoscMatInw, 0);
    EXPECT_GT(b.d.k.Wartosci().WartoscMatInw, 0);
    PorownajZeSwiezym(a.d.k);
    PorownajZeSwiezym(b.d.k);
}

// What one estimate changes (objects added and removed, display flags, list orders) moves
// only its own counters: the other estimate's grid keeps its row map and its calculation its
// look-ups, while the changed estimate's holders learn of the change.
TEST(CalculationIncremental, ChangesInOneEstimateLeaveTheOthersCounters) {
    Budowa a, b;
    a.d.k.Przelicz();
    b.d.k.Przelicz();
    const struct {
        const char* nazwa;
        bool struktura;  // false: a change without a notice
        std::function<void(Budowa&)> zmiana;
    } kroki[] = {
        {"an item added", true, [](Budowa& e) { e.d.Pozycja(3, e.g2); }},
        {"a use added", true, [](Budowa& e) { e.d.Uzyj(e.c, kTypMaterial, 2, 7); }},
        {"a group collapsed", false, [](Budowa& e) { e.g3->setFlaga(0, true); }},
        {"an item marked", false, [](Budowa& e) { e.b->setFlaga(1, true); }},
        {"items moved", false, [](Budowa& e) { e.g3->Pozycje().Przesun(1, 2); }},
        // Neither linked to the scaffolding item: its list of links counts for every estimate.
        {"an item deleted", true, [](Budowa& e) { e.b->Grupa().Pozycje().Usun(e.b->getIndeks()); }},
        {"a group deleted", true,
         [](Budowa& e) {
             TGrupa* n = e.d.Grupa("9");
             e.d.Pozycja(1, n);
             e.d.k.Grupy().Usun(e.d.k.Grupy().IndexOf(n));
         }},
    };
    // The first runs settle what calculations move in the counters themselves.
    for (Budowa* e : {&a, &b}) {
        e->c->UstawIlosc("020", true, 5);
        e->d.k.Przelicz();
    }
    for (const auto& krok : kroki) {
        SCOPED_TRACE(krok.nazwa);
        const std::uint64_t strukturaA = a.d.k.LicznikStruktury(), cicheA = a.d.k.LicznikCichychZmian();
        const std::uint64_t strukturaB = b.d.k.LicznikStruktury(), cicheB = b.d.k.LicznikCichychZmian();
        const std::uint64_t wyboryA = a.d.k.WyboryRachunku().WyboryCen();
        krok.zmiana(b);
        EXPECT_EQ(a.d.k.LicznikStruktury(), strukturaA);
        EXPECT_EQ(a.d.k.LicznikCichychZmian(), cicheA);
        if (krok.struktura) EXPECT_NE(b.d.k.LicznikStruktury(), strukturaB);
        else {
            EXPECT_EQ(b.d.k.LicznikStruktury(), strukturaB);
            EXPECT_NE(b.d.k.LicznikCichychZmian(), cicheB);
        }
        a.d.k.Przelicz();
        EXPECT_EQ(a.d.k.WyboryRachunku().WyboryCen(), wyboryA);
    }
    for (const auto& krok : kroki) {
        SCOPED_TRACE(krok.nazwa);
        const std::uint64_t strukturaB = b.d.k.LicznikStruktury(), cicheB = b.d.k.LicznikCichychZmian();
        krok.zmiana(a);
        EXPECT_EQ(b.d.k.LicznikStruktury(), strukturaB);
        EXPECT_EQ(b.d.k.LicznikCichychZmian(), cicheB);
    }
    PorownajZeSwiezym(a.d.k);
    PorownajZeSwiezym(b.d.k);
}

// Groups marked for the next calculation and deleted before it leave the marks, in any
// order, and the calculation still gives what a fresh one gives.
TEST(CalculationIncremental, MarkedGroupsDeletedBeforeACalculation) {
    Kosztorys d;
    std::vector<TGrupa*> grupy;
    for (int g = 0; g < 60; ++g) {
        TGrupa* n = d.Grupa(std::to_string(g + 2), g % 3 ? grupy[static_cast<std::size_t>(g - g % 3)] : nullptr);
        d.Uzyj(d.Pozycja(1 + g % 7, n), kTypRobocizna, 0.5L + g, 20);
        grupy.push_back(n);
    }
    d.k.Przelicz();
    for (TGrupa* g : grupy) g->Pozycje().GetItem(1)->UstawIlosc("020", true, 9);
    // Every fourth group from the end, then every fourth from the start (top groups take
    // their subgroups with them).
    std::vector<int> usuniete;
    for (int i = 59; i >= 0; i -= 4) usuniete.push_back(i);
    for (int i = 2; i < 60; i += 4) usuniete.push_back(i);
    for (int i : usuniete)
        if (TGrupa* g = d.k.Grupy().SzukajSymbolu(std::to_string(i + 2), nullptr))
            d.k.Grupy().Usun(d.k.Grupy().IndexOf(g));
    const int zostaje = d.k.Grupy().GetCount();
    d.k.Przelicz();
    // The first group of the estimate was not changed; each other one left is marked once.
    EXPECT_EQ(d.k.GrupyPrzeliczenia().OstatnioOznaczonych(), static_cast<std::size_t>(zostaje - 1));
    PorownajZeSwiezym(d.k);
}

}  // namespace
