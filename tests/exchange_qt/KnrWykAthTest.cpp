// The ATH mapping window against the reference service and its sample catalogue, driven
// offscreen by keys; the user's rows land in the account's own table.
#include "exchange/qt/uKnrWykAth.h"

#include "catalogs/zb.h"
#include "catalogs/zbWlasne.h"
#include "catalogs/zbWyk.h"
#include "core/CpLiteral.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"
#include "support/LurFormFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "support/SerwisLogowanie.h"
#include "support/TempDir.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurNorma.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

namespace lurax {
namespace {

class KnrWykAth : public test::LurFormFixture {
protected:
    void SetUp() override {
        test::LurFormFixture::SetUp();
        // Signing in comes before the window is made, as its rows come from the service. The
        // account's own folder is also set first, since corrections are written there.
        ASSERT_TRUE(test::ZalogujDoSerwisu(service));
        UstawKatalogiWlasne(konto.Path() + "/");
        okno = Show(Make<TKnrWykAth>());
        // Events are processed once so that the shown window settles, and again after the focus
        // request so that it takes effect before a test sends keys.
        QCoreApplication::processEvents();
        okno->Grid->setFocus();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The window has to be closed and really deleted before the catalogues it uses are
        // released and the session ends. okno is null when SetUp stopped early or when a test has
        // already seen the window destroyed.
        if (okno) okno->close();
        FlushDeletes();
        ZwolnijKatalogiWlasne();
        test::WylogujZSerwisu();
        test::LurFormFixture::TearDown();
    }
    void Klawisz(int key) {
        // Keys go to whichever widget has the focus, so they follow the window as the editor or a
        // test field opens. The grid is only the fallback.
        QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : okno->Grid;
        QTest::keyClick(w, static_cast<Qt::Key>(key));
        QCoreApplication::processEvents();
    }
    TZbWykAth& zb() { return okno->Zbior(); }
    // The ATH catalogues of the rows in the order shown.
    std::vector<std::string> Wiersze() {
        std::vector<std::string> w;
        // Walking the rows moves the same cursor the window uses, so the position is remembered
        // and restored afterwards.
        const int n = zb().ActiveRecNo();
        for (zb().First(); !zb().Eof(); zb().Next()) w.push_back(zb().PoleStr(1) + "|" + zb().PoleStr(5));
        zb().IdzDoNumeru(n);
        return w;
    }
    // Stops at the first match in the current order. "KNR 2-02" occurs twice in the sample, so in
    // the opening order this lands on the 01 row.
    void NaWiersz(const std::string& akat) {
        for (zb().First(); !zb().Eof(); zb().Next())
            if (zb().PoleStr(1) == akat) return;
        FAIL() << "no row " << akat;
    }
    // Editor fields count from 0 and table fields from 1: field 0 here is field 1 of the table,
    // and field 4 is field 5.
    void Wpisz(int pole, const std::string& tekst) { okno->Edytor->SetFieldValue(pole, tekst); }

    test::TServiceProcess service;
    test::TempDir konto;
    test::ScriptedPrompter prompter;
    TKnrWykAth* okno = nullptr;
};

TEST_F(KnrWykAth, OpensInOwnOrderAndSwitchesByKeyAndHeader) {
    EXPECT_EQ(okno->Porzadek(), 1);
    EXPECT_EQ(okno->Header->Selected(), 3);
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"KNR 2-01|02", "KNR 2-02|01", "KNR 2-02|02"}));
    // F6 switches to the other order, and the header mark moves with it from column 3 to column 0.
    Klawisz(Qt::Key_F6);
    EXPECT_EQ(okno->Porzadek(), 0);
    EXPECT_EQ(okno->Header->Selected(), 0);
    const TGridRect r = okno->Header->ColRect(5);
    // The click falls on column 5, yet column 3 becomes selected: the header marks the order's own
    // column and not the one clicked.
    QTest::mouseClick(okno->Header, Qt::LeftButton, {}, QPoint(r.Left + 3, 5));
    EXPECT_EQ(okno->Porzadek(), 1);
    EXPECT_EQ(okno->Header->Selected(), 3);
    EXPECT_EQ(okno->hb->TextCancel(), "Zamknij");
}

