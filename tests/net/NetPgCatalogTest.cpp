// The catalogue kept in PostgreSQL: loaded by the service's loader into a database of the
// test server, served through its read-only role. Statements answer as on the SQLite
// catalogue (paged counts, column types, Polish texts), per-user rows go only to their user
// whatever the statement says, and whatever is not one bounded SELECT over the catalogue is
// refused; a role that could change anything is refused at start.
#include "support/NetTestSupport.h"
#include "support/PgServer.h"
#include "support/ServiceProcess.h"

#include "net/net_Query.h"
#include "net/net_QueryXml.h"
#include "net/net_Session.h"
#include "net/net_Store.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unistd.h>

namespace lurax {
namespace {

using test::TServiceProcess;

// The same database as another role.
std::string AsRole(const std::string& address, const std::string& role) {
    return address.substr(0, address.rfind("&user=")) + "&user=" + role;
}

class NetPgCatalogTest : public test::NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        LURAX_REQUIRE_POSTGRES();
        admin = test::TPgServer::Shared().NewDatabase();
        ASSERT_NE(admin, "");
        static int loads = 0;
        reader = "lurax_reader_" + std::to_string(getpid()) + "_" + std::to_string(++loads);
        std::string output;
        ASSERT_EQ(test::RunProgram({LURAX_SERVICE, "--load-catalog", admin, "--catalog-reader", reader}, &output), 0)
            << output;
    }
    void TearDown() override {
        if (started) ZamknijKlienta();
        NetClientTest::TearDown();
    }
    // The service on the loaded catalogue; the store shares the database with it.
    void Start(std::vector<std::string> extra = {}) {
        extra.insert(extra.end(), {"--catalog", AsRole(admin, reader), "--store", admin});
        service = std::make_unique<TServiceProcess>(extra);
        ASSERT_NE(service->Port(), 0);
        TNetRequest::SetURL(service->Url());
        UruchomKlienta();
        started = true;
    }
    void SignIn(const std::string& name) {
        ASSERT_TRUE(Polacz(signedIn));
        signedIn = true;
        Zaloguj(*NetUser(), name, "haslo", false, true);
    }
    static std::string Column(const std::string& statement, bool add = false) {
        return test::FirstCells(statement, add);
    }
    void ExpectDeepPagesAsOneFreshRead();

    std::string admin, reader;
    std::unique_ptr<TServiceProcess> service;
    bool started = false;
    bool signedIn = false;
};

TEST_F(NetPgCatalogTest, StatementsAnswerAsOnTheSqliteCatalogue) {
    Start();
    SignIn("Ala");
    auto stream = WykonajZapytanie(
        "SELECT T.INDE,T.NAZWA,M.CENA FROM MATER T LEFT JOIN MA241R M ON M.INDE = T.INDE "
        "ORDER BY T.INDE LIMIT 0,2",
        false, true, false);
    ASSERT_TRUE(stream);
    TNetDBXML page;
    page.Wczytaj(*stream);
    ASSERT_FALSE(page.HasError()) << ToUtf8(page.ErrorText());
    EXPECT_EQ(page.RowCount(), 2);
    EXPECT_EQ(page.TotalCount(), 20);  // the sample's materials, counted without the LIMIT
    // Names and types come from the catalogue's metadata, as the client knows them.
    ASSERT_EQ(page.ColumnCount(), 3);
    EXPECT_EQ(page.Columns().at(0), "INDE;1=string;8");
    EXPECT_EQ(page.Columns().at(2), "CENA;3=real;9");
    std::vector<std::string> cells;
    ASSERT_TRUE(page.First());
    page.RowValues(cells);
    EXPECT_EQ(ToUtf8(cells.at(1)), "Materiały budowlane");

    EXPECT_EQ(Column("SELECT COUNT(DISTINCT SJM) FROM MATER"), Column("SELECT COUNT(*) FROM (SELECT DISTINCT SJM "
                                                                      "FROM MATER) AS x"));
    EXPECT_EQ(Column("SELECT NAZWA FROM MATER WHERE INDE = '1510101'"), "Cement portlandzki CEM I 32,5");
    // LIKE ignores case as SQLite's does; a literal that says LIKE stays as it is.
    EXPECT_EQ(Column("SELECT INDE FROM MATER WHERE NAZWA LIKE 'cement portl%'"), "1510101");
    EXPECT_EQ(Column("SELECT 'a LIKE b' FROM MATER WHERE INDE = '15'"), "a LIKE b");
    EXPECT_EQ(Column("SELECT SYMBOL FROM NAZNORM2 ORDER BY SYMBOL LIMIT 1 OFFSET 0"),
              Column("SELECT MIN(SYMBOL) FROM NAZNORM2"));
}

