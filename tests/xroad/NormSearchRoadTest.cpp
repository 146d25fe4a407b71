// Norms found the way an estimator finds them, typed through the X server: the norms window and
// the works price list open at the top of their catalogue lists; a norm symbol and Enter give
// the keyboard to the norm's inputs at once; from the item editor's symbol field F4 opens the
// norm picker, F5 the search by name, the hits are stepped through with F3 while the keyboard
// stays in the search window, and Enter takes the hit into the estimate. The newcomer's road
// ends the file: sign up, a new estimate with its default levels, three catalogue norms of
// which two are found by name, the printout to a PDF file, without a click.
#include "XRoad.h"
#include "XRoadKroki.h"

#include "support/RunTool.h"

#include <QElapsedTimer>
#include <QThread>

#include <cctype>
#include <filesystem>
#include <iostream>

namespace lurax::test {
namespace {
namespace szukanie_norm {

constexpr int rwGrupa = 3, rwPozycja = 4;

std::string Pole(int pole) { return "rodzaj=" + std::to_string(rwPozycja) + " pole=" + std::to_string(pole); }

// Kosztorysy > Nowy: the symbol, the default price levels taken with Enter ("Dalej") and the
// questions with their first button, then the first group's name: the first position's
// number waits for the keyboard.
void NowyKosztorysDoSzukania(TXRoad& x, const std::string& symbol) {
    ASSERT_TRUE(x.Menu("alt+k"));
    x.Klawisz("n");
    ASSERT_TRUE(x.FokusW("TKosztorys", "edSym"));
    x.Pisz(symbol);
    x.Klawisz("Return");
    bool grupa = false;
    for (int i = 0; i < 8 && !(grupa = x.CzekajNa("edytor", "rodzaj=" + std::to_string(rwGrupa) + " ", 3000)); ++i)
        x.Klawisz("Return");
    ASSERT_TRUE(grupa) << x.Fokus() << x.Sonda("modal");
    x.Pisz("Fundamenty");
    x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("edytor", "rodzaj=" + std::to_string(rwPozycja)));
}

// From the position's number or type to its symbol field.
void DoSymbolu(TXRoad& x) {
    for (int i = 0; i < 3 && !x.CzekajNa("edytor", Pole(3), 2000); ++i) x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("edytor", Pole(3)));
    ASSERT_TRUE(x.FokusW("TKosztorys", "*"));
}

// After the symbol: Enter through what the catalogue filled in up to the quantity, the
// quantity, Enter: the position holds it (`pokazana`, three decimals) and the next is offered.
void Ilosc(TXRoad& x, const std::string& ilosc, const std::string& pokazana) {
    for (int i = 0; i < 6 && !x.CzekajNa("edytor", Pole(7), 2000); ++i) x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("edytor", Pole(7)));
    x.Pisz(ilosc);
    x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("kosztorys", "|" + pokazana + "\n"));
}

// The hint bar's left text of the window with the keyboard: where the search stands.
std::string Trafienie(TXRoad& x) {
    const std::string p = x.Sonda("podpowiedz");
    return p.substr(0, p.find('|'));
}

// Waits until the search window shows hit `n` ("(n/") in its hint bar.
::testing::AssertionResult CzekajNaTrafienie(TXRoad& x, int n, int limitMs = 30000) {
    const std::string szukane = "(" + std::to_string(n) + "/";
    QElapsedTimer t;
    t.start();
    do {
        if (Trafienie(x).find(szukane) != std::string::npos) return ::testing::AssertionSuccess();
        QThread::msleep(100);
    } while (t.elapsed() < limitMs);
    return ::testing::AssertionFailure() << "no hit " << n << ": " << x.Sonda("podpowiedz") << x.Fokus();
}

// The digits of a symbol as the search shows it ("0202-01-03-01-00 ... (1/4)").
std::string Cyfry(const std::string& s) {
    std::string c;
    for (char ch : s.substr(0, s.find(' '))) {
        if (std::isdigit(static_cast<unsigned char>(ch))) c += ch;
    }
    return c;
}

