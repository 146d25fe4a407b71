// The materials window against the reference service, driven by keys: browsing the levels,
// the price columns and the program's choice of them, the order by name, the picker's
// choice, adding an own material, price entry and deleting.
#include "CenMaterFixture.h"

#include "catalogs/zbCen.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"

#include <QPointer>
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

TEST_F(CenMaterTest, PriceColumnsAndTheProgramsChoice) {
    // Opened from the menu: every column choice is the program's.
    TCenMater* f = Otworz();
    const std::string c1 = f->Poziom(1), c2 = f->Poziom(2), c3 = f->Poziom(3);
    EXPECT_FALSE(c3.empty());
    f->UstawPoziom(2, "MA241R");
    EXPECT_EQ(*UstawieniaMater().PozCenMA[1], "MA241R");
    // A level is shown in one column at most: the other column goes off.
    f->UstawPoziom(1, "MA241R");
    EXPECT_EQ(f->Poziom(1), "MA241R");
    EXPECT_EQ(f->Poziom(2), "");
    EXPECT_EQ(f->gridhdr->Columns()[TCenMater::kCena2], " BRAK");
    EXPECT_EQ(*UstawieniaMater().PozCenMA[1], "");
    // The level file going away switches its column off.
    f->ZwolnijPoziom("MA241R");
    EXPECT_EQ(f->Poziom(1), "");
    f->close();
    Chwila();

    // An opener that fills the columns before the show leaves the program's choice alone.
    *UstawieniaMater().PozCenMA[0] = "MA241M";
    TCenMater* g = Otworz({}, false, [](TCenMater* w) { w->UstawPoziom(1, "MA000W"); });
    EXPECT_EQ(g->Poziom(1), "MA000W");
    g->UstawPoziom(3, "MA241R");
    EXPECT_EQ(*UstawieniaMater().PozCenMA[0], "MA241M");
    EXPECT_NE(*UstawieniaMater().PozCenMA[2], "MA241R");
}

TEST_F(CenMaterTest, OrderByNameShowsOldNamesAndReturns) {
    *UstawieniaMater().MaterNoweNazwy = true;
    TCenMater* f = Otworz("1520101");
    EXPECT_TRUE(f->rbNowe->isChecked());
    EXPECT_EQ(f->TekstKomorki(TCenMater::kNazwa), "  do zapraw");
    Klawisz(f->grid, Qt::Key_F6);
    EXPECT_EQ(f->Tryb(), M::kNazwa);
    EXPECT_TRUE(f->rbStare->isChecked());
    EXPECT_EQ(f->gridhdr->Selected(), 3);
    Klawisz(f->grid, Qt::Key_F6);
    EXPECT_EQ(f->Tryb(), M::kIndeks);
    EXPECT_TRUE(f->rbNowe->isChecked());
    // Choosing the new names while ordered by name goes back to the order by index.
    Klawisz(f->grid, Qt::Key_F6);
    ASSERT_EQ(f->Tryb(), M::kNazwa);
    f->rbNowe->click();
    EXPECT_EQ(f->Tryb(), M::kIndeks);
    // An article without a new name shows nothing of its own there (its old name is drawn grey).
    NaIndeks(f, "1540101");
    EXPECT_EQ(f->TekstKomorki(TCenMater::kNazwa), "");
}

TEST_F(CenMaterTest, PickerHandsBackAnArticleAndStaysOnAGroup) {
    std::string wybrany;
    TCenMater* f = Otworz("15101", true);
    f->PoWyborze = [&](TOknoKatalogu* w) { wybrany = w->SymbolWybrany; };
    EXPECT_TRUE(f->bPrzerzut->isVisible());
    EXPECT_EQ(Inde(f), "15101");
    Klawisz(f->grid, Qt::Key_F11);
    EXPECT_EQ(Inde(f), "1510101");
    EXPECT_TRUE(wybrany.empty());
    QPointer<TCenMater> p(f);
    Klawisz(f->grid, Qt::Key_F11);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(wybrany, "1510101");
    EXPECT_TRUE(p.isNull());

    // Esc closes without a choice.
    wybrany.clear();
    TCenMater* g = Otworz("1510101", true);
    g->PoWyborze = [&](TOknoKatalogu* w) { wybrany = w->SymbolWybrany; };
    Klawisz(g->grid, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wybrany.empty());
}

}  // namespace
}  // namespace lurax
