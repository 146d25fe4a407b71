// Measurement lines: dimension and formula lines, variables of earlier lines and of parent
// items, the factors, the errors of a formula, lazy recalculation and the stored form.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Bledy.h"
#include "engine/Wermat2_Grupa.h"

#include "core/BlkStream.h"
#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "support/ExpectKw.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lurax;

namespace {

struct Pozycje {
    TWermat2 k;
    TGrupa* g = nullptr;
    Pozycje() { g = k.Grupy().DodajNowa(); }
    TPozycja* Nowa(std::uint8_t typ = kTypNorma, const std::string& jm = "050") {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setTyp(typ);
        p->setSJMnor(jm);
        p->setSJM(jm);
        return p;
    }
};

TSkladnik* Linia(TPozycja* p, const std::string& tekst) {
    TSkladnik* s = p->Skladniki().DodajNowy();
    s->setTekst(tekst);
    return s;
}

TEST(MeasurementLines, NewAndDimensionLines) {
    Pozycje d;
    TPozycja* p = d.Nowa();
    TSkladnik* s = p->Skladniki().DodajNowy();
    EXPECT_EQ(s->getRodzaj(), TSkladnik::kPusta);
    EXPECT_KW(s->getWartosc(), 0);
    EXPECT_EQ(s->getOpisWyniku(), "");

    s->setTyp(TSkladnik::kWymiary);
    s->setDlugosc(2.5L);
    s->setSzerokosc(1.2L);
    s->setKrotnosc(3);
    EXPECT_EQ(s->getTekst(), "2,500 * 1,200 * 3");
    EXPECT_KW(s->getWartosc(), 9);
    EXPECT_KW(p->Skladniki().Suma(), 9);

    s->setDlugosc(1.23456L);
    EXPECT_KW(s->Dlugosc(), 1.235L);
    s->setDlugosc(1.2354L);
    EXPECT_KW(s->Dlugosc(), 1.235L);

    // A formula line with a multiplicity keeps its formula in parentheses.
    TSkladnik* f = Linia(p, "2+1");
    f->setKrotnosc(2.5L);
    EXPECT_EQ(f->getTekst(), "(2+1) * 2,5");
    EXPECT_KW(f->getWartosc(), 7.5L);
}

struct PrzypadekSumy {
    std::vector<std::string> linie;
    double suma;
};

TEST(MeasurementLines, FormulasWithVariablesOfEarlierLines) {
    const PrzypadekSumy przypadki[] = {
        {{"a[#.#] = 1/3", "a*3"}, 0.9},
        {{"xy = 5", "x = 2", "xy*2"}, 10},
        // Whole names only: x1 is never x followed by 1.
        {{"x = 2", "x1 = 3", "x1*2"}, 6},
        {{"x1 = 3", "x = 2", "x*x1"}, 6},
        // A negative value stays a valid operand.
        {{"x = -2", "3*x"}, -6},
        {{"x = -2", "x^2"}, 4},
        {{"2.5*[3+1]"}, 10},
        {{"{3+1}*2", "1,5"}, 9.5},
        // A name defined again takes its new value, whichever it is.
        {{"a = 5", "a = 1", "a*2"}, 2},
        // Variables defined later are not seen; only quantity lines add up.
        {{"b = 4", "b*2", "c = 100"}, 8},
        // One trailing operator is forgiven.
        {{"2*3+"}, 6},
    };
    for (const PrzypadekSumy& c : przypadki) {
        Pozycje d;
        TPozycja* p = d.Nowa();
        for (const std::string& t : c.linie) Linia(p, t);
        EXPECT_NEAR(static_cast<double>(p->Skladniki().Suma()), c.suma, 1e-9) << c.linie.back();
        for (int i = 1; i <= p->Skladniki().GetCount(); ++i)
            EXPECT_FALSE(p->Skladniki().GetItem(i)->Blad()) << p->Skladniki().GetItem(i)->Wzor();
    }
}

TEST(MeasurementLines, FormulaErrorsCarryTheirMessages) {
    struct {
        const char* tekst;
        std::string komunikat;
    } const przypadki[] = {
        {"2a = 3", "Nieprawidłowa nazwa zmiennej !"_cp},
        {"a-b = 3", "Nieprawidłowa nazwa zmiennej !"_cp},
        {"= 3", "Nie podano nazwy zmiennej !"_cp},
        {"a[#.# = 3", "Podano nieprawidłowy format zmiennej !"_cp},
        {"y*2", "Błąd we wzorze !"_cp},
        {"1/0", "Błąd we wzorze !"_cp},
        {"2*(3", "Błąd we wzorze !"_cp},
        {"sqrt(0-4)", "Błąd we wzorze !"_cp},
    };
    Pozycje d;
    TPozycja* p = d.Nowa();
    std::string wzor;
    for (const auto& c : przypadki) {
        try {
            p->Skladniki().ObliczWzor(c.tekst, wzor);
            ADD_FAILURE() << c.tekst;
        } catch (const EWermatError& e) {
            EXPECT_EQ(e.Message(), c.komunikat) << c.tekst;
        }
    }
    EXPECT_KW(p->Skladniki().ObliczWzor("a[#.] = 2,6", wzor), 3);

    // In a line the error stays there: value 0, the mark, the message kept.
    Linia(p, "5");
    TSkladnik* s = Linia(p, "y*2");
    EXPECT_KW(p->Skladniki().Suma(), 5);
    EXPECT_TRUE(s->Blad());
    EXPECT_KW(s->getWartosc(), 0);
    EXPECT_EQ(s->getOpisWyniku(), "\001y*2");
    EXPECT_EQ(s->KomunikatBledu(), "Błąd we wzorze !"_cp);
}

// Validation names the faulty and the overflowing lines by their position in the item.
TEST(MeasurementLines, ValidationReportsFaultyAndOverflowingLines) {
    Pozycje d;
    TPozycja* p = d.Nowa();
    p->setSymbol("KNR 1");
    p->setNazwa("Roboty");
    Linia(p, "2");
    TSkladnik* zly = Linia(p, "y*2");
    TSkladnik* duzy = Linia(p, "123456*1000");  // past the 7 digits of the default unit type
    std::vector<const TBlad*> linie;
    for (const TBlad& b : d.k.getBledy().Wszystkie())
        if (b.Kod == kBladWzoruObmiaru || b.Kod == kBladWartosciObmiaru) linie.push_back(&b);
    ASSERT_EQ(linie.size(), 2u);
    EXPECT_EQ(linie[0]->Kod, kBladWzoruObmiaru);
    EXPECT_EQ(linie[0]->Obiekt, zly);
    EXPECT_NE(linie[0]->Linia.find(KomunikatWewn(kBladWzoruObmiaru) + " 2"), std::string::npos) << linie[0]->Linia;
    EXPECT_EQ(linie[1]->Kod, kBladWartosciObmiaru);
    EXPECT_EQ(linie[1]->Obiekt, duzy);
    EXPECT_NE(linie[1]->Linia.find(KomunikatWewn(kBladWartosciObmiaru) + " 3 (123 456 000,000)"), std::string::npos)
        << linie[1]->Linia;
    EXPECT_EQ(d.k.getPoziomBledow(), 3);  // an overflowing line is serious
}

TEST(MeasurementLines, FailedDefinitionDefinesNothing) {
    Pozycje d;
    TPozycja* p = d.Nowa();
    Linia(p, "a = 1/0");
    TSkladnik* s = Linia(p, "a*2");
    EXPECT_KW(p->Skladniki().Suma(), 0);
    EXPECT_TRUE(s->Blad());
}

TEST(MeasurementLines, VariableNamePrecisionAndResultText) {
    Pozycje d;
    TPozycja* p = d.Nowa();
    TSkladnik* v = Linia(p, "V1[#.##] = 10/3");
    TSkladnik* w = Linia(p, "W = 5");
    TSkladnik* q = Linia(p, "V1*3");
    EXPECT_EQ(v->getNazwaZmiennej(), "V1");
    EXPECT_EQ(v->getPrecyzja(), 2);
    EXPECT_EQ(w->getPrecyzja(), -1);
    EXPECT_EQ(Linia(p, "V1[#] = 1")->getPrecyzja(), 0);
    EXPECT_EQ(v->getOpisWyniku(), "V1 = 10/3 = 3,33");
    EXPECT_EQ(w->getOpisWyniku(), "W = 5");
    EXPECT_EQ(q->getOpisWyniku(), "3,33*3");
    EXPECT_KW(q->getWartosc(), 9.99L);
    const TZmienne* z = p->Skladniki().getZmienne();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->Linie(), (std::vector<std::string>{"V1=1", "W=5"}));
}

