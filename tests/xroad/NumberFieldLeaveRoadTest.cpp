// A number typed into a field and left by a click on another field stays what was typed, twice
// in one start; one left by the window's Alt letter is the one the window takes. The
// coefficients of a position, then the renumbering's start, through the X server as a user
// types and clicks; the coefficients opened while the position is edited.
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

TEST_F(XRoadTest, NumberTypedAndLeftByAClickOrAnAltLetterStays) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "liczby");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRL00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    x->Klawisz("F9");
    ASSERT_TRUE(x->FokusW("TKosztWspRMS", "edR")) << StanProgramu(*x);
    auto klik = [&](const std::string& pole) {
        int px = 0, py = 0;
        ASSERT_TRUE(SrodekKontrolki(*x, pole, px, py)) << pole;
        x->Klik(px, py);
        ASSERT_TRUE(x->FokusW("TKosztWspRMS", pole)) << StanProgramu(*x);
    };
    struct Wpis {
        const char *wpisz, *dalej, *zostaje;
    };
    for (const Wpis& w : {Wpis{"1,15", "edM", "1,150|"}, Wpis{"2,5", "edS", "2,500|"}}) {
        SCOPED_TRACE(w.wpisz);
        x->Pisz(w.wpisz);
        klik(w.dalej);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(x->CzekajNa("tekst edR", w.zostaje, 5000)) << x->Sonda("tekst edR");
        klik("edR");
        if (HasFatalFailure()) return;
    }
    x->Pisz("0,75");
    x->Klawisz("alt+a");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid")) << StanProgramu(*x);
    x->Klawisz("F9");
    ASSERT_TRUE(x->FokusW("TKosztWspRMS", "edR")) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("tekst edR", "0,750|", 5000)) << x->Sonda("tekst edR");
    x->Klawisz("Escape");

    // The renumbering's start typed and left by the step's Alt letter, twice.
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid")) << StanProgramu(*x);
    x->Klawisz("1");
    ASSERT_TRUE(x->FokusW("TKosztPrzenum", "*")) << StanProgramu(*x);
    for (const char* start : {"5", "7"}) {
        SCOPED_TRACE(start);
        x->Klawisz("alt+z");
        ASSERT_TRUE(x->FokusW("TKosztPrzenum", "edStart")) << StanProgramu(*x);
        x->Pisz(start);
        x->Klawisz("alt+c");
        ASSERT_TRUE(x->FokusW("TKosztPrzenum", "edInc")) << StanProgramu(*x);
        EXPECT_TRUE(x->CzekajNa("tekst edStart", std::string(start) + "|", 5000)) << x->Sonda("tekst edStart");
    }
    x->Klawisz("Escape");
}

// F9 while a position is edited (its quantity being typed) opens the coefficients of that
// position; R typed and taken by Alt+A goes with the row when its edit ends: F9 on the row
// afterwards shows it. Twice in one start.
TEST_F(XRoadTest, F9WhileAPositionIsEditedSetsItsCoefficients) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wspolczynniki");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XWE00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    const std::string ilosc = PolePozycji(7);
    for (const std::string wsp : {"2", "3,5"}) {
        SCOPED_TRACE(wsp);
        x->Klawisz("Return");
        ASSERT_TRUE(DoPolaPozycji(*x, 7)) << StanProgramu(*x);
        x->Klawisz("F9");
        ASSERT_TRUE(x->FokusW("TKosztWspRMS", "edR")) << StanProgramu(*x);
        x->Pisz(wsp);
        x->Klawisz("alt+a");
        ASSERT_TRUE(x->CzekajNa("edytor", ilosc)) << StanProgramu(*x);
        for (int i = 0; i < 4 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Return");
        ASSERT_TRUE(x->CzekajNa("edytor", "brak")) << StanProgramu(*x);
        ASSERT_TRUE(x->FokusW("TKosztorys", "grid")) << StanProgramu(*x);
        x->Klawisz("F9");
        ASSERT_TRUE(x->FokusW("TKosztWspRMS", "edR")) << StanProgramu(*x);
        EXPECT_TRUE(x->CzekajNa("tekst edR", (wsp == "2" ? "2,000" : "3,500") + std::string("|"), 5000))
            << x->Sonda("tekst edR");
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKosztorys", "grid")) << StanProgramu(*x);
    }
}

}  // namespace
}  // namespace lurax::test
