// The service under load and abuse from local clients: many kept-alive connections, slow
// senders, bodies that are too large or chunked, queries that are too wide or too large,
// and a flood of sessions without a user. Raw connections speak HTTP by hand, so that a
// test can do what the program never does.
#include "support/NetTestSupport.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"

#include "core/CpLiteral.h"
#include "net/net_Query.h"
#include "net/net_QueryXml.h"
#include "net/net_Session.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace lurax {
namespace {

using test::TServiceProcess;
using Clock = std::chrono::steady_clock;

std::string Form(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields)
        body += "--B0\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    return body + "--B0--\r\n";
}

std::string Request(const std::string& body, const std::string& extraHeaders = {}) {
    return "POST /svc HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=B0\r\n" +
           extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// One TCP connection to the service on the loopback interface.
class TRaw {
public:
    explicit TRaw(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~TRaw() {
        if (fd_ >= 0) close(fd_);
    }
    TRaw(const TRaw&) = delete;
    TRaw& operator=(const TRaw&) = delete;

    bool Send(const std::string& bytes) {
        std::size_t sent = 0;
        while (fd_ >= 0 && sent < bytes.size()) {
            const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return fd_ >= 0;
    }
    // The status of the next answer, its body to `body`; -1 when none came within the time
    // or the connection closed first.
    int Answer(std::chrono::milliseconds limit, std::string* body = nullptr) {
        const auto end = Clock::now() + limit;
        while (true) {
            const auto head = buffer_.find("\r\n\r\n");
            if (head != std::string::npos) {
                const auto lengthAt = buffer_.find("Content-Length: ");
                const std::size_t length =
                    lengthAt != std::string::npos && lengthAt < head ? std::stoul(buffer_.substr(lengthAt + 16)) : 0;
                if (buffer_.size() >= head + 4 + length) {
                    const int status = std::atoi(buffer_.c_str() + 9);
                    if (body) *body = buffer_.substr(head + 4, length);
                    buffer_.erase(0, head + 4 + length);
                    return status;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0 || fd_ < 0) return -1;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) return -1;
            char chunk[65536];
            const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) return -1;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // True once the service closed the connection (within the time).
    bool ClosedWithin(std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        char chunk[4096];
        while (fd_ >= 0 && Clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) return true;
        }
        return false;
    }

private:
    int fd_ = -1;
    std::string buffer_;
};

const std::string kHello = Request(Form({{"hello", "1"}, {"req", "hello"}}));

long long ResidentKb(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
    return -1;
}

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

TEST(NetLoadTest, KeptAliveConnectionsWaitShortlyOnlyWhileEveryThreadIsBusy) {
    TServiceProcess service({"--threads", "4", "--keep-alive", "30"});
    std::vector<std::unique_ptr<TRaw>> clients;
    for (int i = 0; i < 3; ++i) clients.push_back(std::make_unique<TRaw>(service.Port()));
    for (auto& c : clients) {
        ASSERT_TRUE(c->Send(kHello));
        ASSERT_EQ(c->Answer(std::chrono::seconds(2)), 200);
    }
    // A thread is still free: idle kept-alive connections keep their long wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    for (auto& c : clients) {
        ASSERT_TRUE(c->Send(kHello));
        EXPECT_EQ(c->Answer(std::chrono::seconds(2)), 200);
    }
    // Now every thread holds a connection: a fifth client is served once idle ones are cut,
    // long before their 30 s.
    clients.push_back(std::make_unique<TRaw>(service.Port()));
    ASSERT_TRUE(clients.back()->Send(kHello));
    ASSERT_EQ(clients.back()->Answer(std::chrono::seconds(2)), 200);
    TRaw waiting(service.Port());
    ASSERT_TRUE(waiting.Send(kHello));
    EXPECT_EQ(waiting.Answer(std::chrono::seconds(5)), 200);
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

    // A body that comes a byte at a time is answered once its time is up, and the
    // connection is closed.
    TRaw dripping(service.Port());
    const std::string body = Form({{"hello", "1"}, {"req", "hello"}});
    const std::string request = Request(body);
    ASSERT_TRUE(dripping.Send(request.substr(0, request.size() - body.size())));
    const auto start = Clock::now();
    int status = -1;
    for (std::size_t at = 0; at < body.size() && status < 0; ++at) {
        dripping.Send(body.substr(at, 1));
        status = dripping.Answer(std::chrono::milliseconds(300));
    }
    EXPECT_EQ(status, 408);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(dripping.Answer(std::chrono::seconds(2)), -1);
    going = false;
    sender.join();
}

TEST(NetLoadTest, OversizedChunkedAndUnsignedLargeBodiesAreRefusedWithoutGrowth) {
    TServiceProcess service({"--max-estimate", "1000000"});  // bodies up to about 2 MB
    [[maybe_unused]] const long long before = ResidentKb(service.Pid());
    {
        TRaw huge(service.Port());
        ASSERT_TRUE(huge.Send("POST /svc HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=B0\r\n"
                              "Content-Length: 1000000000\r\n\r\n"));
        std::string text;
        EXPECT_EQ(huge.Answer(std::chrono::seconds(2), &text), 413);
        EXPECT_EQ(text, "Zapytanie jest za duże");
    }
    {
        TRaw chunked(service.Port());
        ASSERT_TRUE(chunked.Send("POST /svc HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=B0\r\n"
                                 "Transfer-Encoding: chunked\r\n\r\n"));
        const std::string chunk = "100000\r\n" + std::string(0x100000, 'x') + "\r\n";
        // The answer comes before the body; what is sent after it goes nowhere.
        for (int i = 0; i < 64 && chunked.Send(chunk); ++i) {
        }
        EXPECT_EQ(chunked.Answer(std::chrono::seconds(2)), 411);
    }
    {
        // A body too large to be held before its session is checked, with no session.
        TRaw anonymous(service.Port());
        const std::string body = Form({{"symb", "ABC00001"}, {"data", std::string(1500000, 'x')}, {"req", "Lur_save"},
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
    const std::string start = Request(Form({{"data", "1"}, {"lurver", kNetDefaultProgramVersion}, {"req", "startProg"}}));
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

TEST(NetLoadTest, SessionsWithoutUserAreCappedPerAddress) {
    TServiceProcess service({"--max-sessions", "3"});
    const std::string start = Request(Form({{"data", "1"}, {"lurver", kNetDefaultProgramVersion}, {"req", "startProg"}}));
    TRaw c(service.Port());
    std::vector<int> statuses;
    for (int i = 0; i < 4 && c.Send(start); ++i) statuses.push_back(c.Answer(std::chrono::seconds(5)));
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429}));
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

}  // namespace
}  // namespace lurax
