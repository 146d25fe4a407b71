// Radio buttons as the X server shows them: in a group only the chosen button carries its
// dot, and the dot moves with the choice. Read from a picture of the screen, not from the
// buttons' state.
#include "XRoad.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdio>
#include <string>

namespace lurax::test {
namespace {
namespace kropki {

QRect Prostokat(const std::string& linia) {
    int l = 0, t = 0, w = 0, h = 0;
    if (std::sscanf(linia.c_str(), "%d %d %d %d", &l, &t, &w, &h) != 4) return {};
    return QRect(l, t, w, h);
}

// Dark pixels of the button's indicator: the square at the button's left as high as the
// button. The ring is the same on every button; the dot adds a patch of its own.
int Ciemne(const QImage& ekran, const QRect& przycisk) {
    int n = 0;
    const int bok = std::min(przycisk.height(), 20);
    const int gora = przycisk.top() + (przycisk.height() - bok) / 2;
    for (int y = gora; y < gora + bok; ++y)
        for (int x = przycisk.left(); x < przycisk.left() + bok; ++x)
            if (ekran.valid(x, y) && qGray(ekran.pixel(x, y)) < 110) ++n;
    return n;
}

// The chosen button's indicator holds clearly more dark pixels than the other's.
::testing::AssertionResult Kropka(TXRoad& x, const std::string& wybrany, const std::string& inny,
                                  const std::string& plik) {
    const QRect a = Prostokat(x.Sonda("prostokat " + wybrany)), b = Prostokat(x.Sonda("prostokat " + inny));
    if (a.isEmpty() || b.isEmpty()) return ::testing::AssertionFailure() << "the buttons are not shown";
    if (x.Sonda("zrzut " + plik) != "ok\n") return ::testing::AssertionFailure() << "no picture of the screen";
    const QImage ekran(QString::fromStdString(plik));
    const int na = Ciemne(ekran, a), nb = Ciemne(ekran, b);
    if (na >= nb + 12) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wybrany << " (chosen) has " << na << " dark pixels, " << inny << " " << nb;
}

// The sign-in dialog at the start: "Zaloguj" chosen first, then Alt+N chooses a new account.
TEST_F(XRoadTest, OnlyTheChosenRadioButtonShowsItsDot) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ASSERT_TRUE(x->FokusW("TNetLogin", "*", 30000));
    const std::string plik = x->home / "ekran.png";
    EXPECT_TRUE(Kropka(*x, "rbLoguj", "rbNoweKonto", plik));
    x->Klawisz("alt+n");
    ASSERT_TRUE(x->FokusW("TNetLogin", "edUser"));
    EXPECT_TRUE(Kropka(*x, "rbNoweKonto", "rbLoguj", plik));
    x->Zrzut("radio-dots");
}

}  // namespace kropki
}  // namespace
}  // namespace lurax::test
