// The bill-of-quantities page of the price levels through the X server with a window manager:
// Alt+P, the underlined letter of "&P R Z E D M I A R", shows the page, where Alt+W drops the
// copy-out menu and "E" asks where to export the bill to ATH; Esc leaves each of them.
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

TEST_F(XRoadTest, BillPageByItsLetterAndTheCopyOut) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "mazur");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRB00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    // The copy-out is offered for an estimate opened again, not for one just made.
    x->Klawisz("ctrl+s");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    for (int i = 0; i < 3 && !x->CzekajNa("kosztorys", "brak", 1500); ++i) x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("kosztorys", "brak"));
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("o");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree"));
    x->Klawisz("End");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));

    x->Klawisz("p");
    ASSERT_TRUE(x->FokusW("TKosztPoziomy", "*"));
    x->Klawisz("alt+p");
    EXPECT_TRUE(x->FokusW("TKosztPoziomy", "TPanelEx", 5000));  // the page itself
    EXPECT_TRUE(x->CzekajNa("tekst btnPrzedmWykop", "|wl|widoczny", 5000));
    x->Klawisz("alt+w");
    ASSERT_TRUE(x->CzekajNa("modal", "QMenu", 5000));
    x->Klawisz("e");
    ASSERT_TRUE(x->CzekajNa("modal", "Eksport przedmiaru do formatu ATH", 8000)) << x->Sonda("modal");
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztPoziomy", "*", 5000));
    ASSERT_TRUE(WrocDoWierszy(*x));
    for (int i = 0; i < 3 && !x->CzekajNa("modal", "-||-", 1500); ++i) x->Klawisz("Return");
}

}  // namespace
}  // namespace lurax::test
