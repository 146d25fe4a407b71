// Queries against the reference service's sample catalogue, the service's refusals, the
// result cache and the prefetch.
#include "support/NetTestSupport.h"
#include "support/ServiceProcess.h"

#include "core/CpLiteral.h"
#include "net/net_Query.h"
#include "net/net_QueryXml.h"
#include "net/net_Session.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace lurax {
namespace {

using test::TServiceProcess;

// Sends statements through WykonajZapytanie to a service process, parses the returned streams with
// TNetDBXML and compares cells, totals and the service's own request counts with expected values.
// The fixtures point TNetRequest at the process, start the client, connect and log in before a
// test body runs, and close the client while the process still lives. The cache and prefetch tests
// use the runQuery count to tell a local answer from a fetched one. The NetBuffersTest and
// NetDBXMLTest groups need no service and work on local objects. This statement ends in an open
// LIMIT, so a test appends its page, such as "5,5".
const std::string kPriced =
    "SELECT MATER.INDE,MATER.NAZWA,MA241R.CENA AS CENA1  FROM  MATER   LEFT JOIN MA241R ON "
    "(MA241R.INDE=MATER.INDE)  ORDER BY MATER.INDE LIMIT ";

// Cells and error texts are held in the client's code page, so they are converted before being
// compared with the UTF-8 literals of this source.
std::string Text(const std::string& bytes) { return ToUtf8(bytes); }

class NetQueryTest : public test::NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        // The address has to be set before Polacz, which takes none itself.
        TNetRequest::SetURL(service.Url());
        UruchomKlienta();
        // A fatal failure here makes the framework skip the test body, though TearDown still runs.
        ASSERT_TRUE(Polacz(false));
        Zaloguj(*NetUser(), "Zenek", "hasło"_cp, false, true);
    }
    void TearDown() override {
        // The client closes first, while the service still runs: the process is a member and goes
        // only when the fixture is destroyed, after TearDown.
        ZamknijKlienta();
        NetClientTest::TearDown();
    }
    // Runs the statement and reads its answer.
    void Read(const std::string& statement, TNetDBXML& answer, bool useCache = false) {
        auto stream = WykonajZapytanie(statement, useCache, true, false);
        // A fatal assertion leaves just this helper. The calling test goes on with whatever the
        // answer held before, so later checks may fail as a consequence.
        ASSERT_TRUE(stream);
        answer.Wczytaj(*stream);
    }
    // Rows as "cell|cell" lines, NULL cells as "NULL".
    static std::vector<std::string> Rows(TNetDBXML& answer) {
        std::vector<std::string> rows, cells;
        // First returns false for an answer without rows, which gives an empty vector.
        for (bool row = answer.First(); row; row = answer.Next()) {
            answer.RowValues(cells);
            std::string line;
            // The separator goes before each cell but the first, so 15, Piaski and a NULL price
            // become "15|Piaski|NULL". NULL is taken from the cell's flag and not its text, and
            // must be asked for while the row is still current.
            for (std::size_t i = 0; i < cells.size(); ++i)
                line +=
                    (i ? "|" : "") + (answer.CellIsNull(static_cast<int>(i)) ? std::string("NULL") : Text(cells[i]));
            rows.push_back(line);
        }
        return rows;
    }

    // The framework builds a new fixture for each test, so every test gets its own process and its
    // request counts start at zero.
    TServiceProcess service;
};

