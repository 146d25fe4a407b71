// The ".MDX" file: its tag directory read back here, its key pages read by Debian's
// independent reader (index_dump of libdbd-xbase-perl), tags added, replaced and removed,
// damaged files rebuilt; and the whole-table operations over tags.
#include "DbfTestUtil.h"

#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfIndex.h"
#include "catalogs/dbase/DbfMdx.h"
#include "catalogs/dbase/DbfOps.h"
#include "core/CpLiteral.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace lurax;
using namespace lurax::dbase;
using lurax::dbase::test::TempDir;

namespace {

const char* kIndexDump = "/usr/bin/index_dump";

// Positions in the field list that MakePrices creates; both must change together.
enum { kMdxInde, kMdxNazwa, kMdxCena, kMdxSjm };

std::unique_ptr<Table> MakePrices(const std::filesystem::path& path, int count) {
    auto t = Table::Create(path,
                           {CharField("INDE", 8), CharField("NAZWA", 20), NumField("CENA", 9, 2), CharField("SJM", 3)});
    AppendBatch batch(*t);
    for (int i = 0; i < count; ++i) {
        Record r = t->NewRecord();
        // 7919 is prime, so for a count that it does not divide, k takes each value from 0 to
        // count - 1 once. With 40 records 7919 % 40 is 39, so record 2 gets 39 and record 3 gets
        // 38. The product stays within int for the counts used: 2999 * 7919 is about 23.7 million.
        const int k = (i * 7919) % count;  // every value once, not in order
        char inde[16];
        std::snprintf(inde, sizeof inde, "%07d", k);
        r.SetString(kMdxInde, inde);
        r.SetString(kMdxNazwa, (k % 3 == 0 ? "żółty "_cp : "Zielony "_cp) + std::to_string(k % 50));
        // Odd k gives a negative price: 3 becomes -3.75 and 4 becomes 5. Both signs thus appear
        // among the numeric keys.
        r.SetNumber(kMdxCena, (k % 2 ? -1 : 1) * (k * 1.25L));
        r.SetString(kMdxSjm, k % 4 == 0 ? "" : "szt");
        t->Append(r);
    }
    batch.Finish();
    return t;
}

// Tests refer to entries by position, 0 for INDE, 2 for NAZWA and 3 for CENA, and expect the
// directory in this order.
const std::vector<TagDefinition> kTagsMdx = {
    TagDefinition::FromLine("INDE=INDE"),
    TagDefinition::FromLine("IND_GR=INDE|SJM=\"   \" or INDE=\"10\""),
    TagDefinition::FromLine("NAZWA=Upper(NAZWA)"),
    TagDefinition::FromLine("CENA=CENA"),
    TagDefinition::FromLine("XK=INDE+STR(CENA,9,2)"),
};

// The tag's keys and record numbers in the order index_dump walks the B-tree.
std::vector<std::pair<std::string, std::uint32_t>> Dump(const std::filesystem::path& mdx, const std::string& tag,
                                                        std::size_t keyLength) {
    int status = 0;
    const std::string out = dbase::test::RunProgram({kIndexDump, mdx.string(), tag}, status);
    EXPECT_EQ(status, 0) << out;
    std::vector<std::pair<std::string, std::uint32_t>> r;
    std::size_t at = 0;
    while (at < out.size()) {
        // The search for the line end starts behind the key, because a numeric key is raw bytes
        // and may itself contain a newline byte.
        const std::size_t end = out.find('\n', at + keyLength);
        // If the last line has no newline, end is npos and the length reaches past the end of the
        // text, so substr takes the rest.
        const std::string line = out.substr(at, end - at);
        // One separator character stands between the key and the record number.
        r.emplace_back(line.substr(0, keyLength), static_cast<std::uint32_t>(std::stoul(line.substr(keyLength + 1))));
        at = end == std::string::npos ? out.size() : end + 1;
    }
    return r;
}

// In memory the numeric keys use another encoding than the file's BCD form, so they are decoded
// and encoded again; after that the lists from Ours and Dump can be compared byte for byte.
std::vector<std::pair<std::string, std::uint32_t>> Ours(const IndexTag& tag) {
    std::vector<std::pair<std::string, std::uint32_t>> r;
    tag.ForEach([&](std::string_view key, std::uint32_t recno) {
        r.emplace_back(tag.Type() == KeyType::Numeric ? EncodeBcdKey(DecodeNumericKey(key)) : std::string(key), recno);
    });
    return r;
}

}  // namespace

