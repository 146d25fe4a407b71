// The resource prices window driven by keys on a managed estimate: its first state (rows by
// value, current row by name, values panel), a price typed in the row editor changing the
// totals, the "$" key, and cancelling with and without the question, restoring the totals.
#include "estimate/dialogs/prices/uKosztCeny.h"

#include "OknoCenFixture.h"

#include "support/FakeWermatStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/ExpectKw.h"
#include "support/TekstyNaEkranie.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ProgramState.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "engine/WermatMgr.h"
#include "ui/HintBar.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

namespace lurax {
namespace {

class OknoCen : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        LurApplication::SetExceptionHandler([this](QObject*, std::exception_ptr) { ++bledy; });
        KatalogDanych = tmp.Path() + "/";
        mgr.Nowy("CEN00002");
        TWermat2& k = mgr.getWermat();
        test::PozycjaZeSrodkami(k, {{kTypRobocizna, "", "033", 30, 4, "Robotnicy"},
                                    {kTypMaterial, "1111111", "033", 10, 3, "Cement"},
                                    {kTypMaterial, "2222222", "033", 50, 1, "Piasek"},
                                    {kTypSprzet, "3333333", "033", 20, 1, "Betoniarka"}});
        k.Przelicz();
        host = std::make_unique<TTestHost>(QSize(1000, 700));
        host->show();
    }
    void TearDown() override {
        delete okno.data();
        host.reset();
        if (mgr.JestWermat()) mgr.ZamknijBezZapisu();
        LurApplication::SetExceptionHandler(nullptr);
        ResetProgramState();
    }
    static void Czekaj() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    TKosztCeny* Otworz(const std::string& nazwa = {}) {
        auto* f = TLurForm::Create<TKosztCeny>(host.get());
        okno = f;
        f->UstawMgr(&mgr, nullptr);
        f->NazwaSrodka = nazwa;
        f->OnAnuluj = [this] { ++anulowano; };
        f->show();
        host->ActivateChild(f);
        Czekaj();
        return f;
    }
    static void Klawisz(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key(key), mods);
        Czekaj();
    }
    std::vector<std::string> Kody() const {
        std::vector<std::string> w;
        for (const TWierszCen& r : okno->Wiersze().Wiersze)
            w.push_back(r.MaObiekt() ? r.Cena->Srodek()->Nazwa() : r.Kod);
        return w;
    }
    // The first row of the resource of this name; -1 when none.
    int Wiersz(const std::string& nazwa) const {
        const auto& w = okno->Wiersze().Wiersze;
        for (std::size_t i = 0; i < w.size(); ++i)
            if (w[i].MaObiekt() && w[i].Cena->Srodek()->Nazwa() == nazwa) return static_cast<int>(i);
        return -1;
    }
    Extended Razem() { return mgr.getWermat().Wartosci().WartosciPozRazem().Ogolem; }

    test::TempDir tmp;
    test::FakeWermatStore store;
    test::ScriptedPrompter prompter;
    TWermatMgr mgr;
    std::unique_ptr<TTestHost> host;
    QPointer<TKosztCeny> okno;
    int bledy = 0, anulowano = 0;
};

TEST_F(OknoCen, FirstShowListsRowsByValueAndPicksTheNamedResource) {
    TKosztCeny* f = Otworz("Cement");
    ASSERT_TRUE(f);
    // Materials by value, highest first: Piasek 100, Cement 60; "KZ" on an offer estimate.
    EXPECT_EQ(Kody(), (std::vector<std::string>{"R", "Robotnicy", "SR", "M", "Piasek", "Cement", "SM", "S",
                                                "Betoniarka", "SS", "KB", "KZ", "KP", "ZY", "RZ"}));
    EXPECT_EQ(f->grid->Row(), 5);
    EXPECT_TRUE(f->pWartosci->isVisible());
    Klawisz(f, Qt::Key_Escape);  // closes the panel, not the window
    EXPECT_FALSE(f->pWartosci->isVisible());
    ASSERT_TRUE(okno);
    Klawisz(f->grid, Qt::Key_T);
    EXPECT_TRUE(f->pWartosci->isVisible());
    Klawisz(f, Qt::Key_Escape);
    // Unticking materials hides their band, rows and the purchase-costs row.
    f->cbMater->setChecked(false);
    Czekaj();
    EXPECT_EQ(Kody(),
              (std::vector<std::string>{"R", "Robotnicy", "SR", "S", "Betoniarka", "SS", "KB", "KP", "ZY", "RZ"}));
    EXPECT_EQ(bledy, 0);
}

