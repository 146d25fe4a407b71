// Index tags: key expressions and FOR conditions, seeks and ranges through cursors, tags kept
// up to date by every write, and changes of another copy of the program.
#include "DbfTestUtil.h"

#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfIndex.h"
#include "catalogs/dbase/DbfMdx.h"
#include "catalogs/dbase/DbfOps.h"
#include "core/CpLiteral.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace lurax;
using namespace lurax::dbase;
using lurax::dbase::test::TempDir;

namespace {

// The values follow the order of NormFields, because the record setters take field positions; a
// field inserted or moved there needs the same change here. kWart stands for WART_MIN.
enum { kKat, kRoz, kTab, kKol, kWar1, kWar2, kPlus, kNazwa, kCena, kWart };

// The widths decide the key lengths that the tests expect: KAT, ROZ, TAB, WAR1, KOL, WAR2 and PLUS
// add up to 4+2+2+1+2+1+1 = 13 characters for XNOR, and a NAZWA key is 30 long.
std::vector<FieldDescriptor> NormFields() {
    return {CharField("KAT", 4),    CharField("ROZ", 2),       CharField("TAB", 2),  CharField("KOL", 2),
            CharField("WAR1", 1),   CharField("WAR2", 1),      CharField("PLUS", 1), CharField("NAZWA", 30),
            NumField("CENA", 9, 2), NumField("WART_MIN", 6, 0)};
}

// Holds only pointers and a view, so the text behind them must live until Add returns. WAR1, WAR2
// and PLUS have no member and stay blank in the keys.
struct Row {
    const char* kat;
    const char* roz;
    const char* tab;
    const char* kol;
    std::string_view nazwa;
    double cena;
};

// Returns the new record number. WART_MIN is derived as ten times the price, so 12.5 stores 125
// and -0.5 stores -5; the keys built from WART_MIN rest on that.
std::uint32_t Add(Table& t, const Row& row) {
    Record r = t.NewRecord();
    r.SetString(kKat, row.kat);
    r.SetString(kRoz, row.roz);
    r.SetString(kTab, row.tab);
    r.SetString(kKol, row.kol);
    r.SetString(kNazwa, row.nazwa);
    r.SetNumber(kCena, row.cena);
    r.SetNumber(kWart, static_cast<Extended>(row.cena * 10));
    return t.Append(r);
}

// A small norm catalogue: catalogue, chapter, table and norm levels.
std::unique_ptr<Table> MakeCatalogue(const std::filesystem::path& path) {
    auto t = Table::Create(path, NormFields());
    // The position in this list becomes the record number that the tests compare with, so a new
    // row belongs at the end. The rows are not in key order, so a walk by index cannot be mistaken
    // for one by record number.
    const Row rows[] = {
        {"KNR2", "02", "01", "01", "wykop ręczny"_cpv, 12.5},     // 1
        {"KNR2", "  ", "  ", "  ", "Katalog drugi", 0},           // 2
        {"KNR1", "01", "  ", "  ", "rozdział pierwszy"_cpv, -3},  // 3
        {"KNR1", "  ", "  ", "  ", "katalog pierwszy", 7},        // 4
        {"KNR2", "01", "02", "03", "żwir"_cpv, 1000},             // 5
        {"KNR2", "01", "02", "01", "Ściana"_cpv, -0.5},           // 6
        {"KNR1", "01", "01", "01", "ąbc"_cpv, 7},                 // 7
    };
    for (const Row& r : rows) Add(*t, r);
    return t;
}

// Each line reads name=expression, with an optional condition after a bar. Tests pick single
// entries by position, such as kTags[1] for XKAT, so the order matters. XKAT keeps only rows with
// a blank ROZ, which are records 2 and 4 of the catalogue.
const std::vector<TagDefinition> kTags = {
    TagDefinition::FromLine("XNOR=KAT+ROZ+TAB+WAR1+KOL+WAR2+PLUS"),
    TagDefinition::FromLine("XKAT=Upper(KAT)|ROZ=\"  \""),
    TagDefinition::FromLine("NAZWA=Upper(NAZWA)"),
    TagDefinition::FromLine("CENA=CENA"),
};

// Collects the record numbers in the cursor's present order and range. An empty range gives an
// empty list, because First then returns false. The walk moves the cursor, so a test has to seek
// again before it looks at RecNo.
std::vector<std::uint32_t> Walk(Cursor& c) {
    std::vector<std::uint32_t> r;
    for (bool ok = c.First(); ok; ok = c.Next()) r.push_back(c.RecNo());
    return r;
}

// Starts from the end and goes through Prior, so the backward steps are checked apart from the
// forward ones; the result should be the reverse of Walk.
std::vector<std::uint32_t> WalkBack(Cursor& c) {
    std::vector<std::uint32_t> r;
    for (bool ok = c.Last(); ok; ok = c.Prior()) r.push_back(c.RecNo());
    return r;
}

// Code page 852 gives each Polish letter one byte, so ŻWIR is 4 bytes and 26 blanks fill a
// 30-character key; in UTF-8 it would be 5 bytes.
std::string Cp852(std::string_view utf8) { return FromUtf8(utf8, CodePage::Cp852); }

}  // namespace