TEST(DbfMdx, DirectoryReadBackListsTagsExpressionsAndConditions) {
    TempDir dir;
    {
        // Table and index go out of scope before the checks, so what is read next comes from the
        // files on disk.
        auto t = MakePrices(dir / "MATER.DBF", 30);
        auto pi = ProductionIndex::OpenDeclared(*t, kTagsMdx);
    }
    EXPECT_EQ(dbase::test::ReadFileBytes(dir / "MATER.DBF")[kProductionIndexFlagOffset], 1);
    const auto info = ReadMdxDirectory(dir / "MATER.MDX", CodePage::Cp852);
    ASSERT_EQ(info.size(), kTagsMdx.size());
    for (std::size_t i = 0; i < info.size(); ++i) {
        SCOPED_TRACE(kTagsMdx[i].name);
        EXPECT_EQ(info[i].name, kTagsMdx[i].name);
        EXPECT_EQ(info[i].expression, kTagsMdx[i].expression);
        EXPECT_EQ(info[i].condition, kTagsMdx[i].condition);
    }
    EXPECT_EQ(info[0].keyType, 'C');
    EXPECT_EQ(info[0].keyLength, 8);
    EXPECT_EQ(info[3].keyType, 'N');
    EXPECT_EQ(info[3].keyLength, kMdxNumericKeyLength);
    // 8 characters of INDE and 9 from STR.
    EXPECT_EQ(info[4].keyLength, 17);

    auto t = Table::Open(dir / "MATER.DBF");
    EXPECT_TRUE(t->Fields()[kMdxInde].indexFlag);  // a tag on the field under its own name
    // NAZWA has a tag under its own name too, but the expression is Upper(NAZWA) and not the bare
    // field.
    EXPECT_FALSE(t->Fields()[kMdxNazwa].indexFlag);
    auto pi = ProductionIndex::Open(*t);
    const auto d = pi->Describe("ind_gr");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->expression, "INDE");
    EXPECT_EQ(d->condition, "SJM=\"   \" or INDE=\"10\"");
    EXPECT_FALSE(pi->Describe("BRAK").has_value());
    // The INDE values begin with zeros, so INDE="10" adds no record here; the tag holds the eight
    // multiples of 4 from 0 to 28, whose SJM is blank.
    EXPECT_EQ(pi->Tag("IND_GR")->Size(), 8u);  // 0000000..0000029: 8 without a unit, 10..19 of which 3 have one
}

TEST(DbfMdx, IndexDumpReadsTheKeysInOurOrder) {
    if (::access(kIndexDump, X_OK) != 0)
        GTEST_SKIP() << "index_dump (Debian package libdbd-xbase-perl) is not installed";
    TempDir dir;
    auto t = MakePrices(dir / "MATER.DBF", 3000);  // enough keys for branch pages
    auto pi = ProductionIndex::OpenDeclared(*t, kTagsMdx);
    // Both changes come before Close, so the written tags must carry the moved key of record 17
    // and the key of record 18, which is deleted but keeps its place.
    Record r = t->Read(17);
    r.SetString(kMdxNazwa, "aaa");
    t->Write(r);
    t->Delete(18);
    pi->Close();  // written because the table changed
    for (const auto& tag : kTagsMdx) {
        SCOPED_TRACE(tag.name);
        // The tags in memory can still be read after Close. The key length is taken from the first
        // key, so a tag must not be empty here.
        const auto ours = Ours(*pi->Tag(tag.name));
        const std::size_t keyLength = ours.front().first.size();
        const auto theirs = Dump(dir / "MATER.MDX", tag.name, keyLength);
        ASSERT_EQ(theirs.size(), ours.size());
        EXPECT_TRUE(theirs == ours);
    }
    // The changed name is in the written file.
    const auto names = Dump(dir / "MATER.MDX", "NAZWA", 20);
    // Record 17's new name gives the key AAA, which sorts before the ZIELONY and ŻÓŁTY keys of the
    // rest.
    EXPECT_EQ(names.front(), std::make_pair(std::string("AAA") + std::string(17, ' '), 17u));
    // Numeric keys are 12-byte BCD numbers that the reader passes on as bytes.
    const auto prices = Dump(dir / "MATER.MDX", "CENA", kMdxNumericKeyLength);
    // The largest odd k is 2999 and gives -2999 * 1.25 = -3748.75; the largest even one is 2998
    // and gives 3747.5.
    EXPECT_DOUBLE_EQ(static_cast<double>(DecodeBcdKey(prices.front().first)), -3748.75);
    EXPECT_DOUBLE_EQ(static_cast<double>(DecodeBcdKey(prices.back().first)), 3747.5);
}

