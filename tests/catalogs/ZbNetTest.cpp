// The server-backed data set against a query source in memory: statements, pages, values,
// failures and the read-only contract.
#include "catalogs/zb_net.h"

#include "ZbFake.h"
#include "core/CpLiteral.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

using test::TFakeZrodlo;

// Lets a test assemble a data set from bare fields on a query source in memory, so each expected
// statement follows from the few columns the test itself declares.
class TZbiorTest : public TZbiorX {
public:
    // The source is passed by address and asked again at later fetches, so it must outlive the
    // data set; the tests declare it first for that reason.
    explicit TZbiorTest(TFakeZrodlo& z, int pageSize = 50) : TZbiorX(pageSize) { SetZrodlo(&z); }
    // The data set takes ownership of the new field; the reference returned lets a test adjust the
    // field or read its value later.
    TField& Pole(const std::string& name, TFieldType type = TFieldType::ftString, int size = 10) {
        return AddField(std::make_unique<TField>(*this, name, type, size));
    }
    // One key name serves both sides, so the joined table needs a key column of the same name:
    // INDE gives MA241R.INDE=MATER.INDE. The result column is selected under the name of this
    // field. The other data set is held by pointer and has to stay alive.
    TField& Lookup(const std::string& name, TZbiorX& from, const std::string& key, const std::string& result) {
        TField& f = Pole(name);
        f.FieldKind = TFieldKind::fkLookup;
        f.LookupDataSet = &from;
        f.KeyFields = key;
        f.LookupKeyFields = key;
        f.LookupResultField = result;
        return f;
    }
};

// Turns a thrown Exception into its text so that messages can be compared directly. The fallback
// text makes a missing exception show up as a readable mismatch; exceptions of unrelated types
// pass through and fail the test.
std::string Msg(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "(no exception)";
}

TEST(ZbNet, SelectShapes) {
    TFakeZrodlo z;
    TZbiorTest price(z);
    // Given in lower case on purpose: the join further down must name the table MA241R.
    price.TableName = "ma241r";

    TZbiorTest m(z);
    m.TableName = "mater";
    m.Pole("INDE");
    m.Pole("NAZWA");
    EXPECT_EQ(m.ZbudujSelect(), "SELECT MATER.INDE,MATER.NAZWA  FROM  MATER  LIMIT 0,50");
    m.SetIndexFields("INDE");
    // The bare name reads back qualified with the table, which keeps it unambiguous once a join
    // brings in a table with the same column.
    EXPECT_EQ(m.IndexFields(), "MATER.INDE");

    // Filter goes into the statement as written, with INDE unqualified, while the index filter set
    // below gets the table name added.
    m.Filter = "LENGTH(INDE) IN (7,8)";
    m.Filtered = true;
    EXPECT_EQ(
        m.ZbudujSelect(),
        "SELECT MATER.INDE,MATER.NAZWA  FROM  MATER  WHERE (LENGTH(INDE) IN (7,8)) ORDER BY MATER.INDE LIMIT 0,50");
    m.SetIndexFilter("INDE >= '1'");
    EXPECT_EQ(m.ZbudujSelect(),
              "SELECT MATER.INDE,MATER.NAZWA  FROM  MATER  WHERE (LENGTH(INDE) IN (7,8)) AND "
              "(MATER.INDE >= '1') ORDER BY MATER.INDE LIMIT 0,50");
    // Switching Filtered off drops the Filter condition although its text stays set; the index
    // filter does not depend on the flag.
    m.Filtered = false;
    EXPECT_EQ(m.ZbudujSelect(),
              "SELECT MATER.INDE,MATER.NAZWA  FROM  MATER  WHERE (MATER.INDE >= '1') ORDER BY MATER.INDE LIMIT 0,50");

    // Two lookups into one table: one join, two columns.
    TZbiorTest j(z);
    j.TableName = "MATER";
    j.Pole("INDE");
    j.Lookup("CENA1", price, "INDE", "CENA");
    j.Lookup("C1", price, "INDE", "C");
    EXPECT_EQ(j.ZbudujSelect(),
              "SELECT MATER.INDE,MA241R.CENA AS CENA1,MA241R.C AS C1  FROM  MATER  "
              "LEFT JOIN MA241R ON (MA241R.INDE=MATER.INDE)  LIMIT 0,50");

    // No selected field at all (a hidden one and a calculated one).
    TZbiorTest e(z);
    e.TableName = "T";
    e.Pole("A").Visible = false;
    e.Pole("B").FieldKind = TFieldKind::fkCalculated;
    EXPECT_EQ(e.ZbudujSelect(), "SELECT  FROM  T  LIMIT 0,50");
    e.IsDisitnct = true;
    EXPECT_EQ(e.ZbudujSelect(), "SELECT DISTINCT  FROM  T  LIMIT 0,50");
}