TEST_F(NetQueryTest, SampleCatalogueAnswersRowsColumnsAndNulls) {
    TNetDBXML answer;
    // The limit is offset, then count. Fifty exceeds the 20 rows of the catalogue, so one page
    // holds the whole result.
    Read(kPriced + "0,50", answer);
    ASSERT_FALSE(answer.HasError()) << Text(answer.ErrorText());
    // An entry reads name;position=type;size, with positions counted from 1. CENA1 is the alias
    // from the statement, not the name of the table's column.
    EXPECT_EQ(answer.Columns(), (std::vector<std::string>{"INDE;1=string;8", "NAZWA;2=string;40", "CENA1;3=real;9"}));
    EXPECT_EQ(answer.RowCount(), 20);
    EXPECT_EQ(answer.TotalCount(), 20);
    const auto rows = Rows(answer);
    ASSERT_EQ(rows.size(), 20u);
    // The join is a LEFT JOIN, so an item without a price stays in the result with a NULL cell.
    EXPECT_EQ(rows[0], "15|Materiały budowlane|NULL");
    EXPECT_EQ(rows[3], "1510101|Cement portlandzki CEM I 32,5|0.55");
    EXPECT_EQ(rows[6], "1520101|Piasek do zapraw|85.00");

    // A page counts every row the statement matches; a page of none only lists the columns.
    Read(kPriced + "5,5", answer);
    EXPECT_EQ(answer.RowCount(), 5);
    // RowCount is the size of the page, TotalCount that of the statement without its limit: here 5
    // and 20.
    EXPECT_EQ(answer.TotalCount(), 20);
    EXPECT_EQ(Rows(answer).front(), "15201|Piaski|NULL");
    Read(kPriced + "0,0", answer);
    EXPECT_EQ(answer.RowCount(), 0);
    EXPECT_EQ(answer.ColumnCount(), 3);
    // Column indexes are counted from 0 here, unlike the positions inside the Columns entries:
    // index 2 is CENA1, listed as 3.
    EXPECT_EQ(answer.ColumnType(2), "real");
    EXPECT_FALSE(answer.First());

    // Polish letters both ways; computed columns typed by their alias; record numbers.
    Read("SELECT UPPER(NAZWA) AS N, LOWER('ŻÓŁĆ Ą') AS L FROM MATER WHERE INDE='15'"_cp, answer);
    EXPECT_EQ(Rows(answer), std::vector<std::string>{"MATERIAŁY BUDOWLANE|żółć ą"});
    Read(
        "SELECT COUNT(*)-1  AS C FROM  MATER  WHERE (LENGTH(MATER.INDE) IN (2,3,5))  AND ((INDE)<=('15301')) "
        "ORDER BY MATER.INDE ",
        answer);
    EXPECT_EQ(answer.Columns(), std::vector<std::string>{"C;1=integer;10"});
    // Seven rows match and the statement subtracts one. The ORDER BY on a column outside the
    // aggregate must be accepted too.
    EXPECT_EQ(Rows(answer), std::vector<std::string>{"6"});
    Read("SELECT COUNT(DISTINCT MATER.INDE,MATER.SJM )-1  AS C FROM  MATER  ORDER BY MATER.INDE", answer);
    // The 20 distinct pairs of INDE and SJM less one.
    EXPECT_EQ(Rows(answer), std::vector<std::string>{"19"});
}

