// Session start, login, lost sessions and the ping against the reference service.
#include "support/NetTestSupport.h"
#include "support/RawHttp.h"
#include "support/ServiceProcess.h"

#include "core/CpLiteral.h"
#include "net/net_Device.h"
#include "net/net_Query.h"
#include "net/net_Session.h"

#include <thread>

namespace lurax {
namespace {

using test::TServiceProcess;

// The class of the exception a login raised, and its message (UTF-8).
std::string LoginOutcome(const std::string& name, const std::string& password, bool newAccount) {
    try {
        Zaloguj(*NetUser(), name, password, false, newAccount);
        return "ok";
    } catch (const ENetUserExists& e) {
        return "ENetUserExists " + ToUtf8(e.Message());
    } catch (const ENetUserUnknown& e) {
        return "ENetUserUnknown " + ToUtf8(e.Message());
    } catch (const ENetUserPassword& e) {
        return "ENetUserPassword " + ToUtf8(e.Message());
    } catch (const ENetUser& e) {
        return "ENetUser " + ToUtf8(e.Message());
    } catch (const Exception& e) {
        return "Exception " + ToUtf8(e.Message());
    }
}

class NetSessionTest : public test::NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        TNetRequest::SetURL(service.Url());
        UruchomKlienta();
    }
    void TearDown() override {
        ZamknijKlienta();
        SetNetPingInterval(kNetPingInterval);
        NetClientTest::TearDown();
    }
    void Query(const std::string& statement) {
        auto answer = WykonajZapytanie(statement, false, true, false);
        ASSERT_TRUE(answer);
        EXPECT_GT(answer->Size(), 0);
    }

    TServiceProcess service;
};

TEST_F(NetSessionTest, NewAccountLogsInLogsOutAndLogsInAgain) {
    ASSERT_TRUE(Polacz(false));
    EXPECT_TRUE(NetConnection()->Connected);
    const std::string first = TNetRequest::GetSession();
    EXPECT_GE(first.size(), 22u);

    EXPECT_EQ(LoginOutcome("Zenek", "Hasło 1"_cp, true), "ok");
    EXPECT_TRUE(NetUser()->SignedIn());
    EXPECT_EQ(NetUser()->UserName(), "Zenek");
    EXPECT_EQ(NetUser()->DisplayName(), "Zenek");
    EXPECT_TRUE(NetConnection()->Started);
    EXPECT_EQ(service.Count("startLur"), 1);
    EXPECT_EQ(service.Count("auth"), 2);
    EXPECT_EQ(service.Control("accounts"), "1\n");

    ZakonczSesje("Close lurax");
    EXPECT_EQ(service.Count("stopLur"), 1);
    EXPECT_EQ(TNetRequest::GetSession(), "");
    EXPECT_FALSE(NetUser()->SignedIn());

    ASSERT_TRUE(Polacz(false));
    EXPECT_NE(TNetRequest::GetSession(), first);
    EXPECT_EQ(LoginOutcome("Zenek", "Hasło 1"_cp, false), "ok");
    EXPECT_TRUE(NetUser()->SignedIn());
    EXPECT_EQ(service.Control("accounts"), "1\n");
    Query("SELECT INDE FROM MATER");
}

TEST_F(NetSessionTest, RefusalsRaiseTheLoginExceptionsAfterABackOff) {
    ASSERT_TRUE(Polacz(false));
    ASSERT_EQ(LoginOutcome("Ala", "dobre", true), "ok");
    struct Case {
        const char* name;
        const char* password;
        bool newAccount;
        std::string outcome;
        int backoff;  // the client's delay after the attempt
    } cases[] = {
        {"Ala", "złe", false, "ENetUserPassword Nieprawidlowe haslo", 100},
        {"Ala", "złe", false, "ENetUserPassword Nieprawidlowe haslo", 200},
        // A creation replayed with the same password logs in; a success resets the delay.
        {"Ala", "dobre", true, "ok", 100},
        {"Ala", "inne", true, "ENetUserExists Konto o tej nazwie juz istnieje", 200},
        {"Nikt", "x", false, "ENetUserUnknown Nieznany uzytkownik", 200},
        {"Zła:nazwa", "x", true, "ENetUser Nieprawidlowy komunikat logowania", 200},
        {"Bob", "x", false, "ENetUserUnknown Nieznany uzytkownik", 200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoginOutcome(FromUtf8(c.name), FromUtf8(c.password), c.newAccount), c.outcome) << c.name;
        EXPECT_EQ(NetLoginBackoff(), c.backoff) << c.name;
    }
    // A different refused name: the greater of half the delay and 100.
    ASSERT_EQ(LoginOutcome("Zenek", "dobre", true), "ok");
    EXPECT_EQ(LoginOutcome("Zenek", "złe"_cp, false).substr(0, 16), "ENetUserPassword");
    EXPECT_EQ(NetLoginBackoff(), 100);
    EXPECT_EQ(service.Control("accounts"), "2\n");
}