// At the symbol field: F4 the norm picker, F5 its search by name, the words typed; the
// keyboard stays in the search window after the first hit, F3 steps on to the hit `ktory`,
// Enter closes the search at it and Enter takes the norm into the item. The symbol's
// digits come back.
std::string ZnajdzNazwa(TXRoad& x, const std::string& slowa, int ktory) {
    x.Klawisz("F4");
    EXPECT_TRUE(x.CzekajNa("fokus", "TKnrNormy|")) << x.Fokus();
    EXPECT_TRUE(x.CzekajNa("tekst bSzukaj", "|wl|")) << "\"Szukaj\" is offered at once";
    x.Klawisz("F5");
    if (!x.CzekajNa("fokus", "TKnrSzukaj|", 10000)) {
        ADD_FAILURE() << "F5 opened no search: " << x.Fokus();
        return {};
    }
    // The search by name; a remembered search by symbol is switched over.
    if (x.FokusW("TKnrSzukaj", "edSym", 1000)) x.Klawisz("alt+2");
    if (!x.FokusW("TKnrSzukaj", "edTxt")) return {};
    x.Pisz(slowa);
    if (const ::testing::AssertionResult r = CzekajNaTrafienie(x, 1); !r) {
        ADD_FAILURE() << r.message();
        return {};
    }
    EXPECT_TRUE(x.FokusW("TKnrSzukaj", "edTxt", 3000)) << "the keyboard stays in the search window";
    for (int n = 2; n <= ktory; ++n) {
        x.Klawisz("F3");
        if (const ::testing::AssertionResult r = CzekajNaTrafienie(x, n, 10000); !r) {
            ADD_FAILURE() << r.message();
            return {};
        }
        EXPECT_TRUE(x.FokusW("TKnrSzukaj", "edTxt", 3000));
    }
    const std::string symbol = Cyfry(Trafienie(x));
    x.Klawisz("Return");
    // The picker shows the hit with the keyboard on it: Enter takes it ("Przerzut").
    EXPECT_TRUE(x.FokusW("TKnrNormy", "gridNorma")) << x.Fokus();
    x.Klawisz("Return");
    EXPECT_TRUE(x.CzekajNa("fokus", "TKosztorys|")) << x.Fokus();
    return symbol;
}

// The position rows' symbols, digits only, in order.
std::vector<std::string> SymbolePozycji(TXRoad& x) {
    std::vector<std::string> s;
    const std::string k = x.Sonda("kosztorys");
    for (std::size_t a = k.find("\nP|"); a != std::string::npos; a = k.find("\nP|", a + 1)) {
        const std::size_t b = a + 3;
        std::string c;
        for (char ch : k.substr(b, k.find('|', b) - b))
            if (std::isdigit(static_cast<unsigned char>(ch))) c += ch;
        s.push_back(c);
    }
    return s;
}

// Where a grid stands, from the probe's "top=... wiersz=..." answer.
int Liczba(const std::string& odp, const std::string& klucz) {
    const std::size_t a = odp.find(klucz + "=");
    return a == std::string::npos ? -1 : std::atoi(odp.c_str() + a + klucz.size() + 1);
}

// A catalogue list that has its rows and its selection: the view starts at its first row.
::testing::AssertionResult OdGory(TXRoad& x, const std::string& siatka) {
    std::string s;
    QElapsedTimer t;
    t.start();
    // The list fills in idle time: it is judged once its rows stop coming.
    std::string poprzednia;
    do {
        poprzednia = s;
        QThread::msleep(500);
        s = x.Sonda("siatka " + siatka);
    } while ((s != poprzednia || Liczba(s, "wierszy") < 4) && t.elapsed() < 30000);
    if (Liczba(s, "top") == 0 && Liczba(s, "wiersz") < Liczba(s, "widocznych"))
        return ::testing::AssertionSuccess() << s;
    return ::testing::AssertionFailure() << siatka << " opens scrolled: " << s;
}

TEST_F(XRoadTest, NormsWindowsOpenAtTheTopAndASymbolReachesItsInputs) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "lis");
    if (HasFatalFailure()) return;

    // Normy > Normy proste: the catalogue list from its heading, " 201" chosen within view.
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKnrNormy", "edSymbol"));
    EXPECT_TRUE(OdGory(*x, "gridWybor"));
    x->Zrzut("normy-od-gory");
    // A norm's whole symbol and one Enter: the keyboard is in its inputs.
    x->Pisz("020201030200");
    x->Klawisz("Return");
    EXPECT_TRUE(x->FokusW("TKnrNormy", "gridNorma", 10000)) << x->Fokus();
    // The last window closed, the main window takes the keyboard.
    for (int i = 0; i < 4 && !x->FokusW("TMainForm", "*", 3000); ++i) x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TMainForm", "*")) << x->Fokus();

    // Cenniki > Cennik robót: the same list from its top.
    ASSERT_TRUE(x->Menu("alt+c"));
    x->Klawisz("c");
    ASSERT_TRUE(x->FokusW("TKnrCennik", "gridKnr"));
    EXPECT_TRUE(OdGory(*x, "gridKnr"));
    x->Zrzut("cennik-od-gory");
    x->Klawisz("Escape");
}

