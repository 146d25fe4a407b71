// The service under a crowd of ordinary users and of a few hostile ones: concurrent saves of
// several accounts on PostgreSQL (in one service process and in two sharing the database),
// and what the operator's log says of failed and refused requests.
#include "support/LimitPamieci.h"
#include "support/PgServer.h"
#include "support/RawBodies.h"
#include "support/RawHttp.h"
#include "support/ServiceProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/resource.h>

namespace lurax {
namespace {

using namespace test::raw;
using test::TServiceProcess;

// Bytes of an estimate that differ from save to save (the store keeps equal bytes once).
std::string Estimate(int writer, int save) {
    std::string bytes(24 * 1024, static_cast<char>('a' + writer));
    const std::string mark = std::to_string(writer) + ":" + std::to_string(save);
    bytes.replace(0, mark.size(), mark);
    return bytes;
}

class NetCrowdTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { LURAX_REQUIRE_POSTGRES(); }
};

INSTANTIATE_TEST_SUITE_P(Processes, NetCrowdTest, ::testing::Values(1, 2));

// Eight writers on eight accounts save their estimates (new ones, with backups, over each other)
// as fast as the service takes them, with a catalogue query now and then: every request is
// carried out, none is answered with a failure, and the log holds no failed request.
TEST_P(NetCrowdTest, EightWritersOnEightAccountsAreAllServed) {
    const std::string address = test::TPgServer::Shared().NewDatabase();
    ASSERT_FALSE(address.empty());
    std::vector<std::unique_ptr<TServiceProcess>> services;
    for (int i = 0; i < GetParam(); ++i) {
        services.push_back(std::make_unique<TServiceProcess>(std::vector<std::string>{"--store", address}));
        ASSERT_NE(services.back()->Port(), 0);
    }
    constexpr int kWriters = 8;
    const auto end = Clock::now() + std::chrono::seconds(3);
    std::mutex mutex;
    std::map<std::string, int> failures;  // "command status" -> count
    std::atomic<int> saves{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            TRawUser user(services[static_cast<std::size_t>(w) % services.size()]->Port());
            auto failed = [&](const std::string& what, int status) {
                std::lock_guard lock(mutex);
                ++failures[what + " " + std::to_string(status)];
            };
            if (!user.SignIn("Pisarz" + std::to_string(w))) {
                failed("sign-in", 0);
                return;
            }
            // At least three saves each however slow the machine is, then as many as the time allows.
            for (int i = 0; i < 3 || Clock::now() < end; ++i) {
                const std::string symbol = "P" + std::to_string(w) + "S" + std::to_string(i % 3);
                std::string body;
                const int status = user.Command({{"symb", symbol},
                                                 {"create", "1"},
                                                 {"backup", i % 2 ? "1" : "0"},
                                                 {"data", Estimate(w, i)},
                                                 {"req", "Lur_save"}},
                                                &body);
                if (status == 200 && body.rfind("OK,size=", 0) == 0) ++saves;
                else failed("Lur_save", status);
                if (i % 4 == 3) {
                    const int query = user.Command(
                        {{"query", "SELECT INDE FROM MATER LIMIT 0,5"}, {"buffer", "1"}, {"req", "runQuery"}});
                    if (query != 200) failed("runQuery", query);
                }
            }
        });
    for (auto& w : writers) w.join();
    EXPECT_TRUE(failures.empty()) << [&] {
        std::string text;
        for (const auto& [what, n] : failures) text += what + " x" + std::to_string(n) + "\n";
        return text;
    }();
    EXPECT_GE(saves.load(), kWriters * 3);
    for (const auto& service : services) {
        const std::string log = service->Log();
        EXPECT_EQ(log.find("request refused or failed"), std::string::npos) << log;
        EXPECT_EQ(log.find("no transaction in progress"), std::string::npos) << log;
    }
}

// Deadlocks the database has seen (its own count); -1 when it cannot be asked.
int Deadlocks(const std::string& address) {
    std::string output;
    if (test::RunProgram({"psql", address, "-Atc",
                          "SELECT pg_stat_clear_snapshot(), deadlocks FROM pg_stat_database"
                          " WHERE datname = current_database()"},
                         &output) != 0)
        return -1;
    const auto bar = output.find('|');
    return bar == std::string::npos ? -1 : std::atoi(output.c_str() + bar + 1);
}

