// Accepting an edited row: prices, rates, markers, the frozen flag, quantities, and the
// "$" key, on both sides.
#include "estimate/dialogs/prices/CenyEdycja.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "support/ExpectKw.h"

#include <gtest/gtest.h>

using namespace lurax;

namespace {

struct Kosztorys {
    TWermat2 k;
    TPozycja* p;
    TSrodek* m;
    Kosztorys() {
        TGrupa* g = k.Grupy().DodajNowa();
        g->setSymbol("1");
        g->setNazwa("G");
        p = g->Pozycje().DodajNowa();
        p->setTyp(kTypNorma);
        p->setSJMnor("020");
        p->setSJM("020");
        p->UstawIlosc("020", true, 1);
        m = k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1111111", "033", "Cement");
        k.PoziomyCenI().setStawka(TPoziomyCen::kStawkaKz, 0.06L);
    }
    // The frozen flag goes to both sides' prices; I() leaves both unfrozen.
    TSrCenaT* T(Extended cena, bool zamrozona = false) {
        TSrCenaT* t = m->CenyT().ZnajdzLubDodaj(zamrozona, 0, 0, cena);
        p->Srodki().Dodaj(*m, *t, *m->CenyI().ZnajdzLubDodaj(zamrozona, false, 0, cena), 2);
        return t;
    }
    TSrCenaI* I(Extended cena) {
        TSrCenaI* i = m->CenyI().ZnajdzLubDodaj(false, false, 0, cena);
        p->Srodki().Dodaj(*m, *m->CenyT().ZnajdzLubDodaj(false, 0, 0, cena), *i, 2);
        return i;
    }
};

// Builds the eleven fields of a row. Field 5 is the quantity, 6 the price and 10 the frozen mark.
// Fields 8 and 9 swap roles: marker and rate on the offer side, rate and marker on the investor
// side.
TPolaWiersza Pola(const std::string& cena, const std::string& f8 = "", const std::string& f9 = "",
                  const std::string& f10 = "") {
    return {"1111111", "Cement", "t", "", "", "", cena, "", f8, f9, f10};
}

// The marker decides how the rate text is read: with "@" 1,25 stays the amount 1.25, with "%" 5,0
// becomes the fraction 0.05. The markers "@", "%" and "$" are stored as 1, 2 and 4.
TEST(CenyEdycja, OfferSidePriceMarkerAndRate) {
    const struct {
        TPolaWiersza pola;
        Extended cena, stawka;
        int wm;
        bool zamrozona;
    } przypadki[] = {
        {Pola("12,50"), 12.5L, 0, 0, false},
        {Pola("10,00", "@", "1,25"), 10, 1.25L, 1, false},
        {Pola("10,00", "%", "5,0"), 10, 0.05L, 2, false},
        {Pola("10,00", "$"), 10, 0, 4, false},
        {Pola("7,00", "", "", "C"), 7, 0, 0, true},
    };
    for (const auto& p : przypadki) {
        Kosztorys d;
        TSrCenaT* t = d.T(3);
        TPolaWiersza pola = p.pola;
        pola[5] = "";  // quantity left as it is (zero: no scaling asked)
        t->Ilosc = 0;
        // The last argument is the price text from before the edit; comparing it with field 6
        // tells whether the price was changed.
        EXPECT_TRUE(ZapiszWiersz(d.k, *t, true, pola, "3,00"));
        EXPECT_KW(t->Cena(), p.cena);
        EXPECT_KW(t->Stawka(), p.stawka);
        EXPECT_EQ(t->WM(), p.wm);
        EXPECT_EQ(t->Zamrozona(), p.zamrozona);
    }
}

TEST(CenyEdycja, InvestorSideRateOrPurchaseCostsIncluded) {
    Kosztorys d;
    TSrCenaI* c = d.I(3);
    c->Ilosc = 0;
    // No-rate dashes in field 8 mean that purchase costs are already in the price, and "$" in
    // field 9 marks the investor's material.
    TPolaWiersza pola = Pola("10,00", kBezStawki, "$");
    pola[5] = "";
    ZapiszWiersz(d.k, *c, false, pola, "3,00");
    EXPECT_KW(c->Cena(), 10);
    EXPECT_TRUE(c->WliczoneKZ());
    EXPECT_TRUE(c->MatInw());
    // The same row is accepted again with a rate, which has to clear the purchase cost flag, and
    // without "$", which has to clear the material mark.
    pola[8] = "5,0";
    pola[9] = "";
    ZapiszWiersz(d.k, *c, false, pola, "10,00");
    EXPECT_FALSE(c->WliczoneKZ());
    EXPECT_KW(c->Stawka(), 0.05L);
    EXPECT_FALSE(c->MatInw());
}

// On the offer side a zero price freezes the row and clears field 7 but keeps the marker. On the
// investor side a typed price of 4,00 replaces the rate with the no-rate dashes and does not
// freeze.
TEST(CenyEdycja, FieldRulesAfterAPriceChange) {
    TPolaWiersza t = Pola("0,00", "%", "5,0");
    t[7] = "123";
    PoZmianieCeny(t, true);
    EXPECT_EQ(t[7], "");
    EXPECT_EQ(t[8], "%");
    EXPECT_EQ(t[10], "C");
    TPolaWiersza i = Pola("4,00", "5,0");
    PoZmianieCeny(i, false);
    EXPECT_EQ(i[8], kBezStawki);
    EXPECT_EQ(i[10], "");
    // The price as the typed field gives it, with the mask's blanks before the digits.
    TPolaWiersza wpisana = Pola("     0,00", "", "");
    PoZmianieCeny(wpisana, true);
    EXPECT_EQ(wpisana[10], "C");
    EXPECT_EQ(kBezStawki, std::string("\x97\x97\x97\x97"));
}

// The price text equals the old one and the frozen mark is gone, so the 3 is not kept: the price
// is looked up again from the levels.
TEST(CenyEdycja, UnfreezingAnUnchangedPriceTakesTheLevelsPrice) {
    Kosztorys d;
    TSrCenaT* t = d.T(3, true);
    t->Ilosc = 0;
    TPolaWiersza pola = Pola("3,00");
    pola[5] = "";
    ZapiszWiersz(d.k, *t, true, pola, "3,00");
    EXPECT_FALSE(t->Zamrozona());
    bool zKZ = false;
    EXPECT_KW(t->Cena(), d.m->CenaZPoziomowT(zKZ));  // no lists: the levels give 0
    EXPECT_KW(t->Cena(), 0);
}

// The quantity is changed by scaling, and no factor leads from 0 to 2, so the edit is refused with
// an exception.
TEST(CenyEdycja, ZeroQuantityCannotBeScaledAndTheBracketCloses) {
    Kosztorys d;
    TSrCenaT* t = d.T(3);
    t->Ilosc = 0;
    TPolaWiersza pola = Pola("3,00");
    pola[5] = "2,000";
    try {
        ZapiszWiersz(d.k, *t, true, pola, "3,00");
        // Reached when nothing was thrown; FAIL also leaves the test, so the checks below do not
        // run on a wrong state.
        FAIL();
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(), "Nie można odtworzyć wyzerowanego nakładu"_cp);
    }
    // The bracket was closed: a new change notifies at once.
    EXPECT_TRUE(PrzelaczMatInw(d.k, *t, true));
    EXPECT_EQ(t->WM(), 4);
    EXPECT_TRUE(PrzelaczMatInw(d.k, *t, true));
    EXPECT_EQ(t->WM(), 0);
}

}  // namespace

namespace {

// SprawdzPole returns the message to show, and an empty text when the entry is accepted. The same
// letter can pass or fail by side, as "x" does in field 9.
TEST(CenyEdycja, OneLetterFieldsAcceptOnlyTheirLetters) {
    const struct {
        int pole;
        bool stronaT;
        const char* tekst;
        bool dobre;
    } przypadki[] = {
        {10, true, "", true},   {10, true, "C", true}, {10, false, "X", false}, {10, true, "CC", false},
        {8, true, "@", true},   {8, true, "%", true},  {8, true, "#", true},    {8, true, "$", true},
        {8, true, " ", true},   {8, true, "x", false}, {9, false, "$", true},   {9, false, "", true},
        {9, false, "#", false}, {9, true, "x", true},  // the offer side's field 9 holds a number
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(SprawdzPole(p.pole, p.stronaT, p.tekst).empty(), p.dobre) << p.pole << " " << p.tekst;
    }
    EXPECT_EQ(SprawdzPole(9, false, "x"), "Dozwolone wartości:|spacja - zwykły materiał|$ - materiał inwestora"_cp);
}

}  // namespace
