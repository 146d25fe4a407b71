// The materials window against the reference service, driven by keys: browsing the levels,
// the price columns and the program's choice of them, the order by name, the picker's
// choice, adding an own material, price entry and deleting.
#include "CenMaterFixture.h"

#include "catalogs/zbCen.h"
#include "catalogs/zbWlasne.h"
#include "core/Prompter.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/grid/WybZakres.h"
#include "ui/vcl/VclText.h"

#include <QColor>
#include <QImage>
#include <QListWidget>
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
    // A unit's name is shown as the unit table gives it: its exponent stays an exponent.
    NaIndeks(f, "1520101");
    EXPECT_EQ(ToQKodWewn(f->TekstKomorki(TCenMater::kJednostka)), QString::fromUtf8("m³"));
}

// F4 shows the level panel at the current tab with the keyboard in its list; a digit picks a
// level, Down and Enter another, Esc closes the panel alone and the window stays with the grid
// holding the keyboard.
TEST_F(CenMaterTest, TheLevelPanelPicksALevelAndClosesAloneOnEsc) {
    QPointer<TCenMater> f = Otworz();
    Klawisz(f->grid, Qt::Key_F4);
    ASSERT_TRUE(f->wybZakres->isVisible());
    EXPECT_EQ(f->wybZakres->Wybrany(), 3);
    EXPECT_EQ(QApplication::focusWidget(), f->wybZakres->Lista());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Chwila();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->wybZakres->isVisible());
    EXPECT_TRUE(f->grid->hasFocus());
    EXPECT_EQ(f->Tryb(), M::kIndeks);
    Klawisz(f->grid, Qt::Key_F4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
    Chwila();
    EXPECT_FALSE(f->wybZakres->isVisible());
    EXPECT_EQ(f->Tryb(), M::kGrupy);
    Klawisz(f->grid, Qt::Key_F4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Chwila();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->wybZakres->isVisible());
    EXPECT_EQ(f->Tryb(), M::kPodgrupy);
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

TEST_F(CenMaterTest, PickerCorrectionReachesTheOpenerWithTheRecordStored) {
    std::vector<std::string> zmiany;
    auto patrz = [&zmiany](TCenMater* f) {
        f->PoZmianie = [&zmiany](TOknoKatalogu* w) { zmiany.push_back(w->SymbolPoZmianie()); };
    };
    auto zamknij = [](TCenMater* f) {
        Klawisz(f->grid, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Closed without a change: the opener hears nothing.
    zamknij(Otworz("1510101", true, patrz));
    EXPECT_TRUE(zmiany.empty());

    // An own material added in the picker, then its name corrected there: the stored row
    // moves the cursor on, and the opener still gets the record that was corrected.
    TCenMater* f = Otworz("1510101", true, patrz);
    Klawisz(f->grid, Qt::Key_F7);
    Wpisz(f, "1234567");
    Klawisz(Pole(f), Qt::Key_Return);
    Wpisz(f, "020");
    Chwila();
    Wpisz(f, "Kotwa");
    Klawisz(Pole(f), Qt::Key_Return);
    Klawisz(Pole(f), Qt::Key_Escape);
    NaIndeks(f, "1234567+");
    f->Popraw(TCenMater::kNazwa, true);
    ASSERT_TRUE(f->Edycja());
    Wpisz(f, "Kotwa chemiczna");
    Klawisz(Pole(f), Qt::Key_Return);
    EXPECT_FALSE(f->Edycja());
    EXPECT_NE(Inde(f), "1234567+");
    EXPECT_TRUE(f->Zmieniono);
    zamknij(f);
    EXPECT_EQ(zmiany, std::vector<std::string>{"1234567+"});

    // A choice wins over a change made before it.
    zmiany.clear();
    f = Otworz("1234567+", true, patrz);
    f->Popraw(TCenMater::kNazwa, true);
    Wpisz(f, "Kotwa wklejana");
    Klawisz(Pole(f), Qt::Key_Return);
    NaIndeks(f, "1510101");
    Klawisz(f->grid, Qt::Key_F11);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(zmiany, std::vector<std::string>{"1510101"});
}

TEST_F(CenMaterTest, AddsAnOwnMaterialAndRefusesATakenIndex) {
    TCenMater* f = Otworz("1510101");
    Klawisz(f->grid, Qt::Key_F7);
    ASSERT_TRUE(f->Edycja());
    EXPECT_EQ(f->editor->ActiveField, TCenMater::kIndeks);
    // The index waits for the Enter the user types after its last digit, and that Enter goes
    // to the unit: it does not accept the unit copied from the row F7 was pressed on.
    Wpisz(f, "1234567");
    Chwila();
    EXPECT_EQ(f->editor->ActiveField, TCenMater::kIndeks) << "the index's last digit left the field";
    Klawisz(Pole(f), Qt::Key_Return);
    EXPECT_EQ(f->editor->WartosciPol()[TCenMater::kIndeks], "1234567+");
    ASSERT_EQ(f->editor->ActiveField, TCenMater::kJednostka);
    Wpisz(f, "020");
    Chwila();
    ASSERT_EQ(f->editor->ActiveField, TCenMater::kNazwa);
    Wpisz(f, "Kotwa chemiczna");
    Klawisz(Pole(f), Qt::Key_Return);
    // Stored; the next new row starts at once, and Esc drops it.
    ASSERT_TRUE(f->Edycja());
    EXPECT_TRUE(f->editor->NewRowMode());
    Klawisz(Pole(f), Qt::Key_Escape);
    EXPECT_FALSE(f->Edycja());
    f->Zbior()->Refresh();
    ASSERT_TRUE(f->Zbior()->FindKey({"1234567+"}));
    EXPECT_EQ(TrimRight(f->Zbior()->FieldByName("NAZWA").AsString()), "Kotwa chemiczna");
    EXPECT_EQ(Trim(f->Zbior()->FieldByName("SJM").AsString()), "020");

    // An index that exists ends the adding and shows the record that has it.
    NaIndeks(f, "1510101");
    Klawisz(f->grid, Qt::Key_F7);
    Wpisz(f, "1599001");
    Klawisz(Pole(f), Qt::Key_Return);
    EXPECT_FALSE(f->Edycja());
    EXPECT_EQ(Inde(f), "1599001+");
    // A malformed index keeps the field with its error.
    Klawisz(f->grid, Qt::Key_F7);
    Wpisz(f, "1234");
    Klawisz(Pole(f), Qt::Key_Return);
    EXPECT_TRUE(f->Edycja());
    EXPECT_EQ(f->editor->ActiveField, TCenMater::kIndeks);
    Klawisz(Pole(f), Qt::Key_Escape);
    EXPECT_FALSE(f->Edycja());
}

// The unit list (F4 on the unit field) drops down whole inside the window, over the row when
// the row stands low, and shows several units: never a list cut to one line by the window's
// foot.
TEST_F(CenMaterTest, TheUnitListShowsItsRowsInsideTheWindow) {
    for (int wysokosc : {600, 300}) {
        host->resize(900, wysokosc);
        TCenMater* f = Otworz("1510101");
        Klawisz(f->grid, Qt::Key_F7);
        ASSERT_TRUE(f->Edycja());
        Wpisz(f, "1234567");
        Klawisz(Pole(f), Qt::Key_Return);
        ASSERT_EQ(f->editor->ActiveField, TCenMater::kJednostka);
        Klawisz(Pole(f), Qt::Key_F4);
        Chwila();
        QListWidget* lista = f->findChild<QListWidget*>("lbJM");
        ASSERT_NE(lista, nullptr);
        ASSERT_TRUE(lista->isVisible());
        const QRect r = lista->geometry();
        EXPECT_TRUE(lista->parentWidget()->rect().contains(r)) << "window " << wysokosc << ": the list is cut";
        ASSERT_GT(lista->count(), 4);
        EXPECT_GE(lista->viewport()->height() / lista->sizeHintForRow(0), 4) << "window " << wysokosc;
        EXPECT_FALSE(r.intersects(QRect(f->editor->mapTo(lista->parentWidget(), QPoint()), f->editor->size())))
            << "window " << wysokosc << ": the list covers the row it serves";
        Klawisz(lista, Qt::Key_Escape);
        Klawisz(Pole(f), Qt::Key_Escape);
        f->close();
        Chwila();
    }
}

TEST_F(CenMaterTest, PriceEntryStoresDropsAndEnds) {
    *UstawieniaMater().PozCenMA[0] = "MA241R";
    *UstawieniaMater().PozCenMA[1] = "MA000W";
    *UstawieniaMater().PozCenMA[2] = "BRAK";
    TCenMater* f = Otworz("1510101");
    ASSERT_EQ(f->Poziom(2), "MA000W");
    Klawisz(f->grid, Qt::Key_F12);
    ASSERT_TRUE(f->WpisCen());
    EXPECT_EQ(f->Caption(), "MATERIAŁY - Wpisywanie Cen"_cp);
    ASSERT_TRUE(f->Edycja());
    EXPECT_EQ(f->editor->ActiveField, TCenMater::kCena2);
    // The column buttons' key caps show their keys (Shift+Tab, Tab): a cap with a white
    // label, not a blank one.
    auto biale = [](QWidget* w) {
        const QImage obraz = w->grab().toImage();
        int n = 0;
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x)
                if (QColor(obraz.pixel(x, y)).lightness() > 240) ++n;
        return n;
    };
    for (TLurBtn* b : {f->bPoprzKol, f->bNastKol}) {
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->Opis();
        TLurBtn pusty(b->parentWidget());
        pusty.SetOpis(b->Opis());
        pusty.SetTyp(sbPusty);
        pusty.SetKolor(b->Kolor());
        pusty.setGeometry(b->geometry());
        pusty.show();
        EXPECT_GT(biale(b), biale(&pusty) + 4) << b->Opis();
    }
    // Down after typing stores and moves to the next article.
    Wpisz(f, "12,5");
    Klawisz(Pole(f), Qt::Key_Down);
    EXPECT_EQ(Inde(f), "1520101");
    ASSERT_TRUE(f->Edycja());
    // Up after typing drops the typed value.
    Wpisz(f, "99");
    Klawisz(Pole(f), Qt::Key_Up);
    EXPECT_EQ(Inde(f), "1510101");
    EXPECT_EQ(f->TekstKomorki(TCenMater::kCena2), "12,50");
    NaIndeks(f, "1520101");
    EXPECT_EQ(f->TekstKomorki(TCenMater::kCena2), "");
    NaIndeks(f, "1510101");
    // A price typed into a service level is refused with the read-only message; the price
    // typed beside it into the own level is stored all the same.
    ASSERT_TRUE(f->Edycja());
    ASSERT_EQ(f->editor->ActiveField, TCenMater::kCena2);
    Wpisz(f, "13");
    QWidget* pole = Pole(f);
    QTest::keyClick(pole, Qt::Key_Tab, Qt::ShiftModifier);
    Chwila();
    ASSERT_EQ(f->editor->ActiveField, TCenMater::kCena1);
    Wpisz(f, "7");
    Klawisz(Pole(f), Qt::Key_Down);
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().text, TekstTylkoDoOdczytu());
    NaIndeks(f, "1510101");
    EXPECT_EQ(f->TekstKomorki(TCenMater::kCena1), "0,55");
    EXPECT_EQ(f->TekstKomorki(TCenMater::kCena2), "13,00");
    // Esc in the price field ends price entry; F12 twice returns to the normal mode.
    if (!f->Edycja()) Klawisz(f->grid, Qt::Key_Return);
    ASSERT_TRUE(f->Edycja());
    Klawisz(Pole(f), Qt::Key_Escape);
    EXPECT_FALSE(f->WpisCen());
    EXPECT_FALSE(f->Edycja());
    Klawisz(f->grid, Qt::Key_F12);
    ASSERT_TRUE(f->WpisCen());
    Klawisz(Pole(f) ? Pole(f) : f->grid, Qt::Key_F12);
    EXPECT_FALSE(f->WpisCen());
    EXPECT_EQ(f->Caption(), "MATERIAŁY - Aktualizacja"_cp);

    // The own level's price lasts: a new data set reads it back.
    TZbCenMA wlasny;
    wlasny.SetZbiorTabela("MA000W");
    wlasny.Open();
    EXPECT_DOUBLE_EQ(static_cast<double>(wlasny.Cena("1510101")), 13.0);
}

// In price entry Enter in a price stores the row at once, as Down does, and moves to the next
// article; Esc afterwards keeps what was stored.
TEST_F(CenMaterTest, PriceEntryEnterStoresTheRowAtOnce) {
    *UstawieniaMater().PozCenMA[0] = "MA000W";
    *UstawieniaMater().PozCenMA[1] = "MA241R";
    *UstawieniaMater().PozCenMA[2] = "BRAK";
    TCenMater* f = Otworz("1510101");
    Klawisz(f->grid, Qt::Key_F12);
    ASSERT_TRUE(f->Edycja());
    // The entry starts in the own level's column, not in the maker's level beside it.
    ASSERT_EQ(f->editor->ActiveField, TCenMater::kCena1);
    Wpisz(f, "95,5");
    Klawisz(Pole(f), Qt::Key_Return);
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_EQ(Inde(f), "1520101");
    if (Pole(f)) Klawisz(Pole(f), Qt::Key_Escape);
    EXPECT_FALSE(f->WpisCen());
    NaIndeks(f, "1510101");
    EXPECT_EQ(f->TekstKomorki(TCenMater::kCena1), "95,50");
    TZbCenMA wlasny;
    wlasny.SetZbiorTabela("MA000W");
    wlasny.Open();
    EXPECT_DOUBLE_EQ(static_cast<double>(wlasny.Cena("1510101")), 95.5);
}

// F12 starts in the second price column when the user can write its level, else in the first
// column whose level is the user's; with no own level shown, in the second column.
TEST_F(CenMaterTest, PriceEntryStartsInAColumnTheUserCanWrite) {
    struct Case {
        const char* poziomy[3];
        int pole;
    } cases[] = {
        {{"MA241R", "MA000W", "BRAK"}, TCenMater::kCena2},
        {{"MA241R", "MA241M", "MA000W"}, TCenMater::kCena3},
        {{"MA000W", "MA241M", "MA241R"}, TCenMater::kCena1},
        {{"MA241R", "MA241M", "BRAK"}, TCenMater::kCena2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.poziomy[0]) + " " + c.poziomy[1] + " " + c.poziomy[2]);
        for (int n = 0; n < 3; ++n) *UstawieniaMater().PozCenMA[n] = c.poziomy[n];
        TCenMater* f = Otworz("1510101");
        Klawisz(f->grid, Qt::Key_F12);
        ASSERT_TRUE(f->Edycja());
        EXPECT_EQ(f->editor->ActiveField, c.pole);
        Klawisz(Pole(f), Qt::Key_Escape);
        f->close();
        Chwila();
    }
}