TEST_F(NetQueryTest, PagesReadOnFromAnEarlierPageAreThoseOfAFreshRead) {
    TNetDBXML answer;
    Read(kPriced + "0,50", answer);
    // One read of the full result is the yardstick; the pages below are compared with slices of
    // it.
    const auto all = Rows(answer);
    ASSERT_EQ(all.size(), 20u);
    // Forward, back, overlapping, past the end and again, in both forms of LIMIT; then upward
    // from a jump near the end (a restart that keeps the rows above the page).
    struct TPage {
        const char* limit;
        // The expected slice of the full result, not what was asked for: "18,5" asks for 5 rows
        // but just 2 are left. For "25,5" the start is held at 20, so the slice is empty and its
        // iterators stay within the vector. "3 OFFSET 4" names the count first and means the same
        // as "4,3".
        std::size_t from, count;
    } pages[] = {{"5,5", 5, 5},        {"10,5", 10, 5}, {"6,3", 6, 3},   {"18,5", 18, 2},
                 {"25,5", 20, 0},      {"1,19", 1, 19}, {"5,5", 5, 5},   {"3 OFFSET 4", 4, 3},
                 {"3 OFFSET 7", 7, 3}, {"25,5", 20, 0}, {"16,4", 16, 4}, {"12,4", 12, 4},
                 {"8,4", 8, 4},        {"4,4", 4, 4},   {"1,3", 1, 3},   {"10,10", 10, 10}};
    // The order of the pages matters, since a read may carry on from where an earlier one stopped.
    // Sorting the table would lose the backward and repeated moves.
    for (const auto& page : pages) {
        Read(kPriced + page.limit, answer);
        ASSERT_FALSE(answer.HasError()) << page.limit << ": " << Text(answer.ErrorText());
        EXPECT_EQ(Rows(answer), std::vector<std::string>(all.begin() + static_cast<long>(page.from),
                                                         all.begin() + static_cast<long>(page.from + page.count)))
            << page.limit;
        EXPECT_EQ(answer.TotalCount(), 20) << page.limit;
    }
    // The user's own rows and everyone's rows of a per-user table are read from apart.
    auto cards = [](bool add) {
        // The last argument chooses between the user's own rows and everyone's. Offset 1 skips the
        // first row, so an empty page does not prove that there are no rows.
        auto stream = WykonajZapytanie("SELECT SNF FROM KART1 ORDER BY ID LIMIT 1,5", false, true, add);
        TNetDBXML a;
        a.Wczytaj(*stream);
        return Rows(a);
    };
    const std::vector<std::string> shared{"WYKONAWCA", "BEZKODU"};
    EXPECT_EQ(cards(false), shared);
    EXPECT_EQ(cards(true), std::vector<std::string>{});
    // The repeated read shows that the user's own read in between did not disturb the position
    // kept for everyone's rows.
    EXPECT_EQ(cards(false), shared);
}

// A statement of 8 000 rows, far more than the rows the service keeps behind a statement's
// position without an index (256): every kind of move a grid makes, in no order, gives the
// rows of one fresh read of all of them, whether the service keeps the statement's rows in
// an index (the default) or walks to each page (--page-index 0).
class NetPagingTest : public test::NetClientTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        // The process is made here so that its arguments can follow the parameter: true starts it
        // with none, false with the page index set to 0.
        service = std::make_unique<TServiceProcess>(GetParam() ? std::vector<std::string>{}
                                                               : std::vector<std::string>{"--page-index", "0"});
        TNetRequest::SetURL(service->Url());
        UruchomKlienta();
        ASSERT_TRUE(Polacz(false));
        Zaloguj(*NetUser(), "Zenek", "hasło"_cp, false, true);
    }
    void TearDown() override {
        ZamknijKlienta();
        NetClientTest::TearDown();
    }
    // Held until the fixture is destroyed, so it outlives the client that TearDown closes.
    std::unique_ptr<TServiceProcess> service;
};

// Bool() yields false and true, so the paging test runs once without the index and once with it.
INSTANTIATE_TEST_SUITE_P(Index, NetPagingTest, ::testing::Bool());

