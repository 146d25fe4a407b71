// The scaffolding working time reckoned from the row editor under a window manager: the
// reckoning window's Esc goes back to the marking of the positions that load the
// scaffolding, and the marking's Esc back to the scaffolding position's field.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <cstdio>
#include <string>

namespace lurax::test {
namespace {

std::string Pole(int n) { return "rodzaj=" + std::to_string(kRwPozycja) + " pole=" + std::to_string(n); }

// Enter through the new position's fields up to field `n`.
::testing::AssertionResult DoPola(TXRoad& x, int n) {
    for (int i = 0; i < 6 && !x.CzekajNa("edytor", Pole(n), 2000); ++i) x.Klawisz("Return");
    return x.CzekajNa("edytor", Pole(n), 3000);
}

// The reckoning shown: its warning that the size follows a position answered first.
::testing::AssertionResult Rusztowanie(TXRoad& x) {
    if (x.FokusW("TMsgOkienko", "*", 5000)) x.Klawisz("Return");
    return x.FokusW("TKosztRusztowanie", "TLurGrid");
}

// A norm without scaffolding, then one with it: the next position proposed is its scaffolding,
// whose quantity field F11 reckons from the positions marked (Insert); Enter shows the reckoning.
void OtworzRusztowanie(TXRoad& x) {
    ASSERT_TRUE(x.UruchomProgram()) << x.Blad();
    ZalozKonto(x, "ruszt");
    NowyKosztorys(x, "XRW00003");
    if (::testing::Test::HasFatalFailure()) return;
    x.Klawisz("F7");
    if (x.FokusW("TMsgOkienko", "*", 5000)) x.Klawisz("alt+p");
    for (const char* norma : {"0202010301", "0202010501"}) {
        ASSERT_TRUE(DoPola(x, 3));
        x.Pisz(norma);
        ASSERT_TRUE(DoPola(x, 7));
        x.Pisz("10");
        x.Klawisz("Return");
    }
    ASSERT_TRUE(DoPola(x, 7));
    x.Klawisze({"F11", "ctrl+Home", "Down", "Down", "Insert", "Return"});
    ASSERT_TRUE(Rusztowanie(x));
}

// Esc in the reckoning goes back to the marking, which Enter takes up again; the marking's
// Esc goes back to the scaffolding's quantity, so the position is still being added.
TEST_F(XRoadTest, EscInTheScaffoldingReckoningGoesBackToTheMarking) {
    OtworzRusztowanie(*x);
    if (HasFatalFailure()) return;
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid")) << x->Sonda("okna");
    EXPECT_EQ(x->Sonda("okna").find("Wyliczanie czasu pracy rusztowania"), std::string::npos);
    x->Klawisz("Return");
    ASSERT_TRUE(Rusztowanie(*x)) << "Enter did not take up the marking again";
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    x->Klawisz("Escape");
    EXPECT_TRUE(x->CzekajNa("edytor", Pole(7), 5000)) << "the scaffolding position was thrown away";
}

// The reckoning of one position's scaffolding has four rows: its window keeps the least
// height, 350, instead of the owner's whole height below its top; again when Enter in the
// marking shows it a second time.
TEST_F(XRoadTest, TheScaffoldingReckoningFitsItsFewRows) {
    OtworzRusztowanie(*x);
    if (HasFatalFailure()) return;
    for (int raz = 0; raz < 2; ++raz) {
        SCOPED_TRACE(raz);
        int l = 0, t = 0, w = 0, h = 0;
        const std::string okno = x->Sonda("prostokat formularz");
        ASSERT_EQ(std::sscanf(okno.c_str(), "%d %d %d %d", &l, &t, &w, &h), 4) << okno;
        EXPECT_EQ(h, 350) << okno;
        x->Zrzut("rusztowanie-" + std::to_string(raz));
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
        if (raz == 0) {
            x->Klawisz("Return");
            ASSERT_TRUE(Rusztowanie(*x));
        }
    }
}

// The probe's row of the reckoning ("brak" when the window is gone): its cells from the
// quantity on, for a link row, or the unit and the value, for the size and total rows.
std::string Wiersz(TXRoad& x, int n) {
    std::string odp = x.Sonda("rusztowanie");
    for (int i = 0; i < n && odp.find('\n') != std::string::npos; ++i) odp.erase(0, odp.find('\n') + 1);
    return odp.substr(0, odp.find('\n'));
}

// The reckoning's editors walked by keys: a quantity above the item's and a crew of 0 are
// refused, F10 brings the crew back, F6 shows the tables and Esc comes back to the field, Enter
// on the last field takes the row; a unit code other than 020 and 055 opens the unit list with
// both units in sight, the size is taken; Alt+A puts the total (sum x size), not the sum,
// into the scaffolding position, which Enter writes into the estimate.
TEST_F(XRoadTest, ScaffoldingReckoningEditorsReachThePosition) {
    OtworzRusztowanie(*x);
    if (HasFatalFailure()) return;
    ASSERT_NE(Wiersz(*x, 0).find("|10,000|25,00|3|0,85|9,804"), std::string::npos) << x->Sonda("rusztowanie");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("rusztowanie", "edytor=edPoz pole=4", 5000));
    x->Pisz("20");
    x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("rusztowanie", "edytor=edPoz pole=4 wartosci=20,000", 3000))
        << "a quantity above the item's";
    x->Pisz("5");
    x->Klawisz("Tab");
    ASSERT_TRUE(x->CzekajNa("rusztowanie", "edytor=edPoz pole=6 wartosci=5,000;", 5000));
    x->Pisz("0");
    x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("rusztowanie", "edytor=edPoz pole=6", 3000)) << "a crew of 0";
    x->Klawisz("F10");
    EXPECT_TRUE(x->FokusW("TKosztRusztowanie", "TLurLiczba"));
    EXPECT_NE(x->Fokus().find("|_3"), std::string::npos) << x->Fokus();
    x->Klawisz("Tab");
    ASSERT_TRUE(x->CzekajNa("rusztowanie", "edytor=edPoz pole=7", 5000));
    x->Klawisz("F6");
    ASSERT_TRUE(x->FokusW("TKnrOpisy2", "*"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztRusztowanie", "TLurLiczba"));
    EXPECT_TRUE(x->CzekajNa("rusztowanie", "edytor=edPoz pole=7", 3000));
    x->Pisz("1,5");
    x->Klawisz("Return");
    // 25 h for the item's 10, 5 of it counted: 12,5 h / (3 x 1,5).
    ASSERT_TRUE(x->CzekajNa("rusztowanie", "wiersz=2", 5000)) << "the row taken moves down to the size";
    EXPECT_NE(Wiersz(*x, 0).find("|5,000|12,50|3|1,50|2,778"), std::string::npos) << Wiersz(*x, 0);

    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("rusztowanie", "edytor=edWlk pole=7", 5000));
    x->Pisz("030");
    ASSERT_TRUE(x->FokusW("TKosztRusztowanie", "TLurListBox"));
    EXPECT_EQ(x->Sonda("uklad"), "ok\n") << "the unit list hides a unit";
    x->Klawisze({"Up", "Return"});
    ASSERT_TRUE(x->CzekajNa("rusztowanie", "edytor=edWlk pole=8", 5000));
    x->Pisz("3");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztRusztowanie", "TLurGrid"));
    EXPECT_EQ(Wiersz(*x, 2), "||||" + std::string("Wielkość rusztowania :|||szt|3,000"));
    EXPECT_EQ(Wiersz(*x, 3), "||||Czas pracy rusztowania :||||8,334");

    x->Klawisz("alt+a");
    ASSERT_TRUE(x->CzekajNa("edytor", Pole(7), 5000));
    EXPECT_TRUE(x->FokusW("TKosztorys", "TLurLiczba"));
    EXPECT_NE(x->Fokus().find("8,334"), std::string::npos) << "the quantity is not the total: " << x->Fokus();
    x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("kosztorys", "|8,334\n", 10000)) << "the total did not reach the estimate";
}

