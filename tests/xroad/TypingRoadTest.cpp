// What the user types reaches the program: symbols of the user's own records typed whole with
// their "+", in the norms window and in an estimate's item row (each twice in one start); text
// typed after a level key of the list of works.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

// Normy > Normy proste, a new own norm's symbol typed with its "+" and Enter: the window goes to
// that norm and asks for its pattern; it does not hand the keyboard to the catalogue list,
// where the Enter would open the chapters of the first catalogue.
TEST_F(XRoadTest, AnOwnNormSymbolTypedWithItsPlusReachesTheNorm) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "plusnorma");
    if (HasFatalFailure()) return;
    for (const std::string symbol : {"020201030600+", "020201030700+"}) {
        SCOPED_TRACE(symbol);
        ASSERT_TRUE(x->Menu("alt+n"));
        x->Klawisz("n");
        ASSERT_TRUE(x->FokusW("TKnrNormy", "edSymbol"));
        x->Pisz(symbol);
        EXPECT_TRUE(x->FokusW("TKnrNormy", "edSymbol", 1500)) << "the symbol's last key left the field";
        x->Klawisz("Return");
        EXPECT_TRUE(x->CzekajNa("fokus", "edWzorzec|" + std::string(symbol).substr(0, 4))) << x->Sonda("siatka");
        for (int i = 0; i < 4 && x->CzekajNa("okna", "NORMY", 1500); ++i) x->Klawisz("Escape");
        ASSERT_FALSE(x->CzekajNa("okna", "NORMY", 1500)) << x->Sonda("okna");
    }
}

// In an item row of kind M, an own material's symbol typed with its "+" stays whole in the
// symbol until Enter; the name says the material is not in the catalogue, and the row keeps the
// symbol.
TEST_F(XRoadTest, AnOwnMaterialSymbolTypedWithItsPlusStaysInTheSymbol) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "plusmaterial");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XPM00001");
    if (HasFatalFailure()) return;
    for (const std::string symbol : {"1599101+", "1599102+"}) {
        SCOPED_TRACE(symbol);
        // F7 on the position row (the first add leaves the grid on its material's row).
        if (symbol != "1599101+") x->Klawisz("Up");
        x->Klawisz("F7");
        if (x->FokusW("TMsgOkienko", "*", 3000)) x->Klawisz("alt+p");
        ASSERT_TRUE(DoPolaPozycji(*x, 2)) << StanProgramu(*x);
        // The one-letter type goes on to the symbol by itself.
        x->Pisz("m");
        ASSERT_TRUE(x->CzekajNa("edytor", PolePozycji(3))) << x->Sonda("edytor");
        x->Pisz(symbol);
        EXPECT_TRUE(x->CzekajNa("edytor", PolePozycji(3), 1500)) << "the symbol went on before its +";
        x->Klawisz("Return");
        ASSERT_TRUE(x->CzekajNa("edytor", PolePozycji(5))) << x->Sonda("edytor") << x->Fokus();
        EXPECT_TRUE(x->CzekajNa("fokus", "Brak w zbiorze", 3000)) << x->Fokus();
        x->Pisz("Mój materiał");
        ASSERT_TRUE(DoPolaPozycji(*x, 7));
        x->Pisz("2");
        x->Klawisz("Return");
        // A material the catalogue lacks is priced in its resource row; then the next add.
        if (x->CzekajNa("edytor", "rodzaj=6 pole=6", 5000)) {
            x->Pisz("5");
            x->Klawisz("Return");
        }
        EXPECT_TRUE(x->CzekajNa("kosztorys", symbol)) << x->Sonda("kosztorys");
    }
    for (int i = 0; i < 3 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Escape");
    EXPECT_TRUE(WrocDoWierszy(*x));
}

// The list of works (F6 on a catalogue without descriptions): text typed, a level key whose
// question about the change is answered Nie, more text typed: it goes into the level shown,
// not to the main menu's letter or nowhere.
TEST_F(XRoadTest, TextTypedAfterALevelKeyOfTheListOfWorksStaysInIt) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "roboty");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisze({"n"});
    ASSERT_TRUE(x->FokusW("TKnrNormy", "edSymbol"));
    x->Klawisze({"Tab", "End", "F6"});
    ASSERT_TRUE(x->FokusW("TKnrOpisy", "*")) << x->Fokus();
    for (const char* klawisz : {"alt+o", "alt+s", "alt+r", "alt+s"}) {
        SCOPED_TRACE(klawisz);
        x->Pisz("abc");
        x->Klawisz(klawisz);
        if (x->CzekajNa("modal", "TMsgOkienko", 3000)) x->Klawisz("n");
        x->Pisz("xyz");
        EXPECT_TRUE(x->CzekajNa("fokus", "xyz", 3000)) << x->Fokus() << x->Sonda("okna");
        EXPECT_TRUE(x->FokusW("TKnrOpisy", "*", 1000)) << x->Fokus();
    }
}

// Normy > Usuwanie blokowe: own norms' symbols typed whole with their "+" into both ends of the
// range stay in the fields, and the question before the deletion names the range; "Nie" and Esc
// leave the window with the keyboard in its start field, twice in one start.
TEST_F(XRoadTest, OwnNormSymbolsTypedWithTheirPlusBoundTheBlockDeletion) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "plusblok");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("b");
    ASSERT_TRUE(x->FokusW("TKnrUsuwBlok", "edSymbOd"));
    for (const char* odpowiedz : {"n", "Escape"}) {
        SCOPED_TRACE(odpowiedz);
        x->Klawisze({"End", "shift+Home"});
        x->Pisz("020201030600+");
        EXPECT_TRUE(x->FokusW("TKnrUsuwBlok", "edSymbOd", 1500)) << "the symbol's last key left the field";
        x->Klawisz("Tab");
        ASSERT_TRUE(x->FokusW("TKnrUsuwBlok", "edSymbDo"));
        x->Klawisze({"End", "shift+Home"});
        x->Pisz("020201030700+");
        EXPECT_TRUE(x->CzekajNa("tekst edSymbOd", "0202-01-03-06-00+", 1500)) << x->Sonda("tekst edSymbOd");
        EXPECT_TRUE(x->CzekajNa("tekst edSymbDo", "0202-01-03-07-00+", 1500)) << x->Sonda("tekst edSymbDo");
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TMsgOkienko", "*", 5000)) << StanProgramu(*x);
        EXPECT_TRUE(x->CzekajNa("tekst lbl", "z plusem od \"0202-01-03-06-00\" do \"0202-01-03-07-00\"", 1000))
            << x->Sonda("tekst lbl");
        x->Klawisz(odpowiedz);
        EXPECT_TRUE(x->FokusW("TKnrUsuwBlok", "*", 5000)) << StanProgramu(*x);
        x->Klawisz("shift+Tab");
        ASSERT_TRUE(x->FokusW("TKnrUsuwBlok", "edSymbOd", 5000));
    }
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TMainForm", "*", 5000)) << StanProgramu(*x);
}

}  // namespace
}  // namespace lurax::test
