// Names with Polish letters typed through the X server into the row editors of the norm
// catalogues: the composite elements' item editor and the norm names' editor show a stored name
// with its letters and store a letter typed into it as typed.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {
namespace katalogi {

::testing::AssertionResult FokusZawiera(TXRoad& x, const std::string& fragment) {
    const std::string f = x.Fokus();
    if (f.find(fragment) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the focused field holds " << f << " instead of " << fragment;
}

// Enter, field after field, until the row is accepted and `grid` (or the next new row's
// first field) has the keyboard.
::testing::AssertionResult PrzyjmijWiersz(TXRoad& x, const std::string& okno, const std::string& grid) {
    for (int i = 0; i < 5 && x.Fokus().find("|" + grid + "|") == std::string::npos; ++i) {
        if (i > 0 && x.FokusW(okno, grid, 1500)) break;
        x.Klawisz("Return");
    }
    return x.FokusW(okno, grid);
}

// Normy > Elementy scalone, a new element A001-01-01-05-00 copied from A001-01-01-01-00: its
// first item's own name "Mur z cegły ..." reads so in the editor (Enter, Tab to the name);
// " ż" typed at its end and the row accepted; corrected once more it reads with the "ż".
TEST_F(XRoadTest, CompositeElementItemNameKeepsItsLettersInTheEditor) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "jerzyk");
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("e");
    ASSERT_TRUE(x->FokusW("TKnrNScal", "edSymbol"));
    x->Pisz("A00101010500");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKnrNScal", "edSymbWz"));
    x->Pisz("00101010100");
    x->Klawisz("Return");
    // The pattern's name was copied: its name and unit are offered before the items.
    ASSERT_TRUE(x->FokusW("TKnrNScal", "edNazwa"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKnrNScal", "edJm"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKnrNScal", "grid2"));
    x->Klawisz("ctrl+Home");

    for (const std::string nazwa : {"Mur z cegły", "Mur z cegły pełnej gr. 1 ceg. ż"}) {
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TKnrNScal", "TLurEdit"));
        // Tab through the kind, the symbol and the mark to the name.
        for (int i = 0; i < 4 && x->Fokus().find("|TLurTekst|") == std::string::npos; ++i) x->Klawisz("Tab");
        ASSERT_TRUE(x->FokusW("TKnrNScal", "TLurTekst"));
        EXPECT_TRUE(FokusZawiera(*x, "|" + nazwa));
        if (nazwa.size() > 15) break;
        x->Klawisz("End");
        x->Pisz(" ż");
        ASSERT_TRUE(PrzyjmijWiersz(*x, "TKnrNScal", "grid2"));
        x->Klawisz("ctrl+Home");
    }
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKnrNScal", "grid2"));
}

// Normy > Elementy scalone, Enter from the symbol field down through the catalogues, chapters
// and tables to the element list, Enter on an element: its items take the keyboard (Enter there
// opens the row editor), not the symbol field; Backspace back to the list and the same again.
TEST_F(XRoadTest, CompositeElementEnteredFromTheListGivesTheKeyboardToItsItems) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "jerzyk");
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("e");
    ASSERT_TRUE(x->FokusW("TKnrNScal", "edSymbol"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKnrNScal", "grid1"));
    for (int i = 0; i < 6 && x->Sonda("siatka grid1").find("tekst=A001-01-01-01-00") == std::string::npos; ++i)
        x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("siatka grid1", "tekst=A001-01-01-01-00"));
    for (int raz = 0; raz < 2; ++raz) {
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TKnrNScal", "grid2")) << "pass " << raz;
        x->Klawisz("BackSpace");
        ASSERT_TRUE(x->FokusW("TKnrNScal", "grid1")) << "pass " << raz;
    }
}

