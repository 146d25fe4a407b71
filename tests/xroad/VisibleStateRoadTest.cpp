// What the user sees is what the program holds, through the X server with a window manager:
// windows that stay reachable after the start panel was used, rows that paint what they hold.
#include "XRoadKroki.h"

#include <string>
#include <utility>

namespace lurax::test {
namespace {
namespace widoczne {

bool Widoczne(TXRoad& x, const std::string& klasa) { return x.Sonda("okna").find(klasa + "|") != std::string::npos; }

// With the norms window open, "MENU" hides it and the start panel shows; a recent estimate
// opened from the panel brings the norms window back as well: it is listed, and Ctrl+Tab
// gives it the keyboard. Twice in one program start (the second time the estimate is open).
TEST_F(XRoadTest, AWindowOpenedFromTheStartPanelBringsTheHiddenWindowsBack) {
    ZapisanyKosztorys(*x, "panelowy", "XRP00001");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKnrNormy", "*"));
    for (int raz = 0; raz < 2; ++raz) {
        SCOPED_TRACE(raz);
        ASSERT_TRUE(x->Menu("alt+k"));
        x->Klawisze({"Left", "Return"});
        ASSERT_TRUE(x->FokusW("TMainForm", "*", 5000)) << StanProgramu(*x);
        EXPECT_FALSE(Widoczne(*x, "TKnrNormy")) << x->Sonda("okna");
        ASSERT_TRUE(x->KliknijPanel("Ostatni1"));
        ASSERT_TRUE(x->CzekajNa("kosztorys", "symbol=XRP00001"));
        if (x->CzekajNa("fokus", "TKosztPokaz|", 1500)) x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
        EXPECT_TRUE(x->CzekajNa("okna", "TKnrNormy|", 3000)) << x->Sonda("okna");
        EXPECT_TRUE(Widoczne(*x, "TKosztorys")) << x->Sonda("okna");
        x->Klawisz("ctrl+Tab");
        EXPECT_TRUE(x->FokusW("TKnrNormy", "*", 5000)) << StanProgramu(*x);
    }
}

// A unit typed into the reference units' editor: its code, then its quantity and Enter.
void Jednostka(TXRoad& x, const std::string& kod, const std::string& ilosc) {
    x.Klawisz("F7");
    ASSERT_TRUE(x.FokusW("TKosztJednOdn", "TLurEdit"));
    x.Pisz(kod);
    ASSERT_TRUE(x.FokusW("TKosztJednOdn", "TLurLiczba"));
    x.Pisz(ilosc);
    x.Klawisz("Return");
    ASSERT_TRUE(x.FokusW("TKosztJednOdn", "TLurGrid"));
}

// Three reference units, the last one current: a new unit's unknown code opens the unit list,
// Esc leaves the list and Esc gives the new row up; the three units are all still listed.
// Twice in one window.
TEST_F(XRoadTest, GivingUpANewReferenceUnitKeepsTheUnitsListed) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "jednostkowy");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRJ00001");
    if (HasFatalFailure()) return;
    x->Klawisz("ctrl+Home");
    x->Klawisz("Return");
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurGrid"));
    for (const auto& [kod, ilosc] : {std::pair{"020", "10"}, std::pair{"050", "20"}, std::pair{"060", "30"}}) {
        Jednostka(*x, kod, ilosc);
        if (HasFatalFailure()) return;
    }
    const std::string trzy = x->Sonda("wiersze");
    ASSERT_NE(trzy.find("060|"), std::string::npos) << trzy;
    for (int raz = 0; raz < 2; ++raz) {
        SCOPED_TRACE(raz);
        x->Klawisz("End");
        x->Klawisz("F7");
        ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurEdit"));
        x->Pisz("998");
        ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurListBox")) << StanProgramu(*x);
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurEdit")) << StanProgramu(*x);
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurGrid")) << StanProgramu(*x);
        EXPECT_EQ(x->Sonda("wiersze"), trzy);
    }
}

}  // namespace widoczne
}  // namespace
}  // namespace lurax::test