TEST(MeasurementLines, OnlyStaleLinesAreRecalculated) {
    Pozycje d;
    TPozycja* p = d.Nowa();
    TSkladnik* a = Linia(p, "a = 2");
    TSkladnik* b = Linia(p, "a*3");
    TSkladnik* c = Linia(p, "4");
    TSkladniki& l = p->Skladniki();
    EXPECT_KW(l.Suma(), 10);

    c->setTekst("5");
    EXPECT_TRUE(a->Policzony());
    EXPECT_TRUE(b->Policzony());
    EXPECT_FALSE(c->Policzony());
    EXPECT_KW(l.Suma(), 11);

    // A changed definition makes every line stale: b must see the new value.
    a->setTekst("a = 3");
    EXPECT_FALSE(b->Policzony());
    EXPECT_KW(l.Suma(), 14);

    // A definition that stops being one leaves no line with the old value.
    a->setTekst("7");
    EXPECT_KW(l.Suma(), 12);
    EXPECT_TRUE(b->Blad());

    // Removing a definition likewise.
    a->setTekst("a = 1");
    EXPECT_KW(l.Suma(), 8);
    l.Usun(1);
    EXPECT_KW(l.Suma(), 5);
    EXPECT_TRUE(l.GetItem(1)->Blad());
}