TEST(DbfIndexExpr, KeysOfEachExpressionForm) {
    TempDir dir;
    auto t = MakeCatalogue(dir / "N.DBF");
    const Record r5 = t->Read(5);
    // Expected keys for record 5, which holds KNR2, 01, 02, 03, żwir, 1000 and a WART_MIN of
    // 10000. In the long concatenation the blank WAR1 sits between TAB and KOL, giving KNR2, 01,
    // 02, a blank, 03 and two more blanks. CENA+WART_MIN adds numbers, 1000 + 10000 = 11000, where
    // a plus between character fields joins text.
    struct Case {
        const char* text;
        KeyType type;
        int length;
        std::string key;
    } cases[] = {
        {"KAT", KeyType::Character, 4, "KNR2"},
        {"KAT+ROZ+TAB+WAR1+KOL+WAR2+PLUS", KeyType::Character, 13, std::string("KNR20102 03  ")},
        {"kat + roz", KeyType::Character, 6, "KNR201"},
        {"Upper(NAZWA)", KeyType::Character, 30, Cp852("ŻWIR") + std::string(26, ' ')},
        {"UPPER(KAT+NAZWA)", KeyType::Character, 34, "KNR2" + Cp852("ŻWIR") + std::string(26, ' ')},
        {"STR(WART_MIN,6)", KeyType::Character, 6, " 10000"},
        {"KAT+STR(CENA,9,2)", KeyType::Character, 13, "KNR2  1000.00"},
        {"STR(CENA,3)", KeyType::Character, 3, "***"},  // does not fit: dBASE fills with stars
        {"CENA", KeyType::Numeric, kNumericKeyBytes, EncodeNumericKey(1000)},
        {"CENA+WART_MIN", KeyType::Numeric, kNumericKeyBytes, EncodeNumericKey(11000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const KeyExpression e = KeyExpression::Parse(*t, c.text);
        EXPECT_EQ(e.Type(), c.type);
        EXPECT_EQ(e.Length(), c.length);
        EXPECT_EQ(e.Evaluate(r5), c.key);
    }
    // PlainField gives the field's position for a bare field name; with a function around it the
    // key may differ from the stored text, and the answer is -1.
    EXPECT_EQ(KeyExpression::Parse(*t, "KAT").PlainField(), kKat);
    EXPECT_EQ(KeyExpression::Parse(*t, "Upper(KAT)").PlainField(), -1);
    // Numeric keys sort as numbers, negative ones included.
    EXPECT_LT(EncodeNumericKey(-10), EncodeNumericKey(-2));
    EXPECT_LT(EncodeNumericKey(-0.5L), EncodeNumericKey(0));
    // Both zeros must share one key, or a search for 0 would miss a record whose key was made from
    // negative zero.
    EXPECT_EQ(EncodeNumericKey(-0.0L), EncodeNumericKey(0));
    // Compared as text, 10 would come before 2.
    EXPECT_LT(EncodeNumericKey(2), EncodeNumericKey(10));
}

TEST(DbfIndexExpr, ExpressionsThatCannotBeParsedAreRefused) {
    TempDir dir;
    auto t = MakeCatalogue(dir / "N.DBF");
    // Each text fails for its own reason: nothing at all, an unknown field, character and numeric
    // operands mixed in either order, functions given the wrong type, no operand after the plus,
    // an unknown function, an open bracket, a zero width, two names without an operator, and a
    // literal in place of a field.
    for (const char* text : {"", "BRAK", "KAT+CENA", "CENA+KAT", "Upper(CENA)", "STR(KAT,5)", "KAT+", "Lower(KAT)",
                             "Upper(KAT", "STR(CENA,0)", "KAT ROZ", "\"KAT\""}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(KeyExpression::Parse(*t, text), EDbfError);
    }
    // The memo and date fields do exist in this table, so the refusal comes from their type and
    // not from an unknown name.
    auto m = Table::Create(dir / "M.DBF", {CharField("A", 2), MemoField("OPIS"), DateField("D")});
    EXPECT_THROW(KeyExpression::Parse(*m, "OPIS"), EDbfError);
    EXPECT_THROW(KeyExpression::Parse(*m, "D"), EDbfError);
}

TEST(DbfIndexExpr, ConditionsCompareOverTheLiteralsLength) {
    TempDir dir;
    auto t = Table::Create(dir / "C.DBF", {CharField("INDE", 8), CharField("SJM", 3), NumField("N", 5, 1)});
    // The records are filled but not appended, since a condition is evaluated on the record alone.
    auto rec = [&](const char* inde, const char* sjm, double n) {
        Record r = t->NewRecord();
        r.SetString(0, inde);
        r.SetString(1, sjm);
        r.SetNumber(2, n);
        return r;
    };
    const Record a = rec("1000", "", 1.5), b = rec("1 0", "kg", -2), c = rec("", "szt", 0);
    // INDE="10" takes a, whose 1000 begins with 10, but not b, whose text is 1, blank, 0. The
    // double equals sign compares the whole value instead: sz misses the szt of c, while szt
    // matches it.
    struct Case {
        const char* text;
        bool a, b, c;
    } cases[] = {
        {"SJM=\"   \"", true, false, false},
        {"INDE=\"10\"", true, false, false},
        {"SJM=\"   \" or INDE=\"10\"", true, false, false},
        {"SJM=\"\"", true, true, true},  // an empty literal matches everything
        {"SJM='kg'", false, true, false},
        {"SJM=\"kg\" OR SJM=\"szt\"", false, true, true},
        {"SJM=\"kg\" .OR. INDE=\"10\"", true, true, false},
        {"INDE=\"1\" and SJM=\"kg\"", false, true, false},
        {"INDE=\"1\" .AND. .NOT. SJM=\"kg\"", true, false, false},
        {"SJM<>\"kg\"", true, false, true},
        {"SJM#\"kg\"", true, false, true},
        {"SJM==\"sz\"", false, false, false},
        {"SJM==\"szt\"", false, false, true},
        {"INDE>=\"1\"", true, true, false},
        {"N>0", true, false, false},
        {"N<=-2", false, true, false},
        {"N=0", false, false, true},
        {"(SJM=\"kg\" or SJM=\"szt\") and N<0", false, true, false},
        {"", true, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        const Condition cond = Condition::Parse(*t, k.text);
        EXPECT_EQ(cond.Matches(a), k.a);
        EXPECT_EQ(cond.Matches(b), k.b);
        EXPECT_EQ(cond.Matches(c), k.c);
    }
    // In turn: no literal, an unclosed quote, an unknown field, no operator, nothing after the or,
    // a text literal for a numeric field, a number for a character field, and an unknown
    // connective.
    for (const char* text : {"SJM=", "SJM=\"x", "BRAK=\"1\"", "SJM \"x\"", "SJM=\"a\" or", "N=\"1\"", "SJM=1",
                             "SJM=\"a\" xor SJM=\"b\""}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Condition::Parse(*t, text), EDbfError);
    }
}

TEST(DbfIndex, DeclarationLinesAndBadTagsNameTheTagAndText) {
    // The first equals sign ends the name and the first bar ends the expression; a later bar, as
    // in the quoted literal here, belongs to the condition. The name is turned to upper case,
    // while expression and condition keep their spelling.
    const TagDefinition d = TagDefinition::FromLine("xkat=Upper(KAT)|ROZ=\"  \" or ROZ=\"|\"");
    EXPECT_EQ(d.name, "XKAT");
    EXPECT_EQ(d.expression, "Upper(KAT)");
    EXPECT_EQ(d.condition, "ROZ=\"  \" or ROZ=\"|\"");
    EXPECT_EQ(TagDefinition::FromLine("INDE=INDE").condition, "");

    TempDir dir;
    auto t = MakeCatalogue(dir / "N.DBF");
    auto pi = ProductionIndex::OpenDeclared(*t, {kTags[0]});
    // FromLine splits these lines without judging them, so AddTag has to refuse them: mixed types,
    // a condition without a literal, a twelve-character name and an empty name.
    for (const char* line : {"XBAD=KAT+CENA", "XCOND=KAT|ROZ=", "TOOLONGNAME1=KAT", "=KAT"}) {
        SCOPED_TRACE(line);
        const TagDefinition bad = TagDefinition::FromLine(line);
        try {
            pi->AddTag(bad);
            ADD_FAILURE() << "accepted";
        } catch (const EDbfError& e) {
            const std::string m = e.Message();
            EXPECT_NE(m.find(bad.name), std::string::npos) << m;
            EXPECT_NE(m.find(bad.expression), std::string::npos) << m;
        }
    }
    // Nothing changed: the file still holds the one good tag.
    EXPECT_EQ(pi->Tags().size(), 1u);
    // Reads the directory from disk, so a tag that was refused in memory but already written would
    // show up here.
    EXPECT_EQ(ReadMdxDirectory(dir / "N.MDX", CodePage::Cp852).size(), 1u);
    EXPECT_THROW(ProductionIndex::OpenDeclared(*t, {TagDefinition::FromLine("X=BRAK")}), EDbfError);
}

TEST(DbfIndex, CharacterNumericAndUpperCasedTagsOrderSeekAndRange) {
    TempDir dir;
    auto t = MakeCatalogue(dir / "N.DBF");
    auto pi = ProductionIndex::OpenDeclared(*t, kTags);
    Cursor c(*t);

    // In XNOR a blank level sorts before a digit, so record 4 (KNR1 alone) precedes 3 (chapter
    // 01), which precedes 7 (chapter 01, table 01).
    c.SetOrder(pi->Order("XNOR"));
    EXPECT_EQ(Walk(c), (std::vector<std::uint32_t>{4, 3, 7, 2, 6, 5, 1}));
    EXPECT_EQ(WalkBack(c), (std::vector<std::uint32_t>{1, 5, 6, 2, 7, 3, 4}));
    auto& xnor = static_cast<IndexOrder&>(c.Order());
    // Nearest with a partial key, exact search, a key filled field by field.
    EXPECT_TRUE(xnor.FindNearest(c, "KNR201"));
    // Record 6 has the lowest key that begins with KNR201.
    EXPECT_EQ(c.RecNo(), 6u);
    // KNR1999 is above the KNR1 keys in the table, so the first key not below it is the bare KNR2
    // of record 2.
    EXPECT_TRUE(xnor.FindNearest(c, "KNR1999"));
    EXPECT_EQ(c.RecNo(), 2u);
    EXPECT_FALSE(xnor.FindNearest(c, "ZZZ"));
    EXPECT_EQ(c.RecNo(), 1u);  // past the end: the last record
    // A shorter search text is compared over its own length: KNR10101 is the beginning of record
    // 7's 13-character key.
    EXPECT_TRUE(xnor.FindKey(c, "KNR10101"));
    EXPECT_EQ(c.RecNo(), 7u);
    EXPECT_FALSE(xnor.FindKey(c, "KNR3"));
    EXPECT_EQ(c.RecNo(), 7u);  // a failed exact search stays put
    // The record serves only as a key buffer and is not appended. Its unset fields stay blank, so
    // KeyOf yields a full 13-character key, the same that record 5 has.
    Record key = t->NewRecord();
    key.SetString(kKat, "KNR2");
    key.SetString(kRoz, "01");
    key.SetString(kTab, "02");
    key.SetString(kKol, "03");
    EXPECT_TRUE(xnor.FindKey(c, xnor.Tag().KeyOf(key)));
    EXPECT_EQ(c.RecNo(), 5u);
    // Norm 02 would lie between the stored 01 and 03, so an exact search has to fail.
    key.SetString(kKol, "02");
    EXPECT_FALSE(xnor.FindKey(c, xnor.Tag().KeyOf(key)));

    // Ranges: start and end values, a partial end covers everything that begins with it.
    xnor.SetRange("KNR2", "KNR2");
    EXPECT_EQ(Walk(c), (std::vector<std::uint32_t>{2, 6, 5, 1}));
    // The end value lies above the chapter 01 keys and below record 1, whose key goes on with
    // chapter 02; the bare KNR2 of record 2 is below the start.
    xnor.SetRange("KNR201", "KNR2019999999+");
    EXPECT_EQ(Walk(c), (std::vector<std::uint32_t>{6, 5}));
    EXPECT_EQ(WalkBack(c), (std::vector<std::uint32_t>{5, 6}));
    EXPECT_TRUE(xnor.FindNearest(c, "KNR1"));  // below the range: its first record
    EXPECT_EQ(c.RecNo(), 6u);
    EXPECT_FALSE(xnor.FindKey(c, "KNR10101"));  // outside the range
    // A missing bound leaves that side of the range open.
    xnor.SetRange(std::nullopt, "KNR1");
    EXPECT_EQ(Walk(c), (std::vector<std::uint32_t>{4, 3, 7}));
    // No key reaches KNR3, so First fails and the cursor is left without a record, unlike the
    // failed searches above, which kept one.
    xnor.SetRange("KNR3", std::nullopt);
    EXPECT_EQ(Walk(c), std::vector<std::uint32_t>{});
    EXPECT_FALSE(c.HasRecord());
    xnor.CancelRange();
    EXPECT_EQ(Walk(c).size(), 7u);

    // Numeric keys compare as numbers; the last record of a tag gives the highest value.
    c.SetOrder(pi->Order("CENA"));
    EXPECT_EQ(Walk(c), (std::vector<std::uint32_t>{3, 6, 2, 4, 7, 1, 5}));
    // The cursor has another order after SetOrder, so the reference is fetched afresh. The cast
    // relies on the order having come from the production index.
    auto& cena = static_cast<IndexOrder&>(c.Order());
    EXPECT_TRUE(cena.FindNearest(c, cena.Tag().KeyFromText("7")));
    EXPECT_EQ(c.RecNo(), 4u);  // equal keys by record number
    EXPECT_TRUE(cena.FindNearest(c, cena.Tag().KeyFromText("-1")));
    EXPECT_EQ(c.RecNo(), 6u);
    // KeyFromText takes a decimal comma: 12,5 finds the price 12.5. The text 12 finds nothing,
    // because a numeric key has no partial match.
    EXPECT_TRUE(cena.FindKey(c, cena.Tag().KeyFromText("12,5")));
    EXPECT_EQ(c.RecNo(), 1u);
    EXPECT_FALSE(cena.FindKey(c, cena.Tag().KeyFromText("12")));
    // The lower bound itself counts: record 2 with price 0 is in the range.
    cena.SetRange(cena.Tag().KeyFromText("0"), cena.Tag().KeyFromText("100"));
    EXPECT_EQ(Walk(c), (std::vector<std::uint32_t>{2, 4, 7, 1}));
    cena.CancelRange();
    ASSERT_TRUE(c.Last());
    EXPECT_EQ(c.Current().GetNumber(kCena), 1000);
    EXPECT_THROW(cena.Tag().KeyFromText("abc"), EDbfError);

    // Upper-cased names: the search text of a key buffer is upper-cased by the expression.
    c.SetOrder(pi->Order("NAZWA"));
    auto& nazwa = static_cast<IndexOrder&>(c.Order());
    Record name = t->NewRecord();
    name.SetString(kNazwa, "katalog");
    EXPECT_TRUE(nazwa.FindNearest(c, nazwa.Tag().KeyOf(name)));
    EXPECT_EQ(c.RecNo(), 2u);  // "KATALOG DRUGI" is the first key not below "KATALOG"
    EXPECT_TRUE(c.Next());
    EXPECT_EQ(c.RecNo(), 4u);
    // Upper-casing has to work on code page 852 letters too: ściana and the stored Ściana both
    // give the key ŚCIANA.
    name.SetString(kNazwa, "ściana"_cp);
    EXPECT_TRUE(nazwa.FindKey(c, nazwa.Tag().KeyOf(name)));
    EXPECT_EQ(c.RecNo(), 6u);
    EXPECT_TRUE(nazwa.FindKey(c, nazwa.Tag().KeyFromText("ŻWIR"_cp)));
    EXPECT_EQ(c.RecNo(), 5u);
}

TEST(DbfIndex, ConditionalTagsHoldOnlyTheRecordsThatMeetTheCondition) {
    TempDir dir;
    auto t = MakeCatalogue(dir / "N.DBF");
    // XTAB takes a record through either half of its condition: 4, 3 and 2 have a blank KOL, while
    // record 5 has KOL 03 but a name that begins with ż. The whole line is given in the code page,
    // so that the letter has the same byte as in the stored name.
    auto pi = ProductionIndex::OpenDeclared(
        *t, {kTags[1], TagDefinition::FromLine("XROZ=KAT+ROZ|TAB=\"  \""),
             TagDefinition::FromLine("XTAB=KAT+ROZ+TAB+WAR1|KOL=\"  \" or NAZWA=\"ż\""_cp)});
    Cursor c(*t, pi->Order("XKAT"));
    EXPECT_EQ(Walk(c), (std::vector<std::uint32_t>{4, 2}));
    c.SetOrder(pi->Order("XROZ"));
    EXPECT_EQ(Walk(c), (std::vector<std::uint32_t>{4, 3, 2}));
    c.SetOrder(pi->Order("XTAB"));
    EXPECT_EQ(Walk(c), (std::vector<std::uint32_t>{4, 3, 2, 5}));

    // A record written so that it meets the condition joins the tag; one that stops meeting
    // it leaves.
    c.SetOrder(pi->Order("XKAT"));
    // Record 3 gets a blank ROZ and so enters XKAT, with the key KNR0 because the tag upper-cases
    // KAT; that puts it ahead of record 4. Record 2 gets chapter 05 and drops out, which leaves no
    // KNR2 key in the tag.
    Record r = t->Read(3);
    r.SetString(kRoz, "");
    r.SetString(kKat, "knr0");
    t->Write(r);
    Record r2 = t->Read(2);
    r2.SetString(kRoz, "05");
    t->Write(r2);
    EXPECT_EQ(Walk(c), (std::vector<std::uint32_t>{3, 4}));
    auto& o = static_cast<IndexOrder&>(c.Order());
    EXPECT_TRUE(o.FindKey(c, "KNR0"));
    EXPECT_EQ(c.RecNo(), 3u);
    EXPECT_FALSE(o.FindKey(c, "KNR2"));
}

TEST(DbfIndex, TagsAreKeptRightAfterAppendsUpdatesAndDeletes) {
    TempDir dir;
    auto t = MakeCatalogue(dir / "N.DBF");
    auto pi = ProductionIndex::OpenDeclared(*t, kTags);
    Cursor c(*t, pi->Order("XNOR"));
    auto& o = static_cast<IndexOrder&>(c.Order());

    EXPECT_EQ(Add(*t, {"KNR0", "01", "01", "01", "nowa", 5}), 8u);
    EXPECT_TRUE(o.FindKey(c, "KNR0"));
    EXPECT_EQ(c.RecNo(), 8u);

    // An update through the cursor moves the record within the order.
    ASSERT_TRUE(o.FindKey(c, "KNR10101"));
    // Post writes the edited record. The old key must go as the new one comes, or record 7 would
    // turn up twice in the walk.
    c.Current().SetString(kKat, "KNR9");
    c.Post();
    EXPECT_EQ(Walk(c), (std::vector<std::uint32_t>{8, 4, 3, 2, 6, 5, 1, 7}));
    EXPECT_FALSE(o.FindKey(c, "KNR10101"));

    // Deleted records stay in the tag but the cursor hides them; recalled, they are back.
    t->Delete(2);
    t->Delete(8);
    EXPECT_EQ(Walk(c), (std::vector<std::uint32_t>{4, 3, 6, 5, 1, 7}));
    EXPECT_FALSE(o.FindKey(c, "KNR0"));
    EXPECT_TRUE(o.FindNearest(c, "KNR2"));
    EXPECT_EQ(c.RecNo(), 6u);  // the nearest record that is shown
    t->Recall(8);
    EXPECT_TRUE(o.FindKey(c, "KNR0"));

    // Appends inside a batch are in the tags at once, numeric tags included.
    {
        AppendBatch batch(*t);
        // These prices run from 100 to 149, below record 5's 1000, so the last two keys in CENA
        // are 149 and 1000.
        for (int i = 0; i < 50; ++i) Add(*t, {"KNR5", "01", "01", "01", "seria", 100.0 + i});
        batch.Finish();
    }
    c.SetOrder(pi->Order("CENA"));
    ASSERT_TRUE(c.Last());
    EXPECT_EQ(c.Current().GetNumber(kCena), 1000);
    ASSERT_TRUE(c.Prior());
    EXPECT_EQ(c.Current().GetNumber(kCena), 149);
    // 7 original records, 1 appended and 50 from the batch; record 2 is still deleted, but its key
    // is counted.
    EXPECT_EQ(pi->Tag("CENA")->Size(), 58u);
}

TEST(DbfIndex, AnotherCopysChangesAreSeenWhenTheCursorIsReopened) {
    TempDir dir;
    { MakeCatalogue(dir / "N.DBF"); }
    // The order of opening matters: the first copy creates the index with its tags, and the
    // second, which declares none, can then find them.
    auto a = Table::Open(dir / "N.DBF");
    auto pa = ProductionIndex::OpenDeclared(*a, kTags);
    auto b = Table::Open(dir / "N.DBF");
    auto pb = ProductionIndex::Open(*b);
    ASSERT_EQ(pb->Tags().size(), kTags.size());

    // The other copy appends and rewrites a record.
    Add(*b, {"KNR0", "  ", "  ", "  ", "katalog zerowy", 1});
    Record r = b->Read(1);
    r.SetString(kKat, "KNR3");
    b->Write(r);

    // Opened after the other copy's writes, the cursor has to show record 8, whose KNR0 comes
    // first. Record 1 has chapter 02, so XKAT does not hold it whatever its KAT.
    Cursor c(*a, pa->Order("XKAT"));
    EXPECT_EQ(Walk(c), (std::vector<std::uint32_t>{8, 4, 2}));
    c.SetOrder(pa->Order("XNOR"));
    ASSERT_TRUE(c.Last());
    EXPECT_EQ(c.RecNo(), 1u);

    // A tag the other copy adds (and the index file it writes) is taken over too.
    pb->AddTag(TagDefinition::FromLine("XW=STR(WART_MIN,6)+KAT"));
    EXPECT_TRUE(pa->Tag("XW") != nullptr);
    c.SetOrder(pa->Order("XW"));
    ASSERT_TRUE(c.First());
    EXPECT_EQ(c.RecNo(), 2u);  // STR() keys sort as text: "     0" before "    -5"
}

TEST(DbfIndex, CopyWithTheCurrentTagDroppedKeepsTagsAndRestoresTheOrder) {
    TempDir dir;
    auto src = MakeCatalogue(dir / "S.DBF");
    auto dst = Table::Create(dir / "D.DBF", NormFields());
    auto pi = ProductionIndex::OpenDeclared(*dst, kTags);
    Cursor target(*dst, pi->Order("XNOR"));
    // Without an index order the source goes by record number, so the copies get the same numbers
    // 1 to 7 and the walk expected below equals that of the catalogue itself.
    Cursor source(*src);
    EXPECT_EQ(CopyRecords(target, source), 7u);
    // The pointer cast gives null if the copy left the target on an order that is not an index.
    EXPECT_NE(dynamic_cast<IndexOrder*>(&target.Order()), nullptr);
    EXPECT_EQ(Walk(target), (std::vector<std::uint32_t>{4, 3, 7, 2, 6, 5, 1}));
}
