// The typed search of the key list, its drop-down placement, and the level selector's keys
// and merged sample.
#include "EditFixture.h"

#include "core/CpLiteral.h"
#include "ui/grid/LurListBox.h"
#include "ui/grid/WybZakres.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>

namespace lurax {
namespace {

// Records what the list boxes it puts on the form report. A new list clears neither record, so a
// test that builds a second one does that itself.
class ListBoxTest : public test::EditFixture {
protected:
    TLurListBox* List(std::vector<std::string> items) {
        auto* l = new TLurListBox(form.get());
        l->setGeometry(10, 10, 120, 100);
        l->SetItems(std::move(items));
        l->OnAccept = [this, l](QObject*) { accepted.push_back(l->GetSelectedKey()); };
        l->OnCancel = [this](QObject*) { ++cancels; };
        l->show();
        Focus(l);
        return l;
    }
    std::vector<std::string> accepted;
    int cancels = 0;
};

// A key is accepted once typed in full, without Enter. M begins both M2 and M3, so it only selects
// the upper one; 3 completes M3, which empties the typed part.
TEST_F(ListBoxTest, TypingAWholeKeyAcceptsIt) {
    TLurListBox* l = List({"SZT", "M3", "KG", "M2"});
    EXPECT_EQ(l->Items(), (std::vector<std::string>{"KG", "M2", "M3", "SZT"}));
    QTest::keyClick(l, 'm');
    EXPECT_EQ(l->TypedKey(), "M");
    EXPECT_EQ(l->GetSelectedText(), "M2");
    EXPECT_TRUE(accepted.empty());
    QTest::keyClick(l, '3');
    EXPECT_EQ(accepted, std::vector<std::string>{"M3"});
    EXPECT_EQ(l->TypedKey(), "");

    TLurListBox* single = List({"M"});
    accepted.clear();
    QTest::keyClick(single, 'm');
    EXPECT_EQ(accepted, std::vector<std::string>{"M"});
}

TEST_F(ListBoxTest, TypedKeyGrowsOnlyAlongKeysAndShrinksWithBackspace) {
    TLurListBox* l = List({"KG", "M2", "M3", "MB", "SZT"});
    QTest::keyClick(l, 'm');
    QTest::keyClick(l, 'x');  // continues no key
    EXPECT_EQ(l->TypedKey(), "M");
    QTest::keyClick(l, Qt::Key_Backspace);
    EXPECT_EQ(l->TypedKey(), "");
    QTest::keyClick(l, 's');
    // SZ fits only SZT, yet nothing is accepted: being the single match is not enough, the key
    // must be typed whole.
    QTest::keyClick(l, 'z');
    EXPECT_EQ(l->TypedKey(), "SZ");
    // An arrow drops the typed part and moves on from the row the search reached: from SZT, row 4
    // counted from 0, up to MB in row 3.
    QTest::keyClick(l, Qt::Key_Up);
    EXPECT_EQ(l->TypedKey(), "");
    EXPECT_EQ(l->GetSelectedText(), "MB");
    QTest::keyClick(l, Qt::Key_Return);
    EXPECT_EQ(accepted, std::vector<std::string>{"MB"});
    QTest::keyClick(l, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
}

TEST_F(ListBoxTest, KeyIsCutToCharCountAndTheOrderIsPolish) {
    TLurListBox* l = List({"ŻW - żwir"_cp, "ZB - zbiornik"_cp, "ŁK - łokieć"_cp, "LN - len"});
    // Set after the items are loaded, so the cut has to work on a filled list: "ZB - zbiornik"
    // then has the key ZB, and the second letter completes it.
    l->CharCount = 2;
    // The order is LN, ŁK, ZB, ŻW. Plain byte order would put ŁK behind ZB, because Ł lies outside
    // ASCII.
    EXPECT_EQ(l->Items()[1], "ŁK - łokieć"_cp);
    QTest::keyClick(l, 'z');
    QTest::keyClick(l, 'b');
    EXPECT_EQ(accepted, std::vector<std::string>{"ZB"});
}

// The list opens below if its height fits there, else above, else on the roomier side, cut to that
// room. In the second row 400 + 324 passes 420, so the top is 380 - 324 = 56; in the third, 210
// pixels below beat 190 above, so the height becomes 210.
TEST(DropDownPlace, OpensWhereItFits) {
    struct Case {
        int height, above, below, top, bottom;
        TDropDownPlace want;
    };
    const Case cases[] = {
        {100, 50, 70, 0, 400, {70, 100}},     // room below
        {324, 380, 400, 0, 420, {56, 324}},   // near the bottom: upwards
        {324, 190, 210, 0, 420, {210, 210}},  // fits nowhere, more room below
        {324, 250, 270, 0, 420, {0, 250}},    // fits nowhere, more room above
    };
    for (const Case& c : cases) {
        const TDropDownPlace p = DropDownPlace(c.height, c.above, c.below, c.top, c.bottom);
        EXPECT_EQ(p.Top, c.want.Top) << c.above;
        EXPECT_EQ(p.Height, c.want.Height) << c.above;
    }
}

TEST_F(ListBoxTest, DropDownAtUsesTheItemsHeight) {
    std::vector<std::string> items;
    for (int i = 0; i < 20; ++i) items.push_back("K" + std::to_string(10 + i));
    TLurListBox* l = List(items);
    form->resize(420, 500);
    l->DropDownAt(440, 460, nullptr);
    // Only 40 pixels of the form lie below 460, so the list opens upwards. QRect::bottom() is the
    // last pixel row inside, hence the + 1.
    EXPECT_EQ(l->geometry().bottom() + 1, 440);
    EXPECT_EQ(l->height(), 20 * l->ItemHeight() + 4);
}

// A blank in the first string blanks that position of the sample; any other character lets the
// sample through. In the first line positions 11, 12 and 15, counted from 0, lose their digits
// while the dash at 13 stays.
TEST(WybZakresMerge, BlanksThePositionsALevelLeavesOut) {
    EXPECT_EQ(ScalWzorZProbka(" .......__.  ._ ", " 201-01-01-01-00"), " 201-01-01-  -0 ");
    EXPECT_EQ(ScalWzorZProbka("____            ", " 201-01-01-01-00"), " 201            ");
    EXPECT_EQ(ScalWzorZProbka("___", " 201-01"), " 201-01");  // lengths differ: untouched
}

class WybZakresTest : public test::EditFixture {};

TEST_F(WybZakresTest, DigitChoosesAndAcceptsEscCancels) {
    auto* w = new TWybZakres(form.get());
    int accepted = 0, cancelled = 0;
    w->OnAkceptuj = [&](QObject*) { ++accepted; };
    w->OnAnuluj = [&](QObject*) { ++cancelled; };
    ASSERT_EQ(w->Lista()->count(), 4);
    EXPECT_EQ(w->Lista()->item(2)->text(), "3 - Tablice");
    EXPECT_EQ(w->width(), w->Lista()->geometry().right() + 1 + 8);

    w->Popup();
    QCoreApplication::processEvents();
    QTest::keyClick(w->Lista(), '3');
    // Digits count the levels from 1, Wybrany() from 0.
    EXPECT_EQ(w->Wybrany(), 2);
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(w->isVisible());

    w->Popup();
    QCoreApplication::processEvents();
    QTest::keyClick(w->Lista(), '7');  // no seventh level
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(w->Lista(), Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(w->isVisible());

    // An index past the end is pulled back to the last of the four levels.
    w->SetWybrany(9);
    EXPECT_EQ(w->Wybrany(), 3);
}

// Choosing or leaving gives the keyboard back to the control it came from, not to the next one
// in the chain, and the owner hears of it with the chooser already folded (its hints and focus
// are laid out for a window without it).
TEST_F(WybZakresTest, TheKeyboardGoesBackWhereItCameFrom) {
    auto* symbol = Add<QLineEdit>(QRect(10, 10, 150, 21));
    auto* siatka = Add<QLineEdit>(QRect(10, 40, 150, 21));
    auto* w = new TWybZakres(form.get());
    std::vector<bool> widocznyDlaWlasciciela;
    w->OnAkceptuj = w->OnAnuluj = [&](QObject*) { widocznyDlaWlasciciela.push_back(w->isVisible()); };
    for (const int klawisz : {int(Qt::Key_Escape), int(Qt::Key_Return), int('2')}) {
        SCOPED_TRACE(klawisz);
        Focus(siatka);
        w->Popup();
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->Lista()->hasFocus());
        QTest::keyClick(w->Lista(), Qt::Key(klawisz));
        QCoreApplication::processEvents();
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(siatka->hasFocus()) << "the keyboard is in the symbol: " << symbol->hasFocus();
    }
    // One entry for each of the three keys, false because the chooser is hidden before the owner
    // is called.
    EXPECT_EQ(widocznyDlaWlasciciela, std::vector<bool>(3, false));
}

// The chooser drops down over the window's labels and hides them: nothing of what lies under
// it shows through.
TEST_F(WybZakresTest, NothingUnderTheDroppedChooserShowsThrough) {
    auto* pod = new QLabel(form.get());
    // A label does not fill its background by default; without this there would be no red to show
    // through and the test would prove nothing.
    pod->setAutoFillBackground(true);
    QPalette czerwona = pod->palette();
    czerwona.setColor(QPalette::Window, Qt::red);
    pod->setPalette(czerwona);
    pod->setGeometry(0, 0, 400, 300);
    pod->show();
    auto* w = new TWybZakres(form.get());
    w->move(10, 10);
    w->Popup();
    QCoreApplication::processEvents();
    // The chooser's geometry is in the form's coordinates, as the form's grab() expects, so the
    // picture covers exactly the chooser's rectangle.
    const QImage obraz = form->grab(w->geometry()).toImage();
    int czerwonych = 0;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x) czerwonych += obraz.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_EQ(czerwonych, 0);
}

}  // namespace
}  // namespace lurax