TEST_F(NetPgCatalogTest, OwnRowsAndTheRecentListGoOnlyToTheirUser) {
    Start();
    SignIn("Ala");  // the first account: the sample's own card belongs to it
    {
        TNetLurMemStream s("ABC00001");
        s.OpenForEdit(true, false);
    }
    const std::string recent = "SELECT SYMBOL FROM OSTATNIE ORDER BY SYMBOL";
    const std::string cards = "SELECT SNF FROM KART1 ORDER BY ID";
    EXPECT_EQ(Column(recent, true), "ABC00001");
    EXPECT_EQ(Column(recent, false), "");
    EXPECT_EQ(Column(cards, true), "WLASNA");
    EXPECT_EQ(Column(cards, false), "INWESTOR,WYKONAWCA,BEZKODU");

    SignIn("Ola");
    EXPECT_EQ(Column(recent, true), "");
    EXPECT_EQ(Column(cards, true), "");
    // Neither the table's own name, its owner column nor a setting chooses the owner.
    EXPECT_EQ(Column("SELECT SNF FROM lurax_catalog.KART1 ORDER BY ID", true), "");
    EXPECT_EQ(Column("SELECT SNF FROM lurax_catalog.KART1 WHERE USERID = 1", true).rfind("error: Niedozwolone", 0), 0u);
    EXPECT_EQ(Column("SELECT SNF FROM KART1 WHERE USERID = 1", true).rfind("error: Błąd zapytania", 0), 0u);
    EXPECT_EQ(Column("SELECT K.SNF FROM KART1 K, (SELECT set_config('lurax.owner', '1', true)) S", true), "");
}

// Pages deep into a statement are cut from its rows read once (an index kept by the
// service), near its start read with OFFSET: both give the rows of one fresh read. With the
// index's memory too small for the statement's rows, the read once stops half-way, the
// statement is noted as too large and each deep page is read with OFFSET, now and later.
void NetPgCatalogTest::ExpectDeepPagesAsOneFreshRead() {
    SignIn("Ala");
    const std::string statement =
        "SELECT A.INDE,B.INDE,C.NAZWA FROM MATER A, MATER B, MATER C"
        " ORDER BY A.INDE, B.INDE, C.INDE";
    auto rows = [](const std::string& text, int* total = nullptr) {
        auto stream = WykonajZapytanie(text, false, true, false);
        TNetDBXML answer;
        answer.Wczytaj(*stream);
        EXPECT_FALSE(answer.HasError()) << text << ": " << ToUtf8(answer.ErrorText());
        if (total) *total = answer.TotalCount();
        std::vector<std::string> out, cells;
        for (bool row = answer.First(); row; row = answer.Next()) {
            answer.RowValues(cells);
            out.push_back(cells.at(0) + "|" + cells.at(1) + "|" + cells.at(2));
        }
        return out;
    };
    const auto all = rows(statement + " ");
    ASSERT_EQ(all.size(), 8000u);
    for (const long long from : {7950LL, 7900LL, 3000LL, 50LL, 999LL, 1000LL, 7999LL, 8000LL, 7950LL}) {
        int total = 0;
        const auto page = rows(statement + " LIMIT " + std::to_string(from) + ",50", &total);
        const auto end = static_cast<long long>(std::min<std::size_t>(all.size(), static_cast<std::size_t>(from) + 50));
        EXPECT_EQ(page, std::vector<std::string>(all.begin() + std::min<long long>(from, 8000), all.begin() + end))
            << from;
        EXPECT_EQ(total, 8000) << from;
    }
}

