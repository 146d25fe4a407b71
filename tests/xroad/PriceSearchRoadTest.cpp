// The outside price search from the estimate window through the X server with a window
// manager: I on the use of a material opens the search for that use, its name as the name
// criterion, and Esc gives the keyboard back to the rows. This system has no client of the
// outside service, so the search says so when it opens and finds nothing; the transfer of a
// found price into the use is tested beside the estimate window's other price actions.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

TEST_F(XRoadTest, IOnAMaterialUseOpensTheOutsidePriceSearchForIt) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "szpak");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRI00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    // The position's inputs unfolded row by row, down to the first use of a material or of
    // equipment: there the search's button acts.
    x->Klawisz("Home");
    bool jest = false;
    for (int i = 0; i < 25 && !(jest = x->CzekajNa("tekst bAktICB", "|wl|", 700)); ++i) x->Klawisze({"Right", "Down"});
    ASSERT_TRUE(jest) << x->Sonda("tekst bAktICB");

    x->Klawisz("i");
    // Without the outside client the window says why when it opens, and stays.
    ASSERT_TRUE(x->FokusW("TMsgOkienko", "*", 10000)) << x->Fokus();
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("fokus", "TCenICB|", 10000)) << x->Fokus();
    const std::string nazwa = x->Sonda("tekst edNazwa");
    EXPECT_NE(nazwa.substr(0, 1), "|") << "the use's name is the name criterion: " << nazwa;

    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztorys", "grid", 10000)) << x->Fokus();
    EXPECT_EQ(x->Sonda("okna").find("TCenICB"), std::string::npos) << x->Sonda("okna");
}

// Cenniki > Intercenbud from the bare main window: a producer typed and Enter, with no source
// set up, shows the settings; Esc hides them and gives the keyboard back to the producer, which
// keeps what was typed, and Esc there closes the window. Twice in one start.
TEST_F(XRoadTest, EscFromTheSettingsGoesBackToTheProducerAndThenClosesThePriceSearch) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "sikora");
    if (HasFatalFailure()) return;
    for (int raz = 1; raz <= 2; ++raz) {
        SCOPED_TRACE("time " + std::to_string(raz));
        ASSERT_TRUE(x->Menu("alt+c"));
        x->Klawisz("i");
        ASSERT_TRUE(x->FokusW("TMsgOkienko", "*", 10000)) << x->Fokus();
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TCenICB", "edNazwa", 10000)) << x->Fokus();
        x->Klawisze({"Tab", "Tab"});
        ASSERT_TRUE(x->FokusW("TCenICB", "edProducent", 5000));
        x->Pisz("Żuraw-Łódź");
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TCenICB", "edUzytkownik", 10000)) << StanProgramu(*x);
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TCenICB", "edProducent", 5000)) << StanProgramu(*x);
        EXPECT_TRUE(x->CzekajNa("tekst edProducent", "Żuraw-Łódź", 1000)) << x->Sonda("tekst edProducent");
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TMainForm", "*", 5000)) << StanProgramu(*x);
        EXPECT_EQ(x->Sonda("okna").find("TCenICB"), std::string::npos) << x->Sonda("okna");
    }
}

}  // namespace
}  // namespace lurax::test
