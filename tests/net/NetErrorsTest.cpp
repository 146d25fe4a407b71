// The client's behaviour for each kind of failure the service can give, against the
// reference service with fault injection.
#include "support/NetTestSupport.h"
#include "support/ServiceProcess.h"

#include "core/CpLiteral.h"

#include <atomic>
#include <barrier>
#include <thread>

namespace lurax {
namespace {

using test::TScriptedWindows;
using test::TServiceProcess;

// Makes the service fail in a chosen way, then checks what the client does: repeat silently, ask
// through a window, sign in again or throw. Each test has its own service process, scripted
// windows that replace the real ones, and a session opened in SetUp. Fault texts name a command,
// the failure and optionally how many times it applies; without a count it hits each attempt. The
// service counts the requests that reach it, which reveals silent repeats that the final outcome
// hides. The session belongs to TNetRequest as a whole, so a re-login made for one request serves
// the others too.
class NetErrorsTest : public test::NetClientTest {
protected:
    // The address comes first, because opening the session already sends a request to it.
    void SetUp() override {
        NetClientTest::SetUp();
        TNetRequest::SetURL(service.Url());
        SetNetErrorWindows(&windows);
        session = NewSession("startProg");
    }

    // The first line of the answer is the session id, and it is installed at once for later
    // requests. The re-login callbacks use the same path with "reConnect". Error windows are off,
    // so a failure here cannot use up an answer scripted for a test.
    std::string NewSession(const std::string& command) {
        TNetRequest start(command);
        start.AddField("data", "1");
        start.AddField("lurver", "6.2.1NET");
        start.NoErrorWindow = true;
        start.Execute();
        const std::string id = start.ReadLine();
        TNetRequest::SetSession(id);
        return id;
    }

