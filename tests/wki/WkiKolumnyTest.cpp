// Column kinds and computed cells: values from quantity and price, prices from values, sums
// climbing the tree, position numbers, widths and filling rows from estimate objects.
#include "WkiTestSupport.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Tabela.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

using test::EdytorTestowy;
using test::kCena;
using test::kIlosc;
using test::kJm;
using test::kLp;
using test::kNazwa;
using test::kWart;
using test::Wpisz;

std::string Widok(TWkiWiersz& w, int i) { return w.Komorka(i).TekstWidoku(); }

class WkiKolumny : public ::testing::Test {
protected:
    void SetUp() override { test::NowyUklad(t); }
    TWkiTabPkrb t;
};

// Worked through: 2 x 50 = 100 zł, kept as "?100,0" and shown as 0,1 thousand. Typing 1500
// (thousand) with quantity 3 stores 1 500 000 zł and makes the price 1 500 000 / 3 = 500 000.
TEST_F(WkiKolumny, ValueFromPriceAndPriceFromValue) {
    TWkiWiersz& a = t.Wiersze.Dodaj();
    ASSERT_TRUE(Wpisz(a, {{kJm, "m3"}, {kIlosc, "2"}, {kCena, "50"}}));
    EXPECT_EQ(a.Komorka(kWart).getWartosc(), "?100,0");
    EXPECT_EQ(Widok(a, kWart), "0,1");
    EXPECT_EQ(Widok(a, kCena), "50,-");

    TWkiWiersz& b = t.Wiersze.Dodaj();
    ASSERT_TRUE(Wpisz(b, {{kIlosc, "3"}, {kWart, "1500"}}));
    EXPECT_EQ(b.Tekst(kWart), "1500000,0");
    EXPECT_EQ(Widok(b, kWart), "1 500,0");
    EXPECT_EQ(b.Komorka(kCena).getWartosc(), "?500000");
    EXPECT_EQ(Widok(b, kCena), "500000,-");
    EXPECT_FALSE(b.Komorka(kCena).Edytowalna());  // computed

    // Clearing the price of a computed value keeps the value as a typed number, from which
    // the price is worked out again.
    ASSERT_TRUE(Wpisz(a, {{kCena, "0"}}));
    EXPECT_EQ(a.Tekst(kWart), "100,0");
    EXPECT_EQ(a.Komorka(kCena).getWartosc(), "?50");
    EXPECT_TRUE(a.Komorka(kWart).Edytowalna());

    // The sum row: 100 + 1 500 000 zł.
    EXPECT_EQ(t.KomorkaRazem(kWart).getWartosc(), "?1500100");
    EXPECT_EQ(t.KomorkaRazem(kWart).TekstWidoku(), "1 500,1");
    EXPECT_EQ(t.KomorkaRazem(kNazwa).TekstWidoku(), "R A Z E M :");
    EXPECT_EQ(t.KomorkaRazem(kIlosc).TekstWidoku(), "");
}

// A quantity in a row whose unit is "%" is a percentage: 1000 x 5 % = 50.
TEST_F(WkiKolumny, PercentUnit) {
    TWkiWiersz& w = t.Wiersze.Dodaj();
    ASSERT_TRUE(Wpisz(w, {{kJm, "%"}, {kIlosc, "5"}, {kCena, "1000"}}));
    EXPECT_EQ(w.Komorka(kWart).getWartosc(), "?50,0");
    // Dropping the "%" re-runs the quantity's rule: 1000 x 5.
    w.UstawTekst(kJm, "m2");
    EXPECT_EQ(w.Komorka(kWart).getWartosc(), "?5000,0");
}

// A quantity of 0 under a computed price divides nothing: the price shows empty.
TEST_F(WkiKolumny, ComputedPriceOverZeroQuantityShowsNothing) {
    TWkiWiersz& w = t.Wiersze.Dodaj();
    w.UstawWczytany(kIlosc, "0");
    w.UstawWczytany(kWart, "1000,0");
    w.UstawWczytany(kCena, "?");
    EXPECT_EQ(Widok(w, kCena), "");
    EXPECT_EQ(w.Tekst(kCena), "?");
}

