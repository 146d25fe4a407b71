// The kit of the catalogue windows: the key grammar over key buttons, the service chords, the
// picker protocol's callbacks at destruction, the idle level loader and the delete question.
#include "support/LurFormFixture.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "support/ModalDriver.h"
#include "ui/LurBtn.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/okienko.h"

#include <QPushButton>

namespace lurax {
namespace {

class TOknoProby : public TOknoKatalogu {
protected:
    void FormCreate() override {
        lista = new QLineEdit(pFrame);
        inne = new QLineEdit(pFrame);
        przycisk = new TLurBtn(pFrame);
        przycisk->OnClick = [this](QObject*) { ++klikniecia; };
    }

public:
    QLineEdit *lista = nullptr, *inne = nullptr;
    TLurBtn* przycisk = nullptr;
    int klikniecia = 0;
};

class OknoKataloguTest : public test::LurFormFixture {};

TEST_F(OknoKataloguTest, KeysPressTheirButtonOnlyWhereTheyBelongAndWhenItWorks) {
    auto* f = Show(Make<TOknoProby>());
    TKlawiszeKatalogu k;
    int akcje = 0;
    k.Siatki({f->lista});
    k.Dodaj(Qt::Key_F7, {f->lista}, f->przycisk);
    k.Dodaj(Qt::Key_F6, {f->lista}, f->przycisk, ssShift);
    k.Dodaj(Qt::Key_Escape, {f->lista, f->inne}, [&] { ++akcje; });
    struct Case {
        QWidget* fokus;
        int key;
        TShiftState shift;
        bool enabled;
        bool consumed;
        int clicks;
    };
    const Case cases[] = {
        {f->lista, Qt::Key_F7, 0, true, true, 1},
        {f->lista, Qt::Key_F7, 0, false, true, 0},       // disabled: nothing, but the key is the window's
        {f->inne, Qt::Key_F7, 0, true, false, 0},        // another control: not this window's key
        {f->lista, Qt::Key_F6, ssShift, true, true, 1},  // the chord the entry names
        {f->lista, Qt::Key_F6, 0, true, false, 0},
        {f->lista, Qt::Key_F7, ssCtrl, true, true, 0},  // Ctrl with a grid key does nothing
        {f->inne, Qt::Key_F7, ssCtrl, true, false, 0},
    };
    for (const Case& c : cases) {
        f->przycisk->setEnabled(c.enabled);
        f->klikniecia = 0;
        EXPECT_EQ(k.Obsluz(c.fokus, c.key, c.shift), c.consumed) << c.key << " " << c.shift;
        EXPECT_EQ(f->klikniecia, c.clicks) << c.key << " " << c.shift;
    }
    EXPECT_TRUE(k.Obsluz(f->inne, Qt::Key_Escape, 0));
    EXPECT_EQ(akcje, 1);
}

TEST(AkordySerwisowe, CtrlF12TogglesAndCtrlSBeforeItTheSecondLevel) {
    TCustomLurEdit::Beep = [] {};
    TAkordySerwisowe a;
    EXPECT_EQ(a.Klawisz(Qt::Key_F12, 0), 0);
    EXPECT_EQ(a.Klawisz(Qt::Key_F12, ssCtrl), 1);
    EXPECT_TRUE(a.Poziom1());
    EXPECT_EQ(a.Klawisz(Qt::Key_S, ssCtrl), -1);
    EXPECT_EQ(a.Klawisz(Qt::Key_F12, ssCtrl), 2);
    EXPECT_TRUE(a.Poziom2());
    // Another key between the prefix and the chord: only the first level toggles.
    EXPECT_EQ(a.Klawisz(Qt::Key_S, ssCtrl), -1);
    EXPECT_EQ(a.Klawisz(Qt::Key_A, 0), 0);
    EXPECT_EQ(a.Klawisz(Qt::Key_F12, ssCtrl), 1);
    EXPECT_FALSE(a.Poziom1());
    EXPECT_FALSE(a.Poziom2());  // the second level goes with the first
    TCustomLurEdit::Beep = nullptr;
}

TEST_F(OknoKataloguTest, PickerCallbacksRunAtDestructionEvenWhenOneFails) {
    std::vector<std::string> wywolania;
    auto* a = Show(Make<TOknoProby>());
    a->PoWyborze = [&](TOknoKatalogu* w) { wywolania.push_back("wybor " + w->SymbolWybrany); };
    a->PoZamknieciu = [&](void* dane, TOknoKatalogu*) { wywolania.push_back(dane ? "koniec z danymi" : "koniec"); };
    a->Wybierz("0202-01-03-01-00");
    FlushDeletes();
    EXPECT_EQ(wywolania, (std::vector<std::string>{"wybor 0202-01-03-01-00", "koniec"}));

    // Closed without a choice: only the closing callback; a failing choice callback does not
    // keep the window or its closing callback from going.
    wywolania.clear();
    auto* b = Show(Make<TOknoProby>());
    int dane = 0;
    b->PoZamknieciuDane = &dane;
    b->PoWyborze = [&](TOknoKatalogu*) { wywolania.push_back("wybor"); };
    b->PoZamknieciu = [&](void* d, TOknoKatalogu*) { wywolania.push_back(d == &dane ? "koniec z danymi" : "?"); };
    b->close();
    FlushDeletes();
    EXPECT_EQ(wywolania, (std::vector<std::string>{"koniec z danymi"}));

    wywolania.clear();
    QPointer<TOknoProby> c = Show(Make<TOknoProby>());
    c->PoWyborze = [&](TOknoKatalogu*) { throw EAbort(); };
    c->PoZamknieciu = [&](void*, TOknoKatalogu*) { wywolania.push_back("koniec"); };
    c->Wybierz("X");
    FlushDeletes();
    EXPECT_TRUE(c.isNull());
    EXPECT_EQ(wywolania, (std::vector<std::string>{"koniec"}));
}

TEST(LadowaczListy, StepsUntilCompleteAndAStepThatRestartsKeepsGoing) {
    int dane = 3, restart = 1;
    TLadowaczListy* l = nullptr;
    TLadowaczListy ladowacz([&] {
        if (dane == 0 && restart-- > 0) {
            dane = 2;  // the step moved to another level: its list starts anew
            l->Start();
            return false;
        }
        return dane-- > 0;
    });
    l = &ladowacz;
    EXPECT_TRUE(ladowacz.Kompletna());
    EXPECT_FALSE(ladowacz.Krok());
    ladowacz.Start();
    EXPECT_FALSE(ladowacz.Kompletna());
    // 3 entries, the restart, 2 entries, the end.
    EXPECT_EQ(ladowacz.DoKonca(), 7);
    EXPECT_TRUE(ladowacz.Kompletna());
    ladowacz.Start(true);
    EXPECT_EQ(ladowacz.DoKonca(), 0);
}

// The delete question is the Tak/Nie box standing just below the current row, which shows red
// meanwhile; Esc and "Nie" refuse, "Tak" agrees, and the row's colour comes back each time.
TEST(PotwierdzUsuniecie, AsksTakNieJustBelowTheRowShownInRed) {
    test::ModalGuard guard;
    TOkienkoPrompter prawdziwy;
    SetPrompter(&prawdziwy);
    TLurGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(20);
    grid.SetDefaultRowHeight(20);
    grid.SetOptions(grid.Options() | goRowSelect);
    grid.setGeometry(60, 40, 300, 420);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.SetRow(3);
    const TColor zwykly = grid.SelColor();
    const int dolWiersza = grid.viewport()->mapToGlobal(QPoint(0, GridRowTop(grid) + grid.RowHeights(3))).y();

    struct TPrzypadek {
        const char* odpowiedz;
        std::function<void(TMsgOkienko*)> zrob;
        bool tak;
    };
    const std::vector<TPrzypadek> przypadki = {
        {"Esc", [](TMsgOkienko* b) { QTest::keyClick(b, Qt::Key_Escape); }, false},
        {"Nie", [](TMsgOkienko* b) { b->btnNo->click(); }, false},
        {"Tak", [](TMsgOkienko* b) { b->btnOk->click(); }, true},
    };
    for (const TPrzypadek& p : przypadki) {
        SCOPED_TRACE(p.odpowiedz);
        bool widziany = false;
        test::WhenModal<TMsgOkienko>([&](TMsgOkienko* box) {
            widziany = true;
            EXPECT_FALSE(box->panTAK->isVisible());
            EXPECT_TRUE(box->btnOk->isVisible());
            EXPECT_TRUE(box->btnNo->isVisible());
            EXPECT_EQ(box->btnOk->text(), QString::fromUtf8("&Tak"));
            EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Potwierdź"));
            EXPECT_GT(box->geometry().top(), dolWiersza);
            EXPECT_LT(box->geometry().top(), dolWiersza + 60);
            EXPECT_EQ(grid.SelColor(), TColor(0x0000FF));
            p.zrob(box);
        });
        EXPECT_EQ(PotwierdzUsuniecie(grid, "Czy na pewno usunąć ten środek ?"_cp), p.tak);
        EXPECT_TRUE(widziany);
        EXPECT_EQ(grid.SelColor(), zwykly);
    }
    SetPrompter(nullptr);
}

}  // namespace
}  // namespace lurax
