// Normy > Wykaz powiązań KNR, F5: a whole own norm symbol typed into the test panel stays there
// and its ATH translation shows beside it, each time the panel is opened.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

TEST_F(XRoadTest, AWholeOwnSymbolTypedInTheAthTestShowsItsTranslation) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "testath");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisze({"Down", "Down", "Down", "Down", "Down", "Return"});
    for (const std::string symbol : {"020201030100", "020201030100"}) {
        SCOPED_TRACE(symbol);
        ASSERT_TRUE(x->FokusW("TKnrWykAth", "Grid")) << x->Fokus();
        x->Klawisz("F5");
        ASSERT_TRUE(x->FokusW("TKnrWykAth", "edSymS")) << x->Fokus();
        x->Pisz(symbol);
        // The translation comes a second after the last key.
        EXPECT_TRUE(x->CzekajNa("tekst edSymA", "KNR 2-02", 5000)) << x->Sonda("tekst edSymA");
        EXPECT_TRUE(x->FokusW("TKnrWykAth", "edSymS", 1000)) << "the full symbol left the test panel";
        x->Klawisz("Escape");
    }
}

}  // namespace
}  // namespace lurax::test
