// The kit of the catalogue windows: the key grammar over key buttons, the service chords, the
// picker protocol's callbacks at destruction and the idle level loader.
#include "support/LurFormFixture.h"

#include "core/Exceptions.h"
#include "ui/LurBtn.h"
#include "ui/edit/LurEdit.h"
#include "ui/katalog/OknoKatalogu.h"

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

}  // namespace
}  // namespace lurax
