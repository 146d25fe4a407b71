// The estimate type dialog through the X server with a window manager: its Alt keys choose
// its boxes and pairs although the main menu underlines some of the same letters.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {
namespace typ_kosztorysu {

// Alt+T opens the dialog; Alt+P, Alt+I, Alt+O and Alt+T check their type box, Alt+K switches
// the purchase costs: the keyboard stays in the dialog and no menu of the main window opens.
// Esc leaves the estimate as it was.
TEST_F(XRoadTest, EstimateTypeDialogTakesItsAltKeysBeforeTheMainMenu) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "kos");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRT00001");
    if (HasFatalFailure()) return;
    const std::string przed = x->Sonda("kosztorys");
    x->Klawisz("alt+t");
    ASSERT_TRUE(x->FokusW("TKosztTyp", "*"));
    const std::pair<const char*, const char*> pola[] = {{"alt+p", "&P R Z E D M I A R"},
                                                        {"alt+i", "Kosztorys &Inwestorski"},
                                                        {"alt+o", "Kosztorys &Ofertowy"},
                                                        {"alt+t", "Kosztorys &Tradycyjny"}};
    for (const auto& [klawisz, pole] : pola) {
        SCOPED_TRACE(klawisz);
        x->Klawisz(klawisz);
        EXPECT_TRUE(x->CzekajNa("fokus", std::string("TKosztTyp|QCheckBox|-|") + pole, 5000)) << StanProgramu(*x);
        EXPECT_EQ(x->Sonda("okna").find("top:QMenu"), std::string::npos) << x->Sonda("okna");
    }
    x->Klawisz("alt+k");
    EXPECT_TRUE(x->CzekajNa("fokus", "TKosztTyp|", 3000)) << StanProgramu(*x);
    EXPECT_EQ(x->Sonda("okna").find("top:QMenu"), std::string::npos) << x->Sonda("okna");
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    EXPECT_EQ(x->Sonda("kosztorys"), przed);
}

}  // namespace typ_kosztorysu
}  // namespace
}  // namespace lurax::test
