// The service under load and abuse from local clients: many kept-alive connections, slow
// senders, bodies that are too large or chunked, queries that are too wide or too large,
// floods of sessions without a user and of sign-ups, request lines and header blocks that
// never end, and hundreds of slow connections from several addresses. Raw connections speak HTTP by hand, so that a
// test can do what the program never does.
#include "support/LimitPamieci.h"
#include "support/NetTestSupport.h"
#include "support/RawHttp.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"

#include "core/CpLiteral.h"
#include "net/net_Query.h"
#include "net/net_QueryXml.h"
#include "net/net_Session.h"
#include "net/netcrypt.h"
#include "platform/Digest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <fstream>
#include <thread>

namespace lurax {
namespace {

using test::TServiceProcess;
using Clock = std::chrono::steady_clock;

using namespace test::raw;

TEST(NetLoadTest, FortyKeptAliveClientsAreAllServed) {
    TServiceProcess service;
    std::vector<std::unique_ptr<TRaw>> clients;
    for (int i = 0; i < 40; ++i) clients.push_back(std::make_unique<TRaw>(service.Port()));
    // Each connection stays open between its requests, as the program's threads keep theirs.
    for (int round = 0; round < 2; ++round) {
        for (auto& c : clients) ASSERT_TRUE(c->Send(kHello));
        int served = 0;
        for (auto& c : clients) served += c->Answer(std::chrono::milliseconds(1500)) == 200;
        EXPECT_EQ(served, 40) << "round " << round;
    }
}

// Kept-alive connections hold no worker thread between their requests: with four workers,
// idle connections never keep further clients waiting.
TEST(NetLoadTest, KeptAliveConnectionsHoldNoThreadBetweenRequests) {
    TServiceProcess service({"--threads", "4", "--keep-alive", "30"});
    std::vector<std::unique_ptr<TRaw>> clients;
    for (int i = 0; i < 8; ++i) clients.push_back(std::make_unique<TRaw>(service.Port()));
    for (auto& c : clients) {
        ASSERT_TRUE(c->Send(kHello));
        ASSERT_EQ(c->Answer(std::chrono::seconds(2)), 200);
    }
    for (auto& c : clients) {
        ASSERT_TRUE(c->Send(kHello));
        EXPECT_EQ(c->Answer(std::chrono::seconds(2)), 200);
    }
    TRaw waiting(service.Port());
    ASSERT_TRUE(waiting.Send(kHello));
    EXPECT_EQ(waiting.Answer(std::chrono::seconds(1)), 200);
}

TEST(NetLoadTest, SlowSendersDoNotStopOthersAndAreCutOff) {
    TServiceProcess service({"--body-time", "1", "--header-time", "2"});
    std::vector<std::unique_ptr<TRaw>> slow;
    for (int i = 0; i < 40; ++i) slow.push_back(std::make_unique<TRaw>(service.Port()));
    const std::string trickle = "POST /svc HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    std::atomic<bool> going{true};
    std::thread sender([&] {
        for (std::size_t at = 0; going && at < trickle.size(); ++at) {
            for (auto& c : slow) c->Send(trickle.substr(at, 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    TRaw other(service.Port());
    ASSERT_TRUE(other.Send(kHello));
    EXPECT_EQ(other.Answer(std::chrono::seconds(3)), 200);
    // Headers that never end are cut off once their time is up.
    int closed = 0;
    for (auto& c : slow) closed += c->ClosedWithin(std::chrono::seconds(6));
    EXPECT_EQ(closed, 40);

    // A body that comes a byte at a time is cut off once its time is up: the connection
    // closes (no answer can be sent in the middle of a body).
    TRaw dripping(service.Port());
    const std::string body = Form({{"hello", "1"}, {"req", "hello"}});
    const std::string request = Request(body);
    ASSERT_TRUE(dripping.Send(request.substr(0, request.size() - body.size())));
    const auto start = Clock::now();
    bool cut = false;
    for (std::size_t at = 0; at < body.size() && !cut; ++at) {
        dripping.Send(body.substr(at, 1));
        cut = dripping.ClosedWithin(std::chrono::milliseconds(300));
    }
    EXPECT_TRUE(cut);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    going = false;
    sender.join();
}

TEST(NetLoadTest, OversizedChunkedAndUnsignedLargeBodiesAreRefusedWithoutGrowth) {
    TServiceProcess service({"--max-estimate", "1000000"});  // bodies up to about 2 MB
    [[maybe_unused]] const long long before = ResidentKb(service.Pid());
    {
        TRaw huge(service.Port());
        ASSERT_TRUE(
            huge.Send("POST /svc HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=B0\r\n"
                      "Content-Length: 1000000000\r\n\r\n"));
        std::string text;
        EXPECT_EQ(huge.Answer(std::chrono::seconds(2), &text), 413);
        EXPECT_EQ(text, "Zapytanie jest za duże");
    }
    {
        TRaw chunked(service.Port());
        ASSERT_TRUE(
            chunked.Send("POST /svc HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=B0\r\n"
                         "Transfer-Encoding: chunked\r\n\r\n"));
        const std::string chunk = "100000\r\n" + std::string(0x100000, 'x') + "\r\n";
        // The answer comes before the body; what is sent after it goes nowhere.
        for (int i = 0; i < 64 && chunked.Send(chunk); ++i) {}
        EXPECT_EQ(chunked.Answer(std::chrono::seconds(2)), 411);
    }
    {
        // A body too large to be held before its session is checked, with no session.
        TRaw anonymous(service.Port());
        const std::string body = Form({{"symb", "ABC00001"},
                                       {"data", std::string(1500000, 'x')},
                                       {"req", "Lur_save"},
                                       {"PHPSESSID", "0123456789ABCDEF0123456789ABCDEF01234567"}});
        ASSERT_TRUE(anonymous.Send(Request(body)));
        EXPECT_EQ(anonymous.Answer(std::chrono::seconds(5)), 401);
    }
#if !defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer freed memory stays in its quarantine: the size says nothing.
    EXPECT_LT(ResidentKb(service.Pid()) - before, 16 * 1024);
#endif
}

TEST(NetLoadTest, AFloodOfSessionsWithoutUserLeavesASignedInUserServed) {
    TServiceProcess service({"--max-sessions", "30000"});
    const std::string start =
        Request(Form({{"data", "1"}, {"lurver", kNetDefaultProgramVersion}, {"req", "startProg"}}));
    std::vector<std::thread> floods;
    std::atomic<int> made{0};
    for (int t = 0; t < 4; ++t)
        floods.emplace_back([&] {
            // A kept-alive connection serves a bounded number of requests; then a new one.
            for (int part = 0; part < 10; ++part) {
                TRaw c(service.Port());
                for (int i = 0; i < 500 && c.Send(start); ++i) made += c.Answer(std::chrono::seconds(5)) == 200;
            }
        });
    for (auto& f : floods) f.join();
    EXPECT_EQ(made, 20000);

    TNetRequest::SetURL(service.Url());
    UruchomKlienta();
    ASSERT_TRUE(Polacz(false));
    Zaloguj(*NetUser(), "Ala", "haslo", false, true);
    auto answer = WykonajZapytanie("SELECT INDE FROM MATER", false, true, false);
    ASSERT_TRUE(answer);
    TNetDBXML rows;
    rows.Wczytaj(*answer);
    EXPECT_FALSE(rows.HasError());
    EXPECT_GT(rows.RowCount(), 0);
    ZamknijKlienta();
    ShutdownHttpThreads();
}

TEST(NetLoadTest, SessionsWithoutUserAreCappedPerAddressByPushingOutTheOldest) {
    TServiceProcess service({"--max-sessions", "3"});
    const std::string start =
        Request(Form({{"data", "1"}, {"lurver", kNetDefaultProgramVersion}, {"req", "startProg"}}));
    TRaw c(service.Port());
    std::vector<std::string> ids;
    for (int i = 0; i < 4 && c.Send(start); ++i) {
        std::string id;
        ASSERT_EQ(c.Answer(std::chrono::seconds(5), &id), 200) << i;
        ids.push_back(id.substr(0, id.find('\n')));
    }
    // The fourth is made: the first, never signed in, made room for it.
    auto ping = [&](const std::string& id) {
        c.Send(Request(Form({{"req", "ping"}, {"PHPSESSID", id}})));
        return c.Answer(std::chrono::seconds(5));
    };
    EXPECT_EQ(ping(ids[0]), 401);
    EXPECT_EQ(ping(ids[1]), 200);
    EXPECT_EQ(ping(ids[3]), 200);
}

// Signs in and asks one query; the time it took. The tests bound it generously (a loaded
// machine with two cores signs in within well under a second; what the floods used to
// cause were time-outs of 15 s), the figures themselves belong to the benchmarks.
constexpr std::chrono::seconds kServed{8};

// Signs in and asks one query; the time it took.
std::chrono::milliseconds SignInAndQuery(const TServiceProcess& service, const std::string& name, bool create) {
    const auto start = Clock::now();
    TNetRequest::SetURL(service.Url());
    UruchomKlienta();
    EXPECT_TRUE(Polacz(false));
    Zaloguj(*NetUser(), name, "haslo", false, create);
    auto answer = WykonajZapytanie("SELECT INDE FROM MATER", false, true, false);
    EXPECT_TRUE(answer && answer->Size() > 0);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    ZamknijKlienta();
    ShutdownHttpThreads();
    return took;
}

// Connections in the thousands: the test's own descriptors go up to the hard limit.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// What a connection may hold before anybody signs in is bounded: a request line or a header
// block that never ends, and a body sent on after its refusal, are each cut off after a few
// kilobytes, and the service stays small and answers a normal client at once.
TEST(NetAttackTest, EndlessRequestLinesHeadersAndBodiesAfterRefusalAreCutOff) {
    TServiceProcess service;
    [[maybe_unused]] const long long before = ResidentKb(service.Pid());
    // How much one connection could send before the service closed it (capped at 64 MB).
    auto pushed = [&](const std::string& head, const std::string& piece) {
        TRaw c(service.Port());
        std::size_t sent = head.size();
        if (!c.Send(head)) return sent;
        while (sent < (64u << 20) && c.Send(piece)) sent += piece.size();
        return sent;
    };
    std::vector<std::thread> floods;
    std::vector<std::size_t> sent(9);
    const std::string line(64 * 1024, 'a');
    std::string headers;
    for (int i = 0; i < 2000; ++i) headers += "X-Naglowek-" + std::to_string(i) + ": wartosc\r\n";
    const std::string refused =
        "POST /svc HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=B0\r\n"
        "Content-Length: 100000000000\r\n\r\n";
    for (int i = 0; i < 3; ++i) {
        floods.emplace_back([&, i] { sent[static_cast<std::size_t>(i)] = pushed("POST /", line); });
        floods.emplace_back(
            [&, i] { sent[static_cast<std::size_t>(3 + i)] = pushed("POST /svc HTTP/1.1\r\n", headers); });
        floods.emplace_back(
            [&, i] { sent[static_cast<std::size_t>(6 + i)] = pushed(refused, std::string(1 << 20, 'x')); });
    }
    for (auto& f : floods) f.join();
    // The kernel's buffers take some megabytes before a closed connection is noticed.
    for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_LT(sent[i], 32u << 20) << i;
    EXPECT_LT(SignInAndQuery(service, "Ala", true), kServed);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(ResidentKb(service.Pid()) - before, 32 * 1024);
#endif
}

// Six hundred connections that send their headers a byte at a time, from three addresses,
// hold no thread: a client from a fourth is signed in and served within a second.
TEST(NetAttackTest, SixHundredSlowConnectionsLeaveOthersServed) {
    RaiseDescriptorLimit();
    TServiceProcess service({"--header-time", "20"});
    [[maybe_unused]] const long long before = ResidentKb(service.Pid());
    std::vector<std::unique_ptr<TRaw>> slow;
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4"})
        for (int i = 0; i < 200; ++i) slow.push_back(std::make_unique<TRaw>(service.Port(), from));
    const std::string trickle = "POST /svc HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    for (std::size_t at = 0; at < 8; ++at)
        for (auto& c : slow) ASSERT_TRUE(c->Send(trickle.substr(at, 1)));
    EXPECT_LT(SignInAndQuery(service, "Ala", true), kServed);
    for (auto& c : slow) c->Send(trickle.substr(8, 1));
    TRaw other(service.Port());
    const auto start = Clock::now();
    ASSERT_TRUE(other.Send(kHello));
    EXPECT_EQ(other.Answer(std::chrono::seconds(1)), 200);
    EXPECT_LT(Clock::now() - start, kServed);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(ResidentKb(service.Pid()) - before, 64 * 1024);
#endif
}

// More sessions without a login than an address may hold (2000): the oldest make room, so the
// address is never shut out and a user from it signs in at once.
TEST(NetAttackTest, SessionsWithoutLoginBeyondTheCapLeaveTheAddressOpen) {
    TServiceProcess service;
    const std::string start =
        Request(Form({{"data", "1"}, {"lurver", kNetDefaultProgramVersion}, {"req", "startProg"}}));
    TRaw c(service.Port());
    int made = 0;
    for (int i = 0; i < 2500 && c.Send(start); ++i) made += c.Answer(std::chrono::seconds(5)) == 200;
    EXPECT_EQ(made, 2500);
    EXPECT_LT(SignInAndQuery(service, "Ala", true), kServed);
}

// Accounts made from one address are limited (a burst, then a slow rate), before any costly
// hashing: a flood of sign-ups is refused cheaply and a known user still signs in at once.
TEST(NetAttackTest, AFloodOfSignUpsIsRefusedAndAKnownUserSignsInAtOnce) {
    TServiceProcess service;
    SignInAndQuery(service, "Ala", true);
    const std::string start =
        Request(Form({{"data", "1"}, {"lurver", kNetDefaultProgramVersion}, {"req", "startProg"}}));
    std::atomic<int> made{0};
    std::vector<std::thread> floods;
    for (int t = 0; t < 4; ++t)
        floods.emplace_back([&, t] {
            TNetRequest::SetURL(service.Url());
            for (int i = 0; i < 10; ++i) {
                // Each sign-up on its own session, as a script would do it.
                TRaw c(service.Port());
                std::string id;
                if (!c.Send(start) || c.Answer(std::chrono::seconds(5), &id) != 200) continue;
                id = id.substr(0, id.find('\n'));
                const std::string name = "Nowy" + std::to_string(t) + "x" + std::to_string(i);
                const std::string first = FirstLoginPass(name);
                c.Send(Request(Form({{"auth", first}, {"req", "auth"}, {"PHPSESSID", id}})));
                std::string answer;
                if (c.Answer(std::chrono::seconds(10), &answer) == 200 && LoginAnswer(answer).rfind("[STEP]", 0) == 0)
                    ++made;
            }
        });
    for (auto& f : floods) f.join();
    EXPECT_LE(made.load(), 12);
    EXPECT_GE(made.load(), 1);
    EXPECT_LT(SignInAndQuery(service, "Ala", false), kServed);
}

// Two sign-ups of one name at the same moment, each on its own session: one account is made.
// With the same password both are signed in to it (a sign-up repeated after a time-out); with
// another password the later one is told that the name is taken.
TEST(NetAttackTest, TwoSimultaneousSignUpsOfOneNameMakeOneAccount) {
    TServiceProcess service;
    const std::string start =
        Request(Form({{"data", "1"}, {"lurver", kNetDefaultProgramVersion}, {"req", "startProg"}}));
    // The answers of both sign-ups of a round (decrypted, or a mark of what failed).
    auto race = [&](const std::string& name, const std::string& first, const std::string& second) {
        std::barrier together(2);
        std::string answers[2];
        std::vector<std::thread> clients;
        for (int i = 0; i < 2; ++i)
            clients.emplace_back([&, i] {
                TRaw c(service.Port());
                std::string id;
                if (!c.Send(start) || c.Answer(std::chrono::seconds(5), &id) != 200) {
                    together.arrive_and_drop();
                    answers[i] = "<no session>";
                    return;
                }
                id = id.substr(0, id.find('\n'));
                const std::string pass = FirstLoginPass(name, i == 0 ? first : second);
                together.arrive_and_wait();
                c.Send(Request(Form({{"auth", pass}, {"req", "auth"}, {"PHPSESSID", id}})));
                std::string answer;
                answers[i] = c.Answer(std::chrono::seconds(10), &answer) == 200 ? LoginAnswer(answer) : "<no answer>";
            });
        for (auto& c : clients) c.join();
        return std::vector<std::string>{answers[0], answers[1]};
    };
    int accounts = 0;
    // Two rounds: eight sign-ups stay within one address's allowance of new accounts.
    for (int round = 0; round < 2; ++round) {
        const std::string suffix = std::to_string(round);
        const auto same = race("Razem" + suffix, "haslo", "haslo");
        ++accounts;
        for (const auto& a : same) EXPECT_EQ(a.rfind("[STEP]:stopauth;", 0), 0u) << a;
        // Both were signed in to the one account made.
        EXPECT_EQ(same[0].substr(0, same[0].find(';', 16)), same[1].substr(0, same[1].find(';', 16)));

        const auto other = race("Obaj" + suffix, "haslo", "inne-haslo");
        ++accounts;
        const int signedIn = (other[0].rfind("[STEP]", 0) == 0) + (other[1].rfind("[STEP]", 0) == 0);
        EXPECT_EQ(signedIn, 1) << other[0] << " / " << other[1];
        const std::string& refused = other[0].rfind("[STEP]", 0) == 0 ? other[1] : other[0];
        EXPECT_EQ(refused, "-2;Konto o tej nazwie juz istnieje");
    }
    EXPECT_EQ(service.Control("accounts"), std::to_string(accounts) + "\n");
}

class NetWideQueryTest : public test::NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        TNetRequest::SetURL(service.Url());
        UruchomKlienta();
        ASSERT_TRUE(Polacz(false));
        Zaloguj(*NetUser(), "Ala", "haslo", false, true);
    }
    void TearDown() override {
        ZamknijKlienta();
        NetClientTest::TearDown();
    }
    std::string Error(const std::string& statement) {
        auto answer = WykonajZapytanie(statement, false, true, false);
        if (!answer) return "<no answer>";
        TNetDBXML rows;
        rows.Wczytaj(*answer);
        return ToUtf8(rows.ErrorText());
    }
    TServiceProcess service{{"--max-answer", "200000"}};
};

TEST_F(NetWideQueryTest, TooManyColumnsOrTooLargeAnAnswerIsRefusedWhileRead) {
    std::string wide = "SELECT INDE";
    for (int i = 0; i < 300; ++i) wide += ",NAZWA";
    EXPECT_EQ(Error(wide + " FROM MATER"), "Zapytanie zwraca zbyt wiele kolumn");
    // A cross join grows past the answer's cap long before its rows end.
    EXPECT_EQ(Error("SELECT A.NAZWA, B.NAZWA, C.NAZWA FROM MATER A, MATER B, MATER C"),
              "Odpowiedź na zapytanie byłaby zbyt duża");
    EXPECT_EQ(Error("SELECT INDE, NAZWA FROM MATER"), "");
}

// An aggregate over a join of six tables (64 million rows) makes one value: it grows no
// larger than a whole answer may be (it took 1,4 GB before it was refused), and the
// statement is refused.
TEST_F(NetWideQueryTest, AnAggregateGrowsNoLargerThanAnAnswer) {
    const long long before = ResidentKb(service.Pid());
    std::atomic<bool> done{false};
    std::atomic<long long> peak{before};
    std::thread watch([&] {
        while (!done) {
            peak = std::max(peak.load(), ResidentKb(service.Pid()));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const std::string error =
        Error("SELECT group_concat(A.NAZWA) FROM MATER A, MATER B, MATER C, MATER D, MATER E, MATER F");
    done = true;
    watch.join();
    EXPECT_TRUE(error == "Odpowiedź na zapytanie byłaby zbyt duża" || error == "Przekroczony czas wykonania zapytania")
        << error;
    if (testing::kPodSanityzerem) return;  // the sanitizers' allocators keep what was freed
    EXPECT_LT(peak - before, 64 * 1024) << "peak " << peak << " KB, before " << before << " KB";
}

}  // namespace
}  // namespace lurax
