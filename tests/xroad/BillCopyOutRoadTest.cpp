// The bill-of-quantities page of the price levels through the X server with a window manager:
// a click on "P R Z E D M I A R" shows the page (Alt+P is the preset list the hint bar
// advertises), where Alt+W drops the copy-out menu and "E" asks where to export the bill to
// ATH; Esc leaves each of them.
#include "XRoadKroki.h"

#include <cstdio>
#include <string>

namespace lurax::test {
namespace {

TEST_F(XRoadTest, BillPageByItsBoxAndTheCopyOut) {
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
    ASSERT_TRUE(x->CzekajNa("prostokat cbPrzedm", " ", 5000));
    int l = 0, t = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(x->Sonda("prostokat cbPrzedm").c_str(), "%d %d %d %d", &l, &t, &w, &h), 4);
    x->Klik(l + 10, t + h / 2);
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