TEST(MeasurementLines, QuantityFollowsTheLinesUntilSetByHand) {
    Pozycje d;
    TPozycja* p = d.Nowa();
    Linia(p, "2,5*2");
    p->Skladniki().Policz();
    EXPECT_KW(p->Ilosc(), 5);
    p->UstawIlosc(p->SJM(), true, 7);
    p->Skladniki().Policz();
    EXPECT_KW(p->Ilosc(), 7);
    Linia(p, "1");
    p->Skladniki().Policz();
    EXPECT_KW(p->Ilosc(), 6);
    // Only variables: the typed quantity stands.
    TPozycja* v = d.Nowa();
    v->UstawIlosc(v->SJM(), true, 3);
    Linia(v, "a = 2");
    EXPECT_TRUE(v->Skladniki().MaTylkoZmienne());
    v->Skladniki().Policz();
    EXPECT_KW(v->Ilosc(), 3);
}

TEST(MeasurementLines, UnitFactorAndNormalisation) {
    Pozycje d;
    // Unit type 1: a norm item in 100 m2 computes its unit values in m2.
    TPozycja* p = d.Nowa(kTypNorma, "055");
    Linia(p, "2,5");
    EXPECT_KW(p->Skladniki().Suma(), 250);
    EXPECT_EQ(p->Skladniki().MnozJMstr(), "x 100");
    // A change of the item's own unit alone takes the new factor at the next calculation.
    p->setSJM("054");
    p->Skladniki().Policz();
    EXPECT_KW(p->Skladniki().Suma(), 25);
    EXPECT_EQ(p->Skladniki().MnozJMstr(), "x 10");
    // Quantities are normalised to the estimate's quantity precision.
    TPozycja* q = d.Nowa();
    d.k.setDokladnosc(1, 2);
    Linia(q, "1,23456");
    EXPECT_KW(q->Skladniki().Suma(), 1.23L);
}