TEST_F(NetSessionTest, RepeatedFailuresForANameAreRefusedForAWhile) {
    ASSERT_TRUE(Polacz(false));
    ASSERT_EQ(LoginOutcome("Ola", "dobre", true), "ok");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LoginOutcome("Ola", "złe"_cp, false).substr(0, 16), "ENetUserPassword");
    // Even the right password waits now; other names are not held up.
    EXPECT_EQ(LoginOutcome("Ola", "dobre", false), "ENetUser Zbyt wiele nieudanych prob logowania - sprobuj za chwile");
    EXPECT_EQ(LoginOutcome("Ela", "dobre", true), "ok");
}

TEST_F(NetSessionTest, ManyFailedNamesFromOneAddressHoldUpThatAddressButNotItsKnownUsers) {
    ASSERT_TRUE(Polacz(false));
    ASSERT_EQ(LoginOutcome("Ola", "dobre", true), "ok");
    // Guessing through names instead of passwords: each name fails once, the address often.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(LoginOutcome("Nikt" + std::to_string(i), "x", false), "ENetUserUnknown Nieznany uzytkownik") << i;
    // A name new to the address waits; one that signed in from it before (a colleague behind
    // the same gateway) does not.
    EXPECT_EQ(LoginOutcome("Ela", "dobre", true), "ENetUser Zbyt wiele nieudanych prob logowania - sprobuj za chwile");
    EXPECT_EQ(LoginOutcome("Ola", "dobre", false), "ok");
}

// The program keeps the device token the service gives at a sign-in and sends it with every
// later one: a guesser at the program's own address (a shared gateway) pauses the name there,
// and the program still signs in, by a new start and by a re-login; one that knows no token
// (another computer behind the gateway) waits. Each name has a token of its own.
TEST_F(NetSessionTest, AKnownDeviceSignsInWhereAGuesserPausedTheName) {
    ASSERT_TRUE(Polacz(false));
    ASSERT_EQ(LoginOutcome("Ola", "dobre", true), "ok");
    const std::string token = NetDeviceToken("Ola");
    ASSERT_EQ(token.size(), 32u);
    ASSERT_EQ(LoginOutcome("Ela", "dobre", true), "ok");
    EXPECT_NE(NetDeviceToken("Ela"), token);
    // The guesser tries until the name waits at the address (each pause ends in a second or two).
    const int port = service.Port();
    auto guess = [port] {
        std::string answer;
        for (int i = 0; i < 8 && answer.rfind("-3;", 0) != 0; ++i)
            test::raw::TRawUser(port, "127.0.0.1").SignIn("Ola", "zle", &answer, false);
        return answer;
    };
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(guess(), "-3;Zbyt wiele nieudanych prob logowania - sprobuj za chwile");
        ASSERT_TRUE(Polacz(false));
        EXPECT_EQ(LoginOutcome("Ola", "dobre", false), "ok") << i;
        EXPECT_TRUE(NetUser()->SignedIn());
        // A lost session: the re-login replays the first message and carries the token too.
        ASSERT_EQ(guess(), "-3;Zbyt wiele nieudanych prob logowania - sprobuj za chwile");
        service.Control("expire");
        Query("SELECT INDE FROM MATER");
        EXPECT_TRUE(NetUser()->SignedIn());
    }
    EXPECT_EQ(NetDeviceToken("Ola"), token);
    // Without a token the program waits as before.
    SetNetDeviceFile(test::NetDeviceFileForTests() + ".inny");
    ASSERT_TRUE(Polacz(false));
    ASSERT_EQ(guess(), "-3;Zbyt wiele nieudanych prob logowania - sprobuj za chwile");
    EXPECT_EQ(LoginOutcome("Ola", "dobre", false), "ENetUser Zbyt wiele nieudanych prob logowania - sprobuj za chwile");
    std::error_code ec;
    std::filesystem::remove(test::NetDeviceFileForTests() + ".inny", ec);
}

