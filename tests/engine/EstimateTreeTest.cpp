// Groups of an estimate: inherited overhead sets, fixed amounts, symbols, the group list's
// order, renumbering and the stored record.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"

#include "core/BlkStream.h"
#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lurax;

namespace {

struct Odpowiedz : IPrompter {
    int wynik = mrTak;
    int pytania = 0;
    int PokazOkienko(const std::string&, const std::string&, int, int) override {
        ++pytania;
        return wynik;
    }
};

TGrupa* Nowa(TWermat2& k, const std::string& symbol, TGrupa* nadrzedna = nullptr) {
    TGrupa* g = k.Grupy().DodajNowa();
    g->setNadrzedna(nadrzedna);
    g->setSymbol(symbol);
    return g;
}

std::string Symbole(TGrupyRO& lista) {
    std::string s;
    for (int i = 1; i <= lista.GetCount(); ++i) s += (i > 1 ? "," : "") + lista.Grupa(i)->getSymbolPelny();
    return s;
}

TEST(Groups, OverheadSetsInheritThroughThreeLevelsAndReturnToInherited) {
    TWermat2 k;
    k.PoziomyCenT().NarzutyKo().setStawka(0.65f);
    k.PoziomyCenT().NarzutyZysk().setStawka(0.12f);
    k.PoziomyCenI().NarzutyKo().setStawka(0.5f);
    TGrupa* g1 = Nowa(k, "I");
    TGrupa* g2 = Nowa(k, "1", g1);
    TGrupa* g3 = Nowa(k, "a", g2);
    TPozycja* p = g3->Pozycje().DodajNowa();

    EXPECT_FLOAT_EQ(g3->getNarzuty(1).getStawka(), 0.65f);
    EXPECT_FLOAT_EQ(g3->getNarzuty(0).getStawka(), 0.5f);
    EXPECT_FLOAT_EQ(p->getNarzuty(2).getStawka(), 0.12f);
    // A later change of the levels reaches every level at its next read.
    k.PoziomyCenT().NarzutyKo().setStawka(0.7f);
    EXPECT_FLOAT_EQ(p->getNarzuty(1).getStawka(), 0.7f);

    // The middle group's own set is what the levels below inherit.
    g2->getNarzuty(1).setStawka(0.8f);
    EXPECT_TRUE(g2->getNarzuty(1).Zmienione());
    EXPECT_FLOAT_EQ(g3->getNarzuty(1).getStawka(), 0.8f);
    EXPECT_FLOAT_EQ(p->getNarzuty(1).getStawka(), 0.8f);
    EXPECT_FLOAT_EQ(g1->getNarzuty(1).getStawka(), 0.7f);
    // The item's own set, set back to the group's rates, becomes inherited again.
    p->getNarzuty(1).setStawka(0.9f);
    EXPECT_TRUE(p->getNarzuty(1).Zmienione());
    p->getNarzuty(1).setStawka(0.8f);
    EXPECT_FALSE(p->getNarzuty(1).Zmienione());
    // So does the group's, and then the whole chain follows the levels again.
    g2->getNarzuty(1).setStawka(0.7f);
    EXPECT_FALSE(g2->getNarzuty(1).Zmienione());
    k.PoziomyCenT().NarzutyKo().setStawka(0.6f);
    EXPECT_FLOAT_EQ(p->getNarzuty(1).getStawka(), 0.6f);
    // Sets without a source in the levels keep what they hold.
    g1->getNarzuty(4).setStawka(0.3f);
    EXPECT_FLOAT_EQ(g3->getNarzuty(4).getStawka(), 0.3f);
    // An item's sets past those it stores inherit and come back to the group alike, and a
    // full copy of the item takes its own.
    EXPECT_FLOAT_EQ(p->getNarzuty(4).getStawka(), 0.3f);
    p->getNarzuty(5).setStawka(0.2f);
    EXPECT_TRUE(p->getNarzuty(5).Zmienione());
    TPozycja* kopia = g3->Pozycje().DodajKopie(*p, 1);
    EXPECT_TRUE(kopia->getNarzuty(5).Zmienione());
    EXPECT_FLOAT_EQ(kopia->getNarzuty(5).getStawka(), 0.2f);
    EXPECT_FALSE(kopia->getNarzuty(4).Zmienione());
    p->getNarzuty(5).setStawka(0.0f);
    EXPECT_FALSE(p->getNarzuty(5).Zmienione());
    EXPECT_THROW(p->getNarzuty(6), std::out_of_range);
}

TEST(Groups, FixedAmountIsKeptOncePerPath) {
    TWermat2 k;
    TGrupa* a = Nowa(k, "I");
    TGrupa* b = Nowa(k, "1", a);
    TGrupa* c = Nowa(k, "a", b);
    TGrupa* d = Nowa(k, "2", a);
    c->setKwKoszt(100);
    d->setKwKoszt(50);
    EXPECT_EQ(a->getKwKoszt(), 150);
    EXPECT_EQ(b->getKwKoszt(), 100);
    b->setKwKoszt(1000);  // clears the subgroup below it
    EXPECT_EQ(c->KwKosztWlasna(), 0);
    EXPECT_EQ(a->getKwKoszt(), 1050);
    a->setKwKoszt(7);  // clears every descendant
    EXPECT_EQ(b->KwKosztWlasna(), 0);
    EXPECT_EQ(d->KwKosztWlasna(), 0);
    c->setKwKoszt(3);  // clears the ancestor
    EXPECT_EQ(a->KwKosztWlasna(), 0);
    EXPECT_EQ(a->getKwKoszt(), 3);
    EXPECT_EQ(k.Grupy().SumaKwotKosztow(), 3);
    EXPECT_TRUE(k.Grupy().MaKwotyKosztow());
    c->setKwZysku(9);
    EXPECT_EQ(k.Grupy().SumaKwotZysku(), 9);
    EXPECT_EQ(c->getKwKoszt(), 3);  // the two amounts are independent
}

TEST(Groups, SymbolIncrements) {
    struct Przypadek {
        const char* z;
        bool rzymskie;
        const char* na;
    };
    const Przypadek przypadki[] = {
        {"", true, "1"},         {"I", true, "II"},       {"III", true, "IV"}, {"VIII", true, "IX"}, {"IX", true, "X"},
        {"XXXIX", true, "XL"},   {"LXXXIX", true, "XC"},  {"XC", true, "XCI"}, {"XCIX", true, "C"},  {"C", true, "CI"},
        {"CCCXCIX", true, "CD"}, {"MCMXCIX", true, "MM"}, {"xiv", true, "xv"}, {"I", false, "J"},    {"9", true, "10"},
        {"A9", true, "B0"},      {"Z", true, "AA"},       {"z", true, "aa"},   {"1.9", true, "2.0"}, {"-9", true, "-0"},
        {"IIII", true, "IIIJ"},  {"Ab", true, "Ac"},
    };
    for (const auto& p : przypadki) {
        std::string t = p.z;
        bool r = p.rzymskie;
        NastepnySymbolGrupy(t, r);
        EXPECT_EQ(t, p.na) << p.z;
    }
    // Every value from 1 through 120 follows the real rules.
    std::string t = "I";
    bool r = true;
    for (int n = 2; n <= 120; ++n) {
        NastepnySymbolGrupy(t, r);
        ASSERT_EQ(RzymskaNaLiczbe(t), n) << t;
        ASSERT_EQ(t, LiczbaNaRzymska(n, false));
    }
}

TEST(Groups, NewSymbolsSkipTakenOnes) {
    TWermat2 k;
    TGrupa* i = Nowa(k, "I");
    Nowa(k, "II");
    TGrupa* iii = Nowa(k, "III");
    EXPECT_EQ(iii->NowySymbol(false, true), "IV");
    EXPECT_EQ(i->NowySymbol(false, false), "IV");  // II and III are taken
    EXPECT_EQ(i->NowySymbol(true, true), "I.1");
    TGrupa* a = Nowa(k, "A", i);
    TGrupa* b = Nowa(k, "B", i);
    EXPECT_EQ(b->NowySymbol(false, true), "I.C");
    EXPECT_EQ(a->NowySymbol(false, false), "C");
    EXPECT_EQ(i->NowySymbol(true, false), "C");  // from the first subgroup's symbol

    TWermat2 k2;
    Nowa(k2, "1");
    TGrupa* dwa = Nowa(k2, "2");
    Nowa(k2, "4");
    EXPECT_EQ(dwa->NowySymbol(false, true), "3");
    TWermat2 k3;
    TGrupa* rz = Nowa(k3, "I");
    Nowa(k3, "A");
    EXPECT_EQ(rz->NowySymbol(false, true), "J");  // A disables the Roman series
}

TEST(Groups, SortKeysCompareNumbersAsNumbers) {
    TWermat2 k;
    TGrupa* g10 = Nowa(k, "10");
    TGrupa* g2 = Nowa(k, "2");
    TGrupa* g1000 = Nowa(k, "1000");
    TGrupa* g1 = Nowa(k, "1");
    TGrupa* sub = Nowa(k, "II", g2);
    TGrupa* subRz = Nowa(k, "IV", g1);
    Nowa(k, "X", g1);
    k.Grupy().Sortuj();
    EXPECT_EQ(Symbole(k.Grupy()), "1,1.IV,1.X,2,2.II,10,1000");
    EXPECT_EQ(g1->fSymbSort, "0001");
    EXPECT_EQ(g10->fSymbSort, "0010");
    EXPECT_EQ(g1000->fSymbSort, "1000");
    EXPECT_EQ(sub->fSymbSort, "0002.002");
    EXPECT_EQ(subRz->fSymbSort, "0001.004");

    TWermat2 m;
    Nowa(m, "B");
    TGrupa* jeden = Nowa(m, "1");
    Nowa(m, "A");
    m.Grupy().Sortuj();
    EXPECT_EQ(jeden->fSymbSort, "1");  // mixed level: the symbols themselves
    EXPECT_EQ(Symbole(m.Grupy()), "1,A,B");
}

// Sorting a list already in order changes nothing of the estimate (an edit that passed
// through a group row must not ask to be saved); a new order or a new parent does.
TEST(Groups, SortingReportsAChangeOnlyForANewOrder) {
    TWermat2 k;
    TGrupa* g1 = Nowa(k, "1");
    TGrupa* g2 = Nowa(k, "2");
    k.Grupy().Sortuj();
    auto zmiana = [&k](const auto& co) {
        k.BeginUpdate();
        co();
        return k.EndUpdate();
    };
    EXPECT_FALSE(zmiana([&] { k.Grupy().Sortuj(); }));
    EXPECT_TRUE(zmiana([&] {
        g1->setSymbol("3");
        k.Grupy().Sortuj();
    }));
    EXPECT_EQ(Symbole(k.Grupy()), "2,3");
    EXPECT_TRUE(zmiana([&] {
        g1->PrzeniesPod(g2);
        k.Grupy().Sortuj();
    }));
    EXPECT_EQ(Symbole(k.Grupy()), "2,2.3");
    EXPECT_FALSE(zmiana([&] {
        g1->PrzeniesPod(g2);
        k.Grupy().Sortuj();
    }));
}

// Lists asked for before a change of the group list must not be served stale after it,
// whether the change re-links a group or only reorders the list.
TEST(Groups, SubgroupListsFollowReorderingAndClearing) {
    TWermat2 k;
    TGrupa* a = Nowa(k, "A");
    TGrupa* dwa = Nowa(k, "2", a);
    Nowa(k, "x", dwa);
    Nowa(k, "1", a);
    TGrupa* b = Nowa(k, "B");
    EXPECT_EQ(Symbole(a->getPodGrupy(0)), "A.2,A.1");
    EXPECT_EQ(Symbole(a->getPodGrupy(1)), "A.2,A.2.x,A.1");
    EXPECT_EQ(b->getPodGrupy(0).GetCount(), 0);
    k.Grupy().Sortuj();
    EXPECT_EQ(Symbole(a->getPodGrupy(0)), "A.1,A.2");
    EXPECT_EQ(Symbole(a->getPodGrupy(1)), "A.1,A.2,A.2.x");
    Nowa(k, "1", b);
    EXPECT_EQ(Symbole(b->getPodGrupy(0)), "B.1");
    EXPECT_EQ(Symbole(a->getPodGrupy(0)), "A.1,A.2");
    k.Grupy().Usun(1);  // A with its whole subtree
    EXPECT_EQ(Symbole(k.Grupy()), "B,B.1");
    k.Clear();
    EXPECT_EQ(k.Grupy().GetCount(), 0);
}

TEST(Groups, RenumberingFollowingGroupsAfterInsertMoveAndDelete) {
    Odpowiedz odp;
    SetPrompter(&odp);
    TWermat2 k;
    for (const char* s : {"1", "2", "3", "4"}) Nowa(k, s);
    TGrupy& gr = k.Grupy();
    // Insert after the second and renumber from it: no question, since it sorts after 2.
    TGrupa* wstawiona = gr.WstawNowa(3, nullptr);
    wstawiona->setSymbol("3");
    EXPECT_TRUE(gr.PrzenumerujSymbole(*wstawiona));
    EXPECT_EQ(odp.pytania, 1);
    EXPECT_EQ(Symbole(k.getGrupyGlowne()), "1,2,3,4,5");
    // The first group renumbers without a question.
    gr.Grupa(1)->setSymbol("5");
    EXPECT_TRUE(gr.PrzenumerujSymbole(*gr.Grupa(1)));
    EXPECT_EQ(odp.pytania, 1);
    EXPECT_EQ(Symbole(k.getGrupyGlowne()), "5,6,7,8,9");
    // Move the last to the front and renumber: the symbols follow the new order.
    gr.PrzesunGrupe(5, 1);
    gr.Grupa(1)->setSymbol("1");
    gr.PrzenumerujSymbole(*gr.Grupa(1));
    EXPECT_EQ(Symbole(k.getGrupyGlowne()), "1,2,3,4,5");
    // Delete a middle one; the last group's change renumbers nothing.
    gr.Usun(2);
    gr.PrzenumerujNastepne(*gr.Grupa(1));
    EXPECT_EQ(Symbole(k.getGrupyGlowne()), "1,2,3,4");
    EXPECT_FALSE(gr.PrzenumerujSymbole(*gr.Grupa(4)));
    // Nie leaves the symbols; Anuluj aborts silently.
    gr.Grupa(2)->setSymbol("7");
    odp.wynik = mrNie;
    EXPECT_FALSE(gr.PrzenumerujSymbole(*gr.Grupa(2)));
    odp.wynik = mrAnuluj;
    EXPECT_THROW(gr.PrzenumerujSymbole(*gr.Grupa(2)), EAbort);
    EXPECT_EQ(Symbole(k.getGrupyGlowne()), "1,7,3,4");
    SetPrompter(nullptr);
}

TEST(Groups, SubtreesMoveAndGoTogether) {
    TWermat2 k;
    TGrupa* a = Nowa(k, "A");
    TGrupa* a1 = Nowa(k, "1", a);
    Nowa(k, "x", a1);
    Nowa(k, "B");
    EXPECT_EQ(k.Grupy().MaxPoziom(), 2);
    EXPECT_EQ(Symbole(a->getPodGrupy(1)), "A.1,A.1.x");
    k.Grupy().PrzesunGrupe(1, 5);  // the whole subtree after B
    EXPECT_EQ(Symbole(k.Grupy()), "B,A,A.1,A.1.x");
    k.Grupy().UsunZostawPodgrupy(3);  // A.1 goes, x moves up under A
    EXPECT_EQ(Symbole(k.Grupy()), "B,A,A.x");
    k.Grupy().Usun(2);  // A goes with its subtree
    EXPECT_EQ(Symbole(k.Grupy()), "B");
}

TEST(Groups, CopyWithItemsAndPlaceholderName) {
    TWermat2 k;
    TGrupa* a = Nowa(k, "A");
    TPozycja* p = Nowa(k, "1", a)->Pozycje().DodajNowa();
    p->setNazwa("Tynk");
    p->setSJM("020");
    p->setSJMnor("020");
    a->getNarzuty(1).setStawka(0.4f);
    TGrupa* kopia = k.Grupy().KopiujGrupe(*a, nullptr, false, true);
    EXPECT_EQ(kopia->getNazwa(), "\001BRAK NAZWY GRUPY");
    EXPECT_FALSE(kopia->BrakNazwy());
    EXPECT_TRUE(kopia->getNarzuty(1).Zmienione());
    ASSERT_EQ(kopia->getPodGrupy(0).GetCount(), 1);
    EXPECT_EQ(kopia->getPodGrupy(0).Grupa(1)->Pozycje().GetItem(1)->NazwaWlasna(), "Tynk");
}

TEST(Groups, StoredRecordsAndParentBlock) {
    TWermat2 k;
    TGrupa* a = Nowa(k, "II");
    a->setNazwa("Roboty");
    a->setKwKoszt(1000);
    a->getNarzuty(0).setStawka(0.25f);
    a->TekstGrupy = "tekst";
    Nowa(k, "1", a)->Pozycje().DodajNowa()->setNazwa("P");
    TMemoryStream s;
    k.Grupy().Zapisz(s);
    k.Grupy().ZapiszRodzicow(s);
    k.Grupy().ZapiszTeksty(s);

    for (int wersja : {10, 8}) {
        TWermat2 w;
        s.SetPosition(0);
        w.Grupy().Wczytaj(s, wersja == 8 ? 10 : wersja);
        w.Grupy().WczytajRodzicow(s);
        w.Grupy().WczytajTeksty(s);
        ASSERT_EQ(w.Grupy().GetCount(), 2);
        TGrupa* r = w.Grupy().Grupa(1);
        EXPECT_EQ(r->getNazwa(), "Roboty");
        EXPECT_EQ(r->TekstGrupy, "tekst");
        EXPECT_EQ(w.Grupy().Grupa(2)->getSymbolPelny(), "II.1");
        EXPECT_EQ(w.Grupy().Grupa(2)->Pozycje().GetItem(1)->NazwaWlasna(), "P");
        EXPECT_TRUE(r->getNarzuty(0).Zmienione());
        EXPECT_EQ(r->getNarzuty(0).getOdCzego(), kOdR | kOdS);
        EXPECT_EQ(r->getKwKoszt(), 1000);
        if (wersja == 8) break;
    }
    // A record read as version 8 has no amounts.
    TMemoryStream s8;
    TWermat2 k8;
    TGrupa* g8 = Nowa(k8, "1");
    g8->setKwKoszt(5);
    g8->Zapisz(s8);
    s8.SetPosition(0);
    EXPECT_EQ(TGrupa::CreateFromStream(k8, 8, s8)->getKwKoszt(), 0);

    // A parent that does not stand before its child is a read error.
    TMemoryStream zle;
    BlkWriteInt(zle, 2);
    BlkWriteInt(zle, 1);
    zle.SetPosition(0);
    EXPECT_THROW(k.Grupy().WczytajRodzicow(zle), EWermatReadError);
}

TEST(Groups, ValidationOfGroups) {
    TWermat2 k;
    TGrupa* a = k.Grupy().DodajNowa();
    Nowa(k, "1", a)->Pozycje().DodajNowa();
    const TBledy& b = k.getBledy();
    std::vector<int> kody;
    for (const TBlad& e : b.Wszystkie()) kody.push_back(e.Kod);
    // The parent with only a subgroup is not empty; it lacks symbol and name.
    EXPECT_EQ(kody, (std::vector<int>{kBladSymbolGrupy, kBladNazwaGrupy, kBladNazwaGrupy, kBladPozycjaPusta}));
    EXPECT_EQ(k.getPoziomBledow(), 2);
}

}  // namespace
