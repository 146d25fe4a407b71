// Typing a works description: Enter in the text being edited starts a new paragraph and keeps
// the editing open; only Alt+A takes the text, which the description then shows again. A
// position's own description written while the position is edited gives the keyboard back to
// the field the edit was in.
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

TEST_F(XRoadTest, EnterInTheDescriptionBeingEditedStartsANewParagraph) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "opisy");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKnrNormy", "*"));
    x->Pisz("02020103");
    x->Klawisze({"Return", "Return"});
    ASSERT_TRUE(x->FokusW("TKnrNormy", "gridWybor"));
    x->Klawisz("F6");
    ASSERT_TRUE(x->FokusW("TKnrOpisy2", "TRWRichEdit"));
    // Twice in one start: the second paragraph goes in after the first.
    for (const std::string tekst : {"Żółć gęślą", "Jaźń 10,5 m2"}) {
        x->Klawisz("alt+e");
        ASSERT_TRUE(x->CzekajNa("okna", "EDYCJA"));
        x->Klawisze({"ctrl+End", "Return"});
        EXPECT_TRUE(x->CzekajNa("okna", "EDYCJA", 2000)) << "Enter ended the editing";
        x->Pisz(tekst);
        x->Klawisz("alt+a");
        ASSERT_TRUE(x->CzekajNa("okna", "Opisy robót - Wyszczególnienie")) << x->Sonda("okna");
        EXPECT_NE(x->Fokus().find(" " + tekst), std::string::npos) << x->Fokus();
    }
    EXPECT_NE(x->Fokus().find("Żółć gęślą Jaźń 10,5 m2"), std::string::npos) << x->Fokus();
}

// Alt and a letter that neither the window nor the main menu takes (Alt+S, as a user tries for
// "Założenia szczegółowe") types nothing into the text being edited; AltGr letters still type.
// Twice in one start.
TEST_F(XRoadTest, AnAltLetterTypesNothingIntoTheDescriptionBeingEdited) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "opisyalt");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKnrNormy", "*"));
    x->Pisz("02020103");
    x->Klawisze({"Return", "Return"});
    ASSERT_TRUE(x->FokusW("TKnrNormy", "gridWybor"));
    x->Klawisz("F6");
    ASSERT_TRUE(x->FokusW("TKnrOpisy2", "TRWRichEdit"));
    for (const std::string tekst : {"Mur", "Tynk"}) {
        x->Klawisz("alt+e");
        ASSERT_TRUE(x->CzekajNa("okna", "EDYCJA"));
        x->Klawisz("ctrl+End");
        x->Pisz(" " + tekst);
        x->Klawisze({"alt+s", "alt+x"});
        x->Pisz(" ąż");
        ASSERT_TRUE(x->FokusW("TKnrOpisy2", "TRWRichEdit")) << x->Sonda("okna");
        x->Klawisz("alt+a");
        ASSERT_TRUE(x->CzekajNa("okna", "Opisy robót - Wyszczególnienie")) << x->Sonda("okna");
        EXPECT_NE(x->Fokus().find(" " + tekst + " ąż"), std::string::npos) << x->Fokus();
    }
}

// Enter on a position, Enter up to its quantity, Shift+F6: its description typed and taken by
// Alt+A; the keyboard is back in the quantity, so Enter goes on to the end of the edit (it
// stayed in the grid, where Enter did nothing and Esc would have dropped the row with its
// description). Twice in one start.
TEST_F(XRoadTest, APositionsDescriptionWrittenWhileItIsEditedGivesTheKeyboardBack) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "opispozycji");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XOP00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    const std::string ilosc = PolePozycji(7);
    for (const std::string tekst : {"Ściana źródła", "Łuk nad wejściem"}) {
        SCOPED_TRACE(tekst);
        x->Klawisz("Return");
        ASSERT_TRUE(DoPolaPozycji(*x, 7)) << StanProgramu(*x);
        const std::string pole = x->Fokus();
        x->Klawisz("shift+F6");
        ASSERT_TRUE(x->CzekajNa("fokus", "RichEdit")) << x->Fokus();
        x->Pisz(tekst);
        x->Klawisz("alt+a");
        EXPECT_TRUE(x->CzekajNa("edytor", ilosc)) << x->Sonda("edytor");
        EXPECT_TRUE(x->CzekajNa("fokus", pole.substr(0, pole.find('|', pole.find('|') + 1) + 1)))
            << "before: " << pole << " now: " << x->Fokus();
        for (int i = 0; i < 4 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Return");
        EXPECT_TRUE(x->CzekajNa("edytor", "brak")) << StanProgramu(*x);
    }
}

}  // namespace
}  // namespace lurax::test