TEST(DbfMdx, BcdKeysRoundTrip) {
    for (long double v : {0.0L, 1.0L, -1.0L, 12.5L, 0.01L, -0.5L, 1000.0L, 123456789.12L, 1e-5L}) {
        SCOPED_TRACE(static_cast<double>(v));
        // A value such as 0.01 has no exact binary form, so the way back is checked with a
        // tolerance.
        EXPECT_NEAR(static_cast<double>(DecodeBcdKey(EncodeBcdKey(v))), static_cast<double>(v), 1e-9);
    }
    EXPECT_EQ(EncodeBcdKey(12.5L).substr(0, 3), std::string("\x36\x0D\x12", 3));  // 2 digits before the point, "125"
}

TEST(DbfMdx, TagsAreAddedReplacedAndTheFileDeletedWithoutTags) {
    TempDir dir;
    auto t = MakePrices(dir / "SP.DBF", 20);
    auto pi = ProductionIndex::OpenDeclared(*t, {});
    EXPECT_FALSE(std::filesystem::exists(dir / "SP.MDX"));  // nothing declared: no file
    EXPECT_FALSE(t->ProductionIndex());

    // The first tag brings the file into being and sets the table's flag.
    pi->AddTag(kTagsMdx[0]);
    pi->AddTag(kTagsMdx[3]);
    EXPECT_TRUE(t->ProductionIndex());
    EXPECT_EQ(ReadMdxDirectory(dir / "SP.MDX", CodePage::Cp852).size(), 2u);

    // Declared again: replaced in place, with the new expression's keys.
    pi->AddTag(TagDefinition::FromLine("INDE=Upper(NAZWA)+INDE"));
    const auto info = ReadMdxDirectory(dir / "SP.MDX", CodePage::Cp852);
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0].name, "INDE");
    EXPECT_EQ(info[0].expression, "Upper(NAZWA)+INDE");
    // 20 characters of NAZWA and 8 of INDE.
    EXPECT_EQ(info[0].keyLength, 28);
    EXPECT_EQ(pi->Tag("INDE")->KeyLength(), 28);

    // Opening with declarations adds the missing ones and keeps the others.
    pi.reset();
    // INDE is declared here in its short form, but a tag of that name exists and keeps its
    // expression. With CENA still in the file and NAZWA added, that makes three.
    pi = ProductionIndex::OpenDeclared(*t, {kTagsMdx[0], kTagsMdx[2]});
    EXPECT_EQ(pi->Tags().size(), 3u);
    EXPECT_EQ(pi->Describe("INDE")->expression, "Upper(NAZWA)+INDE");

    pi->RemoveAll();
    EXPECT_FALSE(std::filesystem::exists(dir / "SP.MDX"));
    EXPECT_FALSE(t->ProductionIndex());
    EXPECT_FALSE(t->Fields()[kMdxInde].indexFlag);

    // A header that promises a missing file is corrected.
    t->SetProductionIndex(true);
    // Lets go of the old index first; the assignment alone would open the new one while the old
    // was still alive.
    pi.reset();
    pi = ProductionIndex::OpenDeclared(*t, {});
    EXPECT_FALSE(t->ProductionIndex());
}