TEST(ZbNet, QualifyingLeavesLiteralsAndQualifiedNames) {
    TFakeZrodlo z;
    TZbiorTest m(z);
    m.TableName = "MATER";
    m.Pole("INDE");
    m.Pole("NAZWA");
    // Each pair is the input and the expected text. INDE2 shows that names are matched whole,
    // 'INDE%' that quoted text is left alone, and 'it''s INDE' that a doubled quote does not end
    // the literal.
    const std::pair<std::string, std::string> cases[] = {
        {"INDE2='X' OR INDE LIKE 'INDE%'", "INDE2='X' OR MATER.INDE LIKE 'INDE%'"},
        {"upper(NAZWA)", "upper(MATER.NAZWA)"},
        {"MATER.INDE,NAZWA", "MATER.INDE,MATER.NAZWA"},
        {"NAZWA='it''s INDE'", "MATER.NAZWA='it''s INDE'"},
        {"inde", "inde"},  // names are matched with their case
    };
    for (const auto& [in, out] : cases) {
        m.SetIndexFilter(in);
        EXPECT_EQ(m.IndexFilter(), out) << in;
    }
}

TEST(ZbNet, RecordNumberStatements) {
    TFakeZrodlo z;
    TZbiorTest m(z);
    m.TableName = "MATER";
    m.Pole("INDE");
    m.Pole("NAZWA");
    m.SetIndexFields("INDE");
    m.Filter = "LENGTH(MATER.INDE) IN (7,8)";
    m.Filtered = true;
    // Counting the records up to and including the key and taking one off gives a number from
    // zero: five records at or below the key make it 4. The filter must stay in, or the number
    // would refer to a different set of records.
    EXPECT_EQ(m.ZbudujNumerRekordu("(INDE)<=('1234567')"),
              "SELECT COUNT(*)-1  AS C FROM  MATER  WHERE (LENGTH(MATER.INDE) IN (7,8))  AND ((INDE)<=('1234567')) ");
    m.Filtered = false;
    // Counted without ordering: PostgreSQL refuses ORDER BY on an ungrouped count.
    EXPECT_EQ(m.ZbudujNumerRekordu("X"), "SELECT COUNT(*)-1  AS C FROM  MATER   WHERE (X) ");
    m.IsDisitnct = true;
    // With DISTINCT the count has to cover the selected columns, otherwise repeated rows would
    // push the number past the record's place in the result.
    EXPECT_EQ(m.ZbudujNumerRekordu("X"),
              "SELECT COUNT(DISTINCT MATER.INDE,MATER.NAZWA )-1  AS C FROM  MATER   WHERE (X) ");

    // A join is left out; a "FROM" inside a column name does not confuse the statement.
    TZbiorTest price(z);
    price.TableName = "MA241R";
    TZbiorTest j(z);
    j.TableName = "MATER";
    j.Pole("FROMX");
    j.Lookup("CENA1", price, "INDE", "CENA");
    EXPECT_EQ(j.ZbudujNumerRekordu("X"), "SELECT COUNT(*)-1  AS C FROM  MATER     WHERE (X) ");

    // The key goes through the quoting helper.
    z.Numer = 4;
    m.IsDisitnct = false;
    m.ZnajdzNumerRekordu("INDE", "O'X");
    EXPECT_EQ(z.Nowe().back(), "SELECT COUNT(*)-1  AS C FROM  MATER   WHERE ((INDE)<=('O''X')) ");
    EXPECT_EQ(m.RememberedRecNo(), 4);
    // A count of zero less one gives -1, the case of a key before the first record; the remembered
    // number is then held at 0.
    z.Numer = -1;
    m.ZnajdzNumerRekordu("INDE", "");
    EXPECT_EQ(m.RememberedRecNo(), 0);
}

