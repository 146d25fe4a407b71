// The data grid over an in-memory data set of 100 records, ten rows on screen: the red
// error cell, keys it drops, moves that keep the current record's screen row and raise the
// after-scroll event once, its fixed row height, the hidden selection and centring.
#include "support/WidgetProbe.h"
#include "catalogs/dataset/MemDataSet.h"
#include "core/ProgramState.h"
#include "core/ext_Czekanie.h"
#include "support/TempDir.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/uErrorDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

namespace lurax {
namespace {

// Record 3 cannot give its price: the field raises as a broken catalogue row would.
class TBrokenRowData : public TMemDataSet {
public:
    // Counts field reads, failing ones included, which shows whether a paint touched the rows.
    int reads = 0;

protected:
    bool GetFieldData(const TField& field, TFieldValue* value) override {
        ++reads;
        if (field.FieldName() == "CENA" && RecNo() == 3) throw EDatabaseError("Brak ceny w wierszu");
        return TMemDataSet::GetFieldData(field, value);
    }
};

// Opens the 100 records in a grid of exactly ten rows. The screen rows are numbered 0 to 9, and
// the tests' expected positions depend on that count.
class LurDBGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        ds.AddMemField("SYMBOL", TFieldType::ftString, 10);
        ds.AddMemField("CENA", TFieldType::ftFloat);
        for (int i = 1; i <= 100; ++i) ds.AppendRow({"S" + std::to_string(i), Extended(i) / 4});
        ds.AfterScroll = [this](TDataSet&) { ++afterScroll; };
        ds.Open();
        grid = std::make_unique<TLurDBGrid>();
        grid->SetScrollBars(ssVertical);
        grid->SetMyRowHeight(20);
        grid->AddColumn("SYMBOL", 80);
        grid->AddColumn("CENA", 80, taRightJustify);
        // A row takes its 20 pixels plus one for the grid line, so 210 pixels hold ten rows.
        grid->resize(200, 10 * 21);
        grid->SetDataSet(&ds);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        ASSERT_EQ(grid->DataLink().BufferCount(), 10);
    }

    // Record `recNo` on screen row `row`.
    void Place(int recNo, int row) {
        // Going past the wanted record and back fixes its row. For record 51 on row 3 the first
        // move ends on record 57, which scrolls in at the bottom row 9, and six steps back reach
        // 51 on row 3. This needs recNo - row between 1 and 91, or the moves would hit an end of
        // the data.
        ds.First();
        ds.MoveBy(recNo - 1 + (9 - row));
        ds.MoveBy(-(9 - row));
        ASSERT_EQ(ds.RecNo(), recNo);
        ASSERT_EQ(ScreenRow(), row);
    }
    int ScreenRow() const { return grid->DataLink().ActiveRecord(); }

    // Declared before the grid so that it is destroyed after it; the grid was given its address.
    TBrokenRowData ds;
    std::unique_ptr<TLurDBGrid> grid;
    int afterScroll = 0;
};

// A repaint while the main thread waits (a query of the data set the grid shows) reads no
// row: the rows' buffers may be in the middle of being refilled. The grid paints after.
TEST_F(LurDBGridTest, RepaintDuringAWaitReadsNoRowAndComesAfterIt) {
    // Paints still pending from the setup are let through first, so that later reads can come from
    // the new repaint alone.
    QApplication::processEvents();
    const int recNo = ds.RecNo();
    TWaitEvent done;
    // The delay gives the waiting main thread time to handle the repaint request while the event
    // is still unset.
    std::thread signal([&done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        done.SetEvent();
    });
    ds.reads = 0;
    grid->viewport()->update();
    WaitWithMessages(done);
    signal.join();
    EXPECT_EQ(ds.reads, 0);
    EXPECT_EQ(ds.RecNo(), recNo);
    // Pumps events for up to three seconds until the postponed paint reads the rows.
    EXPECT_TRUE(QTest::qWaitFor([this] { return ds.reads > 0; }, 3000));
}

TEST_F(LurDBGridTest, FailingFieldDrawsTheRedCellAndWritesTheLog) {
    test::TempDir tmp, state;
    // The temporary directory and the state directory are settings of the whole process, so both
    // are pointed at throwaway folders before the dialog with the log is created.
    const std::string savedTmp = KatalogTmp;
    KatalogTmp = tmp.Path() + "/";
    setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    std::unique_ptr<TErrorDlg> dlg(TErrorDlg::Create());
    const QImage img = test::Shot(*grid->viewport());
    // Column and row count from 0: column 1 is the price and row 2 is record 3, the one that
    // raises. Row 1 above it is the healthy cell to compare with.
    const TGridRect bad = grid->CellRect(1, 2), good = grid->CellRect(1, 1);
    const QRect inside(bad.Left + 1, bad.Top + 1, bad.Right - bad.Left - 2, bad.Bottom - bad.Top - 2);
    EXPECT_GT(test::CountColor(img, RGB(255, 0, 0), inside), inside.width() * inside.height() / 2);
    EXPECT_GT(test::CountColor(img, clYellow, inside), 0);
    EXPECT_EQ(test::CountColor(img, RGB(255, 0, 0), ToQRect(good)), 0);
    // The price is the last column, so this pixel lies in the blank area to the right of it.
    EXPECT_EQ(test::PixelAt(img, bad.Right + 5, bad.Top + 5), clWhite);  // the paint went on
    const auto& lines = dlg->Log.Lines;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("/DrawCellException/ EDatabaseError: Brak ceny w wierszu") != std::string::npos;
    }));
    // The dialog goes first, while the paths still lead to the temporary folders.
    dlg.reset();
    KatalogTmp = savedTmp;
    unsetenv("XDG_STATE_HOME");
}

