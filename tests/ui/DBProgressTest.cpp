// The delayed, nested display of slow table work (with a fake clock) and the page control's
// accelerators.
#include "EditFixture.h"

#include "core/DBProgress.h"
#include "ui/ComCtrlsFix.h"
#include "ui/dbProgress.h"

#include <QLabel>
#include <QProgressBar>

namespace lurax {
namespace {

// Runs on the window of EditFixture and gives each test its own dialog and its own clock, so that
// no test has to wait for real time.
class DBProgressTest : public test::EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        dlg = std::make_unique<TDBProgressDlg>();
        // The dialog reads the time through this lambda, so a test passes time by adding to now.
        // Reading the member on each call, not a copy, is what makes that work.
        dlg->State.Clock = [this] { return now; };
        // The loop that follows closes levels left open by earlier code, so each test begins at
        // level 0.
        SetDBProgress(dlg.get());
        while (DBProgressLevel() > 0) DBProgressStop();
    }
    void TearDown() override {
        // The dialog is taken out of use before it is destroyed, or the progress routines would
        // keep a dangling pointer.
        SetDBProgress(nullptr);
        dlg.reset();
        EditFixture::TearDown();
    }
    std::int64_t now = 1000;
    std::unique_ptr<TDBProgressDlg> dlg;
};

TEST_F(DBProgressTest, ShortWorkNeverShows) {
    DBProgressStart("Konwersja zbioru:\rMATER");
    // The clock goes from 1000 to 1300, which is still inside the delay, so the update must not
    // show the dialog.
    now += 300;
    DBProgressUpdate();
    EXPECT_FALSE(dlg->isVisible());
    DBProgressStop();
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(DBProgressTest, NestedLevelsShareOneDisplayWithTheOuterText) {
    DBProgressStart("Konwersja zbioru:\rMATER");
    now += 200;
    DBProgressStart("Tworzenie indeksu SYMBOL");
    EXPECT_FALSE(dlg->isVisible());
    // The update comes at 1600: 600 after the outer start but 400 after the inner one.
    now += 400;
    DBProgressPosition(40);
    DBProgressUpdate();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->lblOpis->text().startsWith("Konwersja zbioru:"));
    EXPECT_EQ(dlg->lblProgress->text(), "Tworzenie indeksu SYMBOL");
    EXPECT_EQ(dlg->pbar->value(), 40);
    // The first stop closes the inner level and leaves the display up; the second, for the outer
    // level, hides it.
    DBProgressStop();
    EXPECT_TRUE(dlg->isVisible());
    DBProgressStop();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->State.Active());
}

TEST_F(DBProgressTest, StopWithoutStartThenANewDisplay) {
    // A stop at level 0 must not push the count below zero. Otherwise the start below would not
    // open the first level, and its one stop would not match it.
    DBProgressStop();
    EXPECT_FALSE(dlg->isVisible());
    DBProgressStart("Indeksowanie");
    EXPECT_TRUE(dlg->State.Active());
    EXPECT_EQ(dlg->pbar->value(), 0);
    now += 600;
    DBProgressUpdate();
    EXPECT_TRUE(dlg->isVisible());
    DBProgressStop();
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(DBProgressTest, AClickHidesUntilTheNextRefresh) {
    DBProgressStart("Aktualizacja");
    now += 501;
    DBProgressUpdate();
    ASSERT_TRUE(dlg->isVisible());
    // The click hides the dialog without ending the level, so the next update brings it back.
    QTest::mouseClick(dlg->Label1, Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    DBProgressUpdate();
    EXPECT_TRUE(dlg->isVisible());
    DBProgressStop();
}

class PageControlTest : public test::EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        // The form is the parent and deletes the control in TearDown.
        pc = new TPageControl(form.get());
        pc->setGeometry(10, 10, 300, 200);
        pc->addTab(new QWidget, "&Katalogi");
        pc->addTab(new QWidget, "&Akcesoria");
        pc->addTab(new QWidget, "&Bez");
        // Assigned after the pages are added, so changes counts just what the tests themselves
        // cause.
        pc->OnChange = [this](QObject*) { ++changes; };
        pc->show();
        Focus(pc);
    }
    TPageControl* pc = nullptr;
    int changes = 0;
};

TEST_F(PageControlTest, AltLetterOpensThePageOfItsAccelerator) {
    QTest::keyClick(pc, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(pc->currentIndex(), 1);
    QTest::keyClick(pc, Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(pc->currentIndex(), 0);
    // One change for page 0 to 1 and one for 1 to 0.
    EXPECT_EQ(changes, 2);
    QTest::keyClick(pc, Qt::Key_A);  // without Alt nothing
    EXPECT_EQ(pc->currentIndex(), 0);
    EXPECT_FALSE(pc->DialogChar(u'k'));  // already the active page
    EXPECT_EQ(changes, 2);
}

TEST_F(PageControlTest, HiddenTabsAndARefusedChangeAreSkipped) {
    pc->setTabVisible(2, false);
    EXPECT_FALSE(pc->DialogChar(u'b'));
    EXPECT_EQ(pc->currentIndex(), 0);
    // The handler is asked before the switch: its false leaves the page at 0, makes DialogChar
    // return false and keeps OnChange from being called.
    pc->OnCanChange = [](QObject*) { return false; };
    EXPECT_FALSE(pc->DialogChar(u'a'));
    EXPECT_EQ(pc->currentIndex(), 0);
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace lurax