// Four writers of one account save the same new bytes into estimates of their own at the same
// moments, round after round (every other one keeping the last version as a backup): the values they
// share are taken in one order, so no two ever wait for each other in a circle (58 deadlocks
// in a run before), and every save goes through.
TEST_P(NetCrowdTest, TheSameBytesSavedIntoEstimatesOfOneAccountNeverDeadlock) {
    const std::string address = test::TPgServer::Shared().NewDatabase();
    ASSERT_FALSE(address.empty());
    std::vector<std::unique_ptr<TServiceProcess>> services;
    // Kept-alive connections wait for long: a writer waits at each round for the slowest.
    for (int i = 0; i < GetParam(); ++i)
        services.push_back(
            std::make_unique<TServiceProcess>(std::vector<std::string>{"--store", address, "--keep-alive", "60"}));
    const int before = Deadlocks(address);
    ASSERT_GE(before, 0);
    constexpr int kWriters = 4, kRounds = 25;
    std::barrier round(kWriters);
    std::atomic<int> saves{0}, failed{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            TRawUser user(services[static_cast<std::size_t>(w) % services.size()]->Port());
            const bool in = user.SignIn("Jeden");
            for (int i = 0; i < kRounds; ++i) {
                round.arrive_and_wait();
                if (!in) continue;
                const int status = user.Command({{"symb", "TEN" + std::to_string(w)},
                                                 {"create", "1"},
                                                 {"backup", w % 2 ? "1" : "0"},
                                                 {"data", Estimate(0, i)},
                                                 {"req", "Lur_save"}});
                ++(status == 200 ? saves : failed);
            }
        });
    for (auto& t : writers) t.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(saves.load(), kWriters * kRounds);
    // The database counts its deadlocks a moment after they happen.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(Deadlocks(address) - before, 0);
}

// The first pass's answer of a login from the address (deciphered).
std::string FirstAnswer(int port, const char* from, const std::string& name, const std::string& password,
                        bool create = false) {
    TRawUser user(port, from);
    std::string first;
    user.SignIn(name, password, &first, create);
    return first;
}

const std::string kPaused = "-3;Zbyt wiele nieudanych prob logowania - sprobuj za chwile";

// Guessing the owner's password from another address, or names from the owner's own address
// (behind one gateway), pauses the guesser but never the owner: the guesser's next try
// counting the moment a pause ends used to keep the owner out for good.
TEST(NetLockOutTest, GuessesElsewhereOrThroughNamesNeverKeepTheOwnerOut) {
    TServiceProcess service;
    const int port = service.Port();
    ASSERT_TRUE(TRawUser(port, "127.0.0.1").SignIn("Wlasciciel", "dobre"));
    for (int i = 0; i < 6; ++i) FirstAnswer(port, "127.0.0.2", "Wlasciciel", "zle" + std::to_string(i));
    // The guesser's address waits, even with the right password.
    EXPECT_EQ(FirstAnswer(port, "127.0.0.2", "Wlasciciel", "dobre"), kPaused);
    EXPECT_TRUE(TRawUser(port, "127.0.0.1").SignIn("Wlasciciel", "dobre", nullptr, false));
    // Names guessed from the owner's address: the address waits for names new to it only.
    for (int i = 0; i < 25; ++i) FirstAnswer(port, "127.0.0.1", "Nikt" + std::to_string(i), "x");
    EXPECT_EQ(FirstAnswer(port, "127.0.0.1", "Nowy", "x", true), kPaused);
    EXPECT_TRUE(TRawUser(port, "127.0.0.1").SignIn("Wlasciciel", "dobre", nullptr, false));
    const std::string log = service.Log();
    EXPECT_NE(log.find("logins of the name at the address paused"), std::string::npos) << log;
    EXPECT_NE(log.find("address 127.0.0.2, name Wlasciciel"), std::string::npos) << log;
    EXPECT_NE(log.find("logins of unknown names from the address paused"), std::string::npos) << log;
}

// A guesser going round twenty addresses pauses the name where it failed, never at the
// address the owner comes from next, which the service has not seen him at.
TEST(NetLockOutTest, GuessesFromManyAddressesNeverKeepTheOwnerOutAtANewOne) {
    TServiceProcess service;
    const int port = service.Port();
    ASSERT_TRUE(TRawUser(port, "127.0.0.1").SignIn("Wlasciciel", "dobre"));
    for (int round = 0; round < 2; ++round)
        for (int i = 10; i < 30; ++i)
            FirstAnswer(port, ("127.0.0." + std::to_string(i)).c_str(), "Wlasciciel", "zle" + std::to_string(round));
    // The guesser's addresses wait, each after two failures of its own.
    EXPECT_EQ(FirstAnswer(port, "127.0.0.10", "Wlasciciel", "zle9"), kPaused);
    for (const char* owner : {"127.0.0.50", "127.0.0.51"})
        EXPECT_TRUE(TRawUser(port, owner).SignIn("Wlasciciel", "dobre", nullptr, false)) << owner;
    EXPECT_NE(service.Log().find("logins of the name at the addresses it failed at paused"), std::string::npos);
}

