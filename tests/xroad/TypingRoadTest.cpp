// What the user types reaches the program: an own norm's symbol typed whole with its "+" in the
// norms window (twice in one start).
#include "XRoad.h"
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

// Normy > Normy proste, a new own norm's symbol typed with its "+" and Enter: the window goes to
// that norm and asks for its pattern; it does not hand the keyboard to the catalogue list,
// where the Enter would open the chapters of the first catalogue.
TEST_F(XRoadTest, AnOwnNormSymbolTypedWithItsPlusReachesTheNorm) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "plusnorma");
    if (HasFatalFailure()) return;
    for (const std::string symbol : {"020201030600+", "020201030700+"}) {
        SCOPED_TRACE(symbol);
        ASSERT_TRUE(x->Menu("alt+n"));
        x->Klawisz("n");
        ASSERT_TRUE(x->FokusW("TKnrNormy", "edSymbol"));
        x->Pisz(symbol);
        EXPECT_TRUE(x->FokusW("TKnrNormy", "edSymbol", 1500)) << "the symbol's last key left the field";
        x->Klawisz("Return");
        EXPECT_TRUE(x->CzekajNa("fokus", "edWzorzec|" + std::string(symbol).substr(0, 4))) << x->Sonda("siatka");
        for (int i = 0; i < 4 && x->CzekajNa("okna", "NORMY", 1500); ++i) x->Klawisz("Escape");
        ASSERT_FALSE(x->CzekajNa("okna", "NORMY", 1500)) << x->Sonda("okna");
    }
}

}  // namespace
}  // namespace lurax::test
