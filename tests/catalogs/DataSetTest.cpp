// The data-set base: the window of records under attached controls, calculated and lookup
// fields, filters, bookmarks and held notifications.
#include "catalogs/dataset/DataSet.h"
#include "catalogs/zb_net.h"

#include "ZbFake.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// A data set over a vector of integers, filtering with OnFilterRecord; positions are
// the bookmarks.
class TVecDataSet : public TDataSet {
public:
    // The index in this vector is the record position, and so the bookmark too; changing the
    // vector while the set is open would shift both.
    std::vector<int> Data;
    TField* Value = nullptr;

    // The data set owns the field; Value is a plain pointer to it.
    TVecDataSet() { Value = &AddField(std::make_unique<TField>(*this, "V", TFieldType::ftInteger, 0)); }

protected:
    struct TRec : TRecordBuffer {
        int Pos = -1;
    };
    std::unique_ptr<TRecordBuffer> AllocRecordBuffer() override { return std::make_unique<TRec>(); }
    // Moves the cursor by mode and repeats until a record passes the filter or an end is reached.
    // With 1 to 6 and an even filter, gmNext from -1 stops at 0, rejects the 1, and returns
    // position 1, which holds 2.
    TGetResult GetRecord(TRecordBuffer& buffer, TGetMode mode) override {
        auto& b = static_cast<TRec&>(buffer);
        const int n = static_cast<int>(Data.size());
        for (;;) {
            if (mode == TGetMode::gmNext) {
                if (cursor_ >= n - 1) {
                    // Parks the cursor one past the last record, so that a following gmPrior steps
                    // back onto the last one. The other end is parked at -1 in the same way.
                    cursor_ = n;
                    return TGetResult::grEOF;
                }
                ++cursor_;
            } else if (mode == TGetMode::gmPrior) {
                if (cursor_ <= 0) {
                    cursor_ = -1;
                    return TGetResult::grBOF;
                }
                --cursor_;
            } else if (cursor_ < 0 || cursor_ >= n) {
                return TGetResult::grError;
            }
            // Must be set before RecordPasses, because the filter handler reads V and GetFieldData
            // finds the value through Pos.
            b.Pos = cursor_;
            b.BookmarkFlag = TBookmarkFlag::bfCurrent;
            if (RecordPasses(b)) break;
            // In this mode the cursor does not move, so trying again would test the same rejected
            // record for ever.
            if (mode == TGetMode::gmCurrent) return TGetResult::grError;
        }
        // Runs after the filter, so calculated fields are worked out just for records that are
        // returned.
        GetCalcFields(b);
        return TGetResult::grOK;
    }
    void InternalOpen() override {
        open_ = true;
        // Before the first record, so the first gmNext lands on position 0.
        cursor_ = -1;
    }
    void InternalClose() override { open_ = false; }
    bool IsCursorOpen() const override { return open_; }
    void InternalFirst() override { cursor_ = -1; }
    void InternalLast() override { cursor_ = static_cast<int>(Data.size()); }
    void InternalSetToRecord(TRecordBuffer& buffer) override { cursor_ = static_cast<TRec&>(buffer).Pos; }
    void InternalInitRecord(TRecordBuffer& buffer) override { static_cast<TRec&>(buffer).Pos = -1; }
    // The bookmark is the position as decimal text, which InternalGotoBookmark parses back;
    // std::stoi throws on text that is not a number.
    TBookmark GetBookmarkData(TRecordBuffer& buffer) override { return std::to_string(static_cast<TRec&>(buffer).Pos); }
    void InternalGotoBookmark(const TBookmark& b) override { cursor_ = std::stoi(b); }
    bool GetCanModify() override { return false; }
    bool GetFieldData(const TField& field, TFieldValue* value) override {
        // Calculated and lookup values do not live in Data, so the base class supplies them.
        if (field.CalcOrLookup()) return TDataSet::GetFieldData(field, value);
        auto* b = static_cast<TRec*>(GetActiveRecordBuffer());
        if (!b || b->Pos < 0) return false;
        // A null value pointer asks merely whether there is a value, and the answer is then true
        // without a copy.
        if (value) *value = static_cast<std::int64_t>(Data[static_cast<std::size_t>(b->Pos)]);
        return true;
    }

private:
    bool open_ = false;
    int cursor_ = -1;
};