TEST_F(KnrWykAth, OwnRowsAreAddedCorrectedAndDeletedAServiceRowIsNot) {
    // The current row matters, because the addition starts from its values. Only the catalogue is
    // typed below, yet the new row also has 01 in field 5, as this one does.
    NaWiersz("KNR 2-02");
    Klawisz(Qt::Key_F7);
    ASSERT_TRUE(okno->Edytor->isVisible());
    EXPECT_TRUE(okno->Edytor->NewRowMode());
    EXPECT_EQ(okno->hb->TextCancel(), "Anuluj");
    Wpisz(0, "KNR 4-01");
    // Page Down saves the row being edited; when adding, it also goes straight on to another new
    // row.
    Klawisz(Qt::Key_PageDown);
    // The next addition opens at once; Esc drops it.
    ASSERT_TRUE(okno->Edytor->isVisible());
    Klawisz(Qt::Key_Escape);
    EXPECT_FALSE(okno->Edytor->isVisible());
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"KNR 2-01|02", "KNR 2-02|01", "KNR 4-01|01", "KNR 2-02|02"}));

    NaWiersz("KNR 4-01");
    Klawisz(Qt::Key_Return);
    ASSERT_TRUE(okno->Edytor->isVisible());
    // Enter opens the same editor for correction, and NewRowMode is what tells the two uses apart.
    EXPECT_FALSE(okno->Edytor->NewRowMode());
    Wpisz(0, "KNR 4-02");
    Klawisz(Qt::Key_PageDown);
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"KNR 2-01|02", "KNR 2-02|01", "KNR 4-02|01", "KNR 2-02|02"}));
    std::string out;
    ASSERT_EQ(test::RunProgram({"/usr/bin/python3", "-c",
                                "import sys, dbfread; print([r['AKAT'] for r in dbfread.DBF(sys.argv[1])])",
                                konto / "KNR/WYKATH.DBF"},
                               &out),
              0);
    // One record proves two things: the correction replaced the added row and did not add another,
    // and the addition dropped with Esc was not written.
    EXPECT_EQ(out, "['KNR 4-02']\n");

    // Correcting a service row keeps the service's row hidden under its own row.
    NaWiersz("KNR 2-01");
    Klawisz(Qt::Key_Return);
    Wpisz(4, "03");
    Klawisz(Qt::Key_PageDown);
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"KNR 2-01|03", "KNR 2-02|01", "KNR 4-02|01", "KNR 2-02|02"}));

    // The answers serve three deletion questions in turn: no and then yes for the user's row, and
    // yes for the service row. That last one is still refused, with a fourth box.
    prompter.answers = {mrNie, mrTak, mrTak};
    NaWiersz("KNR 4-02");
    Klawisz(Qt::Key_F8);
    EXPECT_EQ(okno->Grid->SelColor(), 8421504);
    EXPECT_EQ(Wiersze().size(), 4u);
    Klawisz(Qt::Key_F8);
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"KNR 2-01|03", "KNR 2-02|01", "KNR 2-02|02"}));
    NaWiersz("KNR 2-02");
    Klawisz(Qt::Key_F8);
    // The count is unchanged although the question was answered yes, because the row belongs to
    // the service.
    EXPECT_EQ(Wiersze().size(), 3u);
    ASSERT_EQ(prompter.boxes.size(), 4u);
    EXPECT_EQ(prompter.boxes[0].caption, "Potwierdź"_cp);
    EXPECT_EQ(prompter.boxes[0].text, "Czy na pewno chcesz usunąć ten rekord ?"_cp);
    EXPECT_EQ(prompter.boxes[3].text, TekstTylkoDoOdczytu());
}

TEST_F(KnrWykAth, TheCheckCountsRepeatsAndLandsOnTheSecondOfThree) {
    // The three rows agree in fields 1 to 4 and differ only in field 5, so they repeat each other
    // in one format but not in the other. Among three equal symbols the first is not counted,
    // which gives 2 and 0.
    for (const char* roz : {"01", "02", "03"}) {
        zb().Append();
        for (auto [n, v] : {std::pair{1, "KNR 9-99"}, {2, "0101"}, {3, "01"}, {4, "0909"}, {5, roz}})
            zb().UstawPoleStr(n, v);
        zb().Post();
    }
    Klawisz(Qt::Key_F3);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Informacja");
    EXPECT_EQ(prompter.boxes[0].text,
              "\x0BZnaleziono powtórzone symbole:\r- w formacie Athenasoft: 2\r"
              "- w formacie Luraxa: 0"_cp);
    EXPECT_EQ(okno->Porzadek(), 0);
    EXPECT_EQ(okno->Header->Selected(), 0);
    // Three sample rows and the first of the added ones stand before this row, so 4 is a position
    // counted from zero.
    EXPECT_EQ(zb().ActiveRecNo(), 4);
    EXPECT_EQ(zb().PoleStr(5), "02");
}

