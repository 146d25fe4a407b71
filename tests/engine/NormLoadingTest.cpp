// Loading items from the norm catalogues through fake catalogue readers: norm inputs into
// resource uses, composite elements into sub-items, loops, excavation formulas.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Normy.h"
#include "engine/Wermat2_Obiekty_DaneNorB.h"
#include "engine/Wermat2_Pozycja.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "support/ExpectKw.h"

#include <gtest/gtest.h>

#include <map>

using namespace lurax;

namespace {

// Drives the loading methods of TPozycja against in-memory catalogues, so the expected resource
// uses and sub-items follow from a few literals. KosztorysNorm holds the estimate and wires the
// name, catalogue and material fakes into one TZrodlaNormy; the input reader and FakeScalone are
// passed to the load call itself. Each test fills the fakes' maps first, then loads an item and
// inspects what was attached to it. Symbols are matched as whole strings, trailing space included,
// so a key that differs by one character simply finds an empty list.
struct FakeNaklady : INakladyNorm {
    std::map<std::string, std::vector<TNakladNormy>> normy;
    std::vector<std::pair<std::string, bool>> czytane;
    int wyczyszczone = 0;
    void CzytajNorme(const std::string& s, bool tylkoLitery, std::vector<TNakladNormy>& n, std::string& jm) override {
        czytane.emplace_back(s, tylkoLitery);
        n = normy[s];
        jm = "050";
    }
    void WyczyscWarunki() override { ++wyczyszczone; }
};

struct FakeNazwy : INazwyNorm {
    bool ZnajdzNorme(const std::string& s, std::string& jm) override {
        // "A" symbols get a unit different from the "050" the fixture puts on each item, so the
        // composite test can tell the looked-up unit from the preset one.
        jm = s.starts_with("A") ? "060" : "050";
        return !s.starts_with("X");
    }
};

struct FakeKatalogi : IKatalogiNorm {
    Extended WspolczynnikKatalogu(const std::string& s) override { return s.starts_with("0201") ? 1.1L : 1; }
};

struct FakeMater : IZbiorWermata {
    std::string nazwa;
    bool Aktywny() const override { return true; }
    bool ZnajdzKlucz(std::string_view s) override {
        // A miss clears the name, so text from an earlier hit cannot leak into the next resource.
        nazwa = s == "1510101" ? "Cement" : "";
        return !nazwa.empty();
    }
    std::string PoleStr(int n) override { return n == 3 ? nazwa : std::string(); }
    std::string NazwaZGrupami() override { return "Spoiwa " + nazwa; }
};

struct FakeScalone : INormyScalone {
    std::map<std::string, std::vector<TElementNorS>> poziomy;  // by symbol + LP1 + LP2
    std::map<std::string, std::vector<TNakladNormy>> wlasne;   // by symbol + LP1
    void Element(const std::string& sym, const std::string& lp1, const std::string& lp2, char typ,
                 const std::string& symbol, bool mod = false, const std::string& wzor = "") {
        TElementNorS e;
        e.Klucze = {sym, lp1, lp2, "", mod};
        e.Typ = typ;
        e.Symbol = symbol;
        e.Nazwa = "Element " + symbol;
        e.Jm = "050";
        e.JmPozycji = "050";
        e.Ilosc = 2;
        e.Wzor = wzor;
        e.Wsp[1] = 1.5;
        // The key has to match what Poziom builds. A top-level element (empty lp2) is filed under
        // the symbol alone and found with an empty lp1; one with lp2 is filed under symbol + lp1.
        // So ("A007", "A001") lands in the level below A007.
        poziomy[sym + (lp2.empty() ? "" : lp1)].push_back(e);
    }
    bool SzukajNormyScalonej(const std::string&, std::string&) override { return false; }
    std::vector<TElementNorS> Poziom(const std::string& s, const std::string& lp1, const std::string&,
                                     const std::string&) override {
        // An unknown key yields an empty level, not an error.
        return poziomy[s + lp1];
    }
    std::vector<TNakladNormy> NakladyElementu(const TKluczeNorS& k) override { return wlasne[k.Symbol + k.LP1]; }
    IRekordNorB* DaneWykopu(const TKluczeNorS&) override { return nullptr; }
};

struct KosztorysNorm {
    TWermat2 k;
    TGrupa* g;
    FakeNaklady naklady;
    FakeNazwy nazwy;
    FakeKatalogi katalogi;
    FakeMater mater;
    TZrodlaNormy zrodla;
    KosztorysNorm() {
        g = k.Grupy().DodajNowa();
        g->setSymbol("1");
        // These are addresses of the fixture's own members, so the sources are valid only while
        // this object lives, and a copy would still point into the original.
        zrodla.NazwyNorm = &nazwy;
        zrodla.Katalogi = &katalogi;
        zrodla.Cenniki.KatalogMat = &mater;
    }
    TPozycja* Pozycja(std::uint8_t typ, const std::string& symbol) {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setTyp(typ);
        p->setSymbol(symbol);
        p->setSJM("050");
        return p;
    }
};

TNakladNormy N(const std::string& ws, const std::string& s, const std::string& jm, Extended q,
               const std::string& znacznik = "", const std::string& nazwa = "") {
    return {ws, s, jm, q, znacznik, nazwa};
}

TEST(NormLoading, NormInputsBecomeResourceUses) {
    KosztorysNorm d;
    const std::string sym = "0201-01-01-01-00 ";
    // Seven inputs give four uses: the "A" rows merge into 2.5 + 0.5 = 3, both "B" rows and the
    // "F" row give one each. "D" with "%R" sets the auxiliary-material rate instead, 3 percent
    // becoming 0.03.
    d.naklady.normy[sym] = {N("A", "", "149", 2.5),
                            N("A", "", "149", 0.5),
                            N("B", "1510101", "033", 12, "", "Cement portlandzki"),
                            N("B", "1540101", "060", 0.03, "^", "Woda"),
                            N("C", "x", "020", 1),
                            N("D", "%R", "", 3),
                            N("F", "21101", "148", 0.04, "", "Betoniarka ł"_cp)};
    TPozycja* p = d.Pozycja(kTypNorma, sym);
    p->SciagnijNorme(d.naklady, d.zrodla);

    EXPECT_KW(p->WspRMS().getWsp(1), 1.1f);
    EXPECT_EQ(p->SJMnor(), "050");
    TPozSrodki& u = p->Srodki();
    ASSERT_EQ(u.GetCount(), 4);  // two labour inputs in one use, "C" and "D" add none
    // The labour rows carry neither symbol nor name, so this name is supplied by the loading.
    EXPECT_EQ(u.GetItem(1)->Srodek()->Nazwa(), "Robotnik budowlany");
    EXPECT_KW(u.GetItem(1)->IloscNor(), 3);
    EXPECT_EQ(u.GetItem(2)->Srodek()->Symbol(), "1510101 ");
    EXPECT_TRUE(u.GetItem(2)->LiczMaterPom());
    EXPECT_FALSE(u.GetItem(3)->LiczMaterPom());  // marked "^"
    EXPECT_EQ(u.GetItem(4)->Srodek()->SJM(), "148");
    EXPECT_EQ(u.GetItem(4)->Srodek()->Nazwa(), NaKodWewn2("Betoniarka ł"_cp));
    EXPECT_EQ(p->MaterPom().Typ(), TMaterPom::kOdR);
    EXPECT_KW(p->MaterPom().Stawka(), 0.03);

    // With a second symbol: emptied and left empty, the catalogue's coefficient kept.
    p->setSymbol2("X");
    p->SciagnijNorme(d.naklady, d.zrodla);
    EXPECT_EQ(p->Srodki().GetCount(), 0);
    EXPECT_EQ(p->MaterPom().Typ(), TMaterPom::kBrak);
    EXPECT_KW(p->WspRMS().getWsp(1), 1.1f);
    // Still one read: the load with the second symbol never asked the input reader.
    EXPECT_EQ(d.naklady.czytane.size(), 1u);

    try {
        // A composite item must go through SciagnijNormeScalona; this call has to throw, and FAIL
        // catches the case where it returns normally.
        d.Pozycja(kTypScalona, "A001-01-01-01-00 ")->SciagnijNorme(d.naklady, d.zrodla);
        FAIL();
    } catch (const EWermatError& e) {
        EXPECT_EQ(e.Message(), "TPozycja.SciagnijNorme - pozycja typu A");
    }
}

TEST(NormLoading, CompositeElementsBecomeSubItems) {
    KosztorysNorm d;
    // Makes material names come from NazwaZGrupami, hence "Spoiwa Cement" below rather than plain
    // "Cement".
    d.zrodla.NazwyZGrupami = true;
    const std::string a = "A001-01-01-01-00 ";
    FakeScalone s;
    s.Element(a, "A001", "", ' ', "0201-01-01-01-00 ");
    s.Element(a, "A002", "", 'M', "1510101");
    s.Element(a, "A003", "", 'R', "");
    s.Element(a, "A004", "", 'M', "%M");
    s.Element(a, "A005", "", 'S', "21101");
    s.Element(a, "A006", "", ' ', "0202-01-01-01-00 ", true);  // own inputs
    // With the last argument true, the children are looked up under this composite's own symbol
    // and "A007", not under "A002-01-01-01-00 ".
    s.Element(a, "A007", "", 'A', "A002-01-01-01-00 ", true);  // the next level of A
    s.Element(a, "A007", "A001", 'M', "1599999");
    s.wlasne[a + "A006"] = {N("A", "", "149", 4.5), N("B", "1510101", "033", 520)};
    d.naklady.normy["0201-01-01-01-00 "] = {N("F", "21101", "148", 0.5), N("C", "x", "020", 1)};
    TPozycja* p = d.Pozycja(kTypScalona, a);
    p->SciagnijNormeScalona(s, d.naklady, d.zrodla);

    EXPECT_EQ(p->SJMnor(), "060");
    TPozycje& sub = p->PozycjeScal();
    ASSERT_EQ(sub.GetCount(), 7);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(sub.GetItem(i)->Numer(), i);
        EXPECT_TRUE(sub.GetItem(i)->getFlaga(0));
        EXPECT_EQ(sub.GetItem(i)->Skladniki().GetCount(), 1);
    }
    TPozycja* norma = sub.GetItem(1);
    EXPECT_EQ(norma->Typ(), kTypNorma);
    EXPECT_EQ(norma->KluczeNorS().LP1, "A001");
    // Set as Wsp[1] on the element, read back as getWsp(2): the item's index is one higher. Index
    // 1 holds the catalogue's 1.1.
    EXPECT_KW(norma->WspRMS().getWsp(2), 1.5f);
    EXPECT_KW(norma->WspRMS().getWsp(1), 1.1f);  // the catalogue's labour factor
    ASSERT_EQ(norma->Srodki().GetCount(), 1);
    // The fixture supplies only a material catalogue, so equipment gets a placeholder name that
    // ends with its symbol.
    EXPECT_EQ(norma->Srodki().GetItem(1)->Srodek()->Nazwa(), "\001" + NaKodWewn("BRAK SPRZĘTU"_cpv) + " 21101");
    EXPECT_EQ(d.naklady.czytane.at(0), std::make_pair(std::string("0201-01-01-01-00 "), true));
    // The element's quantity 2 becomes the sub-item's single quantity line, written with a decimal
    // comma and five places.
    EXPECT_EQ(norma->Skladniki().GetItem(1)->getTekst(), "2,00000");