TEST_F(CenMaterTest, DeletesOwnRecordsAskingForPricesOnce) {
    *UstawieniaMater().PozCenMA[0] = "MA000W";
    TCenMater* f = Otworz("1510101");
    // The service's records cannot be deleted outside the service mode.
    Klawisz(f->grid, Qt::Key_F8);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Usuwać można tylko dodane\rprzez siebie pozycje (z plusem)"_cp);
    // Two own materials with prices in the own level.
    for (const char* inde : {"1599101+", "1599102+"}) {
        if (!f->Zbior()->FindKey({inde})) {
            f->Zbior()->Append();
            f->Zbior()->FieldByName("INDE").SetAsString(inde);
            f->Zbior()->FieldByName("NAZWA").SetAsString("Kotwa");
            f->Zbior()->Post();
        }
        TZbCenMS* l = f->Zbior()->CennikKolumny(1);
        if (!l->Active()) l->Open();
        l->UstawCene(inde, 3);
    }
    f->Zbior()->Refresh();
    prompter.boxes.clear();
    prompter.answers = {mrTak, mrTak, mrTak};
    NaIndeks(f, "1599101+");
    Klawisz(f->grid, Qt::Key_F8);
    NaIndeks(f, "1599102+");
    Klawisz(f->grid, Qt::Key_F8);
    // Two delete questions, the price question once.
    ASSERT_EQ(prompter.boxes.size(), 3u);
    EXPECT_EQ(prompter.boxes[1].text, "Czy usuwać również ceny\rz aktywnych cenników ?"_cp);
    EXPECT_FALSE(f->Zbior()->FindKey({"1599101+"}));
    EXPECT_FALSE(f->Zbior()->FindKey({"1599102+"}));
    TZbCenMA wlasny;
    wlasny.SetZbiorTabela("MA000W");
    wlasny.Open();
    EXPECT_DOUBLE_EQ(static_cast<double>(wlasny.Cena("1599102+")), 0.0);
}

}  // namespace
}  // namespace lurax