// The search road: from the item editor a norm found by name, the hits stepped through with
// F3, the second one taken with Enter into the position.
TEST_F(XRoadTest, SearchRoad) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "sowa");
    if (HasFatalFailure()) return;
    NowyKosztorysDoSzukania(*x, "XRS00001");
    if (HasFatalFailure()) return;
    DoSymbolu(*x);
    if (HasFatalFailure()) return;
    const std::string symbol = ZnajdzNazwa(*x, "ściany", 2);
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(symbol.empty());
    x->Zrzut("szukanie-wziete");
    Ilosc(*x, "4,5", "4,500");
    if (HasFatalFailure()) return;
    // The next position proposes a symbol: a whole symbol typed over it is the norm's.
    DoSymbolu(*x);
    if (HasFatalFailure()) return;
    x->Pisz("0202010302");
    x->Klawisz("Return");
    Ilosc(*x, "2", "2,000");
    if (HasFatalFailure()) return;
    const std::vector<std::string> s = SymbolePozycji(*x);
    ASSERT_EQ(s.size(), 2u) << x->Sonda("kosztorys");
    EXPECT_EQ(s[0].substr(0, symbol.size()), symbol) << x->Sonda("kosztorys");
    EXPECT_EQ(s[1], "020201030200") << x->Sonda("kosztorys");
}

// The digits of what a control shows, from the probe's "tekst" answer.
std::string CyfryPola(TXRoad& x, const std::string& pole) {
    const std::string t = x.Sonda("tekst " + pole);
    std::string c;
    for (char ch : t.substr(0, t.find('|')))
        if (std::isdigit(static_cast<unsigned char>(ch))) c += ch;
    return c;
}

// From the item editor's symbol field: F4 the norm picker, F5 its search by name, the words
// typed up to the first hit, the keyboard in the search window.
::testing::AssertionResult SzukajWPickerze(TXRoad& x, const std::string& slowa) {
    x.Klawisz("F5");
    if (auto r = x.CzekajNa("fokus", "TKnrSzukaj|", 10000); !r) return r << " F5 opened no search";
    if (x.FokusW("TKnrSzukaj", "edSym", 1000)) x.Klawisz("alt+2");
    if (auto r = x.FokusW("TKnrSzukaj", "edTxt"); !r) return r;
    x.Klawisz("ctrl+a");
    x.Pisz(slowa);
    if (auto r = CzekajNaTrafienie(x, 1); !r) return r;
    return x.FokusW("TKnrSzukaj", "edTxt", 3000);
}

// After a hit, Esc closes the search alone: the picker keeps the keyboard at the hit. Searched
// again, F4 lists the hits with the keyboard in the list; Down from the table to its first norm
// and Enter leave the picker at that norm (not at its table), and Enter takes the norm into the
// position.
TEST_F(XRoadTest, SearchListLeavesThePickerAtTheChosenNormAndEscClosesTheSearchAlone) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "jez");
    if (HasFatalFailure()) return;
    NowyKosztorysDoSzukania(*x, "XRL00001");
    if (HasFatalFailure()) return;
    DoSymbolu(*x);
    if (HasFatalFailure()) return;
    x->Klawisz("F4");
    ASSERT_TRUE(x->CzekajNa("fokus", "TKnrNormy|")) << x->Fokus();
    ASSERT_TRUE(SzukajWPickerze(*x, "ławy"));
    // The first hit is the table "Ławy fundamentowe", its norms follow.
    const std::string pierwsze = Cyfry(Trafienie(*x));
    ASSERT_EQ(pierwsze, "02020201") << x->Sonda("podpowiedz");

    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKnrNormy", "*", 5000)) << x->Fokus();
    EXPECT_EQ(x->Sonda("okna").find("TKnrSzukaj"), std::string::npos) << x->Sonda("okna");
    EXPECT_TRUE(x->CzekajNa("okna", "TKosztorys|")) << "Esc in the search closed the picker too";
    EXPECT_EQ(CyfryPola(*x, "edSymbol"), pierwsze);

    ASSERT_TRUE(SzukajWPickerze(*x, "ławy"));
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TKnrSzukaj", "lbox", 5000)) << x->Fokus();
    x->Klawisz("Down");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKnrNormy", "gridNorma", 10000)) << x->Fokus();
    const std::string wybrana = CyfryPola(*x, "edSymbol");
    EXPECT_EQ(wybrana, "020202010100") << "the picker stands at its table, not at the norm chosen";
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("fokus", "TKosztorys|")) << x->Fokus();
    Ilosc(*x, "2", "2,000");
    if (HasFatalFailure()) return;
    const std::vector<std::string> s = SymbolePozycji(*x);
    ASSERT_EQ(s.size(), 1u) << x->Sonda("kosztorys");
    EXPECT_EQ(s[0], wybrana) << x->Sonda("kosztorys");
}

