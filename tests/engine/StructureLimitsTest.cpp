// The limits of an estimate's structures: whatever an edit, a copy or a load from the
// catalogues makes stays within what the reader takes; one step past a limit is refused at
// that step, with words, and never by the reader later.
#include "ContainerFixture.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2_Normy.h"
#include "engine/WermatLimity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace lurax;
using namespace lurax::testing;

namespace {

// The catalogue's composites: each symbol of the chain holds the next as its one element.
struct LancuchScalonych : INormyScalone, INakladyNorm, INazwyNorm {
    std::map<std::string, std::vector<TElementNorS>> elementy;
    static std::string Symbol(int i) {
        char s[32];
        std::snprintf(s, sizeof s, "A%03d-01-01-01-00 ", i + 1);
        return s;
    }
    // Composites 0 to `ostatni`, each (but the last) holding the next.
    explicit LancuchScalonych(int ostatni) {
        for (int i = 0; i < ostatni; ++i) {
            TElementNorS e;
            e.Klucze = {Symbol(i), "A001", "", "", false};
            e.Typ = 'A';
            e.Symbol = Symbol(i + 1);
            e.Nazwa = "Element";
            e.Jm = e.JmPozycji = "050";
            e.Ilosc = 1;
            elementy[Symbol(i)].push_back(e);
        }
    }
    bool SzukajNormyScalonej(const std::string&, std::string&) override { return false; }
    std::vector<TElementNorS> Poziom(const std::string& s, const std::string& lp1, const std::string&,
                                     const std::string&) override {
        return lp1.empty() ? elementy[s] : std::vector<TElementNorS>{};
    }
    std::vector<TNakladNormy> NakladyElementu(const TKluczeNorS&) override { return {}; }
    IRekordNorB* DaneWykopu(const TKluczeNorS&) override { return nullptr; }
    void CzytajNorme(const std::string&, bool, std::vector<TNakladNormy>& n, std::string& jm) override {
        n.clear();
        jm = "050";
    }
    bool ZnajdzNorme(const std::string&, std::string& jm) override {
        jm = "060";
        return true;
    }
    void WyczyscWarunki() override {}
};

// The deepest level of sub-items in the estimate (0: none).
int Najglebiej(TWermat2& k) {
    int n = 0;
    for (int g = 1; g <= k.Grupy().GetCount(); ++g) {
        TPozycje& lista = k.Grupy().Grupa(g)->Pozycje();
        for (int i = 1; i <= lista.GetCount(); ++i) n = std::max(n, GlebokoscPodpozycji(*lista.GetItem(i)));
    }
    return n;
}

// Sub-items made one inside the other, each a composite, down to `poziom`.
void Zagniezdzaj(TPozycja& gora, int poziom) {
    TPozycja* p = &gora;
    for (int i = 1; i <= poziom; ++i) {
        p = p->PozycjeScal().DodajNowa();
        p->setTyp(kTypScalona);
        p->setNazwa("Poziom " + std::to_string(i));
    }
}

struct Droga {
    const char* nazwa;
    // Builds sub-items down to the level in the estimate's composite item.
    std::function<void(Kosztorys&, TPozycja& scalona, int poziom)> buduj;
};

const Droga kDrogi[] = {
    {"edit", [](Kosztorys&, TPozycja& s, int poziom) { Zagniezdzaj(s, poziom); }},
    {"copy",
     [](Kosztorys& d, TPozycja& s, int poziom) {
         // A composite one level under the item, holding a copy of a chain made elsewhere.
         TPozycja* wzor = d.Pozycja(1);
         wzor->setTyp(kTypScalona);
         Zagniezdzaj(*wzor, poziom - 1);
         s.PozycjeScal().DodajKopie(*wzor, 0);
         d.g->Pozycje().Usun(d.g->Pozycje().IndexOf(wzor));
     }},
    {"catalogue",
     [](Kosztorys&, TPozycja& s, int poziom) {
         LancuchScalonych c(poziom);
         s.setSymbol(LancuchScalonych::Symbol(0));
         TZrodlaNormy z;
         z.NazwyNorm = &c;
         s.SciagnijNormeScalona(c, c, z);
     }},
};

TEST(StructureLimits, DeepestSubItemsAreWrittenAndReadBackAndOneLevelMoreIsRefusedAtTheEdit) {
    for (const Droga& droga : kDrogi) {
        SCOPED_TRACE(droga.nazwa);
        {
            Kosztorys d;
            TPozycja* s = d.Pozycja(1);
            s->setTyp(kTypScalona);
            droga.buduj(d, *s, kMaxPoziomPodpozycji);
            ASSERT_EQ(Najglebiej(d.k), kMaxPoziomPodpozycji);
            TPamiecKontenera m;
            Zapisz(d.k, m);
            TWermat2 k;
            ASSERT_NO_THROW(Wczytaj(k, m));
            EXPECT_EQ(Najglebiej(k), kMaxPoziomPodpozycji);
        }
        Kosztorys d;
        TPozycja* s = d.Pozycja(1);
        s->setTyp(kTypScalona);
        try {
            droga.buduj(d, *s, kMaxPoziomPodpozycji + 1);
            ADD_FAILURE() << "one level more was made";
        } catch (const EWermatLimit& e) {
            EXPECT_NE(e.Message().find("najwyżej 17 poziomów"_cp), std::string::npos) << e.Message();
        }
        EXPECT_LE(Najglebiej(d.k), kMaxPoziomPodpozycji);
        // What the refused edit left is written and read back whole.
        TPamiecKontenera m;
        Zapisz(d.k, m);
        TWermat2 k;
        ASSERT_NO_THROW(Wczytaj(k, m));
        EXPECT_EQ(Najglebiej(k), Najglebiej(d.k));
    }
}

// A composite at the deepest level may stay empty: the reader takes it as the edit made it.
TEST(StructureLimits, AnEmptyCompositeAtTheDeepestLevelIsReadBack) {
    Kosztorys d;
    TPozycja* s = d.Pozycja(1);
    s->setTyp(kTypScalona);
    Zagniezdzaj(*s, kMaxPoziomPodpozycji);
    TPamiecKontenera m;
    Zapisz(d.k, m);
    TWermat2 k;
    Wczytaj(k, m);
    const TPozycja* p = k.Grupy().Grupa(1)->Pozycje().GetItem(1);
    while (p->PozycjeScal().GetCount() > 0) p = p->PozycjeScal().GetItem(1);
    EXPECT_EQ(PoziomPozycji(*p), kMaxPoziomPodpozycji);
    EXPECT_TRUE(p->JestScalona());
}

}  // namespace