// The value and the price both waiting for each other: the loop error, the cell keeps "?".
TEST_F(WkiKolumny, ValueWaitingForItsPriceIsTheLoopError) {
    TWkiWiersz& w = t.Wiersze.Dodaj();
    w.UstawWczytany(kIlosc, "2,0");
    w.UstawWczytany(kCena, "?");
    w.UstawWczytany(kWart, "?");
    try {
        w.Komorka(kWart).getWartosc();
        FAIL() << "no loop error";
    } catch (const EWkiError& e) {
        EXPECT_EQ(e.Message(), "TWkiKolWart.getWartosc - zapętlenie"_cp);
    }
    EXPECT_EQ(w.Tekst(kWart), "?");
    w.Przelicz();  // working the tree out leaves such a cell alone
    EXPECT_EQ(w.Tekst(kWart), "?");
}

// A row with sub-rows shows the sum of its sub-rows; a change deep down climbs to the top.
TEST_F(WkiKolumny, SubRowSumsClimbTheTree) {
    TWkiWiersz& g = t.Wiersze.Dodaj();
    TWkiWiersz& p = g.Podwiersze().Dodaj();
    TWkiWiersz& x = p.Podwiersze().Dodaj();
    TWkiWiersz& y = p.Podwiersze().Dodaj();
    ASSERT_TRUE(Wpisz(x, {{kWart, "1"}}));
    ASSERT_TRUE(Wpisz(y, {{kWart, "2,5"}}));
    g.UstawTekst(kWart, "?");
    p.UstawTekst(kWart, "?");
    EXPECT_EQ(Widok(g, kWart), "3,5");
    EXPECT_EQ(p.Komorka(kWart).getWartosc(), "?3500,0");
    EXPECT_FALSE(g.Komorka(kWart).Edytowalna());

    int zdarzenia3 = 0;
    t.OnKolumna = [&](TWkiKolumna&, int kod, const std::string&) { zdarzenia3 += kod == 3; };
    ASSERT_TRUE(Wpisz(y, {{kWart, "10"}}));
    EXPECT_EQ(p.Tekst(kWart), "?");  // reset to be worked out again ...
    EXPECT_EQ(g.Tekst(kWart), "?");  // ... up to the top
    EXPECT_GE(zdarzenia3, 1);
    EXPECT_EQ(Widok(g, kWart), "11,0");
    EXPECT_EQ(t.KomorkaRazem(kWart).TekstWidoku(), "11,0");
    // The sum leaves out a row under edit.
    EdytorTestowy ed;
    x.RozpocznijEdycje(ed);
    EXPECT_EQ(p.Podwiersze().Suma(kWart), 100000000);  // 10 000 zł in 1/10000
    x.AnulujEdycje();
}

// The CPV check: "-" empties the cell, a known code takes the dictionary's form, an unknown
// one keeps the editor in the field and opens the chooser.
TEST_F(WkiKolumny, CpvCodeChecked) {
    struct Slownik : IWkiSlownikCpv {
        bool Znajdz(const std::string& kod, std::string& znaleziony) override {
            if (kod.compare(0, 8, "45000000") != 0) return false;
            znaleziony = "45000000-7";
            return true;
        }
    };
    auto poprzednia = TWkiKolCPV::FabrykaSlownika();
    TWkiKolCPV::FabrykaSlownika() = [] { return std::unique_ptr<IWkiSlownikCpv>(std::make_unique<Slownik>()); };
    TWkiWiersz& w = t.Wiersze.Dodaj();
    EdytorTestowy ed;
    w.RozpocznijEdycje(ed);
    EXPECT_TRUE(ed.Wpisz(w, test::kCpv, "45000000"));
    EXPECT_EQ(w.TekstEdycji(test::kCpv), "45000000-7");
    EXPECT_FALSE(ed.Wpisz(w, test::kCpv, "99999999"));
    EXPECT_TRUE(ed.F4);
    EXPECT_TRUE(ed.Wpisz(w, test::kCpv, " - "));
    EXPECT_EQ(w.TekstEdycji(test::kCpv), "");
    // F4 in the field asks the window for the chooser with the field's text.
    std::string zdarzenie;
    t.OnKolumna = [&](TWkiKolumna&, int kod, const std::string& tekst) {
        zdarzenie = std::to_string(kod) + ":" + tekst;
    };
    ed.Pole = "4500";
    int klawisz = kWkiKlawiszF4;
    w.Komorka(test::kCpv).KlawiszPola(ed, klawisz, 0);
    EXPECT_EQ(klawisz, 0);
    EXPECT_EQ(zdarzenie, "4:4500");
    w.AnulujEdycje();
    TWkiKolCPV::FabrykaSlownika() = poprzednia;
}

