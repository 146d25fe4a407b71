// The materials window against the reference service, driven by keys: browsing the levels,
// the price columns and the program's choice of them, the order by name, the picker's
// choice, adding an own material, price entry and deleting.
#include "CenMaterFixture.h"

#include "catalogs/zbCen.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"

#include <QRadioButton>
#include <QTabBar>

namespace lurax {
namespace {

using M = TZbMater;

class CenMaterTest : public test::CenMaterFixture {};

TEST_F(CenMaterTest, BrowsesTheLevelsByKeys) {
    TCenMater* f = Otworz();
    EXPECT_EQ(f->Tryb(), M::kIndeks);
    EXPECT_EQ(f->Caption(), "MATERIAŁY - Aktualizacja"_cp);
    Klawisz(f->grid, Qt::Key_Backspace);
    EXPECT_EQ(f->Tryb(), M::kPodgrupy);
    EXPECT_EQ(f->tabs->currentIndex(), 2);
    Klawisz(f->grid, Qt::Key_Left);
    Klawisz(f->grid, Qt::Key_Left);
    EXPECT_EQ(f->Tryb(), M::kGrupyGlowne);
    EXPECT_EQ(f->Caption(), "MATERIAŁY - Wybór"_cp);
    EXPECT_EQ(Inde(f), "15");
    Klawisz(f->grid, Qt::Key_Return);
    EXPECT_EQ(f->Tryb(), M::kGrupy);
    Klawisz(f->grid, Qt::Key_Down);
    EXPECT_EQ(Inde(f), "151");
    // Ctrl with a grid key does nothing.
    Klawisz(f->grid, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(f->Tryb(), M::kGrupy);
    Klawisz(f->grid, Qt::Key_Right);
    Klawisz(f->grid, Qt::Key_Right);
    EXPECT_EQ(f->Tryb(), M::kIndeks);
    std::string key;
    f->GetViewKey(key);
    EXPECT_EQ(key, "4");
    // The unit column shows units on the rows of the browse level only.
    f->UstawTryb(M::kPodgrupy);
    NaIndeks(f, "15101");
    EXPECT_EQ(f->TekstKomorki(TCenMater::kJednostka), "");
    f->UstawTryb(M::kIndeks);
    NaIndeks(f, "1510101");
    EXPECT_NE(f->TekstKomorki(TCenMater::kJednostka), "");
}

}  // namespace
}  // namespace lurax
