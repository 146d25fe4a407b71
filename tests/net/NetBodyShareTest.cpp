// Request bodies against clients with no account and against a few free accounts: a body
// nobody asked for is refused before a byte of it is read, and what waiting bodies hold is
// counted as it arrives, so that slow clients declaring much cannot block anyone's saves.
#include "support/LimitPamieci.h"
#include "support/PgServer.h"
#include "support/RawBodies.h"
#include "support/RawHttp.h"
#include "support/ServiceProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace lurax {
namespace {

using namespace test::raw;

// Starts a save of `length` bytes whose last kilobyte never comes: the headers first, since a
// refusal comes before the body and closes the connection. One not `taken` must be refused at
// once; one taken is waited for until its service counted it in `held`, so a later one is
// refused or taken by what the earlier ones really hold.
void Wypelnij(const test::TServiceProcess& service, TRaw& body, const std::string& session, std::size_t length,
              bool taken, long long& held, const char* from) {
    const std::string save = HalfSave(length, session, length - 1024);
    const std::size_t head = save.find("\r\n\r\n") + 4;
    ASSERT_TRUE(body.Send(save.substr(0, head)));
    if (!taken) {
        EXPECT_EQ(body.Answer(std::chrono::seconds(20)), 503) << from;
        return;
    }
    ASSERT_TRUE(body.Send(save.substr(head))) << from;
    EXPECT_TRUE(Taken(service, body, "files", held += static_cast<long long>(length) - 1024)) << from;
}
using test::TServiceProcess;

// Requests that take no body, each sent with its headers and a first megabyte of a large
// body: each is refused at once, before the rest, and leaves a line in the log; the service
// holds none of the bytes.
TEST(NetBodyTest, BodiesOfRequestsThatTakeNoneAreRefusedBeforeTheyAreRead) {
    TServiceProcess service;
    [[maybe_unused]] const long long before = ResidentKb(service.Pid());
    struct TCase {
        const char* head;
        int status;
        const char* logged;
    };
    const TCase cases[] = {
        {"PUT /svc HTTP/1.1\r\nHost: x\r\nContent-Length: 200000000\r\n\r\n", 404, "a body sent with PUT /svc"},
        {"PUT /x HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", 404, "a body sent with PUT /x"},
        {"GET /files/a HTTP/1.1\r\nHost: x\r\nContent-Length: 200000000\r\n\r\n", 400, "a body sent with GET /files/a"},
        {"GET /svc HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", 400, "a body sent with GET /svc"},
        {"DELETE /svc HTTP/1.1\r\nHost: x\r\nContent-Length: 5000\r\n\r\n", 404, "a body sent with DELETE /svc"},
    };
    const std::string megabyte(1 << 20, 'x');
    // Each case from an address of its own: the log holds ten lines of an address a second.
    int address = 10;
    for (const TCase& c : cases) {
        const std::string from = "127.0.1." + std::to_string(address++);
        for (int round = 0; round < 2; ++round) {
            TRaw raw(service.Port(), from.c_str());
            ASSERT_TRUE(raw.Send(c.head));
            raw.Send(megabyte);
            EXPECT_EQ(raw.Answer(std::chrono::seconds(3)), c.status) << c.head;
            EXPECT_TRUE(raw.ClosedWithin(std::chrono::seconds(3))) << c.head;
        }
    }
    // Requests without a body that find nothing are logged too.
    TRaw missing(service.Port(), "127.0.2.1");
    ASSERT_TRUE(missing.Send("GET /files/brak HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_EQ(missing.Answer(std::chrono::seconds(3)), 404);
    TRaw elsewhere(service.Port(), "127.0.2.1");
    ASSERT_TRUE(elsewhere.Send("GET /nic HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_EQ(elsewhere.Answer(std::chrono::seconds(3)), 404);
#if !defined(LURAX_POD_SANITYZEREM)
    EXPECT_LT(ResidentKb(service.Pid()) - before, 16 * 1024);
#endif
    const std::string log = service.Log();
    for (const TCase& c : cases) EXPECT_NE(log.find(c.logged), std::string::npos) << c.logged << "\n" << log;
    EXPECT_NE(log.find("status 404: no file /files/brak"), std::string::npos) << log;
    EXPECT_NE(log.find("status 404: no resource GET /nic"), std::string::npos) << log;
}

class NetSlowBodiesTest : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Processes, NetSlowBodiesTest, ::testing::Values(1, 2));

// Four free accounts made at one address each start a save of the largest body and send it a
// few bytes at a time, and connections with no session from four addresses declare as much as
// all bodies of sessions not known may hold: a user elsewhere saves 2 MB estimates meanwhile, also without
// naming the session in a header (as at a second service process that has not seen it signed
// in), and not one of the saves is refused. With two processes sharing one PostgreSQL store and
// one temporary folder, the slow bodies go to both and so do the victim's saves.
TEST_P(NetSlowBodiesTest, SlowBodiesDeclaringMuchBlockNoOtherUsersSaves) {
    std::vector<std::unique_ptr<TServiceProcess>> services;
    std::string temp;
    if (GetParam() == 1) {
        services.push_back(std::make_unique<TServiceProcess>(std::vector<std::string>{"--keep-alive", "30"}));
    } else {
        LURAX_REQUIRE_POSTGRES();
        const std::string store = test::TPgServer::Shared().NewDatabase();
        ASSERT_FALSE(store.empty());
        temp = (std::filesystem::temp_directory_path() / ("lurax-tmp-" + std::to_string(getpid()))).string();
        for (int i = 0; i < 2; ++i)
            services.push_back(std::make_unique<TServiceProcess>(
                std::vector<std::string>{"--store", store, "--temp", temp, "--keep-alive", "30"}));
    }
    auto port = [&](std::size_t i) { return services[i % services.size()]->Port(); };
    constexpr std::size_t kLargest = (256u << 20) + (1u << 20);
    std::vector<std::unique_ptr<TRawUser>> free;
    std::vector<std::unique_ptr<TRaw>> slow;
    for (std::size_t i = 0; i < 4; ++i) {
        free.push_back(std::make_unique<TRawUser>(port(i), "127.0.0.2"));
        ASSERT_TRUE(free.back()->SignIn("Darmowy" + std::to_string(i)));
        slow.push_back(std::make_unique<TRaw>(port(i), "127.0.0.2"));
        ASSERT_TRUE(slow.back()->Send(HalfSave(kLargest - i, free.back()->Session(), 4096)));
    }
    std::size_t next = 0;
    for (const char* from : {"127.0.0.4", "127.0.0.5", "127.0.0.6", "127.0.0.7"}) {
        slow.push_back(std::make_unique<TRaw>(port(next++), from));
        ASSERT_TRUE(slow.back()->Send(HalfSave(16u << 20, {}, 4096)));
    }
    // Each is held, or (where two processes halve the folder's cap, and with it the address's
    // share) refused before its body; none is answered otherwise. Waited for until each process
    // holds the first bytes of every body it has not answered: a refusal, like the count of a
    // body taken, may come late on a loaded machine.
    std::vector<int> status(slow.size(), -1);
    auto settled = [&] {
        std::vector<long long> expected(services.size(), 0);
        for (std::size_t i = 0; i < slow.size(); ++i)
            if (status[i] == -1) expected[(i % 4) % services.size()] += 4096;
        for (std::size_t k = 0; k < services.size(); ++k) {
            const std::string held = services[k]->Control("held");
            const auto memory = held.find("memory="), files = held.find("files=");
            if (memory == std::string::npos || files == std::string::npos ||
                std::atoll(held.c_str() + memory + 7) + std::atoll(held.c_str() + files + 6) != expected[k])
                return false;
        }
        return true;
    };
    for (const auto end = Clock::now() + std::chrono::seconds(20); !settled() && Clock::now() < end;)
        for (std::size_t i = 0; i < slow.size(); ++i)
            if (status[i] == -1) status[i] = slow[i]->Answer(std::chrono::milliseconds(10));
    EXPECT_TRUE(settled());
    std::vector<TRaw*> held;
    for (std::size_t i = 0; i < slow.size(); ++i) {
        EXPECT_TRUE(status[i] == -1 || (GetParam() == 2 && status[i] == 503)) << status[i];
        if (status[i] == -1) held.push_back(slow[i].get());
    }
    EXPECT_GE(held.size(), 6u);

    TRawUser victim(port(0), "127.0.0.3");
    ASSERT_TRUE(victim.SignIn("Ofiara"));
    const std::string estimate(2'000'000, 'e');
    int refused = 0;
    for (std::size_t save = 0; save < 6; ++save) {
        // Every other save without the header, as where the session is not known.
        const std::string session = save % 2 == 0 ? victim.Session() : std::string();
        const std::string body = Form({{"symb", "OFIARA01"},
                                       {"create", save == 0 ? "1" : "0"},
                                       {"data", estimate},
                                       {"req", "Lur_save"},
                                       {"PHPSESSID", victim.Session()}});
        TRaw raw(port(save / 2), "127.0.0.3");
        ASSERT_TRUE(raw.Send(Request(body, session.empty() ? "" : "Lurax-Session: " + session + "\r\n")));
        const int status = raw.Answer(std::chrono::seconds(10));
        refused += status != 200;
    }
    for (auto& service : services) EXPECT_EQ(refused, 0) << service->Log();
    for (TRaw* s : held) EXPECT_FALSE(s->Closed());
    std::error_code ec;
    if (!temp.empty()) std::filesystem::remove_all(temp, ec);
}

// The service pausing while a signed-in user's save comes in (its file on a busy disk) is not
// the client's silence: longer than the kept-alive wait (2 s in the test mode), the pause cuts
// nothing off, and the wait ends the connection once it is idle after the answer.
TEST(NetBodyTest, APauseOfTheServiceWhileABodyComesInCutsNoSaveOff) {
    TServiceProcess service;
    TRawUser user(service.Port());
    ASSERT_TRUE(user.SignIn("Cierpliwy"));
    service.Fault("(body);delay=3000;count=1");
    const std::string save = Request(Form({{"symb", "CIERP001"},
                                           {"create", "1"},
                                           {"data", std::string(1 << 20, 'c')},
                                           {"req", "Lur_save"},
                                           {"PHPSESSID", user.Session()}}),
                                     "Lurax-Session: " + user.Session() + "\r\n");
    TRaw raw(service.Port());
    ASSERT_TRUE(raw.Send(save));
    EXPECT_EQ(raw.Answer(std::chrono::seconds(30)), 200) << service.Log();
    EXPECT_TRUE(raw.ClosedWithin(std::chrono::seconds(20)));
}

// Accounts of one address that really send their bodies take at most half the folder; an
// account that holds nothing may still pass the folder's cap by a reserve, so those who fill
// it cannot stop the next user's save.
TEST(NetBodyTest, AccountsOfOneAddressTakeHalfTheFolderAndTheNextUserStillSaves) {
    TServiceProcess service(
        {"--max-estimate", "2000000", "--upload-share", "3000000", "--temp-cap", "6000000", "--keep-alive", "30"});
    constexpr std::size_t kLength = 3'000'000;
    struct TFiller {
        const char* from;
        bool taken;
    };
    const TFiller fillers[] = {{"127.0.0.2", true}, {"127.0.0.2", false}, {"127.0.0.5", true}};
    std::vector<std::unique_ptr<TRawUser>> users;
    std::vector<std::unique_ptr<TRaw>> bodies;
    // A body taken is waited for until the service counted it: the next one is refused or
    // taken by what the earlier ones really hold.
    long long held = 0;
    for (const TFiller& f : fillers) {
        users.push_back(std::make_unique<TRawUser>(service.Port(), f.from));
        ASSERT_TRUE(users.back()->SignIn("Wypelniacz" + std::to_string(users.size())));
        bodies.push_back(std::make_unique<TRaw>(service.Port(), f.from));
        Wypelnij(service, *bodies.back(), users.back()->Session(), kLength, f.taken, held, f.from);
    }
    // The folder holds 6 MB less 2 KB of its cap of 6 MB: the next user's save uses the reserve.
    TRawUser next(service.Port(), "127.0.0.3");
    ASSERT_TRUE(next.SignIn("Nastepny"));
    const std::string estimate(600'000, 'n');
    EXPECT_EQ(next.Command({{"symb", "NAST0001"}, {"create", "1"}, {"data", estimate}, {"req", "Lur_save"}}), 200)
        << service.Log();
    EXPECT_NE(service.Log().find("the address's bodies waiting on disk would pass 3000000 bytes"), std::string::npos);
}

// Two processes of one store sharing the temporary folder divide its cap (6 MB): bodies that
// really come, one in each process, hold 3 MB each, and a third is refused at once where each
// process alone would have taken up to the whole cap; the next user still saves by the reserve.
TEST(NetBodyTest, ProcessesSharingTheTemporaryFolderDivideItsCap) {
    LURAX_REQUIRE_POSTGRES();
    const std::string store = test::TPgServer::Shared().NewDatabase();
    ASSERT_FALSE(store.empty());
    const std::string temp =
        (std::filesystem::temp_directory_path() / ("lurax-shared-tmp-" + std::to_string(getpid()))).string();
    const std::vector<std::string> arguments{"--store",        store,     "--temp",         temp,
                                             "--max-estimate", "2000000", "--upload-share", "3000000",
                                             "--temp-cap",     "6000000", "--keep-alive",   "30"};
    TServiceProcess first(arguments), second(arguments);
    constexpr std::size_t kLength = 2'900'000;
    struct TFiller {
        TServiceProcess* service;
        const char* from;
        bool taken;
    };
    const TFiller fillers[] = {{&first, "127.0.0.2", true}, {&second, "127.0.0.5", true}, {&first, "127.0.0.6", false}};
    std::vector<std::unique_ptr<TRawUser>> users;
    std::vector<std::unique_ptr<TRaw>> bodies;
    // Each process counts its own bodies: a body taken is waited for until its process counted
    // it, so the third is refused by what the first really holds.
    std::map<const TServiceProcess*, long long> held;
    for (const TFiller& f : fillers) {
        users.push_back(std::make_unique<TRawUser>(f.service->Port(), f.from));
        ASSERT_TRUE(users.back()->SignIn("Wypelniacz" + std::to_string(users.size())));
        bodies.push_back(std::make_unique<TRaw>(f.service->Port(), f.from));
        Wypelnij(*f.service, *bodies.back(), users.back()->Session(), kLength, f.taken, held[f.service], f.from);
    }
    TRawUser next(first.Port(), "127.0.0.3");
    ASSERT_TRUE(next.SignIn("Nastepny"));
    const std::string estimate(300'000, 'n');
    EXPECT_EQ(next.Command({{"symb", "NAST0001"}, {"create", "1"}, {"data", estimate}, {"req", "Lur_save"}}), 200)
        << first.Log();
    EXPECT_NE(first.Log().find("(3000000 of them this process's, one of 2 sharing the folder)"), std::string::npos)
        << first.Log();
    bodies.clear();
    std::error_code ec;
    std::filesystem::remove_all(temp, ec);
}

// Two processes serve one PostgreSQL store: a user signed in through the first saves 2 MB
// estimates through the second, which has not seen the session signed in, while a client with
// no session at the same address (a shared gateway) holds the address's share of bodies of
// unknown sessions there. The second looks the session up in the store's table: a save refused
// as busy meanwhile goes through when repeated, as the program repeats it.
TEST(NetBodyTest, ASessionSignedInThroughAnotherProcessSavesBesideAnonymousBodies) {
    LURAX_REQUIRE_POSTGRES();
    const std::string store = test::TPgServer::Shared().NewDatabase();
    ASSERT_FALSE(store.empty());
    TServiceProcess first({"--store", store, "--keep-alive", "30"});
    TServiceProcess second({"--store", store, "--keep-alive", "30"});
    TRawUser victim(first.Port(), "127.0.0.3");
    ASSERT_TRUE(victim.SignIn("Ofiara"));
    constexpr std::size_t kShare = 16u << 20;  // an address's share of bodies of unknown sessions
    TRaw filler(second.Port(), "127.0.0.3");
    ASSERT_TRUE(filler.Send(HalfSave(kShare, {}, kShare - 4096)));
    EXPECT_TRUE(Taken(second, filler, "memory", kShare - 4096));

    const std::string estimate(2'000'000, 'e');
    for (int save = 0; save < 2; ++save) {
        const std::string body = Form({{"symb", "OFIARA01"},
                                       {"create", save == 0 ? "1" : "0"},
                                       {"data", estimate},
                                       {"req", "Lur_save"},
                                       {"PHPSESSID", victim.Session()}});
        const std::string request = Request(body, "Lurax-Session: " + victim.Session() + "\r\n");
        const std::size_t head = request.find("\r\n\r\n") + 4;
        int status = 503;
        for (int attempt = 0; attempt < 3 && status != 200; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::seconds(1));  // its Retry-After
            // The headers first: a refusal comes before the body (and closes the connection).
            TRaw raw(second.Port(), "127.0.0.3");
            ASSERT_TRUE(raw.Send(request.substr(0, head)));
            status = raw.Answer(std::chrono::milliseconds(300));
            if (status == -1 && raw.Send(request.substr(head))) status = raw.Answer(std::chrono::seconds(10));
        }
        EXPECT_EQ(status, 200) << second.Log();
    }
    EXPECT_FALSE(filler.Closed());
}

// A small disk of its own (tmpfs) for the data and temporary folders; empty when it cannot be
// mounted here (no rights).
class TSmallDisk {
public:
    explicit TSmallDisk(const std::string& folder) : folder_(folder) {
        std::filesystem::create_directories(folder_);
        mounted_ = test::RunProgram({"/bin/mount", "-t", "tmpfs", "-o", "size=48m", "tmpfs", folder_}) == 0;
    }
    ~TSmallDisk() {
        if (mounted_) test::RunProgram({"/bin/umount", folder_});
    }
    bool Mounted() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_ = false;
};

// On a disk the saves fill, the save that would not fit is refused before its body with the
// words of a full quota (not cut off, not failed half-way in the store), so the disk keeps
// room for deletes: the user deletes and saves again.
TEST(NetBodyTest, ASaveTheDiskHasNoRoomForIsRefusedAndDeletesFreeRoom) {
    const std::string folder =
        std::filesystem::temp_directory_path().string() + "/lurax-small-disk-" + std::to_string(getpid());
    TSmallDisk disk(folder);
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    TServiceProcess service({"--data", folder + "/data", "--temp", folder + "/tmp", "--keep-alive", "60"});
    TRawUser user(service.Port());
    ASSERT_TRUE(user.SignIn("Pelny"));
    std::string estimate(4'000'000, 'p');
    int saved = 0, status = 200;
    for (; saved < 14 && status == 200; ++saved) {
        estimate[0] = static_cast<char>('a' + saved);  // bytes of their own: none kept once for two
        const std::string symbol = "PELNY" + std::to_string(100 + saved);
        const std::string body = Form({{"symb", symbol},
                                       {"create", "1"},
                                       {"data", estimate},
                                       {"req", "Lur_save"},
                                       {"PHPSESSID", user.Session()}});
        const std::string request = Request(body, "Lurax-Session: " + user.Session() + "\r\n");
        // The headers first: a refusal comes before the body.
        TRaw raw(service.Port());
        ASSERT_TRUE(raw.Send(request.substr(0, request.find("\r\n\r\n") + 4)));
        status = raw.Answer(std::chrono::milliseconds(300));
        if (status == -1 && raw.Send(request.substr(request.find("\r\n\r\n") + 4)))
            status = raw.Answer(std::chrono::seconds(30));
    }
    EXPECT_EQ(status, 507) << service.Log();
    EXPECT_GE(saved, 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(user.Command({{"symb", "PELNY" + std::to_string(100 + i)}, {"backups", "0"}, {"req", "Lur_del"}}),
                  200)
            << service.Log();
    EXPECT_EQ(user.Command({{"symb", "PELNY999"}, {"create", "1"}, {"data", estimate}, {"req", "Lur_save"}}), 200)
        << service.Log();
    EXPECT_NE(service.Log().find("bytes free on the disk of the temporary folder"), std::string::npos);
}

}  // namespace
}  // namespace lurax