// A guesser at the owner's own address (a shared gateway) pauses the name there; the owner's
// program, which carries the token of a device known to the account, still signs in each
// time, and a program without a token waits as before. Its own failures count for the device
// alone. A token of another account or a made-up one counts for nothing.
TEST(NetLockOutTest, AKnownDeviceSignsInWhereAGuesserPausedTheNameAtItsAddress) {
    TServiceProcess service;
    const int port = service.Port();
    TRawUser first(port, "127.0.0.1");
    first.UseDevice();
    ASSERT_TRUE(first.SignIn("Wlasciciel", "dobre"));
    const std::string device = first.Device();
    ASSERT_EQ(device.size(), 32u);
    TRawUser other(port, "127.0.0.1");
    other.UseDevice();
    ASSERT_TRUE(other.SignIn("Inny", "dobre"));
    int signedIn = 0;
    const int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < 3; ++i) FirstAnswer(port, "127.0.0.1", "Wlasciciel", "zle" + std::to_string(round));
        TRawUser owner(port, "127.0.0.1");
        owner.UseDevice(device);
        signedIn += owner.SignIn("Wlasciciel", "dobre", nullptr, false);
        EXPECT_EQ(owner.Device(), device) << "a valid token is kept";
    }
    EXPECT_EQ(signedIn, kRounds);
    // The guesser tries until the name waits (a pause may have just ended), then one without a
    // valid token comes.
    auto paused = [port] {
        for (int i = 0; i < 8; ++i)
            if (FirstAnswer(port, "127.0.0.1", "Wlasciciel", "zle") == kPaused) return true;
        return false;
    };
    ASSERT_TRUE(paused());
    EXPECT_EQ(FirstAnswer(port, "127.0.0.1", "Wlasciciel", "dobre"), kPaused);
    for (const std::string& token : {other.Device(), std::string(32, 'A'), std::string("0")}) {
        ASSERT_TRUE(paused());
        TRawUser stranger(port, "127.0.0.1");
        stranger.UseDevice(token);
        std::string answer;
        EXPECT_FALSE(stranger.SignIn("Wlasciciel", "dobre", &answer, false)) << token;
        EXPECT_EQ(answer, kPaused) << token;
    }
    // The owner's own mistakes on the device pause the device, not the guesser's address.
    std::string mistake;
    for (int i = 0; i < 8 && mistake != kPaused; ++i) {
        TRawUser owner(port, "127.0.0.1");
        owner.UseDevice(device);
        EXPECT_FALSE(owner.SignIn("Wlasciciel", "pomylka", &mistake, false));
    }
    ASSERT_EQ(mistake, kPaused);
    TRawUser owner(port, "127.0.0.1");
    owner.UseDevice(device);
    std::string answer;
    EXPECT_FALSE(owner.SignIn("Wlasciciel", "dobre", &answer, false));
    EXPECT_EQ(answer, kPaused);
    const std::string log = service.Log();
    EXPECT_NE(log.find("logins of the name on a known device paused"), std::string::npos) << log;
    EXPECT_EQ(log.find(device), std::string::npos) << "the token is never logged";
}

// A guesser trying unknown names at a shared address pauses unknown names there; a colleague
// whose account exists signs in there for the first time meanwhile (with no device token).
TEST(NetLockOutTest, UnknownNamesGuessedAtASharedAddressNeverKeepAColleagueOut) {
    TServiceProcess service;
    const int port = service.Port();
    ASSERT_TRUE(TRawUser(port, "127.0.0.3").SignIn("Kolega", "dobre"));
    int signedIn = 0;
    const int kRounds = 10;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < 5; ++i) FirstAnswer(port, "127.0.0.1", "Nikt" + std::to_string(round * 5 + i), "x");
        signedIn += TRawUser(port, "127.0.0.1").SignIn("Kolega", "dobre", nullptr, false);
    }
    EXPECT_EQ(signedIn, kRounds);
    // The pause lasts a second: on a loaded machine the rounds may outlast it, and then the
    // next unknown name is refused and pauses them again.
    std::string answer = FirstAnswer(port, "127.0.0.1", "Nikt99", "x");
    if (answer != kPaused) answer = FirstAnswer(port, "127.0.0.1", "Nikt98", "x");
    EXPECT_EQ(answer, kPaused);
    EXPECT_NE(service.Log().find("logins of unknown names from the address paused"), std::string::npos);
}