TEST(WkiKolLP, Successors) {
    const std::pair<const char*, const char*> przypadki[] = {{"1", "2"},   {"09", "10"}, {"007", "008"}, {"99", "100"},
                                                             {"1a", "1b"}, {"xx", "xy"}, {"", "1"}};
    for (const auto& [lp, nastepny] : przypadki) EXPECT_EQ(TWkiKolLP::Nastepny(lp), nastepny) << lp;
}

// Typing 0 into a numeric field empties the cell; an LP already in the list or empty is refused.
TEST_F(WkiKolumny, EditorChecks) {
    TWkiWiersz& a = t.Wiersze.Dodaj();
    TWkiWiersz& b = t.Wiersze.Dodaj();
    ASSERT_TRUE(Wpisz(b, {{kIlosc, "4"}}));
    ASSERT_TRUE(Wpisz(b, {{kIlosc, "0"}}));
    EXPECT_EQ(b.Tekst(kIlosc), "");

    EdytorTestowy ed;
    b.RozpocznijEdycje(ed);
    EXPECT_EQ(ed.Opisy[kIlosc], "T L + 5 1");
    EXPECT_EQ(ed.Opisy[kCena].substr(0, 2), "N ");  // no quantity yet
    EXPECT_FALSE(ed.Wpisz(b, kLp, a.Tekst(kLp)));
    EXPECT_EQ(ed.Blad, "Wiersz o tym numerze już istnieje!"_cp);
    EXPECT_FALSE(ed.Wpisz(b, kLp, ""));
    EXPECT_TRUE(ed.Wpisz(b, kLp, "7"));
    // A field left with Tab keeps nothing of what was typed.
    EXPECT_TRUE(b.WyjscieZPola(kNazwa, false, "zapomniane"));
    b.ZakonczEdycje();
    EXPECT_EQ(b.Tekst(kLp), "7");
    EXPECT_EQ(b.Tekst(kNazwa), "");
}

// Default widths: (sign + digits + separators + decimals) x 8 + 6, the price 16 more; the
// LP column by the longest number and the deepest level shown.
TEST_F(WkiKolumny, WidthFormulas) {
    struct {
        const char* typ;
        int szerokosc;
    } przypadki[] = {{"tekst", 100}, {"nazwa", 0}, {"jm", 60},   {"cpv", 100},     {"liczba", 6},
                     {"ilosc", 62},  {"cena", 78}, {"wart", 78}, {"nieznany", 100}};
    for (const auto& p : przypadki) EXPECT_EQ(t.KlasaKolumny(p.typ)->Szerokosc, p.szerokosc) << p.typ;
    auto liczba = std::make_unique<TWkiKolLiczba>();
    liczba->UstawFormat(true, true, 7, 2);  // 1 + 7 + 2 + 3 = 13
    EXPECT_EQ(liczba->Szerokosc, 13 * 8 + 6);

    TWkiKolumna& lp = t.Kolumny.Kolumna(kLp);
    TWkiWiersz& w = t.Wiersze.DodajWartosci({"1"});
    w.Podwiersze().DodajWartosci({"12345"});
    EXPECT_EQ(lp.SzerokoscDomyslna(), 1 * 7 + 24);  // the sub-row is not shown
    w.setRozwiniety(true);
    EXPECT_EQ(lp.SzerokoscDomyslna(), 5 * 7 + 10 + 24);
    // Printed: the longest number of the row's list plus its parent's width and the point.
    w.Podwiersze().Wiersz(0).Komorka(kLp);
    EXPECT_EQ(lp.SzerokoscWydruku(), 5 + 2 + 1);
    EXPECT_EQ(w.Podwiersze().Wiersz(0).Komorka(kLp).TekstWydruku(), "1.12345");
}

