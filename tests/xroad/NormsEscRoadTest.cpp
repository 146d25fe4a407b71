// Esc in the norm picker typed through the X server: the picker that F4 opens from the item
// editor's empty symbol field closes with one Esc, also when the Esc is typed right after F4,
// before the picker has shown its catalogues; the keyboard goes back to the symbol field it
// came from, the position still open. The Esc that follows in the symbol field ends a change
// of the position and steps an added one back to its number.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <QThread>

namespace lurax::test {
namespace {
namespace esc_norm {

std::string Pole(int pole) { return "rodzaj=" + std::to_string(kRwPozycja) + " pole=" + std::to_string(pole); }

// The picker is gone and the keyboard is back in the position's symbol field.
::testing::AssertionResult Zamkniety(TXRoad& x) {
    if (!x.CzekajNa("fokus", "TKosztorys|", 5000))
        return ::testing::AssertionFailure() << "the keyboard stayed at " << x.Fokus();
    // A window that only lost the keyboard would still be listed.
    QThread::msleep(500);
    const std::string okna = x.Sonda("okna");
    if (okna.find("TKnrNormy") != std::string::npos)
        return ::testing::AssertionFailure() << "the norms window is still open: " << okna;
    if (!x.CzekajNa("edytor", Pole(3), 2000))
        return ::testing::AssertionFailure() << "the position left its symbol field: " << x.Sonda("edytor");
    return ::testing::AssertionSuccess();
}

// A new position in the estimate's empty group (F7, "Pozycja"), Enter up to its symbol field,
// left empty; F4 there opens the norm picker at the catalogues, one Esc closes it. The same
// with Esc typed at once after F4, as a practised user does when F4 was pressed by mistake.
TEST_F(XRoadTest, NormPickerFromAnEmptySymbolClosesWithOneEsc) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "zieba");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRE00002");
    if (HasFatalFailure()) return;
    x->Klawisz("F7");
    if (x->FokusW("TMsgOkienko", "*", 5000)) x->Klawisz("alt+p");
    for (int i = 0; i < 6 && !x->CzekajNa("edytor", Pole(3), 2000); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", Pole(3), 3000)) << x->Sonda("edytor");

    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TKnrNormy", "edSymbol")) << x->Fokus();
    x->Klawisz("Escape");
    EXPECT_TRUE(Zamkniety(*x)) << "after F4 and Esc";

    for (int proba = 0; proba < 3; ++proba) {
        x->KlawiszeOdRazu({"F4", "Escape"});
        ASSERT_TRUE(Zamkniety(*x)) << "after F4 and Esc typed at once, try " << proba;
    }
}

// The picker opened at a symbol in its list: the first Esc goes back to the picker's symbol,
// the second closes it.
::testing::AssertionResult ZamknijWybierak(TXRoad& x) {
    x.Klawisz("Escape");
    if (x.FokusW("TKnrNormy", "edSymbol", 3000)) x.Klawisz("Escape");
    return Zamkniety(x);
}

// Esc in the symbol field once the picker has closed follows the row's edit: a position being
// changed leaves the editor at once; an added one goes back to its first field, the number,
// and a second Esc gives up the add.
TEST_F(XRoadTest, EscAfterTheNormPickerLeavesAChangedPositionAndStepsBackInAnAddedOne) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "zebrowska");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRE00003", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;

    // The position just written is the current row: Enter changes it.
    x->Klawisz("Return");
    for (int i = 0; i < 4 && !x->CzekajNa("edytor", Pole(3), 2000); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", Pole(3), 3000)) << x->Sonda("edytor");
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TKnrNormy", "*")) << x->Fokus();
    ASSERT_TRUE(ZamknijWybierak(*x)) << "changed position";
    x->Klawisz("Escape");
    EXPECT_TRUE(x->CzekajNa("edytor", "brak", 5000)) << "changed position: " << x->Sonda("edytor");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid")) << x->Fokus();

    // An added position: its proposed symbol opens the picker at its list as well.
    x->Klawisz("F7");
    if (x->FokusW("TMsgOkienko", "*", 5000)) x->Klawisz("alt+p");
    for (int i = 0; i < 6 && !x->CzekajNa("edytor", Pole(3), 2000); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", Pole(3), 3000)) << x->Sonda("edytor");
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TKnrNormy", "*")) << x->Fokus();
    ASSERT_TRUE(ZamknijWybierak(*x)) << "added position";
    x->Klawisz("Escape");
    EXPECT_TRUE(x->CzekajNa("edytor", Pole(1), 5000)) << "added position: " << x->Sonda("edytor");
    x->Klawisz("Escape");
    EXPECT_TRUE(x->CzekajNa("edytor", "brak", 5000)) << "added position: " << x->Sonda("edytor");
}

}  // namespace esc_norm
}  // namespace
}  // namespace lurax::test
