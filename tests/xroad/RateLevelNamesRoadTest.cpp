// The names of the user's own overhead groups typed through the X server: the row editor shows
// a stored name with its Polish letters, both when a new group starts from the current one and
// when the group is corrected, and a letter typed into it is stored as typed; the block levels'
// editor shows their names so too.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {
namespace narzuty {

::testing::AssertionResult FokusZawiera(TXRoad& x, const std::string& fragment) {
    const std::string f = x.Fokus();
    if (f.find(fragment) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the focused field holds " << f << " instead of " << fragment;
}

// Cenniki > Narzuty kosztów, F3, F7 and an own level "AB12" (its name taken over), Esc; F9 and
// the new level chosen. F7, group "05" named "Łódź", accepted: the next new group starts from
// it and its name field reads "Łódź"; Esc drops it. Enter corrects group 05: the name reads
// "Łódź" again; " ż" typed at its end and the group accepted; corrected once more it reads
// "Łódź ż". F11, the block levels: a stored set's name reads with its letters in the editor.
TEST_F(XRoadTest, OverheadGroupNameKeepsItsLettersInTheEditor) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "jerzyk");
    ASSERT_TRUE(x->Menu("alt+c"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TCenNarzuty", "grid"));
    x->Klawisz("F3");
    ASSERT_TRUE(x->FokusW("TCenPoziomy", "grid"));
    x->Klawisz("F7");
    ASSERT_TRUE(x->FokusW("TCenPoziomy", "TLurEdit"));
    x->Pisz("AB12");
    ASSERT_TRUE(x->FokusW("TCenPoziomy", "TLurTekst"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TCenPoziomy", "grid"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TCenNarzuty", "grid"));
    x->Klawisz("F9");
    ASSERT_TRUE(x->FokusW("TPopupWindow", "*"));
    x->Klawisze({"Down", "Return"});
    ASSERT_TRUE(x->FokusW("TCenNarzuty", "grid"));

    x->Klawisz("F7");
    ASSERT_TRUE(x->FokusW("TCenNarzuty", "TLurEdit"));
    // Two digits fill the code and move on to the name.
    x->Pisz("05");
    ASSERT_TRUE(x->FokusW("TCenNarzuty", "TLurTekst"));
    x->Pisz("Łódź");
    x->Klawisze({"Return", "Return", "Return", "Return"});
    ASSERT_TRUE(x->FokusW("TCenNarzuty", "TLurEdit"));
    x->Pisz("06");
    ASSERT_TRUE(x->FokusW("TCenNarzuty", "TLurTekst"));
    EXPECT_TRUE(FokusZawiera(*x, "|Łódź"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TCenNarzuty", "grid"));

    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TCenNarzuty", "TLurTekst"));
    EXPECT_TRUE(FokusZawiera(*x, "|Łódź"));
    x->Klawisz("End");
    x->Pisz(" ż");
    x->Klawisze({"Return", "Return", "Return", "Return"});
    ASSERT_TRUE(x->FokusW("TCenNarzuty", "grid"));
    x->Klawisz("Up");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TCenNarzuty", "TLurTekst"));
    EXPECT_TRUE(FokusZawiera(*x, "|Łódź ż"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TCenNarzuty", "grid"));

    // F11: the block levels; the fourth set's name has a "ż" and reads so in its editor.
    x->Klawisz("F11");
    ASSERT_TRUE(x->FokusW("TCenPozBlok", "grid"));
    x->Klawisze({"Down", "Down", "Down", "Return"});
    ASSERT_TRUE(x->FokusW("TCenPozBlok", "TLurTekst"));
    EXPECT_TRUE(FokusZawiera(*x, "|Zestaw inżyn"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TCenPozBlok", "grid"));
}

}  // namespace narzuty
}  // namespace
}  // namespace lurax::test
