// The in-memory data set and the view a data link keeps of the window: a control that shows
// fewer rows than another one still holds the active record, follows the window as it
// shifts, and reads other rows only for as long as it points at them.
#include "catalogs/dataset/MemDataSet.h"

#include <gtest/gtest.h>

#include <string>

namespace lurax {
namespace {

struct TCountingLink : TDataLink {
    int changes = 0;
    void DataSetChanged() override { ++changes; }
    void DataSetScrolled(int) override { ++changes; }
};

class MemDataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        value = &ds.AddMemField("V", TFieldType::ftInteger);
        for (int i = 1; i <= 50; ++i) ds.AppendRow({std::int64_t{i}});
        big.SetBufferCount(10);
        small.SetBufferCount(3);
        big.SetDataSet(&ds);
        small.SetDataSet(&ds);
        ds.Open();
    }
    TMemDataSet ds;
    TField* value = nullptr;
    TCountingLink big, small;
};

TEST_F(MemDataSetTest, EachLinkSeesItsOwnRowsAroundTheActiveRecord) {
    struct Step {
        int moveBy;
        int recNo;
        int bigRow;
        int smallRow;
    } steps[] = {
        {0, 1, 0, 0},   {1, 2, 1, 1},  {1, 3, 2, 2}, {1, 4, 3, 2},  // the small view slides down with the record
        {5, 9, 8, 2},   {-2, 7, 6, 0},                              // and up again once the record leaves its top
        {20, 27, 9, 2},  // the big window shifted: both keep the record on their last row
        {-1, 26, 8, 1},
    };
    for (const Step& s : steps) {
        ds.MoveBy(s.moveBy);
        EXPECT_EQ(ds.RecNo(), s.recNo);
        EXPECT_EQ(big.ActiveRecord(), s.bigRow) << s.recNo;
        EXPECT_EQ(small.ActiveRecord(), s.smallRow) << s.recNo;
        EXPECT_EQ(small.RecordCount(), 3);
        EXPECT_EQ(big.RecordCount(), 10);
    }
    // Reading the small view's first row and pointing back.
    const int saved = small.ActiveRecord();
    small.SetActiveRecord(0);
    EXPECT_EQ(value->AsInteger(), 25);
    small.SetActiveRecord(saved);
    EXPECT_EQ(value->AsInteger(), 26);
    small.SetActiveRecord(7);  // outside the window: ignored
    EXPECT_EQ(value->AsInteger(), 26);
}

TEST_F(MemDataSetTest, BookmarksAndCounts) {
    ds.MoveBy(9);
    const auto mark = ds.GetBookmark();
    ds.Last();
    EXPECT_EQ(ds.RecNo(), 50);
    EXPECT_EQ(ds.RecordCount(), 50);
    ds.GotoBookmark(mark);
    EXPECT_EQ(value->AsInteger(), 10);
    for (const char* bad : {"x", "-1", "50", "3x", ""})
        EXPECT_THROW(ds.GotoBookmark(TBookmark(bad)), EDatabaseError) << bad;
    ds.Close();
    EXPECT_EQ(small.RecordCount(), 0);
    EXPECT_FALSE(small.Active());
}

}  // namespace
}  // namespace lurax