// With a price missing the price error list opens over the window by itself; the values panel
// then stays closed, not stacked between them, and opens on its key.
TEST_F(OknoCen, FirstShowWithMissingPricesLeavesTheValuesPanelToItsKey) {
    test::PozycjaZeSrodkami(mgr.getWermat(), {{kTypMaterial, "4444444", "033", 0, 2, "Kruszywo"}});
    mgr.getWermat().Przelicz();
    TKosztCeny* f = Otworz();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->pWartosci->isVisible());
    Klawisz(f->grid, Qt::Key_T);
    EXPECT_TRUE(f->pWartosci->isVisible());
}

TEST_F(OknoCen, TypedPriceChangesTotalsAndCancelAsksThenRestores) {
    const Extended przed = Razem();
    TKosztCeny* f = Otworz("Cement");
    ASSERT_EQ(f->grid->Row(), 5);
    Klawisz(f->grid, Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_TRUE(f->edit->isVisible());
    EXPECT_EQ(f->edit->ActiveField, 6);
    TCustomLurEdit* ed = f->edit->FieldEditor();
    ASSERT_NE(ed, nullptr);
    ed->selectAll();
    QTest::keyClicks(ed, "12,00");
    QTest::keyClick(ed, Qt::Key_Return);
    Czekaj();
    EXPECT_FALSE(f->edit->isVisible());
    EXPECT_TRUE(f->Zmieniono());
    mgr.getWermat().Przelicz();
    // Cement 3 x 2 units at 12 instead of 10: 12 more in direct costs.
    EXPECT_GT(Razem(), przed);

    prompter.answers = {mrNie};
    Klawisz(f->grid, Qt::Key_Escape);
    ASSERT_TRUE(okno);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Czy na pewno anulować zmiany ?"_cp);
    prompter.answers = {mrTak};
    Klawisz(f->grid, Qt::Key_Escape);
    EXPECT_FALSE(okno);
    EXPECT_EQ(anulowano, 1);
    mgr.getWermat().Przelicz();
    EXPECT_KW(Razem(), przed);
}

// Enter edits the whole row but starts on its price: what is typed first is the price, and
// the name is kept.
TEST_F(OknoCen, EnterStartsTheRowOnItsPrice) {
    TKosztCeny* f = Otworz("Cement");
    ASSERT_EQ(f->grid->Row(), 5);
    Klawisz(f->grid, Qt::Key_Return);
    ASSERT_TRUE(f->edit->isVisible());
    EXPECT_EQ(f->edit->ActiveField, 6);
    const std::string nazwa = f->edit->WartosciPol()[1];
    TCustomLurEdit* ed = f->edit->FieldEditor();
    ASSERT_NE(ed, nullptr);
    QTest::keyClicks(ed, "600");
    QTest::keyClick(ed, Qt::Key_Return);
    Czekaj();
    EXPECT_EQ(f->edit->WartosciPol()[1], nazwa);
    EXPECT_EQ(f->edit->WartosciPol()[6], "600,00");
    // The name is still editable in this mode, a Shift+Tab or two back.
    for (int i = 0; i < 4 && f->edit->ActiveField != 1 && f->edit->FieldEditor(); ++i) {
        QTest::keyClick(f->edit->FieldEditor(), Qt::Key_Tab, Qt::ShiftModifier);
        Czekaj();
    }
    EXPECT_EQ(f->edit->ActiveField, 1);
}

TEST_F(OknoCen, DollarKeyCountsAsAChangeAndCancelWithoutChangeDoesNotAsk) {
    TKosztCeny* f = Otworz("Cement");
    Klawisz(f->grid, Qt::Key_Escape);  // the values panel first
    ASSERT_TRUE(okno);
    Klawisz(f->grid, Qt::Key_Escape);
    EXPECT_FALSE(okno);
    EXPECT_TRUE(prompter.boxes.empty());

    mgr.getWermat().Przelicz();  // the restored copy is calculated afresh, as the estimate window does
    f = Otworz("Cement");
    ASSERT_GT(f->Wiersze().Wiersze.size(), 5u);
    TSrCenaT* cena = static_cast<TSrCenaT*>(f->Wiersze().Wiersze[5].Cena);
    QTest::keyClicks(f->grid, "$");
    Czekaj();
    EXPECT_EQ(cena->WM(), 4);
    EXPECT_TRUE(f->Zmieniono());
    prompter.answers = {mrTak};
    Klawisz(f->grid, Qt::Key_Escape);
    Klawisz(f->grid, Qt::Key_Escape);
    EXPECT_EQ(prompter.boxes.size(), 1u);
    EXPECT_FALSE(okno);
}

// F4 on the marker lists the markers and takes the keyboard from the row: the row stays open
// with the price typed before it, Esc in the list goes back to the marker, and a marker picked
// by its key goes into the row.
TEST_F(OknoCen, MarkersListKeepsTheRowAndItsTypedPrice) {
    TKosztCeny* f = Otworz("Cement");
    ASSERT_EQ(f->grid->Row(), 5);
    auto* cena = static_cast<TSrCenaT*>(f->Wiersze().Wiersze[5].Cena);
    Klawisz(f->grid, Qt::Key_Return);
    ASSERT_TRUE(f->edit->FieldEditor());
    QTest::keyClicks(f->edit->FieldEditor(), "12,34");
    QTest::keyClick(f->edit->FieldEditor(), Qt::Key_Return);
    Czekaj();
    ASSERT_EQ(f->edit->ActiveField, 8);
    for (const char* klawisz : {"Escape", "#"}) {
        SCOPED_TRACE(klawisz);
        QTest::keyClick(f->edit->FieldEditor(), Qt::Key_F4);
        Czekaj();
        ASSERT_TRUE(f->lbWyborWM && f->lbWyborWM->isVisible());
        ASSERT_TRUE(f->edit->isVisible()) << "the row closed under the list";
        if (std::string(klawisz) == "Escape") QTest::keyClick(f->lbWyborWM, Qt::Key_Escape);
        else QTest::keyClicks(f->lbWyborWM, klawisz);
        Czekaj();
        EXPECT_FALSE(f->lbWyborWM->isVisible());
        ASSERT_TRUE(f->edit->isVisible());
        EXPECT_EQ(f->edit->ActiveField, 8);
        EXPECT_TRUE(f->edit->FieldEditor() && f->edit->FieldEditor()->hasFocus());
        EXPECT_EQ(f->edit->WartosciPol()[6], "12,34");
    }
    EXPECT_EQ(f->edit->GetEditText(), "#");
    for (int i = 0; i < 4 && f->edit->isVisible() && f->edit->FieldEditor(); ++i) {
        QTest::keyClick(f->edit->FieldEditor(), Qt::Key_Return);
        Czekaj();
    }
    EXPECT_FALSE(f->edit->isVisible());
    EXPECT_KW(cena->Cena(), 12.34L);
    EXPECT_EQ(cena->WM(), 3);
}

// Names and units are kept in the internal letter code; the row editor over a material shows
// them as the grid does, in Polish letters.
TEST_F(OknoCen, RowEditorShowsTheNameInPolishLetters) {
    mgr.getWermat()
        .Srodki()
        .Znajdz(kTypMaterial, "1111111", "033", "Cement")
        ->setNazwa(NaKodWewn("Beton zwykły C16/20"_cp));
    TKosztCeny* f = Otworz(NaKodWewn("Beton zwykły C16/20"_cp));
    Klawisz(f->grid, Qt::Key_Return);
    ASSERT_TRUE(f->edit->isVisible());
    const QStringList teksty = test::TekstyOkna(*f);
    EXPECT_TRUE(teksty.join('|').contains(QString::fromUtf8("Beton zwykły C16/20"))) << teksty.join('|').toStdString();
    EXPECT_EQ(test::ObceLitery(teksty), QStringList());
}

// Shift+Enter edits the price alone on either side: Enter after the typed price closes the
// editor with the price taken, and the next Enter opens the row again, with no fault. On the
// investor side the material's rate column reads "————" (the price includes purchase costs).
TEST_F(OknoCen, ShiftEnterPriceClosesOnEnterOnBothSides) {
    for (const bool inwestorski : {false, true}) {
        SCOPED_TRACE(inwestorski ? "side I" : "side T");
        if (inwestorski) mgr.getWermat().setTypKosztorysu(TWermat2::kInwestorski);
        mgr.getWermat().Przelicz();
        TKosztCeny* f = Otworz("Cement");
        ASSERT_EQ(f->grid->Row(), 5);
        for (int raz = 0; raz < 2; ++raz) {
            const TSrCena* cena = f->Wiersze().Wiersze[f->grid->Row()].Cena;
            ASSERT_NE(cena, nullptr);
            Klawisz(f->grid, Qt::Key_Return, Qt::ShiftModifier);
            ASSERT_TRUE(f->edit->isVisible());
            ASSERT_EQ(f->edit->ActiveField, 6);
            if (inwestorski && raz == 0) {
                EXPECT_EQ(f->edit->WartosciPol()[8], std::string(4, '\x97'));
            }
            TCustomLurEdit* ed = f->edit->FieldEditor();
            ASSERT_NE(ed, nullptr);
            ed->selectAll();
            QTest::keyClicks(ed, raz == 0 ? "7,85" : "8,15");
            QTest::keyClick(ed, Qt::Key_Return);
            Czekaj();
            EXPECT_FALSE(f->edit->isVisible());
            EXPECT_KW(cena->Cena(), raz == 0 ? 7.85 : 8.15);
            // The next Enter opens the row, not a field of the closed one.
            Klawisz(f->grid, Qt::Key_Return);
            EXPECT_TRUE(f->edit->isVisible());
            Klawisz(f->edit->FieldEditor() ? static_cast<QWidget*>(f->edit->FieldEditor()) : f->edit, Qt::Key_Escape);
            EXPECT_FALSE(f->edit->isVisible());
        }
        EXPECT_EQ(bledy, 0);
        delete okno.data();
        Czekaj();
    }
}

// Enter edits the whole row: on the investor side the price's Enter walks on to the rate,
// which reads "————" (the price includes purchase costs); the Enters close the row with the
// price taken and no fault.
TEST_F(OknoCen, EnterWalksTheInvestorRowOverAnEmptyRate) {
    mgr.getWermat().setTypKosztorysu(TWermat2::kInwestorski);
    mgr.getWermat().Przelicz();
    TKosztCeny* f = Otworz("Cement");
    for (const char* cena : {"7,85", "8,15"}) {
        SCOPED_TRACE(cena);
        const TSrCena* c = f->Wiersze().Wiersze[f->grid->Row()].Cena;
        ASSERT_NE(c, nullptr);
        Klawisz(f->grid, Qt::Key_Return);
        ASSERT_TRUE(f->edit->isVisible());
        ASSERT_NE(f->edit->FieldEditor(), nullptr);
        f->edit->FieldEditor()->selectAll();
        QTest::keyClicks(f->edit->FieldEditor(), cena);
        // The price's Enter walks on over the rate and the other fields to the row's end.
        for (int i = 0; i < 5 && f->edit->isVisible() && f->edit->FieldEditor(); ++i)
            Klawisz(f->edit->FieldEditor(), Qt::Key_Return);
        EXPECT_FALSE(f->edit->isVisible());
        EXPECT_KW(c->Cena(), std::stod(std::string(cena).replace(1, 1, ".")));
        EXPECT_EQ(bledy, 0);
    }
}

// The mouse alone, no button held, tells in the hint bar what a column holds; a material's
// marker column says which marker it has.
TEST_F(OknoCen, MouseOverTheGridHintsTheColumn) {
    TKosztCeny* f = Otworz("Cement");
    const int w = f->grid->Row();
    static_cast<TSrCenaT*>(f->Wiersze().Wiersze[static_cast<std::size_t>(w)].Cena)->setWM(1);
    // Without a button held the window system sends moves only to a widget that tracks them.
    ASSERT_TRUE(f->grid->viewport()->hasMouseTracking());
    auto najedz = [&](int kol, int wiersz = -1) {
        const TGridRect r = f->grid->CellRect(kol, wiersz < 0 ? w : wiersz);
        const QPoint p((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        QMouseEvent ruch(QEvent::MouseMove, QPointF(p), QPointF(f->grid->viewport()->mapToGlobal(p)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f->grid->viewport(), &ruch);
        return f->hb->TextCenter();
    };
    EXPECT_EQ(najedz(1), "Nazwa środka"_cp);
    EXPECT_EQ(najedz(8), "Wyróżnik materiału (@ = materiał masowy)"_cp);
    EXPECT_EQ(najedz(9), "Cena jednostkowa za transport");
    EXPECT_EQ(najedz(5), "Ilość środka w tym kosztorysie"_cp);
    // A cell without a hint of its own does not keep the last one; labour has no comparison
    // price, so its source columns name no list.
    const int robocizna = Wiersz("Robotnicy");
    ASSERT_GE(robocizna, 0);
    EXPECT_EQ(najedz(9), "Cena jednostkowa za transport");
    EXPECT_EQ(najedz(9, robocizna), "ENTER - Poprawianie");
    for (int kol : {3, 4}) EXPECT_EQ(najedz(kol, robocizna), "ENTER - Poprawianie") << kol;
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// The comparison columns hold a price in the thousands as the price column does: drawn with
// the grid's font, right-aligned 4 pixels from the edge, nothing cut off.
TEST_F(OknoCen, ComparisonColumnsHoldThousands) {
    TKosztCeny* f = Otworz();
    const QFontMetrics fm(f->grid->font());
    const int tekst = fm.horizontalAdvance(ToQ(NumStr(2, 99999.99L)));
    for (int kol : {3, 6}) EXPECT_GE(f->grid->ColWidths(kol), tekst + 8) << kol;
}

}  // namespace
}  // namespace lurax