TEST_F(NetPgCatalogTest, DeepPagesGiveTheRowsOfOneFreshRead) {
    Start();
    ExpectDeepPagesAsOneFreshRead();
}

// One index may take a quarter of --page-index (1 MB here): the 8 000 rows do not fit.
TEST_F(NetPgCatalogTest, DeepPagesOfAStatementTooLargeForTheIndexAreReadWithOffset) {
    Start({"--page-index", "1"});
    ExpectDeepPagesAsOneFreshRead();
}

TEST_F(NetPgCatalogTest, WhatIsNotOneBoundedSelectOverTheCatalogueIsRefused) {
    Start({"--query-time", "500", "--max-answer", "2500"});
    SignIn("Ala");
    std::string wide = "SELECT 1 AS C0";
    for (int i = 1; i <= 300; ++i) wide += ", 1 AS C" + std::to_string(i);
    struct TCase {
        std::string statement;
        const char* error;
    } cases[] = {
        // The store's accounts, beside the catalogue's schema: out of its reach.
        {"SELECT * FROM public.acc", "Niedozwolone zapytanie (schemat PUBLIC)"},
        {"SELECT * INTO NOWA FROM MATER", "Niedozwolone zapytanie (dozwolone jest tylko SELECT)"},
        {"SELECT * FROM MATER FOR UPDATE", "Niedozwolone zapytanie (dozwolone jest tylko SELECT)"},
        {"SELECT 1; DELETE FROM MATER", "Niedozwolone zapytanie (po pierwszym poleceniu nie może być nic więcej)"},
        {"DELETE FROM MATER", "Niedozwolone zapytanie (dozwolone jest tylko SELECT)"},
        {"SELECT pg_sleep(5)", "Przekroczony czas wykonania zapytania"},
        {wide, "Zapytanie zwraca zbyt wiele kolumn"},
        {"SELECT * FROM MATER", "Odpowiedź na zapytanie byłaby zbyt duża"},
        // Values that grow past any answer's size inside the server, however they are written.
        {"SELECT string_agg(NAZWA, ',') FROM MATER A, MATER B", "Niedozwolone zapytanie (funkcja string_agg)"},
        {"SELECT pg_catalog.\"string_agg\" /* ( */ (NAZWA, ',') FROM MATER",
         "Niedozwolone zapytanie (funkcja string_agg)"},
        {"SELECT E'\\'', REPEAT('x', 1000000000)", "Niedozwolone zapytanie (funkcja REPEAT)"},
        {"SELECT $$'$$ AS A, ARRAY(SELECT NAZWA FROM MATER)", "Niedozwolone zapytanie (funkcja ARRAY)"},
        {"SELECT U&\"\\0073tring_agg\"(NAZWA, ',') FROM MATER", "Niedozwolone zapytanie (funkcja U&)"},
        // The page and its count share the statement's time: 0,3 s each do not fit in 0,5 s.
        {"SELECT pg_sleep(0.3) AS S FROM MATER WHERE INDE = (SELECT MIN(INDE) FROM MATER) LIMIT 0,5",
         "Przekroczony czas wykonania zapytania"},
    };
    for (const auto& c : cases) EXPECT_EQ(Column(c.statement), std::string("error: ") + c.error) << c.statement;
    // The connection a refused statement ran on serves the next one; names in literals are text.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM MATER"), "20");
    EXPECT_EQ(Column("SELECT 'string_agg(' || E'\\' repeat(' AS T FROM MATER LIMIT 0,1"), "string_agg(' repeat(");
}

