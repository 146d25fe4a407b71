// Esc in the norm picker typed through the X server: the picker that F4 opens from the item
// editor's empty symbol field closes with one Esc, also when the Esc is typed right after F4,
// before the picker has shown its catalogues; the keyboard goes back to the symbol field it
// came from, the position still open.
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

}  // namespace esc_norm
}  // namespace
}  // namespace lurax::test
