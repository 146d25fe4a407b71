// The login dialog's name field typed with letters it does not take: the refused letters are
// named on the dialog's bar instead of vanishing without a word.
#include "XRoadKroki.h"

#include <string>
#include <utility>

namespace lurax::test {
namespace {

// "jóźek" keeps "jek" and the bar says why while the user types on; leaving the field puts
// the bar's hint back; the same again over the selected name. The dialog still signs up the
// name it kept.
TEST_F(XRoadTest, ALoginFieldSaysItRefusesPolishLetters) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ASSERT_TRUE(x->FokusW("TNetLogin", "*", 30000));
    x->Klawisz("alt+n");
    ASSERT_TRUE(x->FokusW("TNetLogin", "edUser"));
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "|ENTER - Dalej|", 5000)) << x->Sonda("podpowiedz");
    for (const auto& [wpis, zostaje] : {std::pair{"jóźek", "jek"}, std::pair{"ąbc", "bc"}}) {
        x->Klawisz("ctrl+a");
        x->Pisz(wpis);
        EXPECT_TRUE(x->CzekajNa("fokus", std::string("|") + zostaje + "\n", 5000)) << x->Fokus();
        EXPECT_TRUE(x->CzekajNa("podpowiedz", "Znak niedozwolony w loginie", 5000)) << x->Sonda("podpowiedz");
        x->Klawisz("Tab");
        ASSERT_TRUE(x->FokusW("TNetLogin", "edPass"));
        EXPECT_TRUE(x->CzekajNa("podpowiedz", "|ENTER - Dalej|", 5000)) << x->Sonda("podpowiedz");
        x->Klawisz("shift+Tab");
        ASSERT_TRUE(x->FokusW("TNetLogin", "edUser"));
    }
    x->Klawisz("Tab");
    ASSERT_TRUE(x->FokusW("TNetLogin", "edPass"));
    x->Pisz("Tajne!123");
    x->Klawisz("Tab");
    ASSERT_TRUE(x->FokusW("TNetLogin", "edPass2"));
    x->Pisz("Tajne!123");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("aktywne", "TMainForm", 60000)) << x->Sonda("okna");
}

// The dialog opens with the keyboard in the login field: what the user types at once lands
// there, not on the mode's radio button, and a refused "!" is said on the bar. Enter with the
// password still empty moves on to it.
TEST_F(XRoadTest, TheFirstKeysTypedLandInTheLoginField) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ASSERT_TRUE(x->FokusW("TNetLogin", "*", 30000));
    x->Pisz("Ala!");
    EXPECT_TRUE(x->CzekajNa("fokus", "|edUser|Ala\n", 5000)) << x->Fokus();
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "Znak niedozwolony w loginie", 5000)) << x->Sonda("podpowiedz");
    x->Pisz("1");
    EXPECT_TRUE(x->CzekajNa("fokus", "|edUser|Ala1\n", 5000)) << x->Fokus();
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TNetLogin", "edPass"));
}

}  // namespace
}  // namespace lurax::test
