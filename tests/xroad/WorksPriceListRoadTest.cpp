// The works price list through the X server with a window manager: after a search, a step
// back and Esc the symbol entry shows the row the list stands on; opened as a picker from the
// item editor, one Esc gives the keyboard back to the editor.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <QThread>

#include <string>

namespace lurax::test {
namespace {
namespace cennik_robot {

void Otworz(TXRoad& x, const std::string& litera) {
    ASSERT_TRUE(x.Menu("alt+c"));
    x.Klawisz(litera);
    ASSERT_TRUE(x.FokusW("TKnrCennik", "gridKnr"));
}

std::string Cyfry(const std::string& s) {
    std::string c;
    for (char ch : s)
        if (ch >= '0' && ch <= '9') c += ch;
    return c;
}

// Cenniki > Cennik robót, F5 and a norm found by name, Enter at the hit, Backspace up to its
// table, Esc: the symbol entry opens with the table's symbol, not the catalogue the window
// opened at.
TEST_F(XRoadTest, WorksPriceListEscAfterASearchShowsTheCurrentSymbol) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "pliszka");
    if (HasFatalFailure()) return;
    Otworz(*x, "c");
    if (HasFatalFailure()) return;
    x->Klawisz("F5");
    ASSERT_TRUE(x->CzekajNa("fokus", "TKnrSzukaj|")) << x->Fokus();
    if (x->FokusW("TKnrSzukaj", "edSym", 1000)) x->Klawisz("alt+2");
    ASSERT_TRUE(x->FokusW("TKnrSzukaj", "edTxt"));
    x->Pisz("ławy");
    ASSERT_TRUE(x->CzekajNa("podpowiedz", "(1/"));
    const std::string p = x->Sonda("podpowiedz");
    const std::string norma = Cyfry(p.substr(0, p.find(' ')));
    ASSERT_GE(norma.size(), 8u) << p;
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKnrCennik", "gridNaz")) << x->Fokus();
    x->Klawisz("BackSpace");
    ASSERT_TRUE(x->CzekajNa("podpowiedz", "Wybierz tablic")) << x->Sonda("podpowiedz");
    ASSERT_TRUE(x->FokusW("TKnrCennik", "gridNaz")) << x->Fokus();
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKnrCennik", "edSymbol")) << x->Fokus();
    const std::string t = x->Sonda("tekst edSymbol");
    EXPECT_EQ(Cyfry(t.substr(0, t.find('|'))).substr(0, 8), norma.substr(0, 8)) << t << " after " << p;
    x->Klawisz("Escape");
}

// The works price list as a picker of a new position (F7, "Pozycja") of type "A", reached both
// ways: F4 at the symbol, and Enter at the empty symbol, which refuses it and opens the picker
// in its place. Either way the picker opens with the keyboard in its list and nothing over
// it (its own F4, the range chooser, stays shut); one Esc closes it and the keyboard is back
// at the symbol, the position still open. The type letter leaves its one-letter field by
// itself, so a letter and Enter are already the second way.
TEST_F(XRoadTest, WorksPricePickerFromTheItemEditorClosesWithOneEsc) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "dzwoniec");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRC00001");
    if (HasFatalFailure()) return;
    const std::string pole = "rodzaj=" + std::to_string(kRwPozycja) + " pole=";
    x->Klawisz("F7");
    if (x->FokusW("TMsgOkienko", "*", 5000)) x->Klawisz("alt+p");
    for (int i = 0; i < 6 && !x->CzekajNa("edytor", pole + "2", 2000); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", pole + "2", 3000)) << x->Sonda("edytor");
    x->Pisz("A");
    ASSERT_TRUE(x->CzekajNa("edytor", pole + "3", 3000)) << x->Sonda("edytor");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TLurNorma", 5000)) << x->Fokus();

    for (const char* klawisz : {"F4", "Return"}) {
        SCOPED_TRACE(klawisz);
        x->Klawisz(klawisz);
        ASSERT_TRUE(x->FokusW("TKnrCennik", "gridKnr", 5000)) << x->Fokus();
        QThread::msleep(1000);
        EXPECT_EQ(x->Sonda("podpowiedz").find("Wybierz zakres"), std::string::npos) << x->Sonda("podpowiedz");
        ASSERT_TRUE(x->FokusW("TKnrCennik", "gridKnr", 1000)) << x->Fokus();
        x->Klawisz("Escape");
        EXPECT_TRUE(x->FokusW("TKosztorys", "TLurNorma", 5000)) << "the keyboard stayed at " << x->Fokus();
        // A window that only lost the keyboard would still be listed.
        QThread::msleep(500);
        EXPECT_EQ(x->Sonda("okna").find("TKnrCennik"), std::string::npos) << x->Sonda("okna");
        EXPECT_TRUE(x->CzekajNa("edytor", pole + "3", 2000)) << x->Sonda("edytor");
    }
}

}  // namespace cennik_robot
}  // namespace
}  // namespace lurax::test