// A newcomer's road without a click: sign up, a new estimate with the default levels, three
// norms of which two are found by name, the printout to a PDF file.
TEST_F(XRoadTest, NewcomersRoad) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "nowicjusz");
    if (HasFatalFailure()) return;
    NowyKosztorysDoSzukania(*x, "XRN00001");
    if (HasFatalFailure()) return;

    // The first norm by its symbol.
    DoSymbolu(*x);
    if (HasFatalFailure()) return;
    x->Pisz("0202010301");
    x->Klawisz("Return");
    Ilosc(*x, "12,5", "12,500");
    if (HasFatalFailure()) return;
    // Two found by name.
    std::vector<std::string> szukane;
    for (const char* slowa : {"ławy", "ściany"}) {
        SCOPED_TRACE(slowa);
        DoSymbolu(*x);
        if (HasFatalFailure()) return;
        szukane.push_back(ZnajdzNazwa(*x, slowa, 2));
        ASSERT_FALSE(HasFailure());
        Ilosc(*x, "3", "3,000");
        if (HasFatalFailure()) return;
    }
    for (int i = 0; i < 3 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    const std::vector<std::string> s = SymbolePozycji(*x);
    ASSERT_EQ(s.size(), 3u) << x->Sonda("kosztorys");
    EXPECT_EQ(s[1].substr(0, szukane[0].size()), szukane[0]);
    EXPECT_EQ(s[2].substr(0, szukane[1].size()), szukane[1]);

    // Alt+D: the full printout, "Drukuj" into a PDF file.
    const std::string k = x->Sonda("kosztorys");
    const std::size_t a = k.find("ogolem=");
    ASSERT_NE(a, std::string::npos);
    const std::string ogolem = k.substr(a + 7, k.find('\n', a) - a - 7);
    // A price missing from the sample lists shows the error list first: Alt+D ("Dalej") goes on.
    x->Klawisz("alt+d");
    if (!x->FokusW("TKosztDrukMenu", "*", 5000) && x->CzekajNa("fokus", "TKosztPokaz|", 1000)) x->Klawisz("alt+d");
    ASSERT_TRUE(x->FokusW("TKosztDrukMenu", "*"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztorys", "wydPodglad", 40000));
    for (int i = 0; i < 10 && !x->FokusW("TWydrukiDrukuj", "*", 2000); ++i) x->Klawisz("alt+d");
    ASSERT_TRUE(x->FokusW("TWydrukiDrukuj", "*"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("modal", "Zapis wydruku do pliku PDF"));
    x->Klawisz("ctrl+a");
    x->Pisz("nowicjusz");
    x->Klawisz("Return");
    // The program says where the file was written; Enter closes the message.
    ASSERT_TRUE(x->CzekajNa("modal", "TMsgOkienko|Zapis wydruku do pliku PDF", 40000)) << x->Sonda("modal");
    x->Klawisz("Return");
    // A PDF file needs no printer made ready: the pages are written at once.
    ASSERT_TRUE(x->FokusW("TKosztorys", "wydPodglad", 40000));
    const std::string pdf = x->home / "home/nowicjusz.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    const auto t = testing::RunTool("/usr/bin/pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    ASSERT_EQ(t.exitCode, 0) << t.err;
    std::string bezSpacji;
    for (char c : t.out)
        if (c != ' ') bezSpacji += c;
    EXPECT_NE(bezSpacji.find("OGÓŁEMNETTO" + ogolem), std::string::npos) << "total " << ogolem << " in:\n" << t.out;
}

}  // namespace szukanie_norm
}  // namespace
}  // namespace lurax::test