TEST(MeasurementLines, SubItemsUseParentFactorAndVariables) {
    Pozycje d;
    TPozycja* a = d.Nowa(kTypScalona, "020");
    a->UstawIlosc("020", true, 1.5L);
    Linia(a, "x = 10");
    Linia(a, "y = 7");
    TPozycja* s = a->PozycjeScal().DodajNowa();
    s->setSJMnor("020");
    s->setSJM("020");
    TSkladnik* l = Linia(s, "2");
    EXPECT_KW(s->Skladniki().Suma(), 3);
    EXPECT_EQ(s->Skladniki().MnozNSstr(), "x 1,500");
    l->setTekst("x + y");
    EXPECT_KW(s->Skladniki().Suma(), 25.5L);
    // The sub-item's own variable of the same name wins.
    s->Skladniki().Usun(1);
    Linia(s, "x = 1");
    Linia(s, "x + y");
    EXPECT_KW(s->Skladniki().Suma(), 12);
    // A parent's variable changing reaches the sub-item.
    a->Skladniki().GetItem(2)->setTekst("y = 1");
    EXPECT_KW(s->Skladniki().Suma(), 3);
}

TEST(MeasurementLines, ExcavationVariablesWithoutLines) {
    Pozycje d;
    TPozycja* p = d.Nowa(kTypWykop, "060");
    TDaneNorB& b = p->getDaneNorB();
    b.setTyp("B00000");
    b.setZmienna(TDaneNorB::kD, 0.2f);
    b.setZmienna(TDaneNorB::kH, 1.5f);
    b.setZmienna(TDaneNorB::kS, 0.8f);
    b.setZmienna(TDaneNorB::kPo, 0.1f);
    b.setZmienna(TDaneNorB::kOb, 0.3f);
    const TZmienne* z = p->Skladniki().getZmienne();
    ASSERT_NE(z, nullptr);
    for (const char* n : {"d", "S", "m", "H", "po", "ob", "Hw", "hr", "W", "Wy", "Wyp", "Wo", "Zr", "Zs"})
        EXPECT_NE(z->Szukaj(n), nullptr) << n;
    EXPECT_EQ(z->Szukaj("Z"), nullptr);
    EXPECT_EQ(*z->Szukaj("W"), "1,28");
    Linia(p, "W*10");
    EXPECT_KW(p->Skladniki().Suma(), 12.8L);
    // Changing the data recalculates the lines.
    b.setZmienna(TDaneNorB::kM, 0.5f);
    EXPECT_KW(p->Skladniki().Suma(), 25.6L);
}

TEST(MeasurementLines, StoredAndReadBack) {
    Pozycje d;
    TPozycja* p = d.Nowa();
    TSkladnik* s = p->Skladniki().DodajNowy();
    s->setTyp(TSkladnik::kWymiary);
    s->setNumer(3);
    s->setNazwa("sciana   ");
    s->setDlugosc(2);
    s->setSzerokosc(1.5L);
    s->setWysokosc(0.5L);
    s->setKrotnosc(4);
    Linia(p, "a = 2   ");
    Linia(p, "a*3");
    p->Skladniki().Policz();
    EXPECT_KW(p->Ilosc(), 12);

    TMemoryStream m;
    p->Zapisz(m);
    m.SetPosition(0);
    TPozycja* r = d.g->Pozycje().DodajNowa();
    r->Wczytaj(m, 10);
    TSkladniki& l = r->Skladniki();
    ASSERT_EQ(l.GetCount(), 3);
    EXPECT_EQ(l.GetItem(1)->Numer(), 3);
    EXPECT_EQ(l.GetItem(1)->Nazwa(), "sciana");
    EXPECT_EQ(l.GetItem(1)->getTekst(), "2,000 * 1,500 * 0,500 * 4");
    EXPECT_EQ(l.GetItem(2)->Wzor(), "a = 2");
    EXPECT_FALSE(l.fPoliczoneWart);
    EXPECT_TRUE(l.fPoliczoneDoPoz);
    EXPECT_KW(l.Suma(), 12);
    // The stored quantity stands until a line changes.
    r->UstawIlosc(r->SJM(), true, 20);
    l.fPoliczoneDoPoz = true;
    l.Policz();
    EXPECT_KW(r->Ilosc(), 20);
    l.GetItem(3)->setTekst("a*4");
    l.Policz();
    EXPECT_KW(r->Ilosc(), 14);

    // A damaged count is a read error.
    TMemoryStream zly;
    TSkladniki pusta(*p);
    pusta.Zapisz(zly);
    zly.SetPosition(static_cast<std::int64_t>(zly.Size()) - 5);
    BlkWriteInt(zly, 1000000);
    zly.SetPosition(0);
    EXPECT_THROW(pusta.Wczytaj(zly, 10), EWermatReadError);
}