TEST(ZbNet, TableNamesAreChecked) {
    TFakeZrodlo z;
    TZbiorTest m(z);
    m.Pole("INDE");
    // The name stands unquoted in the statement, so the refused cases cover an empty name, a
    // semicolon, a blank, a leading digit and a quote.
    for (const char* bad : {"", "MATER;DROP", "MA 241", "1T", "T'"}) {
        m.TableName = bad;
        EXPECT_THROW(m.ZbudujSelect(), Exception) << bad;
    }
    EXPECT_TRUE(SymbolCennikaPoprawny("MA241R"));
    // Stricter than a table name: lower case is refused here, whereas the select accepts ma241r
    // and raises it to upper case.
    EXPECT_FALSE(SymbolCennikaPoprawny("MA241r"));
    EXPECT_FALSE(SymbolCennikaPoprawny("XX241R"));
    EXPECT_FALSE(SymbolCennikaPoprawny("MA241R1"));
    EXPECT_EQ(CytujSql("a'b''c"), "'a''b''''c'");
}

TEST(ZbNet, KeyListsWithinABudget) {
    struct Case {
        std::vector<std::string> keys;
        std::size_t budget, maxKeys;
        std::vector<std::string> lists;
    };
    // The budget counts quotes and commas: 'a','b','c' takes 3*3+2 = 11 characters, so 11 keeps
    // one list and 10 splits it. The key limit splits on its own even with budget to spare. A key
    // longer than the budget still goes out, alone in its list, rather than being lost.
    const Case cases[] = {
        {{}, 10, 5, {}},
        {{"a", "b", "c"}, 11, 5, {"'a','b','c'"}},
        {{"a", "b", "c"}, 10, 5, {"'a','b'", "'c'"}},
        {{"a", "b", "c"}, 100, 2, {"'a','b'", "'c'"}},
        {{"a", "long'key", "b"}, 5, 5, {"'a'", "'long''key'", "'b'"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> texts;
        std::size_t count = 0;
        for (const auto& l : ListyKluczy(c.keys, c.budget, c.maxKeys)) {
            texts.push_back(l.Tekst);
            count += l.Ile;
        }
        EXPECT_EQ(texts, c.lists) << c.budget << " " << c.maxKeys;
        // The counts of the lists must add up to the number of keys, so none is dropped or counted
        // twice at a split.
        EXPECT_EQ(count, c.keys.size());
    }
}

struct TPaging : ::testing::Test {
    TFakeZrodlo z;
    // Must follow the source in the declaration order, because members are initialised in that
    // order and this one takes the address of the source.
    TZbiorTest d{z};
    // Leaves the data set closed, so that each test can choose its number of rows before the first
    // fetch.
    void SetUp() override {
        d.TableName = "T";
        d.Pole("INDE");
    }
    std::vector<std::string> ReadAll() {
        std::vector<std::string> keys;
        for (d.First(); !d.Eof(); d.Next()) keys.push_back(d.Fields(0).AsString());
        return keys;
    }
};

TEST_F(TPaging, ForwardThroughPages) {
    z.Klucze(120);
    d.Open();
    auto keys = ReadAll();
    ASSERT_EQ(keys.size(), 120u);
    EXPECT_EQ(keys[0], "0000");
    EXPECT_EQ(keys[119], "0119");
    // 120 records make pages of 50, 50 and 20, and reaching the end sends no fourth statement.
    // Nowe hands over the statements gathered since its previous call.
    EXPECT_EQ(z.Nowe(),
              (std::vector<std::string>{"SELECT T.INDE  FROM  T  LIMIT 0,50", "SELECT T.INDE  FROM  T  LIMIT 50,50",
                                        "SELECT T.INDE  FROM  T  LIMIT 100,50"}));
    EXPECT_EQ(d.RecordCount(), 120);
}

TEST_F(TPaging, LastPageAndGoingBack) {
    z.Klucze(120);
    d.Open();
    z.Nowe();
    d.Last();
    // The last page is counted back from the end, 120-50 = 70, so it comes full instead of holding
    // just the remainder.
    EXPECT_EQ(z.Nowe(), std::vector<std::string>{"SELECT T.INDE  FROM  T  LIMIT 70,50"});
    EXPECT_EQ(d.Fields(0).AsString(), "0119");
    EXPECT_TRUE(d.Eof());
    d.IdzDoNumeru(60);
    // Record 60 lies outside the page 70 to 119, so a page is fetched at a multiple of the page
    // size: 60 falls in the one starting at 50.
    EXPECT_EQ(z.Nowe(), std::vector<std::string>{"SELECT T.INDE  FROM  T  LIMIT 50,50"});
    EXPECT_EQ(d.Fields(0).AsString(), "0060");
    d.Last();
    z.Nowe();
    // Backwards from the last page: the page before it ends just before it.
    int n = 0;
    // One above the last key, so the first comparison holds. The keys are padded with zeros to
    // four digits, which makes their text order agree with their number order.
    std::string prev = "0120";
    for (; !d.Bof(); d.Prior(), ++n) {
        ASSERT_LT(d.Fields(0).AsString(), prev);
        prev = d.Fields(0).AsString();
    }
    // The last Prior, on record 0, moves nothing but sets Bof and is still counted, hence 120
    // steps for 120 records.
    EXPECT_EQ(n, 120);
    EXPECT_EQ(prev, "0000");
    // The page before 70 starts at 20; the next would start at -30 and is held at 0, so it
    // overlaps records 20 to 49. The loop above proves that no record of the overlap is shown
    // twice.
    EXPECT_EQ(z.Nowe(),
              (std::vector<std::string>{"SELECT T.INDE  FROM  T  LIMIT 20,50", "SELECT T.INDE  FROM  T  LIMIT 0,50"}));
}

TEST_F(TPaging, ExactFitEmptyAndSmallResults) {
    struct {
        int rows;
        // Results of exactly 50 or 100 rows need no extra statement to discover the end, while 51
        // rows need a second page. An empty result still costs one statement.
        std::size_t queries;  // for opening and reading to the end
    } cases[] = {{50, 1}, {0, 1}, {1, 1}, {51, 2}, {100, 2}};
    for (const auto& c : cases) {
        z.Klucze(c.rows);
        d.Close();
        // Emptied between Close and Open, so the count below covers this case alone.
        z.Nowe();
        d.Open();
        std::size_t n = 0;
        for (; !d.Eof(); d.Next()) ++n;
        EXPECT_EQ(n, static_cast<std::size_t>(c.rows)) << c.rows;
        EXPECT_EQ(z.Nowe().size(), c.queries) << c.rows;
        EXPECT_EQ(d.IsEmpty(), c.rows == 0);
    }
    // An empty result sends its statement again at the next fetch.
    z.Klucze(0);
    d.Close();
    d.Open();
    z.Nowe();
    d.First();
    EXPECT_EQ(z.Nowe().size(), 1u);
}

TEST_F(TPaging, SameStatementIsNotSentTwice) {
    z.Klucze(10);
    d.Open();
    d.Last();
    d.First();
    d.Refresh();
    // All 10 records fit in one page, so each of these moves needs the statement already answered
    // at opening, and Refresh does not force a new one either.
    EXPECT_EQ(z.Nowe().size(), 1u);
}

TEST(ZbNet, ValuesAndNulls) {
    TFakeZrodlo z;
    z.Kolumny = {{"S", "string", 5}, {"I", "integer", 4}, {"R", "real", 10}, {"D", "integer", 6}};
    // Values arrive as text and the type of the field decides the conversion: "12.50" reads as
    // 12.5. A null can come as a missing value or as the marker text.
    z.Wiersze = {{std::string("ab"), std::string("-12"), std::string("12.50"), std::nullopt},
                 {std::string(kNull), std::nullopt, std::string("0.5"), std::string("45000")}};
    TZbiorTest d(z);
    d.TableName = "T";
    TField& s = d.Pole("S");
    TField& i = d.Pole("I", TFieldType::ftInteger);
    TField& r = d.Pole("R", TFieldType::ftFloat);
    TField& dt = d.Pole("D", TFieldType::ftDate);
    d.Open();
    EXPECT_EQ(s.AsString(), "ab");
    EXPECT_EQ(i.AsInteger(), -12);
    EXPECT_EQ(r.AsFloat(), 12.5L);
    EXPECT_TRUE(dt.IsNull());
    d.Next();
    EXPECT_TRUE(s.IsNull());  // the text "$NULL$" cannot be a value
    EXPECT_TRUE(i.IsNull());
    EXPECT_EQ(r.AsFloat(), 0.5L);
    // The date field gives back the whole number it was sent, 45000.
    EXPECT_EQ(dt.AsInteger(), 45000);
}

TEST(ZbNet, FailuresDropTheCachedAnswer) {
    TFakeZrodlo z;
    z.Klucze(3);
    TZbiorTest d(z);
    d.TableName = "MATER";
    d.Pole("INDE");

    // The source answers normally but with the error flag set. Open must throw with the server's
    // text, stay closed and remove the cached answer, or a retry could be served the same failure.
    z.Wlasne = [](const std::string&) -> std::optional<TOdpowiedzZapytania> {
        TOdpowiedzZapytania a;
        a.Blad = true;
        a.TekstBledu = "no such column";
        return a;
    };
    EXPECT_EQ(Msg([&] { d.Open(); }), "Błąd pobrania danych: no such column"_cp);
    EXPECT_FALSE(d.Active());
    EXPECT_EQ(z.Usuniete, 1);

    // Here the source itself throws. Open lets that exception through unchanged, while the record
    // number and the free text replace it with messages of their own.
    z.Wlasne = [](const std::string&) -> std::optional<TOdpowiedzZapytania> { throw EOdpowiedzNieczytelna("x"); };
    EXPECT_THROW(d.Open(), EOdpowiedzNieczytelna);
    EXPECT_EQ(Msg([&] { d.NumerRekordu("1=1"); }), "Błąd wyznaczenia numeru rekordu"_cp);
    EXPECT_EQ(Msg([&] { d.UstawSQL("SELECT 1"); }), "Brak połączenia z serwerem"_cp);

    z.Wlasne = [](const std::string&) -> std::optional<TOdpowiedzZapytania> {
        TOdpowiedzZapytania a;
        // Two columns against one declared field: values are matched to fields by position, so a
        // different number of columns must be refused.
        a.Kolumny = {{"INDE", "string", 8}, {"NAZWA", "string", 8}};
        a.Dane = {{std::string("1")}};
        a.Wiersze = a.Wszystkie = 1;
        return a;
    };
    // Reset so that the count below belongs to this failure alone and not to the ones before it.
    z.Usuniete = 0;
    EXPECT_EQ(Msg([&] { d.Open(); }), " Nieprawidłowa ilość kolumn MATER"_cp);
    EXPECT_EQ(z.Usuniete, 1);
}

TEST(ZbNet, EditingIsRefused) {
    TFakeZrodlo z;
    z.Klucze(3);
    TZbiorTest d(z);
    d.TableName = "T";
    TField& f = d.Pole("INDE");
    d.Open();
    d.Next();
    // Each call must throw before the state changes; a data set left in an editing state would no
    // longer match its read-only contract.
    for (auto op : {&TDataSet::Edit, &TDataSet::Insert, &TDataSet::Append}) {
        EXPECT_EQ(Msg([&] { (d.*op)(); }), kSDataSetReadOnly);
        EXPECT_EQ(d.State(), TDataSetState::dsBrowse);
    }
    EXPECT_THROW(f.SetAsString("X"), EDatabaseError);
    EXPECT_EQ(f.AsString(), "0001");
    // Delete removes nothing and reads the records around the cursor again.
    d.Delete();
    EXPECT_EQ(f.AsString(), "0001");
    EXPECT_EQ(d.RecordCount(), 3);
}

TEST(ZbNet, FreeSqlTakesFieldsFromColumns) {
    TFakeZrodlo z;
    z.Kolumny = {
        {"INDE", "string", 8}, {"N", "integer", 4}, {"CENA", "real", 10}, {"OPIS", "blob", 0}, {"X", "date", 8}};
    z.Wiersze = {{std::string("1"), std::string("2"), std::string("3.25"), std::string("txt"), std::string("?")}};
    TZbiorTest d(z);
    d.UstawSQL("SELECT INDE,N,CENA,OPIS,X FROM MATER");
    // LIMIT 0,0 asks for the column descriptions without rows, so the fields exist before the data
    // set is opened.
    EXPECT_EQ(z.Nowe(), std::vector<std::string>{"SELECT INDE,N,CENA,OPIS,X FROM MATER LIMIT 0,0"});
    // Five columns give four fields: X, described as a date, gets none.
    ASSERT_EQ(d.FieldCount(), 4);
    EXPECT_EQ(d.Fields(1).DataType(), TFieldType::ftInteger);
    TField& cena = d.Fields(2);
    EXPECT_EQ(cena.DataType(), TFieldType::ftFloat);
    EXPECT_EQ(cena.Tag, 8);
    EXPECT_EQ(cena.Precision, 2);
    d.Open();
    EXPECT_EQ(z.Nowe(), std::vector<std::string>{"SELECT INDE,N,CENA,OPIS,X FROM MATER LIMIT 0,50"});
    EXPECT_EQ(cena.DisplayText(), "3,25");
    auto blob = d.CreateBlobStream(d.Fields(3));
    // The length comes from the stream's size, so the check does not rely on a closing zero.
    EXPECT_EQ(std::string(blob->Memory(), static_cast<std::size_t>(blob->Size())), "txt");
    d.Close();
    // Closing ends the free text mode, which is why the text is set again before the count below.
    EXPECT_FALSE(d.FreeSqlMode());
    // A free text is counted whole, never cut at its words.
    d.UstawSQL("SELECT INDE,N,CENA,OPIS,X FROM MATER");
    EXPECT_EQ(d.ZbudujNumerRekordu("INDE<='1'"),
              "SELECT COUNT(*)-1  AS C FROM (SELECT INDE,N,CENA,OPIS,X FROM MATER) Q WHERE (INDE<='1')");
}

TEST(ZbNet, DeferredOpenFetchesOnePage) {
    TFakeZrodlo z;
    z.Klucze(200);
    TZbiorTest d(z);
    d.TableName = "T";
    d.Pole("INDE");
    d.SetIndexFields("INDE");
    // The order matters: the deferred opening is set up first, then the record number is found,
    // and OpenAtRecNo uses that number for its first fetch.
    d.InicjujBufor(true);
    z.Numer = 130;
    d.ZnajdzNumerRekordu("INDE", "0130");
    z.Nowe();
    d.OpenAtRecNo();
    // Record 130 lies in the page starting at 100, so the pages at 0 and 50 are skipped and the
    // cursor lands 30 records into the fetched one.
    EXPECT_EQ(z.Nowe(), std::vector<std::string>{"SELECT T.INDE  FROM  T  ORDER BY T.INDE LIMIT 100,50"});
    EXPECT_EQ(d.Fields(0).AsString(), "0130");
    EXPECT_EQ(d.ActiveRecNo(), 130);
}

}  // namespace
}  // namespace lurax