// Where two processes serve one store, the counts and the known devices are shared: a pause
// earned at one process holds at the other, a device known through one is known at the
// other, and a guesser going round twenty addresses across both never keeps the owner out at
// a new address, at his usual one, or (with his device) at the guesser's own.
TEST(NetLockOutTest, PausesAndKnownDevicesHoldAcrossProcessesOfOneStore) {
    LURAX_REQUIRE_POSTGRES();
    const std::string address = test::TPgServer::Shared().NewDatabase();
    ASSERT_FALSE(address.empty());
    TServiceProcess a({"--store", address}), b({"--store", address});
    TRawUser first(a.Port(), "127.0.0.1");
    first.UseDevice();
    ASSERT_TRUE(first.SignIn("Wlasciciel", "dobre"));
    for (int round = 0; round < 2; ++round)
        for (int i = 10; i < 30; ++i)
            FirstAnswer((i % 2 ? a : b).Port(), ("127.0.0." + std::to_string(i)).c_str(), "Wlasciciel",
                        "zle" + std::to_string(round));
    EXPECT_EQ(FirstAnswer(b.Port(), "127.0.0.11", "Wlasciciel", "dobre"), kPaused) << "paused through a";
    EXPECT_TRUE(TRawUser(b.Port(), "127.0.0.50").SignIn("Wlasciciel", "dobre", nullptr, false)) << "a new address";
    EXPECT_TRUE(TRawUser(b.Port(), "127.0.0.1").SignIn("Wlasciciel", "dobre", nullptr, false)) << "known through a";
    TRawUser owner(b.Port(), "127.0.0.12");
    owner.UseDevice(first.Device());
    EXPECT_TRUE(owner.SignIn("Wlasciciel", "dobre", nullptr, false)) << "the device known through a";
    EXPECT_EQ(owner.Device(), first.Device());
}

// Sign-ins with the right password are limited per account (a burst, then a steady rate): a
// flood of them on many connections is refused cheaply, and another account signs in meanwhile.
TEST(NetLockOutTest, AFloodOfRightPasswordsIsLimitedPerAccount) {
    TServiceProcess service;
    const int port = service.Port();
    ASSERT_TRUE(TRawUser(port).SignIn("Zalewany", "dobre"));
    const auto start = Clock::now();
    std::atomic<int> signedIn{0}, refused{0};
    std::vector<std::thread> floods;
    for (int t = 0; t < 8; ++t)
        floods.emplace_back([&] {
            for (int i = 0; i < 8; ++i) {
                const std::string first = FirstAnswer(port, nullptr, "Zalewany", "dobre");
                if (first.rfind("[STEP]", 0) == 0) ++signedIn;
                else if (first == "-3;Zbyt wiele logowan na to konto - sprobuj za chwile") ++refused;
            }
        });
    EXPECT_TRUE(TRawUser(port).SignIn("Inny", "haslo"));
    for (auto& f : floods) f.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The burst of 20, two more a second, and one the first sign-in left.
    const int allowed = 21 + static_cast<int>(seconds * 2);
    EXPECT_LE(signedIn.load(), allowed) << seconds;
    // A machine so loaded that the 64 took half a minute lets all of them in by the rate alone.
    if (allowed < 64) {
        EXPECT_GT(refused.load(), 0) << seconds;
    }
    EXPECT_EQ(signedIn + refused, 64);
    EXPECT_NE(service.Log().find("sign-ins of the account"), std::string::npos);
}