struct TLink : TDataLink {
    int changed = 0, scrolled = 0;
    void DataSetChanged() override { ++changed; }
    void DataSetScrolled(int) override { ++scrolled; }
};

TEST(DataSet, FilterCalcFieldsAndBookmarks) {
    TVecDataSet d;
    d.Data = {1, 2, 3, 4, 5, 6};
    TField& twice = d.AddField(std::make_unique<TField>(d, "TWICE", TFieldType::ftInteger, 0));
    twice.FieldKind = TFieldKind::fkCalculated;
    d.OnCalcFields = [&](TDataSet&) { twice.SetAsInteger(2 * d.Value->AsInteger()); };
    d.Filtered = true;
    d.OnFilterRecord = [&](TDataSet&, bool& accept) { accept = d.Value->AsInteger() % 2 == 0; };
    d.Open();
    std::vector<std::int64_t> seen;
    for (; !d.Eof(); d.Next()) seen.push_back(twice.AsInteger());
    EXPECT_EQ(seen, (std::vector<std::int64_t>{4, 8, 12}));
    // Last stands on 6 and Prior passes over 5, which the filter rejects, to reach 4.
    d.Last();
    d.Prior();
    EXPECT_EQ(d.Value->AsInteger(), 4);
    auto mark = d.GetBookmark();
    d.First();
    d.GotoBookmark(mark);
    EXPECT_EQ(d.Value->AsInteger(), 4);
    EXPECT_TRUE(d.Locate("V", {std::int64_t{6}}));
    EXPECT_FALSE(d.Locate("V", {std::int64_t{3}}));  // filtered out: the cursor stays
    EXPECT_EQ(d.Value->AsInteger(), 6);
    // Lookup reads TWICE from the record holding 2, giving 4, while the cursor remains on 6.
    EXPECT_EQ(FieldValueText(d.Lookup("V", {std::int64_t{2}}, "TWICE")), "4");
    EXPECT_EQ(d.Value->AsInteger(), 6);
}

TEST(DataSet, DisabledControlsHearOnceAtTheEnd) {
    TVecDataSet d;
    d.Data = {1, 2, 3};
    // Declared after the data set, so it is destroyed first, while the set it is attached to still
    // exists.
    TLink link;
    link.SetDataSet(&d);
    d.Open();
    // Opening may already have notified the link, so the counters restart here.
    link.changed = link.scrolled = 0;
    d.DisableControls();
    d.DisableControls();
    d.Next();
    d.Last();
    d.EnableControls();
    // Two disables need two enables; after the first one the link must still hear nothing.
    EXPECT_EQ(link.changed + link.scrolled, 0);
    d.EnableControls();
    // Both moves made while the controls were disabled arrive as a single change.
    EXPECT_EQ(link.changed, 1);
    d.Prior();
    EXPECT_EQ(link.scrolled, 1);
}

// A grid of seven rows over pages of ten: every record once, in order, both ways.
TEST(DataSet, GridWindowOverPages) {
    test::TFakeZrodlo z;
    z.Klucze(35);
    TZbiorX d(10);
    d.SetZrodlo(&z);
    d.TableName = "T";
    d.AddField(std::make_unique<TField>(d, "INDE", TFieldType::ftString, 8));
    TLink grid;
    // Seven does not divide ten, so the edges of the window and of the pages fall on different
    // records. The 35 keys make three full pages and one of five.
    grid.SetBufferCount(7);
    grid.SetDataSet(&d);
    d.Open();
    std::vector<std::string> forward, backward;
    for (; !d.Eof(); d.Next()) forward.push_back(d.Fields(0).AsString());
    // Inserting at the front turns the descending walk into ascending order, so both lists can be
    // compared directly.
    for (d.Last(); !d.Bof(); d.Prior()) backward.insert(backward.begin(), d.Fields(0).AsString());
    ASSERT_EQ(forward.size(), 35u);
    EXPECT_EQ(forward, backward);
    for (int i = 0; i < 35; ++i) EXPECT_EQ(std::stoi(forward[static_cast<std::size_t>(i)]), i);
    d.IdzDoNumeru(17);
    EXPECT_EQ(d.Fields(0).AsString(), "0017");
    // From 17 back to 8 is further than the seven-row window reaches and also crosses the page
    // edge at 10.
    d.MoveBy(-9);
    EXPECT_EQ(d.Fields(0).AsString(), "0008");
}

}  // namespace
}  // namespace lurax