// Normy > Nazwy norm, Enter three times down to the full list of names, the last name, F7 and
// an own norm "0999-..." named "Łódź", accepted: Enter corrects it and its name reads "Łódź",
// twice, with Esc between.
TEST_F(XRoadTest, NormNameKeepsItsLettersInTheEditor) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "jerzyk");
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("a");
    ASSERT_TRUE(x->FokusW("TKnrNazwy", "gridNaz"));
    x->Klawisze({"Return", "Return", "Return", "ctrl+End"});
    ASSERT_TRUE(x->FokusW("TKnrNazwy", "gridNaz"));
    // The new name starts from the last one's symbol and unit: its catalogue typed over.
    x->Klawisz("F7");
    ASSERT_TRUE(x->FokusW("TKnrNazwy", "TLurNorma"));
    x->Klawisz("Home");
    x->Pisz("0999");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKnrNazwy", "QPlainTextEdit"));
    x->Pisz("Łódź");
    // Accepted, the next new name is offered at once: Esc drops it.
    ASSERT_TRUE(PrzyjmijWiersz(*x, "TKnrNazwy", "TLurNorma"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKnrNazwy", "gridNaz"));

    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKnrNazwy", "TLurTekst"));
    EXPECT_TRUE(FokusZawiera(*x, "|Łódź"));
    // Esc drops the correction: the name stays as stored.
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKnrNazwy", "gridNaz"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKnrNazwy", "TLurTekst"));
    EXPECT_TRUE(FokusZawiera(*x, "|Łódź"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKnrNazwy", "gridNaz"));
}

// The row of the names grid as the probe reads it ("SYMBOL=...|SJM=...|NAZWA=...|...").
std::string WierszNazw(TXRoad& x) { return x.Sonda("wiersz gridNaz"); }

std::string NazwaWiersza(const std::string& wiersz) {
    const auto od = wiersz.find("|NAZWA=");
    if (od == std::string::npos) return {};
    return wiersz.substr(od + 7, wiersz.find('|', od + 7) - od - 7);
}

// Normy > Nazwy norm down to the full list, the service's own name 0202-01-03-01-00+ corrected
// twice ("ż", then "ó" typed at its end): after each the row above the grid's new place reads the
// corrected name and the row above that is the catalogue's norm, not the name as it was. F7 on
// that row and Enter over the symbol it offers stand on the kept name instead of writing a
// second one over it.
TEST_F(XRoadTest, CorrectedOwnNormNameTakesThePlaceOfTheServicesOne) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "jerzyk");
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("a");
    ASSERT_TRUE(x->FokusW("TKnrNazwy", "gridNaz"));
    x->Klawisze({"Return", "Return", "Return", "ctrl+Home"});
    const std::string wlasny = "SYMBOL=020201030010+|";
    for (int i = 0; i < 40 && WierszNazw(*x).rfind(wlasny, 0) != 0; ++i) x->Klawisz("Down");
    ASSERT_EQ(WierszNazw(*x).rfind(wlasny, 0), 0u) << WierszNazw(*x);
    std::string nazwa = NazwaWiersza(WierszNazw(*x));

    for (const std::string dopisek : {" ż", "ó"}) {
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TKnrNazwy", "TLurTekst"));
        EXPECT_TRUE(FokusZawiera(*x, "|" + nazwa));
        x->Klawisz("End");
        x->Pisz(dopisek);
        nazwa += dopisek;
        ASSERT_TRUE(PrzyjmijWiersz(*x, "TKnrNazwy", "gridNaz"));
        x->Klawisz("Up");
        const std::string poprawiony = WierszNazw(*x);
        EXPECT_EQ(poprawiony.rfind(wlasny, 0), 0u) << poprawiony;
        EXPECT_EQ(NazwaWiersza(poprawiony), nazwa);
        x->Klawisz("Up");
        EXPECT_EQ(WierszNazw(*x).rfind("SYMBOL=020201030010|", 0), 0u) << WierszNazw(*x);
        x->Klawisz("Down");
    }

    x->Klawisz("F7");
    ASSERT_TRUE(x->FokusW("TKnrNazwy", "TLurNorma"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKnrNazwy", "gridNaz"));
    EXPECT_EQ(NazwaWiersza(WierszNazw(*x)), nazwa);
    EXPECT_EQ(WierszNazw(*x).rfind(wlasny, 0), 0u) << WierszNazw(*x);
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKnrNazwy", "edSymbol"));
}

}  // namespace katalogi
}  // namespace
}  // namespace lurax::test