    EXPECT_EQ(sub.GetItem(2)->Srodki().GetItem(1)->Srodek()->Nazwa(), "Spoiwa Cement");
    // The use gets 1 per unit; the element's quantity 2 is already in the quantity line and must
    // not be counted twice.
    EXPECT_KW(sub.GetItem(2)->Srodki().GetItem(1)->IloscNor(), 1);
    // A labour element without a symbol receives "999".
    EXPECT_EQ(sub.GetItem(3)->Srodki().GetItem(1)->Srodek()->Symbol(), "999");
    // "%M" is a rate, not a resource: it adds no use and only sets the auxiliary-material type.
    EXPECT_EQ(sub.GetItem(4)->Srodki().GetCount(), 0);
    EXPECT_EQ(sub.GetItem(4)->MaterPom().Typ(), TMaterPom::kOdM);
    EXPECT_EQ(sub.GetItem(5)->Srodki().GetItem(1)->Srodek()->SJM(), "148");
    TPozSrodki& wlasne = sub.GetItem(6)->Srodki();
    ASSERT_EQ(wlasne.GetCount(), 2);
    EXPECT_KW(wlasne.GetItem(2)->IloscNor(), 520);
    // A modified composite element loads the next level of the same composite.
    TPozycja* zagn = sub.GetItem(7);
    ASSERT_EQ(zagn->PozycjeScal().GetCount(), 1);
    EXPECT_EQ(zagn->PozycjeScal().GetItem(1)->Srodki().GetItem(1)->Srodek()->Nazwa(),
              "\001" + NaKodWewn("BRAK MATERIAŁU"_cpv) + " 1599999");
    EXPECT_GE(d.naklady.wyczyszczone, 1);
}