TEST_P(NetPagingTest, EveryMoveOfAGridOverALargeStatementGivesTheRowsOfOneFreshRead) {
    const std::string statement =
        "SELECT A.INDE,B.INDE,C.NAZWA FROM MATER A, MATER B, MATER C"
        " ORDER BY A.INDE, B.INDE, C.INDE LIMIT ";
    // Three copies of the 20-row MATER joined without a condition: 20 * 20 * 20.
    constexpr long long kRows = 8000;
    // Each read its own statement text (the client's cache stays out of it).
    auto page = [&](long long from, long long count, int* total = nullptr) {
        auto stream =
            WykonajZapytanie(statement + std::to_string(from) + "," + std::to_string(count), false, true, false);
        TNetDBXML answer;
        answer.Wczytaj(*stream);
        // This can't be a fatal assertion, because those need a function returning void and the
        // lambda returns the rows.
        EXPECT_FALSE(answer.HasError()) << from << ": " << ToUtf8(answer.ErrorText());
        if (total) *total = answer.TotalCount();
        std::vector<std::string> rows, cells;
        for (bool row = answer.First(); row; row = answer.Next()) {
            answer.RowValues(cells);
            // at() throws if a row has fewer than three cells, so a short row can't pass
            // unnoticed.
            rows.push_back(cells.at(0) + "|" + cells.at(1) + "|" + cells.at(2));
        }
        return rows;
    };
    // The whole result at once, as the first page of another statement text.
    auto streamAll = WykonajZapytanie(
        "SELECT A.INDE,B.INDE,C.NAZWA  FROM MATER A, MATER B, MATER C"
        " ORDER BY A.INDE, B.INDE, C.INDE",
        false, true, false);
    TNetDBXML whole;
    whole.Wczytaj(*streamAll);
    std::vector<std::string> all, cells;
    for (bool row = whole.First(); row; row = whole.Next()) {
        whole.RowValues(cells);
        all.push_back(cells.at(0) + "|" + cells.at(1) + "|" + cells.at(2));
    }
    // Fatal, because the slices taken below would run outside the vector if rows were missing.
    ASSERT_EQ(static_cast<long long>(all.size()), kRows);

    std::vector<long long> starts;
    // Starts 50 to 750, 15 pages that together go well beyond the 256 rows kept.
    for (long long at = 50; at < 800; at += 50) starts.push_back(at);         // forward page by page
    // 7950 is the start of the last full page, rows 7950 to 7999.
    starts.insert(starts.end(), {7950, 7900, 7850, 7800, 7750, 3000, 2950});  // Ctrl+End, then upward; a jump
    // Twenty pages from 5000 down to 4050, again a longer way than the 256 rows kept.
    for (long long at = 5000; at > 4000; at -= 50) starts.push_back(at);      // upward past the window
    // 7999 leaves a single row; 8000 and 9000 lie past the end and must give none.
    starts.insert(starts.end(), {790, 7999, 1, 6123, 17, 4444, 8000, 9000});  // anywhere, past the end
    for (const long long from : starts) {
        int total = 0;
        const auto rows = page(from, 50, &total);
        // Cuts the last page short: from 7999 the end is 8000 and not 8049. From 9000 the end
        // would lie before the start, so the expression below tests for a start past the end
        // before it forms a slice.
        const long long end = std::min(from + 50, kRows);
        const std::vector<std::string> expected = from >= kRows
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>(all.begin() + from, all.begin() + end);
        EXPECT_EQ(rows, expected) << "page at " << from;
        // The total must hold even for a page without rows.
        EXPECT_EQ(total, kRows) << "page at " << from;
    }
}

TEST_F(NetQueryTest, ServiceRefusesAnythingButOneSelectOfTheCatalogue) {
    const char* refused[] = {
        "DELETE FROM MATER",
        "UPDATE MATER SET NAZWA='x'",
        "ATTACH DATABASE '/tmp/lurax-x.db' AS x",
        "SELECT INDE FROM MATER; DELETE FROM MATER",
        "SELECT INDE FROM MATER;",
        "SELECT * FROM _col",
        "SELECT name FROM sqlite_master",
        "SELECT INDE FROM MATER WHERE INDE IN (SELECT tbl FROM _tables)",
        "EXPLAIN SELECT INDE FROM MATER",
        "VACUUM INTO '/tmp/lurax-x.db'",
        "SELECT load_extension('x')",
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT x FROM c",
        "PRAGMA table_info(MATER)",
    };
    TNetDBXML answer;
    for (const char* statement : refused) {
        // A refusal comes back as an ordinary answer document with its error set, so Read doesn't
        // throw. This differs from the missing table below, which raises ENetServError.
        Read(statement, answer);
        EXPECT_TRUE(answer.HasError()) << statement;
        // rfind with position 0 matches just at the start, so this is a test for a prefix.
        EXPECT_EQ(Text(answer.ErrorText()).rfind("Niedozwolone zapytanie", 0), 0u)
            << statement << ": " << Text(answer.ErrorText());
        EXPECT_EQ(answer.RowCount(), 0) << statement;
    }
    // Asked after the whole list has been sent: the DELETE statements, alone or behind a
    // semicolon, have removed no row.
    EXPECT_EQ(service.Control("catalog?table=MATER"), "20\n");

    // Missing tables are declined without a window.
    try {
        WykonajZapytanie("SELECT INDE FROM MA9999", false, true, false);
        ADD_FAILURE() << "no error";
    } catch (const ENetServError& e) {
        EXPECT_EQ(e.ServiceCode(), kElDbNoSuchTable);
        EXPECT_EQ(e.Status(), 404);
    }
}