// Failed logins are forgotten one per decay period: a mistake now and then never adds up to a
// lock-out (the counts used to last for the life of the service).
class NetLoginDecayTest : public test::NetClientTest {
protected:
    void TearDown() override {
        ZamknijKlienta();
        NetClientTest::TearDown();
    }
    TServiceProcess service{{"--login-decay", "1"}};
};

TEST_F(NetLoginDecayTest, OneWrongGuessPerPeriodNeverLocksTheAccount) {
    TNetRequest::SetURL(service.Url());
    UruchomKlienta();
    ASSERT_TRUE(Polacz(false));
    ASSERT_EQ(LoginOutcome("Ola", "dobre", true), "ok");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(LoginOutcome("Ola", "złe"_cp, false).substr(0, 16), "ENetUserPassword") << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    }
    EXPECT_EQ(LoginOutcome("Ola", "dobre", false), "ok");
}

TEST_F(NetSessionTest, LostSessionIsRestoredByReconnectAndRelogin) {
    ASSERT_TRUE(Polacz(false));
    ASSERT_EQ(LoginOutcome("Zenek", "hasło"_cp, true), "ok");
    Query("SELECT INDE FROM MATER");
    const std::string before = TNetRequest::GetSession();

    service.Control("expire");  // the service forgets every session
    Query("SELECT NAZWA FROM MATER");
    EXPECT_EQ(service.Count("reConnect"), 1);
    EXPECT_EQ(service.Count("auth"), 4);      // the replayed first pass and a second pass
    EXPECT_EQ(service.Count("startLur"), 1);  // not on a re-login
    EXPECT_EQ(service.Count("runQuery"), 3);
    EXPECT_NE(TNetRequest::GetSession(), before);
    EXPECT_TRUE(NetUser()->SignedIn());
    EXPECT_EQ(NetUser()->UserName(), "Zenek");
}

TEST_F(NetSessionTest, QueryOfASessionWithoutUserIsRefused) {
    ASSERT_TRUE(Polacz(false));
    try {
        WykonajZapytanie("SELECT INDE FROM MATER", false, true, false);
        FAIL() << "the query went through";
    } catch (const ENetServError& e) {
        EXPECT_EQ(e.ServiceCode(), kElUserNo);
    }
    // The session was restored once, but nobody could be logged in again.
    EXPECT_EQ(service.Count("reConnect"), 1);
    EXPECT_EQ(service.Count("auth"), 0);
}

TEST_F(NetSessionTest, RefusedVersionEndsTheStart) {
    TServiceProcess old({"--refuse-version", kNetDefaultProgramVersion});
    TNetRequest::SetURL(old.Url());
    EXPECT_FALSE(Polacz(false));
    EXPECT_EQ(OstatniBladPolaczenia(), "Niepoprawny numer wersji programu Lurax"_cp);
    EXPECT_FALSE(NetConnection()->Connected);
    EXPECT_EQ(TNetRequest::GetSession(), "");
    ShutdownHttpThreads();  // a kept-alive connection would hold up stopping that service
}

TEST_F(NetSessionTest, PingThreadPingsOnlyWhileASessionExists) {
    ZamknijKlienta();
    SetNetPingInterval(std::chrono::milliseconds(20));
    UruchomKlienta();
    TNetRequest::SetURL(service.Url());
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(service.Count("ping"), 0);
    ASSERT_TRUE(Polacz(false));
    for (int i = 0; i < 200 && service.Count("ping") < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(service.Count("ping"), 2);
    ZamknijKlienta();  // ends the ping thread (joined)
    const long long pings = service.Count("ping");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(service.Count("ping"), pings);
}

}  // namespace
}  // namespace lurax