TEST_F(LurDBGridTest, CtrlDeleteIsDropped) {
    Place(5, 4);
    int keys = 0;
    // QTest sends a press of Control itself before the Delete, and that one is left out of the
    // count.
    grid->OnKeyDown = [&](QObject*, int& key, TShiftState) { keys += key != Qt::Key_Control; };
    QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(ds.RecNo(), 5);
    // An ordinary key shows that the handler is connected, so the zero above means the key was
    // dropped before reaching it.
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(ds.RecNo(), 6);
}

// From record 51 on row 3 the screen shows records 48 to 57. A line moves by one record and a page
// by nine, 51 + 9 = 60, with the record staying on row 3. Thumb positions 1 and 3 act as page up
// and page down, 0 and 4 go to the first and last record, where the row has to become 0 or 9.
TEST_F(LurDBGridTest, ScrollMovesKeepTheRecordsScreenRowAndRaiseAfterScrollOnce) {
    enum Via { Bar, Key, Wheel };
    struct Case {
        Via via;
        int what;
        int pos;
        int recNo, row;
    } cases[] = {
        {Bar, SB_LINEDOWN, 0, 52, 3},      {Bar, SB_LINEUP, 0, 50, 3},         {Bar, SB_PAGEDOWN, 0, 60, 3},
        {Bar, SB_PAGEUP, 0, 42, 3},        {Bar, SB_THUMBPOSITION, 1, 42, 3},  {Bar, SB_THUMBPOSITION, 3, 60, 3},
        {Bar, SB_THUMBPOSITION, 0, 1, 0},  {Bar, SB_THUMBPOSITION, 4, 100, 9}, {Bar, SB_BOTTOM, 0, 100, 9},
        {Key, Qt::Key_PageDown, 0, 60, 3}, {Key, Qt::Key_PageUp, 0, 42, 3},    {Wheel, -120, 0, 52, 3},
    };
    for (const Case& c : cases) {
        Place(51, 3);
        // Place moves the data set too, so its own events are cleared before the move under test.
        afterScroll = 0;
        if (c.via == Bar) {
            grid->WMVScroll(TScrollCode(c.what), c.pos);
        } else if (c.via == Key) {
            QTest::keyClick(grid.get(), Qt::Key(c.what));
        } else {
            // An angle of -120 is one notch of a usual wheel towards the user, and it moves one
            // record, not several lines.
            QWheelEvent e(QPointF(5, 5), grid->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, c.what), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid->viewport(), &e);
        }
        EXPECT_EQ(ds.RecNo(), c.recNo) << c.via << " " << c.what << " " << c.pos;
        EXPECT_EQ(ScreenRow(), c.row) << c.via << " " << c.what << " " << c.pos;
        EXPECT_EQ(afterScroll, 1) << c.via << " " << c.what << " " << c.pos;
        EXPECT_EQ(grid->Row(), ScreenRow());
    }
    // At the top a line up changes nothing but is still one scroll.
    Place(1, 0);
    afterScroll = 0;
    grid->WMVScroll(SB_LINEUP, 0);
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(afterScroll, 1);
}

TEST_F(LurDBGridTest, MyRowHeightSurvivesFontChanges) {
    grid->SetMyRowHeight(30);
    EXPECT_EQ(grid->DefRowHeight(), 30);
    QFont big = grid->font();
    big.setPixelSize(40);
    grid->setFont(big);
    EXPECT_EQ(grid->DefRowHeight(), 30);
    // 30 + 1 pixels a row leave room for 210 / 31 = 6 whole rows.
    EXPECT_EQ(grid->DataLink().BufferCount(), 210 / 31);
    // Zero gives up the fixed height, and the row follows the font again.
    grid->SetMyRowHeight(0);
    EXPECT_EQ(grid->DefRowHeight(), QFontMetrics(big).height() + 3);
}

TEST_F(LurDBGridTest, HiddenSelectionDrawsTheCurrentRowLikeTheOthers) {
    Place(5, 4);
    const QRect row = grid->CurrentRowRect();
    EXPECT_EQ(row.top(), 4 * 21);
    EXPECT_EQ(row.right() + 1, grid->ColumnsWidth());
    // Column 0 is 80 wide and "S5" is short, so x = 70 shows the cell's background and no letter.
    const QPoint blank(70, row.top() + 10);  // right of the short symbol
    EXPECT_EQ(test::PixelAt(test::Shot(*grid->viewport()), blank.x(), blank.y()), grid->SelColor());
    // The record stays current; what changes is the background it is drawn on.
    grid->SetHideSelection(true);
    EXPECT_EQ(test::PixelAt(test::Shot(*grid->viewport()), blank.x(), blank.y()), clWhite);
}

// The middle of rows 0 to 9 is taken as row 5, so record 51 ends with 46 to 55 on screen from
// either edge. Record 2 on row 5 would need a screen starting at -3, so it keeps its row.
TEST_F(LurDBGridTest, CenterCurrentRow) {
    struct Case {
        int recNo, row, centredRow;
    } cases[] = {
        {51, 0, 5},
        {51, 9, 5},
        {2, 1, 1},    // the first records cannot move further down
        {100, 9, 9},  // nor the last ones further up
    };
    for (const Case& c : cases) {
        Place(c.recNo, c.row);
        grid->CenterCurrentRow();
        EXPECT_EQ(ds.RecNo(), c.recNo) << c.recNo << " " << c.row;
        EXPECT_EQ(ScreenRow(), c.centredRow) << c.recNo << " " << c.row;
    }
}

}  // namespace
}  // namespace lurax
