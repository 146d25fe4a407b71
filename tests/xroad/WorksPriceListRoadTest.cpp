// The works price list through the X server with a window manager: after a search, a step
// back and Esc the symbol entry shows the row the list stands on.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {
namespace cennik_robot {

void Otworz(TXRoad& x, const std::string& litera) {
    ASSERT_TRUE(x.Menu("alt+c"));
    x.Klawisz(litera);
    ASSERT_TRUE(x.FokusW("TKnrCennik", "gridKnr"));
}

std::string Cyfry(const std::string& s) {
    std::string c;
    for (char ch : s)
        if (ch >= '0' && ch <= '9') c += ch;
    return c;
}

// Cenniki > Cennik robót, F5 and a norm found by name, Enter at the hit, Backspace up to its
// table, Esc: the symbol entry opens with the table's symbol, not the catalogue the window
// opened at.
TEST_F(XRoadTest, WorksPriceListEscAfterASearchShowsTheCurrentSymbol) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "pliszka");
    if (HasFatalFailure()) return;
    Otworz(*x, "c");
    if (HasFatalFailure()) return;
    x->Klawisz("F5");
    ASSERT_TRUE(x->CzekajNa("fokus", "TKnrSzukaj|")) << x->Fokus();
    if (x->FokusW("TKnrSzukaj", "edSym", 1000)) x->Klawisz("alt+2");
    ASSERT_TRUE(x->FokusW("TKnrSzukaj", "edTxt"));
    x->Pisz("ławy");
    ASSERT_TRUE(x->CzekajNa("podpowiedz", "(1/"));
    const std::string p = x->Sonda("podpowiedz");
    const std::string norma = Cyfry(p.substr(0, p.find(' ')));
    ASSERT_GE(norma.size(), 8u) << p;
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKnrCennik", "gridNaz")) << x->Fokus();
    x->Klawisz("BackSpace");
    ASSERT_TRUE(x->CzekajNa("podpowiedz", "Wybierz tablic")) << x->Sonda("podpowiedz");
    ASSERT_TRUE(x->FokusW("TKnrCennik", "gridNaz")) << x->Fokus();
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKnrCennik", "edSymbol")) << x->Fokus();
    const std::string t = x->Sonda("tekst edSymbol");
    EXPECT_EQ(Cyfry(t.substr(0, t.find('|'))).substr(0, 8), norma.substr(0, 8)) << t << " after " << p;
    x->Klawisz("Escape");
}

}  // namespace cennik_robot
}  // namespace
}  // namespace lurax::test
