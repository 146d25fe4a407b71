// A key that opens a drop-down or a list, and the key after it, typed in one burst through the
// X server (a key macro, a fast hand on a loaded machine): the second key goes to what the
// first one opens, never to the field the first was typed in. Esc closes the drop-down and
// leaves the row's edit where it was; Enter takes the line the drop-down stands on.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <QThread>

#include <string>
#include <vector>

namespace lurax::test {
namespace {
namespace seria {

// The keyboard settled in `okno` in a control whose class is `kontrolka`, and stays there: a
// drop-down or list opened late would take it after the first look. With `podpowiedz`, the
// hint bar reads it too (the field of a row editor).
::testing::AssertionResult Zostaje(TXRoad& x, const std::string& okno, const std::string& kontrolka,
                                   const std::string& podpowiedz = {}) {
    const std::string w = okno + "|" + kontrolka + "|";
    for (int krok = 0; krok < 2; ++krok) {
        if (!x.CzekajNa("fokus", w, krok == 0 ? 5000 : 100))
            return ::testing::AssertionFailure() << "the keyboard is at " << x.Fokus();
        if (!podpowiedz.empty() && x.Sonda("podpowiedz").find(podpowiedz) == std::string::npos)
            return ::testing::AssertionFailure()
                   << "the hint reads " << x.Sonda("podpowiedz") << " instead of " << podpowiedz;
        if (krok == 0) QThread::msleep(700);
    }
    return ::testing::AssertionSuccess();
}

// Back to the grid of `okno`, by Esc as often as it takes.
::testing::AssertionResult DoSiatki(TXRoad& x, const std::string& okno, const std::string& siatka) {
    for (int i = 0; i < 4 && !x.FokusW(okno, siatka, 1500); ++i) x.Klawisz("Escape");
    return x.FokusW(okno, siatka, 1500);
}

struct TPrzypadek {
    const char* klawisz;     // typed at once after the key that opens
    const char* kontrolka;   // where the keyboard is then
    const char* podpowiedz;  // what the hint bar says there ("" for no check)
};

// Cenniki > Narzuty kosztów, F11: the block levels. Enter corrects the current one, Tab goes
// to its works level, F4 and a key at once: Esc closes the drop-down and leaves the works level
// being edited; Enter takes the line and goes on to the composite works level. Each twice.
// Then twice a new level accepted with the next one's code typed at once.
TEST_F(XRoadTest, TheKeyTypedWithF4GoesToTheBlockLevelsChooser) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "kowalik");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+c"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TCenNarzuty", "grid"));
    x->Klawisz("F11");
    ASSERT_TRUE(x->FokusW("TCenPozBlok", "grid"));

    const std::string robot = "Podaj symbol poziomu cennika robót";
    const TPrzypadek przypadki[] = {{"Escape", "TLurEdit", "Podaj symbol poziomu cennika robót"},
                                    {"Return", "TLurEdit", "Podaj symbol poziomu cennika scalonego"}};
    for (int proba = 0; proba < 2; ++proba)
        for (const TPrzypadek& p : przypadki) {
            x->Klawisz("Return");
            ASSERT_TRUE(x->FokusW("TCenPozBlok", "TLurTekst"));
            x->Klawisz("Tab");
            ASSERT_TRUE(Zostaje(*x, "TCenPozBlok", "TLurEdit", robot));
            x->KlawiszeOdRazu({"F4", p.klawisz}, 0);
            EXPECT_TRUE(Zostaje(*x, "TCenPozBlok", p.kontrolka, p.podpowiedz))
                << "F4 and " << p.klawisz << " at once, try " << proba;
            ASSERT_TRUE(DoSiatki(*x, "TCenPozBlok", "grid"));
        }

    // A new level (F7, its code, Enter through its fields) accepted by the last Enter: the next
    // new level opens at once and takes the code typed with that Enter, then its name.
    for (const char* kody : {"4151", "4252"}) {
        const std::string kod(kody, 2), nastepny(kody + 2, 2);
        x->Klawisz("F7");
        ASSERT_TRUE(x->FokusW("TCenPozBlok", "TLurEdit"));
        x->Pisz(kod);
        ASSERT_TRUE(x->FokusW("TCenPozBlok", "TLurTekst"));
        x->Klawisze(std::vector<std::string>(8, "Return"));
        x->KlawiszeOdRazu({"Return", nastepny.substr(0, 1), nastepny.substr(1)}, 0);
        EXPECT_TRUE(Zostaje(*x, "TCenPozBlok", "TLurTekst", "Podaj nazwę poziomu blokowego"))
            << "Enter and " << nastepny << " at once after " << kod;
        ASSERT_TRUE(DoSiatki(*x, "TCenPozBlok", "grid"));
    }
}

// Enter in an empty unit code opens the list of units in its place. F7 in the estimate's
// reference units (F4 in the header row), Enter and a key at once: Esc closes the list and
// leaves the code to type; Enter takes the unit the list stands on and goes on to the quantity.
// Each twice.
TEST_F(XRoadTest, TheKeyTypedWithTheEnterThatOpensTheUnitsListGoesToTheList) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "dudek");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRE00041");
    if (HasFatalFailure()) return;
    x->Klawisze({"ctrl+Home", "Return", "F4"});
    ASSERT_TRUE(x->FokusW("TKosztJednOdn", "TLurGrid"));

    const TPrzypadek przypadki[] = {{"Escape", "TLurEdit", ""}, {"Return", "TLurLiczba", ""}};
    for (int proba = 0; proba < 2; ++proba)
        for (const TPrzypadek& p : przypadki) {
            x->Klawisz("F7");
            ASSERT_TRUE(Zostaje(*x, "TKosztJednOdn", "TLurEdit"));
            x->KlawiszeOdRazu({"Return", p.klawisz}, 0);
            EXPECT_TRUE(Zostaje(*x, "TKosztJednOdn", p.kontrolka))
                << "Enter and " << p.klawisz << " at once, try " << proba;
            ASSERT_TRUE(DoSiatki(*x, "TKosztJednOdn", "TLurGrid"));
        }
}

}  // namespace seria
}  // namespace
}  // namespace lurax::test