    TServiceProcess service;
    TScriptedWindows windows;
    std::string session;
};

TEST_F(NetErrorsTest, EachFailureGetsItsBehaviour) {
    struct Case {
        const char* name;
        const char* fault;
        // One answer per window shown: true stands for Ponów, false for Anuluj. An empty list fits
        // the rows where no window is expected.
        std::deque<bool> answers;  // of the windows, in order
        bool noErrorWindow;
        // Sizes in the texts are worked out from the params: 38482739 / 1048576 gives 36,7 MB, and
        // 1500 bytes are rounded up to 2 KB.
        std::string outcome;
        // Dropped requests count too. With a lasting drop and the answers Ponów, Anuluj: the first
        // attempt and its silent repeat fail, the window allows a third, and the second window
        // ends it. That makes 3 requests and 2 windows, so the silent repeat is not granted again
        // after Ponów.
        long long requests;  // reaching the service
        int connectionWindows;
        int techBreakWindows;
    } cases[] = {
        {"dropped once: repeated silently", "ping;drop;count=1", {}, false, "ok", 2, 0, 0},
        {"dropped, no window: two attempts", "ping;drop", {}, true, "ENetSockError 52", 2, 0, 0},
        {"dropped, Ponów then Anuluj", "ping;drop", {true, false}, false, "ENetSockError 52", 3, 2, 0},
        {"500 without code: asked, never repeated silently",
         "ping;status=500",
         {false},
         false,
         "ENetServError " + ToUtf8("Błędna odpowiedź serwera!\r[500: Internal Server Error]"_cp),
         1,
         1,
         0},
        {"500 without code, Ponów", "ping;status=500;count=1", {true}, false, "ok", 2, 1, 0},
        {"busy for a moment: repeated silently", "ping;status=503;retry=0;count=1", {}, false, "ok", 2, 0, 0},
        {"busy on every attempt: then asked as a lost connection",
         "ping;status=503;retry=1",
         {false},
         false,
         "ENetSockError 503",
         2,
         1,
         0},
        {"no such table: declined without a window",
         "ping;status=404;code=ELURAX_DB_NOSUCHTABLE",
         {},
         false,
         "ENetServError " + ToUtf8("Błędna odpowiedź serwera!\r[404, ELURAX_DB_NOSUCHTABLE]"_cp),
         1,
         0,
         0},
        {"file locked: declined",
         "ping;status=500;code=ELURAX_FILE_LOCKED",
         {},
         false,
         "ENetServError " + ToUtf8("Błędna odpowiedź serwera!\r[500, ELURAX_FILE_LOCKED]"_cp),
         1,
         0,
         0},
        {"technical break, Ponów",
         "ping;status=503;code=ELURAX_TECH_BREAK;body=Przerwa techniczna;count=1",
         {true},
         true,
         "ok",
         2,
         0,
         1},
        {"technical break, Anuluj",
         "ping;status=503;code=ELURAX_TECH_BREAK;body=Przerwa",
         {false},
         false,
         "EAbort Operacja anulowana",
         1,
         0,
         1},
        {"safe exception",
         "ping;status=400;code=ELURAX_SAFE_EXCEPTION;body=Kosztorys o tym symbolu już istnieje",
         {},
         false,
         "ESafeException Kosztorys o tym symbolu już istnieje",
         1,
         0,
         0},
        {"estimate too large: both sizes in words",
         "ping;status=413;code=ELURAX_TOO_LARGE;params=38482739,33554432;body=Za duży",
         {},
         false,
         "ESafeException " + ToUtf8("Kosztorys jest za duży do zapisania: 36,7 MB, najwięcej 32,0 MB."_cp),
         1,
         0,
         0},
        {"no room left of the account's space",
         "ping;status=507;code=ELURAX_QUOTA;params=1500,0;body=Brak miejsca",
         {},
         false,
         "ESafeException " + ToUtf8("Brak miejsca na serwerze na ten kosztorys: potrzeba 2 KB, wolne 0 KB."_cp),
         1,
         0,
         0},
        {"new version",
         "ping;status=426;code=ELURAX_NEW_VERSION;params=6.3,force,Nowa;body=Jest nowa wersja",
         {},
         false,
         "ENetNewVersion 6.3 force Jest nowa wersja",
         1,
         0,
         0},
        {"a code on a 200 answer is not looked at", "ping;status=200;code=ELURAX_TECH_BREAK", {}, false, "ok", 1, 0, 0},
        {"header names in lower case",
         "ping;status=404;code=ELURAX_DB_NOSUCHTABLE;lower",
         {},
         false,
         "ENetServError " + ToUtf8("Błędna odpowiedź serwera!\r[404, ELURAX_DB_NOSUCHTABLE]"_cp),
         1,
         0,
         0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one service. The request count below is for this row alone, and a fault
        // without a count would otherwise reach into the next row.
        service.Reset();
        service.Fault(c.fault);
        windows.answers = c.answers;
        // The windows object is shared by the rows as well, so its counters start again for each.
        windows.connectionAsked = windows.techBreakAsked = 0;
        TNetRequest request("ping");
        request.NoErrorWindow = c.noErrorWindow;
        const std::string outcome = test::Outcome(request);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(service.Count("ping"), c.requests);
        EXPECT_EQ(windows.connectionAsked, c.connectionWindows);
        EXPECT_EQ(windows.techBreakAsked, c.techBreakWindows);
    }
    // The rows after "technical break, Anuluj" show no window, so its body is the last text kept.
    // A new row with a window placed after it would change this.
    EXPECT_EQ(windows.lastText, "Przerwa");
}

TEST_F(NetErrorsTest, DeclinedRequestIsMarked) {
    service.Fault("runQuery;status=404;code=ELURAX_DB_NOSUCHTABLE");
    // Declared outside the try block so that its Declined mark can still be read after the
    // exception.
    TNetRequest query("runQuery");
    try {
        query.Execute();
        FAIL() << "no exception";
    } catch (const ENetServError& e) {
        EXPECT_EQ(e.ServiceCode(), kElDbNoSuchTable);
        EXPECT_EQ(e.Status(), 404);
        EXPECT_EQ(e.Reason(), "Not Found");
    }
    EXPECT_TRUE(query.Declined);
}

TEST_F(NetErrorsTest, LostSessionIsRestoredOnceAndTheRequestCarriesTheNewSession) {
    std::atomic<int> relogins{0};
    SetNetRelogin([&] {
        ++relogins;
        // Installs the new session before returning true, which lets the repeated request go out
        // with it.
        NewSession("reConnect");
        return true;
    });
    service.Control("expire");
    TNetRequest ping("ping");
    ping.Execute();
    EXPECT_EQ(relogins, 1);
    EXPECT_NE(TNetRequest::GetSession(), session);
    // The repeat must carry the new id in its body, so sending the first attempt's bytes again
    // would not do.
    EXPECT_NE(service.LastBody("ping").find(TNetRequest::GetSession()), std::string::npos);
    // One ping refused for its session and one repeated after the re-login.
    EXPECT_EQ(service.Count("ping"), 2);

    // The same code on the repeated attempt: no second re-login, the caller gets the error.
    service.Reset();
    // No count is given, so the repeat after the re-login is refused too. That yields two pings
    // but a single re-login.
    service.Fault("ping;status=401;code=ELURAX_SESSION_BAD");
    relogins = 0;
    TNetRequest again("ping");
    again.NoErrorWindow = true;
    EXPECT_EQ(test::Outcome(again),
              "ENetServError " + ToUtf8("Błędna odpowiedź serwera!\r[401, ELURAX_SESSION_BAD]"_cp));
    EXPECT_EQ(relogins, 1);
    EXPECT_EQ(service.Count("ping"), 2);
}

TEST_F(NetErrorsTest, TwoThreadsMeetingALostSessionLogInOnce) {
    std::atomic<int> relogins{0};
    SetNetRelogin([&] {
        ++relogins;
        NewSession("reConnect");
        return true;
    });
    service.Fault("reConnect;delay=300");  // both threads fail before the first re-login ends
    service.Control("expire");
    // Releases both threads together, so that their pings meet the expired session at about the
    // same time.
    std::barrier start(2);
    // Each thread writes only its own element and both are joined before the reading, so no lock
    // is needed.
    std::string outcomes[2];
    std::thread threads[2];
    for (int i = 0; i < 2; ++i)
        threads[i] = std::thread([&, i] {
            TNetRequest ping("ping");
            start.arrive_and_wait();
            outcomes[i] = test::Outcome(ping);
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(outcomes[0], "ok");
    EXPECT_EQ(outcomes[1], "ok");
    EXPECT_EQ(relogins, 1);
    // Counted at the service as well, since the callback's counter alone would not show a
    // reConnect sent twice.
    EXPECT_EQ(service.Count("reConnect"), 1);
}

TEST_F(NetErrorsTest, DeadServerWithoutWindowFailsAfterTwoAttempts) {
    TNetRequest::SetURL("http://127.0.0.1:1/svc");  // nothing listens on port 1
    TNetRequest request("ping");
    request.NoErrorWindow = true;
    EXPECT_EQ(test::Outcome(request), "ENetSockError 7");
    EXPECT_EQ(windows.connectionAsked, 0);
}

TEST_F(NetErrorsTest, SocketTimeoutIsASocketFailure) {
    TNetRequest::SetSocketTimeout(1000);
    service.Fault("ping;delay=2500");
    TNetRequest request("ping");
    request.NoErrorWindow = true;
    // Rules out the silent repeat, so the 1000 ms limit runs out once against the 2500 ms delay.
    request.MaxAttempts = 1;
    EXPECT_EQ(test::Outcome(request), "ENetSockError 28");
}

}  // namespace
}  // namespace lurax