TEST(MeasurementLines, CopiedLinesConvertTheirMultiplicity) {
    Pozycje d;
    TPozycja* a = d.Nowa(kTypMaterial, "033");
    TSkladnik* s = Linia(a, "2");
    s->setKrotnosc(3);
    TPozycja* b = d.Nowa(kTypMaterial, "034");
    TSkladnik* c = b->Skladniki().DodajKopie(*s, true);
    EXPECT_EQ(c->Wzor(), "2");
    EXPECT_KW(c->Krotnosc(), 0.003L);
    TSkladnik* e = b->Skladniki().DodajKopie(*s, false);
    EXPECT_KW(e->Krotnosc(), 3);
    // Copying into an item whose unit cannot take the multiplicity leaves no line behind.
    TPozycja* m = d.Nowa(kTypMaterial, "050");
    EXPECT_ANY_THROW(m->Skladniki().DodajKopie(*s, true));
    EXPECT_EQ(m->Skladniki().GetCount(), 0);
}

// Replacing an item's lines (a copy of an item, the lines of another item, or its own lines
// again) fills the item's own list: whoever holds the list, as a window holds the lines it
// shows, still holds the item's lines afterwards, and the lines belong to that item.
TEST(MeasurementLines, ReplacedLinesFillTheItemsOwnList) {
    Pozycje d;
    TPozycja* a = d.Nowa();
    Linia(a, "x = 2");
    Linia(a, "x*3");
    TPozycja* b = d.Nowa();
    Linia(b, "7");
    b->Skladniki().setFlaga(1, true);
    TSkladniki& lista = b->Skladniki();
    b->setSkladniki(a->Skladniki());
    EXPECT_EQ(&b->Skladniki(), &lista);
    ASSERT_EQ(lista.GetCount(), 2);
    EXPECT_EQ(&lista.GetItem(1)->Pozycja(), b);
    EXPECT_EQ(lista.GetItem(2)->getTekst(), "x*3");
    EXPECT_FALSE(lista.getFlaga(1));
    EXPECT_KW(b->Ilosc(), 6);
    // Its own lines again: the same lines, none lost on the way.
    a->setSkladniki(a->Skladniki());
    ASSERT_EQ(a->Skladniki().GetCount(), 2);
    EXPECT_EQ(a->Skladniki().GetItem(1)->getTekst(), "x = 2");
    EXPECT_KW(a->Skladniki().Suma(), 6);
    // A whole item copied, and an item with no lines copied over one with lines.
    TPozycja* c = d.Nowa();
    c->Assign(*a, 1);
    EXPECT_EQ(c->Skladniki().GetCount(), 2);
    EXPECT_KW(c->Skladniki().Suma(), 6);
    a->setSkladniki(d.Nowa()->Skladniki());
    EXPECT_EQ(a->Skladniki().GetCount(), 0);
    EXPECT_KW(a->Skladniki().Suma(), 0);
    // The coefficients alike: copied into the item's own, its own taken again unchanged.
    TWspRMS& wsp = b->WspRMS();
    c->WspRMS().setWspX(2, 1, 1.5f);
    b->setWspRMS(c->WspRMS());
    EXPECT_EQ(&b->WspRMS(), &wsp);
    EXPECT_EQ(wsp.getWspMx(1), 1.5f);
    b->setWspRMS(b->WspRMS());
    EXPECT_EQ(wsp.getWsp(2), 1.5f);
}

}  // namespace