TEST(DbfMdx, ADamagedFileIsRebuiltFromTheTable) {
    TempDir dir;
    {
        auto t = MakePrices(dir / "CR.DBF", 100);
        // The returned index is a temporary and is destroyed at once, which leaves a complete file
        // to damage.
        ProductionIndex::OpenDeclared(*t, kTagsMdx);
    }
    const std::string good = dbase::test::ReadFileBytes(dir / "CR.MDX");
    // Apart from the truncated one, the damaged copies keep the full size: each puts in as many
    // bytes as it leaves out, so the rest stays at its offsets. In the expression case 24 + 1000 =
    // 1024, which is where the good data resumes.
    struct Damage {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, 1000)},
        {"wrong version", std::string(1, '\x07') + good.substr(1)},
        {"tag header beyond the end", good.substr(0, 544) + std::string("\xFF\xFF\x00\x00", 4) + good.substr(548)},
        {"expression without end", good.substr(0, 2048 + 24) + std::string(1000, 'A') + good.substr(2048 + 1024)},
        {"unknown field", good.substr(0, 2048 + 24) + std::string("BRAK\0", 5) + good.substr(2048 + 29)},
        {"garbage", std::string(good.size(), '\x5A')},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        // Written anew in each round, since the previous one ended with a rebuilt file.
        dbase::test::WriteFileBytes(dir / "CR.MDX", d.bytes);
        auto t = Table::Open(dir / "CR.DBF");
        try {
            ProductionIndex::Open(*t);
            ADD_FAILURE() << "damage not noticed";
        } catch (const EDbfError& e) {
            EXPECT_EQ(e.Kind(), DbfErrorKind::Damaged);
        }
        // With false as the last argument the damage is reported instead of repaired. This check
        // has to come before the next call, which rebuilds the file.
        EXPECT_THROW(ProductionIndex::OpenDeclared(*t, kTagsMdx, false), EDbfError);
        auto pi = ProductionIndex::OpenDeclared(*t, kTagsMdx);
        EXPECT_EQ(pi->Tags(), kTagsMdx);
        EXPECT_EQ(pi->Tag("INDE")->Size(), 100u);
        EXPECT_EQ(ReadMdxDirectory(dir / "CR.MDX", CodePage::Cp852).size(), kTagsMdx.size());
    }
}

TEST(DbfOps, DistinctValuesKeyRangeDeletesAndPrefixRewrites) {
    TempDir dir;
    auto t = MakePrices(dir / "MA.DBF", 40);
    auto pi = ProductionIndex::OpenDeclared(*t, kTagsMdx);
    t->Delete(1);  // INDE 0000000, SJM empty: not among the distinct units
    // The blank unit stays in the result because other records, such as the one with k = 4, have
    // it too.
    EXPECT_EQ(DistinctValues(*t, "SJM"), (std::vector<std::string>{"", "szt"}));
    // Record 2 holds k = 39, whose unit was szt; the new kg must appear in its sorted place.
    Record odd = t->Read(2);
    odd.SetString(kMdxSjm, "kg");
    t->Write(odd);
    EXPECT_EQ(DistinctValues(*t, "sjm"), (std::vector<std::string>{"", "kg", "szt"}));
    EXPECT_THROW(DistinctValues(*t, "BRAK"), EDbfError);

    // Record n holds k = 41 - n (record 1: k = 0); INDE is k in 7 digits, CENA is ±1.25 k.
    // 0000010 .. 0000019 by a partial key; then 0 .. 12, of which only 1 .. 9 are left.
    EXPECT_EQ(DeleteKeyRange(*pi, "INDE", "000001", "000001"), 10u);
    EXPECT_EQ(DeleteKeyRange(*pi, "INDE", "0000000", "0000012"), 9u);
    // The cursor hides deleted records, so its first one is the lowest INDE that is left.
    Cursor c(*t, pi->Order("INDE"));
    ASSERT_TRUE(c.First());
    EXPECT_EQ(c.Current().GetString(kMdxInde), "0000020");
    // Both ends count: the prices deleted are 25, -26.25, 27.5, -28.75 and 30.
    EXPECT_EQ(DeleteKeyRange(*pi, "CENA", "-30", "30"), 5u);  // k 20 .. 24 (|1.25 k| <= 30)
    auto& o = static_cast<IndexOrder&>(c.Order());
    EXPECT_TRUE(o.FindNearest(c, "000001"));
    EXPECT_EQ(c.Current().GetString(kMdxInde), "0000025");

    // Prefix rewrite: the tags follow; a value that would not fit changes nothing.
    EXPECT_EQ(RewritePrefix(*t, "INDE", "000003", "Y"), 10u);
    // 0000030 to 0000039 became Y0 to Y9, so Y5 was 0000035, which is k = 35 in record 41 - 35 =
    // 6.
    EXPECT_TRUE(o.FindKey(c, "Y5"));
    EXPECT_EQ(c.RecNo(), 6u);
    EXPECT_FALSE(o.FindKey(c, "0000035"));
    // The new prefix takes all 8 characters of INDE, and the digit behind the Y would make 9. The
    // search for Y5 afterwards shows that the old value is still there and still indexed.
    EXPECT_THROW(RewritePrefix(*t, "INDE", "Y", "toolong!"), EDbfError);
    EXPECT_TRUE(o.FindKey(c, "Y5"));
    // CENA is numeric and has no text prefix to replace.
    EXPECT_THROW(RewritePrefix(*t, "CENA", "1", "2"), EDbfError);
}
