// Typing a works description: Enter in the text being edited starts a new paragraph and keeps
// the editing open; only Alt+A takes the text, which the description then shows again.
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

}  // namespace
}  // namespace lurax::test