TEST_F(NetQueryTest, CacheAnswersARepeatedStatementWithoutAQuery) {
    const std::string statement = kPriced + "0,50";
    const std::string key = NetQueryKey(statement);
    auto first = WykonajZapytanie(statement, true, true, false);
    auto second = WykonajZapytanie(statement, true, true, false);
    // Two calls but one query: the second answer came from the cache.
    EXPECT_EQ(service.Count("runQuery"), 1);
    ASSERT_EQ(first->Size(), second->Size());
    // Strings built with an explicit size compare all the bytes, zero bytes included.
    EXPECT_EQ(std::string(first->Memory(), first->Size()), std::string(second->Memory(), second->Size()));
    EXPECT_EQ(OstatniKluczZapytania(), key);
    // The service hears of the use (posted, so waited for).
    for (int i = 0; i < 300 && service.Control("uses?key=" + key) != "1\n"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(service.Control("uses?key=" + key), "1\n");

    // Without the cache every call asks, and says so.
    WykonajZapytanie(statement, false, true, false);
    EXPECT_EQ(service.Count("runQuery"), 2);
    // The call without the cache sends the field "buffer" with the value 1.
    EXPECT_NE(service.LastBody("runQuery").find("name=\"buffer\"\r\n\r\n1\r\n"), std::string::npos);
    // Letter case counts in the key, so the same statement written in lower case is a different
    // entry.
    EXPECT_NE(NetQueryKey("select INDE from MATER"), NetQueryKey("SELECT INDE FROM MATER"));

    // A dropped answer is asked for again.
    UsunZBufora();
    EXPECT_FALSE(NetBuffers().Contains(key));
    WykonajZapytanie(statement, true, true, false);
    // The first call, the one without the cache and the one after the drop make three.
    EXPECT_EQ(service.Count("runQuery"), 3);
}

// Uses of a cached answer made while a report of it still waits are not queued again: the
// next request of the thread is not kept behind thousands of reports.
TEST_F(NetQueryTest, UsesOfACachedAnswerQueueOneReportAtATime) {
    const std::string statement = kPriced + "0,20";
    const std::string key = NetQueryKey(statement);
    WykonajZapytanie(statement, true, true, false);
    service.Fault("updateBuffer;delay=300;count=1");  // the first report keeps the worker busy
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(WykonajZapytanie(statement, true, true, false));
    // An ordinary request that has to wait for the reports already queued, so the count read after
    // it is settled.
    TNetRequest after("ping");
    after.Execute();
    // One report held up by the delay and one waiting behind it, however many of the 2000 uses
    // fell meanwhile.
    EXPECT_LE(service.Count("updateBuffer"), 2);
    // Once the report went, a new use is reported again.
    WykonajZapytanie(statement, true, true, false);
    TNetRequest last("ping");
    last.Execute();
    EXPECT_GE(service.Count("updateBuffer"), 2);
    // The loop leaves one or two reports depending on timing and the last use adds one, hence a
    // range of 2 to 3.
    EXPECT_LE(service.Count("updateBuffer"), 3);
    EXPECT_EQ(service.Count("runQuery"), 1);
}

TEST_F(NetQueryTest, PrefetchFillsTheCache) {
    std::atomic<bool> ended{false};
    // The flag is handed over as a bare pointer, so it must outlive the prefetch. It is atomic
    // because the callback may run on another thread.
    TNetThreadBuffers::Create([](void* data) { static_cast<std::atomic<bool>*>(data)->store(true); }, &ended);
    // The counts below are meaningful only after the prefetch has ended.
    ASSERT_TRUE(TNetThreadBuffers::WaitFor(std::chrono::seconds(10)));
    EXPECT_TRUE(ended);
    EXPECT_EQ(service.Count("getBuffer"), 3);  // the list and two archives
    EXPECT_EQ(NetBuffers().Count(), 4u);

    const std::string statement = "SELECT * FROM MATER ORDER BY MATER.INDE LIMIT 0,1";
    TNetDBXML answer;
    Read(statement, answer, true);
    // The answer was already in the cache, so no query went out, and its page and total read as
    // they would from the service.
    EXPECT_EQ(service.Count("runQuery"), 0);
    EXPECT_EQ(answer.RowCount(), 1);
    EXPECT_EQ(answer.TotalCount(), 20);
    Read("SELECT MATER.INDE,MATER.NAZWA  FROM  MATER  ORDER BY MATER.INDE LIMIT 0,50", answer, true);
    EXPECT_EQ(service.Count("runQuery"), 0);
    EXPECT_EQ(answer.RowCount(), 20);
}

TEST_F(NetQueryTest, PrefetchOfASessionWithoutUserFindsNothingAndKeepsTheSession) {
    // SetUp has logged a user in. Ending that session and connecting again gives one without a
    // user.
    ZakonczSesje("Close lurax");
    ASSERT_TRUE(Polacz(false));
    const std::string session = TNetRequest::GetSession();
    TNetThreadBuffers::Create();
    ASSERT_TRUE(TNetThreadBuffers::WaitFor(std::chrono::seconds(10)));
    EXPECT_EQ(NetBuffers().Count(), 0u);
    // One request, against three when a user is logged in: no archive follows the list.
    EXPECT_EQ(service.Count("getBuffer"), 1);
    // The failed prefetch must not drop or replace the session that other requests use.
    EXPECT_EQ(TNetRequest::GetSession(), session);
}

TEST_F(NetQueryTest, LurtoolPrintsTheRowsOfAStatement) {
    // The tool takes the password from the environment, so it does not show among the arguments
    // below.
    setenv("LURAX_PASSWORD", "tajne hasło", 1);
    std::string out;
    const int rc =
        test::RunProgram({LURAX_LURTOOL, "sql", "SELECT INDE,CENA FROM MA241R WHERE INDE LIKE '15%' LIMIT 0,2", "--url",
                          service.Url(), "--user", "Narzędzie", "--new"},
                         &out);
    EXPECT_EQ(rc, 0);
    // A heading of name:type pairs, rows parted by tabs, then the counts: the limit gives 2 rows
    // of the 5 that match.
    EXPECT_EQ(out, "INDE:string\tCENA:real\n1510101\t0.55\n1520101\t85.00\nrows=2 total=5\n");
    EXPECT_EQ(test::RunProgram(
                  {LURAX_LURTOOL, "sql", "DROP TABLE MATER", "--url", service.Url(), "--user", "Narzędzie"}, &out),
              1);
    // A refused statement prints nothing to the captured output, and the exit code 1 tells of the
    // failure.
    EXPECT_EQ(out, "");
    // The variable belongs to the whole test process, so it is taken away again for later tests.
    unsetenv("LURAX_PASSWORD");
}

TEST(NetBuffersTest, EvictionRemovesTheFirstKeyAtTheLimitAndNeverReplaces) {
    TNetBuffers buffers;
    buffers.SetLimit(3);
    for (const char* key : {"C", "A", "B"}) EXPECT_TRUE(buffers.AddQuery(key, key));
    // A key already present is refused and keeps its first value, even at the limit, and evicts
    // nothing.
    EXPECT_FALSE(buffers.AddQuery("C", "other"));
    EXPECT_EQ(*buffers.Find("C"), "C");
    EXPECT_TRUE(buffers.AddQuery("D", "D"));  // "A" sorts first, though "C" is older
    EXPECT_FALSE(buffers.Contains("A"));
    EXPECT_EQ(buffers.Count(), 3u);
    EXPECT_TRUE(buffers.AddPrefetched("E", "E"));  // prefetched answers are not bounded
    EXPECT_EQ(buffers.Count(), 4u);
    // B, C, D and E are held, four with a limit of three. Two have to go before F fits, and B
    // sorts first.
    EXPECT_TRUE(buffers.AddQuery("F", "F"));  // above the limit: back below it
    EXPECT_EQ(buffers.Count(), 3u);
    EXPECT_FALSE(buffers.Contains("B"));
}

TEST(NetDBXMLTest, ReadsHeadRowsAndNullCells) {
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<x>\n <h>\n  <e></e><i>informacja</i>\n"
        "  <co><c t=\"string\" s=\"8\">INDE</c><c t=\"real\" s=\"10\">CENA</c></co>\n </h>\n"
        " <d r=\"2\" a=\"7\">\n  <w><v>MTIz</v><v>MC41</v></w>\n  <w><v>NDU2</v><v n=\"1\" k=\"z\">MC41</v></w>\n "
        "</d>\n</x>";
    TMemoryStream stream;
    stream.WriteBuffer(document.data(), static_cast<int64_t>(document.size()));
    TNetDBXML answer;
    answer.Wczytaj(stream);
    EXPECT_FALSE(answer.HasError());
    EXPECT_EQ(answer.InfoText(), "informacja");
    EXPECT_EQ(answer.ColumnType(1), "real");
    EXPECT_EQ(answer.ColumnName(1), "CENA");
    // The total is the attribute "a" (7), while "r" (2) is the number of rows in this document.
    EXPECT_EQ(answer.TotalCount(), 7);
    ASSERT_TRUE(answer.First());
    std::vector<std::string> cells;
    answer.RowValues(cells);
    // Cells travel encoded, and RowValues hands them out decoded.
    EXPECT_EQ(cells, (std::vector<std::string>{"123", "0.5"}));
    EXPECT_FALSE(answer.CellIsNull(1));
    ASSERT_TRUE(answer.Next());
    // Row numbers start at 0, so the second row is 1.
    EXPECT_EQ(answer.RowNo(), 1);
    EXPECT_TRUE(answer.CellIsNull(1));  // an attribute makes it NULL, text or not
    EXPECT_EQ(answer.CellAttrText(1), "z");
    EXPECT_FALSE(answer.Next());
    answer.RowValues(cells);
    // Past the end there is no current row, and RowValues empties the vector instead of leaving
    // the previous row in it.
    EXPECT_TRUE(cells.empty());
    EXPECT_TRUE(answer.Last());
    // Last goes behind the final row: with rows 0 and 1 it stands at 2, and Prior then steps onto
    // row 1. A walk backwards therefore begins with Last followed by Prior.
    EXPECT_EQ(answer.RowNo(), 2);
    EXPECT_TRUE(answer.Prior());
    EXPECT_EQ(answer.RowNo(), 1);
}

TEST(NetDBXMLTest, WindowsCodePageDocumentsAndBrokenOnes) {
    TNetDBXML answer;
    // The loads share one answer object, so each of them also has to replace what the one before
    // left.
    auto load = [&](const std::string& text) {
        TMemoryStream stream;
        stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
        answer.Wczytaj(stream);
    };
    // The attribute e="1" marks the answer as an error. The document declares the client's own
    // code page, so the text must come out byte for byte.
    load("<?xml version=\"1.0\" encoding=\"windows-1250\"?><q><h e=\"1\"><e>"_cp + "Błąd zapytania"_cp +
         "</e><co/></h><d r=\"0\" a=\"0\"/></q>");
    EXPECT_TRUE(answer.HasError());
    EXPECT_EQ(answer.ErrorText(), "Błąd zapytania"_cp);
    EXPECT_FALSE(answer.First());

    // In turn without the h, e, co and d elements, then a column without its size, numbers that
    // aren't numbers in "e" and "r", and text that is no XML.
    const char* broken[] = {
        "<q><d r=\"0\" a=\"0\"/></q>",
        "<q><h><co/></h><d r=\"0\" a=\"0\"/></q>",
        "<q><h><e/></h><d r=\"0\" a=\"0\"/></q>",
        "<q><h><e/><co/></h></q>",
        "<q><h><e/><co><c t=\"string\">A</c></co></h><d/></q>",
        "<q><h e=\"x\"><e/><co/></h><d/></q>",
        "<q><h><e/><co/></h><d r=\"1x\"/></q>",
        "not xml",
    };
    for (const char* text : broken) EXPECT_THROW(load(text), ENetError) << text;
}

}  // namespace
}  // namespace lurax