// Each failed or refused request leaves one line in the log with its time, the account, the
// command and the cause; the client's own secrets never do.
TEST(NetServiceLogTest, FailedAndRefusedRequestsAreLoggedWithAccountCommandAndCause) {
    TServiceProcess service;
    TRawUser user(service.Port());
    ASSERT_TRUE(user.SignIn("Zapisujacy", "tajne-haslo"));
    service.Control("storefail");
    EXPECT_EQ(user.Command({{"symb", "LOG00001"}, {"create", "1"}, {"data", "abc"}, {"req", "Lur_save"}}), 500);
    EXPECT_EQ(user.Command({{"symb", "a/b"}, {"mode", "open"}, {"req", "Lur_open"}}), 400);
    TRaw raw(service.Port());
    raw.Send("POST /svc HTTP/1.1\r\nHost: x\r\nContent-Length: 999999999999\r\n\r\n");
    EXPECT_EQ(raw.Answer(std::chrono::seconds(5)), 413);
    TRaw endless(service.Port());
    endless.Send("POST /svc HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(40000, 'a') + "\r\n\r\n");
    EXPECT_EQ(endless.Answer(std::chrono::seconds(5)), 431);
    TRawUser anonymous(service.Port());
    ASSERT_TRUE(anonymous.Start());
    EXPECT_EQ(anonymous.Command({{"query", "SELECT 1"}, {"req", "runQuery"}}), 401);

    const std::string log = service.Log();
    auto line = [&](const std::string& part) {
        const auto at = log.find(part);
        if (at == std::string::npos) return std::string();
        return log.substr(log.rfind('\n', at) + 1, log.find('\n', at) - log.rfind('\n', at) - 1);
    };
    const std::string failed = line("command Lur_save, status 500");
    ASSERT_FALSE(failed.empty()) << log;
    EXPECT_NE(failed.find("account 1,"), std::string::npos) << failed;
    EXPECT_NE(failed.find("injected failure of a store write"), std::string::npos) << failed;
    // Stamped with the date and time (UTC).
    EXPECT_EQ(failed.size() > 24 ? failed.substr(4, 1) + failed.substr(10, 1) + failed.substr(23, 1) : "", "-TZ")
        << failed;
    EXPECT_NE(line("command Lur_open, status 400").find("Nieprawidłowy symbol"), std::string::npos) << log;
    EXPECT_NE(line("status 413").find("999999999999 bytes declared"), std::string::npos) << log;
    EXPECT_NE(line("command runQuery, status 401").find("account -"), std::string::npos) << log;
    EXPECT_NE(line("HTTP response code is 431").find("refused or cut off"), std::string::npos) << log;
    EXPECT_EQ(log.find("tajne"), std::string::npos);
}

// Descriptors of the service's process open on files of the folder (the unnamed files that
// bodies wait in show as "FOLDER/#NNN (deleted)").
int FilesIn(int pid, const std::string& folder) {
    int count = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const auto target = std::filesystem::read_symlink(entry.path(), ec);
        // The process's own marker in the folder (by which processes sharing it count each
        // other) holds no body.
        if (!ec && target.string().rfind(folder, 0) == 0 && target.filename().string().rfind(".process-", 0) != 0)
            ++count;
    }
    return count;
}

