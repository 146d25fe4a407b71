// The excavation parameters of a new position and the type letter's choice list, through the
// X server with a window manager: where the keyboard lands and where Enter takes it.
#include "XRoadKroki.h"

#include <cstdio>
#include <string>

#include <QRect>

namespace lurax::test {
namespace {

// A new position (F7, positions asked for with Alt+P) whose editor stands at the field given.
void NowaPozycja(TXRoad& x, int pole) {
    x.Klawisz("F7");
    if (x.FokusW("TMsgOkienko", "*", 5000)) x.Klawisz("alt+p");
    const std::string cel = "rodzaj=" + std::to_string(kRwPozycja) + " pole=" + std::to_string(pole);
    for (int i = 0; i < 6 && !x.CzekajNa("edytor", cel, 2000); ++i) x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("edytor", cel, 3000)) << StanProgramu(x);
}

// A new estimate's new position of type W, its editor at the norm's symbol.
void PozycjaWykopu(TXRoad& x, const std::string& konto, const std::string& symbol) {
    ZalozKonto(x, konto);
    if (::testing::Test::HasFatalFailure()) return;
    NowyKosztorys(x, symbol);
    if (::testing::Test::HasFatalFailure()) return;
    NowaPozycja(x, 2);
    if (::testing::Test::HasFatalFailure()) return;
    x.Pisz("W");
    const std::string pole3 = "rodzaj=" + std::to_string(kRwPozycja) + " pole=3";
    for (int i = 0; i < 3 && !x.CzekajNa("edytor", pole3, 2000); ++i) x.Klawisz("Return");
}

// A key that is no type letter drops the type list with its first item chosen: Enter takes it
// and the keyboard goes back to the position's fields.
TEST_F(XRoadTest, TypeListOpenedByAForeignKeyTakesEnter) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wykop1");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRX00001");
    if (HasFatalFailure()) return;
    NowaPozycja(*x, 2);
    if (HasFatalFailure()) return;
    x->Pisz("0");
    ASSERT_TRUE(x->FokusW("TKosztorys", "lbWyborEdytora")) << StanProgramu(*x);
    x->Klawisz("Return");
    // "N - norma" taken: the editor goes on to the norm's symbol.
    EXPECT_TRUE(x->CzekajNa("edytor", "rodzaj=" + std::to_string(kRwPozycja) + " pole=3", 5000)) << StanProgramu(*x);
    EXPECT_EQ(x->Fokus().find("lbWyborEdytora"), std::string::npos) << StanProgramu(*x);
}

// The whole excavation symbol opens the parameters window in its diameter field; Enter walks
// its fields in order, a zero depth is refused, a width left by Shift+Tab is kept, and Esc
// closes it, back to the position.
TEST_F(XRoadTest, ExcavationWindowEnterWalksItsFields) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    PozycjaWykopu(*x, "wykop2", "XRX00002");
    if (HasFatalFailure()) return;
    x->Pisz("10030010");
    ASSERT_TRUE(x->FokusW("TKosztNorB", "ed_d")) << StanProgramu(*x);
    // A depth of 0 is refused: Enter keeps the field until one is typed.
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztNorB", "ed_H")) << StanProgramu(*x);
    x->Klawisz("Return");
    EXPECT_TRUE(x->FokusW("TKosztNorB", "ed_H")) << StanProgramu(*x);
    x->Pisz("1,5");
    x->Klawisz("Return");
    EXPECT_TRUE(x->FokusW("TKosztNorB", "ed_S")) << StanProgramu(*x);
    // A width left backwards is kept: the depth left by Enter refreshes the fields.
    x->Pisz("1,2");
    x->Klawisz("shift+Tab");
    ASSERT_TRUE(x->FokusW("TKosztNorB", "ed_H")) << StanProgramu(*x);
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztNorB", "ed_S")) << StanProgramu(*x);
    EXPECT_EQ(x->Sonda("tekst ed_S").rfind("1,20|", 0), 0u) << x->Sonda("tekst ed_S");
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztorys", "*")) << StanProgramu(*x);
}

// The whole excavation symbol typed with no pause between the keys reaches the parameters
// window as it does typed at a person's pace (ExcavationWindowEnterWalksItsFields).
TEST_F(XRoadTest, ExcavationSymbolTypedAtOnceReachesItsWindowWhole) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    PozycjaWykopu(*x, "wykop4", "XRX00004");
    if (HasFatalFailure()) return;
    x->PiszOdRazu("10030010", 0);
    ASSERT_TRUE(x->FokusW("TKosztNorB", "*", 10000)) << StanProgramu(*x);
    EXPECT_NE(x->Sonda("okna").find("TKosztNorB|Parametry wykopu: A300-10-03-00-10"), std::string::npos)
        << x->Sonda("okna");
}

QRect Prostokat(TXRoad& x, const std::string& co) {
    int l = 0, t = 0, w = 0, h = 0;
    if (std::sscanf(x.Sonda("prostokat " + co).c_str(), "%d %d %d %d", &l, &t, &w, &h) != 4) return {};
    return QRect(l, t, w, h);
}

// The parameters window opens over the norm-symbol field, 50 pixels to its left, whole on the
// screen: the row stays where the user looks, not under a window in the middle of the estimate.
TEST_F(XRoadTest, ExcavationWindowOpensOverTheSymbolField) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    PozycjaWykopu(*x, "wykop3", "XRX00003");
    if (HasFatalFailure()) return;
    const QRect pole = Prostokat(*x, "fokus");
    ASSERT_FALSE(pole.isEmpty()) << StanProgramu(*x);
    x->Pisz("10030010");
    ASSERT_TRUE(x->FokusW("TKosztNorB", "ed_d")) << StanProgramu(*x);
    const QRect okno = Prostokat(*x, "formularz");
    ASSERT_FALSE(okno.isEmpty()) << StanProgramu(*x);
    EXPECT_EQ(okno.x(), pole.x() - 50) << "the field at " << pole.x() << "," << pole.y();
    EXPECT_EQ(okno.y(), pole.y()) << "the field at " << pole.x() << "," << pole.y();
    EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(okno)) << okno.x() << "," << okno.y();
    x->Zrzut("excavation-over-symbol");
}

}  // namespace
}  // namespace lurax::test
