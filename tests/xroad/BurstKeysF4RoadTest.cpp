// Keys typed in one burst through the X server with a key whose effect comes after its own
// event (a field left by Enter, a list opened by a check that refused the field): the keys
// after it go where the first key took the keyboard, never to the field it was typed in.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <QThread>

#include <string>
#include <vector>

namespace lurax::test {
namespace {
namespace seria {

// The row editor settled in field `n` of the position with the keyboard at `fokus` (window,
// control class), and it stays so: a chooser opened late would take the keyboard after the
// first look.
::testing::AssertionResult Zostaje(TXRoad& x, int n, const std::string& fokus) {
    for (int krok = 0; krok < 2; ++krok) {
        if (!x.CzekajNa("edytor", PolePozycji(n), krok == 0 ? 5000 : 100))
            return ::testing::AssertionFailure() << "the row editor is at " << x.Sonda("edytor");
        if (!x.CzekajNa("fokus", fokus, krok == 0 ? 5000 : 100))
            return ::testing::AssertionFailure() << "the keyboard is at " << x.Fokus();
        if (krok == 0) QThread::msleep(700);
    }
    return ::testing::AssertionSuccess();
}

// A new position's symbol left by Enter unfinished: the symbol is refused and the norms
// catalogue opens to choose it. Enter and a key at once: the key goes to the catalogue, not to
// the symbol being left (where Esc would end the row's edit): Esc goes back from the
// catalogue's list to its symbol (or closes the catalogue when it opens there), the row's edit
// kept; Enter goes into the chapter of the list. Each twice.
TEST_F(XRoadTest, TheKeyTypedWithTheEnterAtAnUnfinishedSymbolGoesToTheNormsCatalogue) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "szpak");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRF00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;

    struct TPrzypadek {
        const char* klawisz;
        const char* fokus;  // where the keyboard is then (a symbol field of either window for Esc)
    };
    for (int proba = 0; proba < 2; ++proba)
        for (const TPrzypadek& p :
             {TPrzypadek{"Escape", "|TLurNorma|"}, TPrzypadek{"Return", "TKnrNormy|TLurGrid|gridWybor|"}}) {
            SCOPED_TRACE(std::string("Enter and ") + p.klawisz + " at once, try " + std::to_string(proba));
            x->Klawisz("F7");
            if (x->FokusW("TMsgOkienko", "*", 3000)) x->Klawisz("alt+p");
            ASSERT_TRUE(DoPolaPozycji(*x, 3)) << StanProgramu(*x);
            ASSERT_TRUE(x->CzekajNa("fokus", "TKosztorys|TLurNorma|", 3000)) << StanProgramu(*x);
            x->KlawiszeOdRazu({"Return", p.klawisz}, 0);
            EXPECT_TRUE(Zostaje(*x, 3, p.fokus)) << StanProgramu(*x);
            for (int i = 0; i < 5 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Escape");
            ASSERT_TRUE(WrocDoWierszy(*x));
        }
}

// The estimate's names (F12): a name, then Enter with "wies Żółć" typed at once: the name stays
// as it was and the text lands whole in the next field (which makes its first letter capital).
// Enter with Esc at once leaves the window by "Anuluj", the names as they were. Twice, in the
// customer's and the contractor's names.
TEST_F(XRoadTest, TextTypedWithTheEnterThatLeavesAFieldLandsInTheNextField) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "czyzyk");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRF00002");
    if (HasFatalFailure()) return;

    // A plain letter first: the X server hands it over with the Enter, where a letter on AltGr
    // would come after the modifier's own event.
    const std::vector<std::string> tekst = {"Return", "w",         "i",      "e",       "s",
                                            "space",  "Zabovedot", "oacute", "lstroke", "cacute"};
    for (const std::string strona : {"Zamaw", "Wykon"}) {
        SCOPED_TRACE(strona);
        const std::string pierwsze = "ed" + strona + "Nazwa1", drugie = "ed" + strona + "Nazwa2";
        x->Klawisz("F12");
        ASSERT_TRUE(x->FokusW("TKosztNazwyEdycja", "*"));
        for (int i = 0; i < 16 && !x->FokusW("TKosztNazwyEdycja", pierwsze, 500); ++i) x->Klawisz("Tab");
        ASSERT_TRUE(x->FokusW("TKosztNazwyEdycja", pierwsze)) << x->Fokus();
        EXPECT_EQ(x->Sonda("tekst edZamawNazwa2").substr(0, 1), "|") << "a name kept after Anuluj";
        x->Pisz("Gmina Lipno");
        x->KlawiszeOdRazu(tekst, 0);
        EXPECT_TRUE(x->CzekajNa("fokus", "TKosztNazwyEdycja|TLurTekst|" + drugie + "|", 5000)) << x->Fokus();
        EXPECT_TRUE(x->CzekajNa("fokus", "|" + drugie + "|Wies Żółć\n", 3000)) << x->Fokus();
        EXPECT_TRUE(x->CzekajNa("tekst " + pierwsze, "Gmina Lipno|", 100)) << x->Sonda("tekst " + pierwsze);

        // Enter in the second name moves on to the address; Esc typed with it cancels there.
        x->KlawiszeOdRazu({"Return", "Escape"}, 0);
        EXPECT_TRUE(x->FokusW("TKosztorys", "grid")) << StanProgramu(*x);
        EXPECT_FALSE(x->CzekajNa("okna", "TKosztNazwyEdycja", 500)) << x->Sonda("okna");
        ASSERT_TRUE(WrocDoWierszy(*x));
    }
}

}  // namespace seria
}  // namespace
}  // namespace lurax::test
