// The price search window over the materials and equipment windows: F5 opens it once per
// owner, a name start and words find the service's and the user's own records and move the
// owner's grid, the list groups the hits, and a new keystroke cancels the job before it.
#include "CenMaterFixture.h"

#include "prices/CenSprzet.h"
#include "prices/qt/uCenSprzet.h"
#include "prices/qt/uCenSzukaj.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"

#include <QCoreApplication>
#include <QTabBar>
#include <QThread>

namespace lurax {
namespace {

class CenSzukajTest : public test::CenMaterFixture {
protected:
    void SetUp() override {
        test::CenMaterFixture::SetUp();
        ResetUstawienSprzet();
        *UstawieniaSprzet().CenSzukajPodpowiedz = false;
        RejestrujOknaSprzetu();
    }
    void TearDown() override {
        for (const char* k : {"TCenSprzet", "TCenPoziomy", "TCenSzukaj"}) WindowFactory().Wyrejestruj(k);
        ResetUstawienSprzet();
        test::CenMaterFixture::TearDown();
        // A search worker ends on its own thread and is freed by a call queued back to this
        // one: let that run before the next test (and before the leak check at exit).
        for (int i = 0; i < 50; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
    }
    template <class T>
    T* Okno(T* f) {
        f->show();
        host->ActivateChild(f);
        Czekaj([f] { return f->Zbior()->Active(); });
        Chwila();
        f->grid->setFocus();
        return f;
    }
    TCenSzukaj* Szukaj(QWidget* grid) {
        Klawisz(grid, Qt::Key_F5);
        for (QWidget* w : host->findChildren<QWidget*>())
            if (auto* s = dynamic_cast<TCenSzukaj*>(w)) return s;
        return nullptr;
    }
    // Types the text and waits for the job it schedules.
    static void Wpisz(TCenSzukaj* s, const char* tekst) {
        const int przed = s->Wyniki_Przyjete;
        s->edSzukaj->setFocus();
        s->edSzukaj->SelectAll();
        QTest::keyClicks(s->edSzukaj, tekst);
        Czekaj([s, przed] { return s->Wyniki_Przyjete > przed && s->threadMgr.State() == 0; });
        Chwila();
    }
};

TEST_F(CenSzukajTest, EquipmentByWordsAndTheList) {
    TCenSprzet* f = Okno(TLurForm::Create<TCenSprzet>(host.get()));
    TCenSzukaj* s = Szukaj(f->grid);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Sprzet());
    EXPECT_EQ(s->tabs->count(), 3);
    // F5 again activates the same window.
    Klawisz(f->grid, Qt::Key_F5);
    int ile = 0;
    for (QWidget* w : host->findChildren<QWidget*>()) ile += dynamic_cast<TCenSzukaj*>(w) != nullptr;
    EXPECT_EQ(ile, 1);
    // A letter typed at the start of the index switches to the search by words; the
    // equipment has no long names, so a word search works there.
    s->UstawTryb(kSzukajIndeks);
    Wpisz(s, "uraw");
    EXPECT_EQ(s->Tryb(), kSzukajFragment);
    // The group and the subgroup match by their own names: each is a hit.
    ASSERT_EQ(s->Indeksy, (std::vector<std::string>{"5", "51", "51101"}));
    EXPECT_EQ(f->BiezacyIndeks(), "5");
    Klawisz(s->edSzukaj, Qt::Key_F3);
    EXPECT_EQ(f->BiezacyIndeks(), "51");
    Wpisz(s, "koparka");
    EXPECT_EQ(s->Indeksy, std::vector<std::string>{"11101"});
    // The list: the group and subgroup for context, the unit as the hit.
    Klawisz(s->edSzukaj, Qt::Key_F4);
    ASSERT_TRUE(s->pWyniki->isVisible());
    ASSERT_EQ(s->Wyniki.Count(), 3);
    EXPECT_EQ(s->tabs->currentIndex(), 2);
    EXPECT_EQ(s->Wyniki.Wpis(0).NrTrafienia, 0);
    EXPECT_EQ(s->Wyniki.Wpis(2).NrTrafienia, 1);
    Klawisz(s->lbox, Qt::Key_Backspace);
    EXPECT_FALSE(s->pWyniki->isVisible());
}

TEST_F(CenSzukajTest, MaterialsNameStartAndOwnRecordsWithQuotes) {
    auto* m = Okno(TLurForm::Create<TCenMater>(host.get()));
    RejestrujOknaMaterialow();
    TCenSzukaj* s = Szukaj(m->grid);
    ASSERT_NE(s, nullptr);
    s->UstawTryb(kSzukajPoczatek);
    Wpisz(s, "cem");
    ASSERT_FALSE(s->Indeksy.empty());
    EXPECT_EQ(m->Zbior()->FieldByName("INDE").AsString().substr(0, 7), s->Indeksy.front().substr(0, 7));
    // The user's own material is found among the service's; "%", "_" and a quote are text.
    s->UstawTryb(kSzukajFragment);
    Wpisz(s, "kotwa");
    EXPECT_EQ(s->Indeksy, std::vector<std::string>{"1599001+"});
    Wpisz(s, "o'b_%");
    EXPECT_TRUE(s->Indeksy.empty());
    WindowFactory().Wyrejestruj("TCenMater");
}

TEST_F(CenSzukajTest, ANewKeystrokeCancelsTheJobBeforeIt) {
    TCenSprzet* f = Okno(TLurForm::Create<TCenSprzet>(host.get()));
    TCenSzukaj* s = Szukaj(f->grid);
    ASSERT_NE(s, nullptr);
    s->UstawTryb(kSzukajFragment);
    s->edSzukaj->setFocus();
    QTest::keyClicks(s->edSzukaj, "ura");
    EXPECT_EQ(s->threadMgr.State(), 1);
    // Enter while a job waits does not close the window.
    QPointer<TCenSzukaj> okno(s);
    Klawisz(s->edSzukaj, Qt::Key_Return);
    EXPECT_FALSE(okno.isNull());
    const int przed = s->Wyniki_Przyjete;
    QTest::keyClicks(s->edSzukaj, "w");
    Czekaj([s, przed] { return s->Wyniki_Przyjete > przed && s->threadMgr.State() == 0; });
    // One result, for the whole text: the job of "ura" was cancelled before it started.
    EXPECT_EQ(s->Wyniki_Przyjete, przed + 1);
    EXPECT_EQ(s->Indeksy, (std::vector<std::string>{"5", "51", "51101"}));
}

}  // namespace
}  // namespace lurax