// More statements at once than the service keeps connections to the server: they wait
// their turn and are all answered.
TEST_F(NetPgCatalogTest, ManyClientsAtOnceShareTheServersConnections) {
    // The clients share this test's one session: its statements at once are not held to a
    // program's few.
    Start({"--session-queries", "24"});
    SignIn("Ala");
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 24; ++t)
        clients.emplace_back([&, t] {
            for (int i = 0; i < 4; ++i) {
                // Each statement differs, so that none comes from the client's cache.
                const std::string statement =
                    "SELECT COUNT(*) FROM MATER, (SELECT pg_sleep(0.05)) AS s WHERE INDE <> '" + std::to_string(t) +
                    "-" + std::to_string(i) + "'";
                if (Column(statement) == "20") ++answered;
            }
        });
    for (auto& c : clients) c.join();
    EXPECT_EQ(answered, 96);
}

// The reader reaches its own schema only: the shared one's rights, which every role has
// through PUBLIC, are gone after the load; advisory locks, which every role may take, are
// refused once the setup's statement (docs/service.md) took them from PUBLIC.
TEST_F(NetPgCatalogTest, TheReaderReachesOnlyItsOwnSchemaAndNoAdvisoryLock) {
    auto asReader = [&](const std::string& sql, std::string& output) {
        return test::RunProgram(
            {"psql", "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-d", AsRole(admin, reader), "-c", sql}, &output);
    };
    std::string output;
    ASSERT_EQ(asReader("SELECT has_schema_privilege('public', 'USAGE'), has_schema_privilege('public', 'CREATE'),"
                       " has_schema_privilege('lurax_catalog', 'USAGE')",
                       output),
              0)
        << output;
    EXPECT_EQ(output.substr(0, output.find('\n')), "f|f|t");

    std::string revoke = "REVOKE EXECUTE ON FUNCTION";
    const char* kinds[] = {"", "_shared"};
    for (const char* prefix : {"pg_advisory", "pg_try_advisory"})
        for (const char* scope : {"", "_xact"})
            for (const char* kind : kinds)
                for (const char* args : {"(bigint)", "(integer, integer)"})
                    revoke += std::string(revoke.back() == 'N' ? " " : ", ") + prefix + scope + "_lock" + kind + args;
    ASSERT_EQ(test::RunProgram(
                  {"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", admin, "-c", revoke + " FROM PUBLIC"}, &output),
              0)
        << output;
    ASSERT_EQ(asReader("SELECT has_function_privilege('pg_advisory_lock(bigint)', 'EXECUTE'),"
                       " has_function_privilege('pg_try_advisory_xact_lock_shared(integer, integer)', 'EXECUTE')",
                       output),
              0)
        << output;
    EXPECT_EQ(output.substr(0, output.find('\n')), "f|f");
    EXPECT_NE(asReader("SELECT pg_advisory_lock(1)", output), 0);
}

TEST_F(NetPgCatalogTest, ARoleThatCouldChangeTheCatalogueIsRefusedAtStart) {
    // A login role like the reader, but allowed to add materials.
    const std::string writer = reader + "_w";
    ASSERT_EQ(test::RunProgram(
                  {"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", admin, "-c",
                   "CREATE ROLE " + writer + " LOGIN; GRANT SELECT, INSERT ON lurax_catalog.mater TO " + writer}),
              0);
    // Either stops at once instead of serving until its idle time-out.
    for (const std::string& catalogue : {admin, AsRole(admin, writer)})
        EXPECT_EQ(test::RunProgram({LURAX_SERVICE, "--test", "--port", "0", "--catalog", catalogue, "--store", admin}),
                  1)
            << catalogue;
}

}  // namespace
}  // namespace lurax