TEST(NormLoading, CompositeThatContainsItselfStops) {
    KosztorysNorm d;
    FakeScalone s;
    const std::string a = "A001-01-01-01-00 ", b = "A002-01-01-01-00 ";
    // The two composites name each other, so loading goes a, b, a and must stop there; the message
    // lists that path in order.
    s.Element(a, "A001", "", 'A', b);
    s.Element(b, "A001", "", 'A', a);
    TPozycja* p = d.Pozycja(kTypScalona, a);
    try {
        p->SciagnijNormeScalona(s, d.naklady, d.zrodla);
        FAIL();
    } catch (const EWermatError& e) {
        EXPECT_EQ(e.Message(), "Zapętlenie w zbiorze norm scalonych:\r"_cp + a + "\r" + b + "\r" + a);
    }
    // What was added before the stop stays.
    EXPECT_EQ(p->PozycjeScal().GetCount(), 1);
}

TEST(NormLoading, ExcavationLeavesOutElementsWhoseFormulaGivesZero) {
    KosztorysNorm d;
    FakeScalone s;
    const std::string w = "A300-00-01-01-00 ";
    s.Element(w, "A001", "", 'M', "1510101", false, "H*0");
    s.Element(w, "A002", "", 'M', "1510101", false, "H*2");
    TPozycja* p = d.Pozycja(kTypWykop, w);
    // H must be set before loading, since the formulas are evaluated then: H*0 gives 0 and drops
    // A001, H*2 gives 3 and keeps A002.
    p->getDaneNorB().setZmienna(TDaneNorB::kH, 1.5f);
    p->SciagnijNormeScalona(s, d.naklady, d.zrodla);
    // None of the fakes supplies "040"; the name lookup would give "060" for this symbol.
    EXPECT_EQ(p->SJMnor(), "040");
    ASSERT_EQ(p->PozycjeScal().GetCount(), 1);
    // The surviving element keeps number 2; the gap left by A001 is not closed up.
    EXPECT_EQ(p->PozycjeScal().GetItem(1)->Numer(), 2);
}

}  // namespace