TEST_F(KnrWykAth, NewCataloguesFromTheListOnce) {
    // The first F2 uses two answers, one for the question and one for the count shown after it;
    // the third answers the question of the second F2.
    prompter.answers = {mrTak, mrOk, mrTak};
    Klawisz(Qt::Key_F2);
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[0].caption, "Dopisanie nowych katalogów"_cp);
    // The sample's catalogue list holds three catalogues the mapping does not know.
    EXPECT_EQ(prompter.boxes[1].text, "Dodano katalogów: 3"_cp);
    EXPECT_EQ(okno->Porzadek(), 0);
    // The new rows have "?" in field 1 and nothing in field 5. They come first because "?" sorts
    // before "K".
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"?|", "?|", "?|", "KNR 2-01|02", "KNR 2-02|01", "KNR 2-02|02"}));
    // The catalogues added a moment ago now count as known, so a second search must add nothing.
    Klawisz(Qt::Key_F2);
    EXPECT_EQ(prompter.boxes.back().text, "Nie znaleziono żadnych\rnowych katalogów"_cp);
}

TEST_F(KnrWykAth, TheTestPanelTranslatesOnceAfterABurstOfKeys) {
    Klawisz(Qt::Key_F5);
    ASSERT_TRUE(okno->pTest->isVisible());
    EXPECT_FALSE(okno->pPrzyciski->isVisible());
    EXPECT_EQ(okno->hb->TextCancel(), "Cofnij");
    // Entering this field also changes the grid to order 0; the window had opened in order 1.
    okno->edSymA->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(okno->Porzadek(), 0);
    QTest::keyClicks(okno->edSymA, "knr 2-02 0103-01");
    EXPECT_EQ(okno->edSymA->Text(), "KNR 2-02 0103-01");
    EXPECT_TRUE(okno->TimerAth->isActive());
    // More than half a second left right after the last key shows that typing restarts the delay.
    EXPECT_GT(okno->TimerAth->remainingTime(), 500);
    // Only the mask's spaces, dashes and dots are present, so no translation has been made yet.
    EXPECT_EQ(okno->edSymS->Text().find_first_not_of(" -."), std::string::npos);
    // Waits in the event loop, without which the timer could not fire, and gives up after three
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !okno->TimerAth->isActive(); }, 3000));
    EXPECT_EQ(okno->edSymS->Text(), "0202-01-03-01-0.");
    // Filling this field from the program must not act like typing, or the two fields would keep
    // translating each other.
    EXPECT_FALSE(okno->TimerLur->isActive());  // the answer started no translation back
    Klawisz(Qt::Key_Escape);
    EXPECT_FALSE(okno->pTest->isVisible());
    EXPECT_TRUE(okno->pPrzyciski->isVisible());
    EXPECT_TRUE(okno->Grid->hasFocus());
}

// Opened the way the menu opens it (no source window), it is one of the host's windows with
// the keyboard in its grid, its keys alive, and Esc closing the test panel and then itself.
TEST_F(KnrWykAth, OpenedByTheFactoryItIsTheHostsWindowWithTheKeyboard) {
    // The window made by SetUp is removed first, so that the host's child count below concerns
    // only the one from the factory.
    okno->close();
    FlushDeletes();
    // Cleared at once, so that a failed assertion below does not leave TearDown with a pointer to
    // a deleted window.
    okno = nullptr;
    // The class has to be registered before the factory can find it by name.
    RejestrujOknaWymiany();
    TLurForm* f = WindowFactory().Klasa("TKnrWykAth")->Utworz(TZadanieOkna{});
    ASSERT_NE(f, nullptr);
    if (f->Host()) host->ActivateChild(f);
    QCoreApplication::processEvents();
    okno = static_cast<TKnrWykAth*>(f);
    ASSERT_EQ(host->GetChildCount(), 1);
    EXPECT_EQ(host->GetChild(0), f);
    EXPECT_TRUE(okno->Grid->hasFocus());
    EXPECT_TRUE(okno->btnTest->isEnabled());
    Klawisz(Qt::Key_F5);
    EXPECT_TRUE(okno->pTest->isVisible());
    Klawisz(Qt::Key_Escape);
    EXPECT_FALSE(okno->pTest->isVisible());
    EXPECT_TRUE(okno->Grid->hasFocus());
    // A QPointer becomes null when its object is destroyed, so it can be tested after the window
    // has gone, unlike a plain pointer.
    QPointer<TLurForm> zostal(f);
    Klawisz(Qt::Key_Escape);
    FlushDeletes();
    EXPECT_TRUE(zostal.isNull());
    // Keeps the pointer only if the window survived, so that TearDown closes it then and otherwise
    // leaves it alone.
    okno = zostal ? okno : nullptr;
}

}  // namespace
}  // namespace lurax
