// The price-list windows and the estimate's price levels typed and clicked through the X
// server: F12 in the materials and equipment windows starts the price entry in a column the
// user can write, so that a price typed at once is stored, and a price a level of the service
// refuses takes nothing else of its row with it; a word typed into the materials' search
// arrives whole; a click on the digits of a rate of the price levels lets what is typed
// replace the rate; the program closes while a price is being typed.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <QThread>

#include <cstdio>
#include <utility>

namespace lurax::test {
namespace {
namespace cenniki {

// The value of a field as the window shows it, without the blanks of its mask.
std::string Wartosc(TXRoad& x, const std::string& pole) {
    const std::string t = x.Sonda("tekst " + pole);
    std::string s;
    for (char c : t.substr(0, t.find('|')))
        if (c != '_' && c != ' ') s += c;
    return s;
}

// Cenniki > Materiały and Cenniki > Sprzęt, F12 and a price typed at once: it is stored
// without a message, and the article shows it after the price entry ends.
TEST_F(XRoadTest, PriceEntryStartsInAColumnTheUserCanWrite) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "sikora");
    if (HasFatalFailure()) return;
    for (const auto& [litera, okno] : {std::pair{"m", "TCenMater"}, std::pair{"s", "TCenSprzet"}}) {
        SCOPED_TRACE(okno);
        ASSERT_TRUE(x->Menu("alt+c"));
        x->Klawisz(litera);
        ASSERT_TRUE(x->FokusW(okno, "grid"));
        x->Klawisz("F12");
        // The entry moves on to the first article and opens its price.
        ASSERT_TRUE(x->CzekajNa("fokus", std::string(okno) + "|TLurLiczba|")) << x->Fokus();
        const std::string artykul = x->Sonda("wiersz grid");
        x->Pisz("95,5");
        x->Klawisz("Return");
        EXPECT_FALSE(x->CzekajNa("modal", "TMsgOkienko", 2000)) << x->Sonda("modal") << x->Fokus();
        for (int i = 0; i < 3 && !x->FokusW(okno, "grid", 1500); ++i) x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW(okno, "grid"));
        // Back up to the article (a group row may lie between it and the next article).
        const std::string inde = artykul.substr(0, artykul.find('|') + 1);
        for (int i = 0; i < 4 && !x->CzekajNa("wiersz grid", inde, 1500); ++i) x->Klawisz("Up");
        ASSERT_TRUE(x->CzekajNa("wiersz grid", inde)) << artykul;
        EXPECT_TRUE(x->CzekajNa("wiersz grid", "=95,50")) << "before: " << artykul;
        for (int i = 0; i < 3 && x->CzekajNa("fokus", std::string(okno) + "|", 1500); ++i) x->Klawisz("Escape");
    }
}

// Cenniki > Materiały, F12 and a price begun: Alt+F4 answered "Nie" keeps the program and the
// price being typed; answered "Tak" it ends the price entry and the program closes (it stayed
// open without a word: the window refused to close while its editor was open).
TEST_F(XRoadTest, TheProgramClosesWhileAPriceIsBeingTyped) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wilga");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+c"));
    x->Klawisz("m");
    ASSERT_TRUE(x->FokusW("TCenMater", "grid"));
    x->Klawisz("F12");
    ASSERT_TRUE(x->CzekajNa("fokus", "TCenMater|TLurLiczba|")) << x->Fokus();
    x->Pisz("7");
    x->Klawisz("alt+F4");
    ASSERT_TRUE(x->CzekajNa("modal", "Zamykanie programu")) << x->Sonda("modal");
    x->Klawisz("n");
    EXPECT_TRUE(x->CzekajNa("modal", "-||")) << x->Sonda("modal");
    EXPECT_TRUE(x->CzekajNa("fokus", "TCenMater|TLurLiczba|")) << x->Fokus();
    x->Klawisz("alt+F4");
    ASSERT_TRUE(x->CzekajNa("modal", "Zamykanie programu")) << x->Sonda("modal");
    x->Klawisz("t");
    EXPECT_EQ(x->CzekajNaKoniec(20000), 0) << x->Sonda("okna") << x->Sonda("modal");
}

