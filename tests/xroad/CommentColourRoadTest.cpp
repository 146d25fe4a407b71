// The colour chooser of an estimate's comment, opened from the information window through the
// X server: it speaks Polish as the program's own windows do, and Esc gives the keyboard back
// to the comment.
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

TEST_F(XRoadTest, TheCommentsColourChooserSpeaksPolish) {
    ZapisanyKosztorys(*x, "kolor1", "XRK00001");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("o");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree"));
    x->Klawisz("space");
    ASSERT_TRUE(x->FokusW("TKosztInfo", "edKomentarz")) << StanProgramu(*x);
    int px = 0, py = 0;
    ASSERT_TRUE(SrodekKontrolki(*x, "btnKolor", px, py));
    x->Klik(px, py);
    ASSERT_TRUE(x->CzekajNa("modal", "QColorDialog|")) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("modal", "|Wybierz kolor|", 3000)) << x->Sonda("modal");
    x->Zrzut("comment-colour-chooser");
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztInfo", "edKomentarz")) << StanProgramu(*x);
}

}  // namespace
}  // namespace lurax::test