// Rows filled from an estimate: a summary-table row with a unit (quantity and price), one
// without (value), the investor-materials row, a group with its reference unit and an item.
TEST_F(WkiKolumny, FilledFromSummaryRowsGroupsAndItems) {
    TWierszTabeli zJm(TWierszTabeli::kDane);
    zJm.Symbol = " 3";
    zJm.Kod = "45000000-7";
    zJm.Nazwa = NaKodWewn("Ściany"_cp);
    zJm.JM = "m2";
    zJm.Ilosc = 10;
    zJm.Wskaznik = 25.5L;
    TWierszTabeli bezJm(TWierszTabeli::kDane);
    bezJm.Symbol = "9";
    bezJm.Nazwa = "Dach";
    bezJm.Wartosci.Ogolem = 1234.5L;

    TWkiWiersz& a = t.Wiersze.Dodaj();
    a.Wypelnij(TWkiZrodlo(zJm), false);
    EXPECT_EQ(a.Komorki(),
              (std::vector<std::string>{"3", "45000000-7", NaKodWewn("Ściany"_cp), "m2", "10,0", "26", "?"}));
    EXPECT_EQ(a.Komorka(kWart).getWartosc(), "?260,0");
    TWkiWiersz& b = t.Wiersze.Dodaj();
    b.Wypelnij(TWkiZrodlo(bezJm), true);
    EXPECT_EQ(b.Tekst(kLp), "4");  // its own number, kept
    EXPECT_EQ(b.Tekst(kNazwa), "Dach");
    EXPECT_EQ(b.Tekst(kIlosc), "");
    EXPECT_EQ(b.Tekst(kWart), "1234,5");

    TWermat2 k;
    TGrupa* g = k.Grupy().DodajNowa();
    g->setSymbol("1");
    g->setNazwa("Stan surowy");
    TPozycja* p = g->Pozycje().DodajNowa();
    p->setNazwa("Wykop");
    p->setSJMnor("020");
    p->setSJM("020");
    p->UstawIlosc("020", true, 12);
    k.Przelicz();
    p->WartosciPoz().Ogolem = 480;  // as calculated from its prices
    g->Wartosci().WartosciPozRazem().Ogolem = 480;

    TWkiWiersz& c = t.Wiersze.Dodaj();
    c.Wypelnij(TWkiZrodlo(*g), true);
    EXPECT_EQ(c.Tekst(kNazwa), "Stan surowy");
    EXPECT_EQ(c.Tekst(kWart), "480,0");
    TWkiWiersz& d = t.Wiersze.Dodaj();
    d.Wypelnij(TWkiZrodlo(*p), true);
    EXPECT_EQ(d.Tekst(kNazwa), "Wykop");
    EXPECT_EQ(d.Tekst(kJm), p->getNazwaJM());
    EXPECT_EQ(d.Tekst(kIlosc), "12,0");
    EXPECT_EQ(d.Komorka(kCena).getWartosc(), "?40");  // 480 / 12

    TWkiWiersz& e = t.Wiersze.Dodaj();
    e.Wypelnij(TWkiZrodlo::PozycjaCennika("77\xFFTynki\xFFm2\xFF"
                                          "31,50"),
               false);
    EXPECT_EQ(e.Komorki(), (std::vector<std::string>{"77", "", "Tynki", "m2", "1,0", "32", "?"}));
}

}  // namespace
}  // namespace lurax