// Cenniki > Materiały and Cenniki > Sprzęt, F12: a price typed into the user's own level and
// one typed beside it into a level of the service. The service's level refuses its price with
// the message, and the own level keeps the price typed into it.
TEST_F(XRoadTest, APriceRefusedByTheServicesLevelKeepsTheOwnLevelsPriceOfTheRow) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "dzwoniec");
    if (HasFatalFailure()) return;
    struct TPrzypadek {
        const char *litera, *okno, *doUslugi, *wlasna, *uslugi;
    };
    // The fresh account's columns: materials MA000W (own), MA241M, MA241R; equipment SP0000,
    // SP000W (own), SP241R. The entry starts in the own level's column.
    for (const TPrzypadek& p : {TPrzypadek{"m", "TCenMater", "Tab", "CENA1=5,00|", "CENA2=0,60|"},
                                TPrzypadek{"s", "TCenSprzet", "shift+Tab", "CENA2=5,00|", "CENA1=|"}}) {
        SCOPED_TRACE(p.okno);
        ASSERT_TRUE(x->Menu("alt+c"));
        x->Klawisz(p.litera);
        ASSERT_TRUE(x->FokusW(p.okno, "grid"));
        x->Klawisz("F12");
        ASSERT_TRUE(x->CzekajNa("fokus", std::string(p.okno) + "|TLurLiczba|")) << x->Fokus();
        const std::string artykul = x->Sonda("wiersz grid");
        x->Pisz("5");
        x->Klawisz(p.doUslugi);
        x->Pisz("7");
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TMsgOkienko", "*", 5000)) << StanProgramu(*x);
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW(p.okno, "grid"));
        const std::string inde = artykul.substr(0, artykul.find('|') + 1);
        ASSERT_TRUE(x->CzekajNa("wiersz grid", inde)) << artykul;
        EXPECT_TRUE(x->CzekajNa("wiersz grid", p.wlasna, 3000)) << "before: " << artykul;
        EXPECT_TRUE(x->CzekajNa("wiersz grid", p.uslugi, 1000)) << "before: " << artykul;
        for (int i = 0; i < 3 && x->CzekajNa("fokus", std::string(p.okno) + "|", 1500); ++i) x->Klawisz("Escape");
    }
}

// Cenniki > Materiały, F5: a word typed into the search by index switches it to a search by
// words at its first letter, and the letters after it go on into the edit: the word is
// searched, its first hit shows, no message stops the typing. Esc gives the materials back.
TEST_F(XRoadTest, AWordTypedIntoThePriceSearchIsSearchedWhole) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wilga");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+c"));
    x->Klawisz("m");
    ASSERT_TRUE(x->FokusW("TCenMater", "grid"));
    x->Klawisz("F5");
    ASSERT_TRUE(x->FokusW("TCenSzukaj", "edSzukaj"));
    x->Pisz("cement");
    EXPECT_FALSE(x->CzekajNa("modal", "TMsgOkienko", 2000)) << x->Sonda("modal");
    EXPECT_TRUE(x->FokusW("TCenSzukaj", "edSzukaj", 3000)) << x->Fokus();
    EXPECT_EQ(Wartosc(*x, "edSzukaj"), "cement");
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "(1/", 10000)) << x->Sonda("podpowiedz");
    // F3 the next hit, F4 the list of hits with the keyboard in it.
    x->Klawisz("F3");
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "(2/", 10000)) << x->Sonda("podpowiedz");
    x->Klawisz("F4");
    EXPECT_TRUE(x->FokusW("TCenSzukaj", "lbox", 5000)) << x->Fokus() << x->StderrProgramu();
    for (int i = 0; i < 3 && !x->FokusW("TCenMater", "grid", 1500); ++i) x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TCenMater", "grid")) << x->Fokus();
}

// "P" in the estimate window, a click on the digits of the profit's rate "12,0" and "10"
// typed: the rate is 10.
TEST_F(XRoadTest, PriceLevelsClickOnTheDigitsReplacesTheRate) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "szpak");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRC00001");
    if (HasFatalFailure()) return;
    x->Klawisz("p");
    ASSERT_TRUE(x->FokusW("TKosztPoziomy", "*"));
    ASSERT_EQ(Wartosc(*x, "edStawkaZysk"), "12,0");
    int l = 0, t = 0, w = 0, h = 0;
    const std::string m = x->Sonda("prostokat edStawkaZysk");
    ASSERT_EQ(std::sscanf(m.c_str(), "%d %d %d %d", &l, &t, &w, &h), 4) << m;
    // Between the "1" and the "2" of the right-aligned "12,0", from the field that has the
    // keyboard at the window's opening.
    ASSERT_FALSE(x->FokusW("TKosztPoziomy", "edStawkaZysk", 500));
    x->Klik(l + w - 22, t + h / 2);
    ASSERT_TRUE(x->FokusW("TKosztPoziomy", "edStawkaZysk"));
    x->Pisz("10");
    x->Klawisz("Tab");
    ASSERT_FALSE(x->FokusW("TKosztPoziomy", "edStawkaZysk", 2000));
    EXPECT_EQ(Wartosc(*x, "edStawkaZysk"), "10,0");
    for (int i = 0; i < 3 && !x->FokusW("TKosztorys", "grid", 1500); ++i) x->Klawisz("Escape");
}