// Up and Down in the reckoning's row editors leave the row with what was typed, as the
// grid's arrows would: Down from the link's quantity takes 5 and moves on to the size row,
// Up from the size takes it and comes back to the link.
TEST_F(XRoadTest, ArrowsInTheScaffoldingEditorsTakeTheRowAndMove) {
    OtworzRusztowanie(*x);
    if (HasFatalFailure()) return;
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("rusztowanie", "edytor=edPoz pole=4", 5000));
    x->Pisz("5");
    x->Klawisz("Down");
    ASSERT_TRUE(x->CzekajNa("rusztowanie", "wiersz=2\n", 5000)) << x->Sonda("rusztowanie");
    EXPECT_NE(Wiersz(*x, 0).find("|5,000|12,50|"), std::string::npos) << Wiersz(*x, 0);
    EXPECT_TRUE(x->FokusW("TKosztRusztowanie", "TLurGrid"));

    // The unit's field walks its own list with the arrows: Up is tried in the size's field.
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("rusztowanie", "edytor=edWlk pole=7", 5000));
    x->Klawisz("Return");
    // Enter in the unit's field opens its list on the unit it holds; Enter there takes it.
    ASSERT_TRUE(x->FokusW("TKosztRusztowanie", "TLurListBox"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("rusztowanie", "edytor=edWlk pole=8", 5000)) << x->Sonda("rusztowanie");
    x->Klawisz("Up");
    EXPECT_TRUE(x->CzekajNa("rusztowanie", "wiersz=0\n", 5000)) << x->Sonda("rusztowanie");
    EXPECT_TRUE(x->FokusW("TKosztRusztowanie", "TLurGrid"));
}

}  // namespace
}  // namespace lurax::test
