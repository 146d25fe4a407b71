// The works price list beside a cost table marks its positions with the right mouse button,
// as its hint bar says: the marked position is then offered for pasting into the table.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <cstdio>
#include <string>

namespace lurax::test {
namespace {

// Inwestycje > PKRB, a new table; F9, "cennik ES,OB", Enter down to the positions; a right
// click on the first position with a unit, Alt+D: Ctrl+V in the table opens the paste menu.
TEST_F(XRoadTest, RightClickMarksAPositionOfTheWorksPriceListForThePaste) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "jerzyk");
    ASSERT_TRUE(NowaTabelaPkrb(*x, "KRB", "Łąka"));
    ASSERT_TRUE(PierwszaPozycjaCennikaPkrb(*x));
    int wiersz = -1, l = 0, t = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(x->Sonda("siatka gridNaz").c_str(), "wiersz=%d", &wiersz), 1);
    const std::string miejsce = x->Sonda("miejsce-wiersza gridNaz " + std::to_string(wiersz));
    ASSERT_EQ(std::sscanf(miejsce.c_str(), "%d %d %d %d", &l, &t, &w, &h), 4) << miejsce;
    x->Klik(l + w / 2, t + h / 2, 3);
    x->Klawisz("alt+d");
    ASSERT_TRUE(x->FokusW("TWkiPkrb", "TLurGrid"));
    x->Klawisz("ctrl+v");
    EXPECT_TRUE(x->CzekajNa("modal", "QMenu", 5000)) << StanProgramu(*x);
}

}  // namespace
}  // namespace lurax::test