// Cenniki > Materiały, F7 on the branch's row (which has no unit) and a material's full index:
// Enter goes on to the unit, and the material is stored with the unit typed and its name in
// Polish letters. Twice in one start.
TEST_F(XRoadTest, AMaterialAddedFromABranchRowTakesItsUnit) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "gil");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+c"));
    x->Klawisz("m");
    ASSERT_TRUE(x->FokusW("TCenMater", "grid"));
    for (const char* inde : {"1599003", "1599004"}) {
        SCOPED_TRACE(inde);
        x->Klawisz("ctrl+Home");
        ASSERT_TRUE(x->CzekajNa("wiersz grid", "INDE=15|SJM=|")) << x->Sonda("wiersz grid");
        x->Klawisz("F7");
        ASSERT_TRUE(x->CzekajNa("fokus", "TCenMater|TLurEdit|-|15")) << x->Fokus();
        x->Pisz(inde);
        ASSERT_TRUE(x->CzekajNa("fokus", std::string("TCenMater|TLurEdit|-|") + inde)) << x->Fokus();
        x->Klawisz("Return");
        ASSERT_TRUE(x->CzekajNa("fokus", "TCenMater|TLurEdit|-|___")) << x->Fokus();
        x->Pisz("020");
        ASSERT_TRUE(x->FokusW("TCenMater", "TLurTekst"));
        x->Pisz("Cegła żółta");
        x->Klawisz("Return");
        // The next new row starts; Esc leaves it.
        ASSERT_TRUE(x->CzekajNa("fokus", "TCenMater|TLurEdit|-|")) << x->Fokus();
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TCenMater", "grid"));
        x->Klawisz("ctrl+End");
        EXPECT_TRUE(x->CzekajNa("wiersz grid", std::string("INDE=") + inde + "+|SJM=020|NAZWA=Cegła żółta|"))
            << x->Sonda("wiersz grid");
    }
}

// Cenniki > Sprzęt, F7 on a unit and a new unit typed: the next new row starts after the unit
// just stored (its index offered), and Esc leaves the grid on that unit, not on the first
// record of the catalogue. Twice in one start.
TEST_F(XRoadTest, AnAddedUnitStaysCurrentForTheNextAddAndAfterEsc) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "czapla");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+c"));
    x->Klawisz("s");
    ASSERT_TRUE(x->FokusW("TCenSprzet", "grid"));
    x->Klawisz("Down");
    x->Klawisz("Down");
    ASSERT_TRUE(x->CzekajNa("wiersz grid", "INDE=11101|")) << x->Sonda("wiersz grid");
    for (const char* inde : {"11103", "11104"}) {
        SCOPED_TRACE(inde);
        x->Klawisz("F7");
        ASSERT_TRUE(x->FokusW("TCenSprzet", "TLurEdit"));
        x->Pisz(inde);
        x->Klawisz("Tab");
        ASSERT_TRUE(x->FokusW("TCenSprzet", "TLurTekst"));
        x->Klawisz("ctrl+a");
        x->Pisz("Koparka żółta");
        x->Klawisz("Return");
        // The next new row copies the unit it follows.
        EXPECT_TRUE(x->CzekajNa("fokus", std::string("TCenSprzet|TLurEdit|-|") + inde)) << x->Fokus();
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TCenSprzet", "grid"));
        EXPECT_TRUE(x->CzekajNa("wiersz grid", std::string("INDE=") + inde + "+|NAZWA=Koparka żółta|"))
            << x->Sonda("wiersz grid");
    }
}

}  // namespace cenniki
}  // namespace
}  // namespace lurax::test