// Large bodies of connections nobody signed in on stay in memory, counted as they arrive,
// within a share of each address (16 MB) and a cap for all (64 MB), and never reach the disk;
// a signed-in user's body waits in the service's own folder, within the account's share, and
// a save of the user goes through meanwhile.
TEST(NetUploadTest, OnlySignedInBodiesWaitOnDiskEachWithinItsBudget) {
    TServiceProcess service({"--upload-share", "6000000", "--keep-alive", "30"});
    const std::string folder = service.Folder() + "/tmp";
    constexpr long long kSent = 4'000'000 - 1024;
    constexpr std::size_t kLength = 4'000'000;
    std::vector<std::unique_ptr<TRaw>> strangers;
    // Each body counted before the next comes: four fit in the address's share, the rest not.
    for (int i = 0; i < 6; ++i) {
        strangers.push_back(std::make_unique<TRaw>(service.Port(), "127.0.0.2"));
        strangers.back()->Send(HalfSave(kLength, {}, kSent));
        if (i < 4) EXPECT_TRUE(Taken(service, *strangers.back(), "memory", (i + 1) * kSent)) << i;
        else EXPECT_EQ(strangers.back()->Answer(std::chrono::seconds(10)), 503) << i;
    }
    // Another address has a share of its own.
    TRaw other(service.Port(), "127.0.0.3");
    other.Send(HalfSave(kLength, {}, kSent));
    EXPECT_TRUE(Taken(service, other, "memory", 5 * kSent));
    EXPECT_EQ(FilesIn(service.Pid(), folder), 0);

    TRawUser user(service.Port());
    ASSERT_TRUE(user.SignIn("Duzy"));
    TRaw first(service.Port()), second(service.Port());
    ASSERT_TRUE(first.Send(HalfSave(kLength, user.Session(), kSent)));
    EXPECT_TRUE(Taken(service, first, "files", kSent));  // waiting for the rest
    // Past the account's share: refused from its headers, so the service may close the
    // connection while the body is still being sent; then the answer can be lost with it.
    const bool wholeSent = second.Send(HalfSave(kLength, user.Session()));
    const int status = second.Answer(std::chrono::seconds(5));
    EXPECT_TRUE(status == 503 || !wholeSent) << status;
    EXPECT_EQ(FilesIn(service.Pid(), folder), 1);
    // A whole save of the user, on disk too, within the share that is left.
    std::string answer;
    const std::string estimate(1'500'000, 'e');
    EXPECT_EQ(user.Command({{"symb", "DUZY0001"}, {"create", "1"}, {"data", estimate}, {"req", "Lur_save"}}, &answer),
              200);
    EXPECT_EQ(answer, "OK,size=1500000\n");
    const std::string log = service.Log();
    EXPECT_NE(
        log.find("address 127.0.0.2, command -, status 503: a body of 4000000 bytes refused: the address's bodies "
                 "of sessions not known to be signed in would pass 16777216 bytes in memory"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("the account's bodies waiting on disk would pass 6000000 bytes"), std::string::npos) << log;
}

// The widest statement a user may send (many columns of a cross join of five tables, every
// row asked) on 32 connections of one session at once: a few run, the others are told to come
// back in a moment; the service's memory stays within a bound and another user is served
// meanwhile. (Each running statement holds at most its answer's cap, 32 MB, with its rows:
// three of them, not 32, and not a hundred.)
TEST(NetQueryFloodTest, ManyWideStatementsOfOneSessionAreTakenAFewAtATime) {
    TServiceProcess service;
    TRawUser greedy(service.Port());
    ASSERT_TRUE(greedy.SignIn("Zachlanny"));
    std::string wide = "SELECT A.NAZWA";
    for (int i = 0; i < 120; ++i) wide += std::string(",") + "ABCDE"[i % 5] + ".NAZWA";
    wide += " FROM MATER A, MATER B, MATER C, MATER D, MATER E LIMIT 0,2147483647";
    const long long before = ResidentKb(service.Pid());
    const auto end = Clock::now() + std::chrono::seconds(3);
    std::atomic<long long> peak{0};
    std::atomic<int> answered{0}, busy{0}, other{0};
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        while (Clock::now() < end) {
            peak = std::max(peak.load(), ResidentKb(service.Pid()));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    for (int t = 0; t < 32; ++t)
        threads.emplace_back([&] {
            TRaw c(service.Port());
            const std::string header = "Lurax-Session: " + greedy.Session() + "\r\n";
            const std::string request = Request(
                Form({{"query", wide}, {"buffer", "1"}, {"req", "runQuery"}, {"PHPSESSID", greedy.Session()}}), header);
            while (Clock::now() < end && c.Send(request)) {
                const int status = c.Answer(std::chrono::seconds(20));
                if (status == 200) ++answered;
                else if (status == 503) {
                    ++busy;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                } else {
                    ++other;
                    break;
                }
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    TRawUser colleague(service.Port());
    const auto signInStart = Clock::now();
    EXPECT_TRUE(colleague.SignIn("Kolega"));
    EXPECT_EQ(colleague.Command({{"query", "SELECT INDE FROM MATER"}, {"buffer", "1"}, {"req", "runQuery"}}), 200);
    // Served while the flood goes on, not after it (a loaded two-core machine is slow).
    EXPECT_LT(Clock::now() - signInStart, std::chrono::seconds(10));
    for (auto& t : threads) t.join();
    EXPECT_GT(answered.load(), 0);
    EXPECT_GT(busy.load(), 0);
    EXPECT_EQ(other.load(), 0);
#if !defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer freed memory stays in its quarantine: the size says nothing.
    // Unbounded, the flood took 5 GB; bounded, 0,17 to 0,22 GB on a machine loaded to 12 (once
    // 0,3 to 1,7 GB): the bound keeps ten times that for a loaded machine and still tells the
    // unbounded service by half.
    EXPECT_LT(peak - before, 2560 * 1024) << "peak " << peak << " KB, before " << before << " KB";
#endif
    EXPECT_NE(service.Log().find("too many catalogue statements of the session or the account at once"),
              std::string::npos);
    // Once the flood is over and the workers are quiet, what it took goes back to the system:
    // the service keeps its catalogue connections and caches, a few MB (it held 18 MB before
    // the flood and about 25 after it; the allocator once kept 60-400 MB for good). Waited
    // for, not timed: the memory goes back a second or two after the last request. (The
    // sanitizers' allocators keep what was freed, and their shadow memory counts.)
    if (testing::kPodSanityzerem) return;
    const auto settled = Clock::now() + std::chrono::seconds(30);
    long long after = ResidentKb(service.Pid());
    while (after - before > 64 * 1024 && Clock::now() < settled) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        after = ResidentKb(service.Pid());
    }
    EXPECT_LT(after - before, 64 * 1024) << "after " << after << " KB, peak " << peak << " KB, before " << before;
}

// Twenty opens of a large estimate at once by one user who does not read the answers: the
// answers held until sent are a few, the others are told to come back in a moment.
TEST(NetQueryFloodTest, OpensOfALargeEstimateHeldUnreadAreAFewAtATime) {
    // The answers are read one after the other once the opens were sent: a loaded machine may
    // take longer than the test mode's kept-alive wait (2 s) before it reads the last held one,
    // and the service rightly ends a connection whose reader takes nothing for that long.
    TServiceProcess service({"--max-estimate", "20000000", "--keep-alive", "30"});
    TRawUser user(service.Port());
    ASSERT_TRUE(user.SignIn("Otwierajacy"));
    const std::string estimate(12 << 20, 'k');
    ASSERT_EQ(user.Command({{"symb", "DUZY0002"}, {"create", "1"}, {"data", estimate}, {"req", "Lur_save"}}), 200);
    std::vector<std::unique_ptr<TRaw>> readers;
    const std::string open =
        Request(Form({{"symb", "DUZY0002"}, {"mode", "loadAll"}, {"req", "Lur_open"}, {"PHPSESSID", user.Session()}}));
    for (int i = 0; i < 20; ++i) {
        readers.push_back(std::make_unique<TRaw>(service.Port()));
        ASSERT_TRUE(readers.back()->Send(open));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    int whole = 0, busy = 0;
    for (auto& r : readers) {
        std::string body;
        const int status = r->Answer(std::chrono::seconds(20), &body);
        whole += status == 200 && body.size() > estimate.size();
        busy += status == 503;
    }
    EXPECT_LE(whole, 4);
    EXPECT_GE(whole, 1);
    EXPECT_EQ(whole + busy, 20);
}

// Opens held unread by one user leave the same session's opens that answer with a status line
// alone (create, check) free, and what all accounts' unread opens hold has one cap: past it
// another account's open is told to come back, and comes through once the answers were read.
TEST(NetQueryFloodTest, UnreadOpensOfAllAccountsShareOneCapAndStatusOnlyOpensTakeNoTurn) {
    // Answers larger than what the loopback's buffers take, so that an unread one stays held.
    // The held connections wait unread through every step below: on a loaded machine those
    // took over 30 s, so the service's inactivity limit must not end them first.
    TServiceProcess service({"--max-estimate", "20000000", "--open-memory", "64000000", "--keep-alive", "180"});
    const std::string estimate(19'000'000, 'k');
    TRawUser holder(service.Port()), other(service.Port());
    ASSERT_TRUE(holder.SignIn("Trzymajacy"));
    ASSERT_TRUE(other.SignIn("Inny"));
    for (TRawUser* user : {&holder, &other})
        ASSERT_EQ(user->Command({{"symb", "DUZY0003"}, {"create", "1"}, {"data", estimate}, {"req", "Lur_save"}}), 200);
    auto open = [](TRawUser& user, const char* symbol, const char* mode) {
        return Request(Form({{"symb", symbol}, {"mode", mode}, {"req", "Lur_open"}, {"PHPSESSID", user.Session()}}));
    };
    std::vector<std::unique_ptr<TRaw>> unread;
    for (int i = 0; i < 3; ++i) {
        unread.push_back(std::make_unique<TRaw>(service.Port()));
        ASSERT_TRUE(unread.back()->Send(open(holder, "DUZY0003", "loadAll")));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::string body;
    EXPECT_EQ(holder.Command({{"symb", "DUZY0003"}, {"mode", "check"}, {"req", "Lur_open"}}, &body), 200) << body;
    EXPECT_EQ(holder.Command({{"symb", "NOWY0001"}, {"mode", "create"}, {"lock", "1"}, {"req", "Lur_open"}}, &body),
              200)
        << body;
    TRaw refused(service.Port());
    ASSERT_TRUE(refused.Send(open(other, "DUZY0003", "loadAll")));
    EXPECT_EQ(refused.Answer(std::chrono::seconds(60)), 503);
    for (auto& r : unread) EXPECT_EQ(r->Answer(std::chrono::seconds(60), &body), 200);
    unread.clear();
    // Repeated as the program repeats a busy answer (after its Retry-After).
    int status = 503;
    for (int attempt = 0; attempt < 10 && status == 503; ++attempt) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        TRaw repeated(service.Port());
        ASSERT_TRUE(repeated.Send(open(other, "DUZY0003", "loadAll")));
        status = repeated.Answer(std::chrono::seconds(20), &body);
    }
    EXPECT_EQ(status, 200);
    EXPECT_GT(body.size(), estimate.size());
    EXPECT_NE(service.Log().find("the answers of opens not yet sent would hold more than 64000000 bytes"),
              std::string::npos);
}

// Slow connections from the address a colleague shares with the attacker (a gateway): past the
// address's cap the oldest of them is cut off for each new one, so the colleague signs in, and
// once signed in the colleague's connection is never cut however many more come.
TEST(NetAttackTest, SlowConnectionsOfASharedAddressNeverShutOutItsSignedInUser) {
    TServiceProcess service({"--max-connections", "50", "--header-time", "20"});
    const int port = service.Port();
    std::vector<std::unique_ptr<TRaw>> slow;
    auto flood = [&](int count) {
        for (int i = 0; i < count; ++i) {
            slow.push_back(std::make_unique<TRaw>(port, "127.0.0.2"));
            slow.back()->Send("POST /svc HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
        }
    };
    flood(80);
    TRawUser colleague(port, "127.0.0.2");
    ASSERT_TRUE(colleague.SignIn("Kolega"));
    for (int round = 0; round < 5; ++round) {
        flood(40);
        EXPECT_EQ(colleague.Command({{"query", "SELECT INDE FROM MATER"}, {"buffer", "1"}, {"req", "runQuery"}}), 200)
            << round;
    }
    int cut = 0;
    for (auto& c : slow) cut += c->ClosedWithin(std::chrono::milliseconds(1));
    EXPECT_GE(cut, 280 - 50);
    EXPECT_NE(service.Log().find("cut off for a new one"), std::string::npos);
}

// Slow connections opened without pause from the address a user signs in from (a gateway):
// each new one cuts off one that has waited longer, never the connection whose sign-in is
// being checked, so every sign-in, with both its passes, goes through meanwhile.
TEST(NetAttackTest, SignInsGoThroughWhileSlowConnectionsAreOpenedAtTheirAddress) {
    TServiceProcess service({"--header-time", "20"});
    const int port = service.Port();
    std::atomic<bool> done{false};
    std::thread flood([&] {
        std::deque<std::unique_ptr<TRaw>> slow;
        while (!done) {
            slow.push_back(std::make_unique<TRaw>(port, "127.0.0.2"));
            slow.back()->Send("POST /svc HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
            if (slow.size() > 300) slow.pop_front();  // past the address's cap of 256
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int signedIn = 0;
    for (int i = 0; i < 8; ++i) signedIn += TRawUser(port, "127.0.0.2").SignIn("Kolega" + std::to_string(i));
    done = true;
    flood.join();
    EXPECT_EQ(signedIn, 8) << service.Log();
}

// Slow connections from many addresses, each under its address's cap (8 400 from 42, as a
// botnet would): past the cap of all connections without a signed-in request the oldest are
// cut off, so no more than that stay open, and a user from an address of its own still signs
// in and is served. Also where the process may open fewer files than the caps allow: there
// the library stopped accepting anyone once the files ran out, before any cap was reached.
TEST(NetAttackTest, SlowConnectionsFromManyAddressesStayWithinTheCapOfAll) {
    // The test's own descriptors: one per connection.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max < 9000) GTEST_SKIP() << "8 400 connections need more descriptors than " << limit.rlim_max;
    const rlim_t before = limit.rlim_cur;
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    struct TCase {
        int files;   // the service's descriptors (0: as the system gives)
        int capped;  // the most connections without a signed-in request that stay open
    };
    for (const TCase& row : {TCase{0, 6000}, TCase{2000, 1400}}) {
        // Kept-alive connections idle for long, so that only the caps cut them.
        TServiceProcess service({"--header-time", "60", "--keep-alive", "60"}, row.files);
        const int port = service.Port();
        std::vector<std::unique_ptr<TRaw>> slow;
        for (int i = 0; i < 8400; ++i) {
            const std::string from = "127.0.1." + std::to_string(1 + i % 42);
            slow.push_back(std::make_unique<TRaw>(port, from.c_str()));
            slow.back()->Send("POST /svc HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
        }
        TRawUser user(port, "127.0.2.1");
        ASSERT_TRUE(user.SignIn("Uzytkownik")) << row.files;
        EXPECT_EQ(user.Command({{"query", "SELECT INDE FROM MATER"}, {"buffer", "1"}, {"req", "runQuery"}}), 200);
        int open = 0;
        for (auto& c : slow) open += !c->Closed();
        EXPECT_LE(open, row.capped) << row.files;
        EXPECT_GE(open, row.capped * 3 / 4) << row.files;
        EXPECT_NE(service.Log().find("cut off for a new one"), std::string::npos) << row.files;
    }
    limit.rlim_cur = before;
    setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace
}  // namespace lurax
