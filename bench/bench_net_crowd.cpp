// A crowd saving at once: CLIENTS users (each with an account, a session and a connection of
// its own, from an address of its own) save their estimates as fast as the service takes them
// for SECONDS, on PostgreSQL by default, through one service process or several sharing the
// database (behind a load balancer). Every save is a new version of one of three estimates,
// every other one with a backup of the version it replaces. A 503 is repeated after its
// Retry-After, as the program repeats it; any other answer but 200 counts as a failed save.
// Reports the saves, their rate, the answers by status, the slowest save, the processes'
// memory and the log lines of failed or refused requests.
//
//   bench_net_crowd [CLIENTS=200] [SECONDS=60] [PROCESSES=1] [postgresql|sqlite]
//
// PostgreSQL comes from Debian's package, run in a temporary folder (as the tests do); the
// run stops with a message when it cannot be started.
//
// Measured on the shared machine (8 cores, load 20-30 from other builds), PostgreSQL 15 with
// fsync off (the tests' server), 24 KB estimates, 200 clients for 60 s: one process 44 541
// saves (734/s), two processes 42 503 (700/s); no failed save, no 503, nothing in the logs;
// the slowest answer 1,1 s and 1,9 s; 23 s and 22 s to sign everyone in, four at a time; the
// services' RSS 64 MB and 57 MB each at the end.
#include "support/PgServer.h"
#include "support/RawHttp.h"
#include "support/ServiceProcess.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

using namespace lurax::test;
using namespace lurax::test::raw;

namespace {

// Bytes of an estimate that differ from save to save (the store keeps equal bytes once).
std::string Estimate(int client, int save) {
    std::string bytes(24 * 1024, static_cast<char>('a' + client % 26));
    const std::string mark = std::to_string(client) + ":" + std::to_string(save);
    bytes.replace(0, mark.size(), mark);
    return bytes;
}

struct TTally {
    std::mutex mutex;
    std::map<std::string, long> answers;  // "what status" -> count
    std::atomic<long> saves{0};
    std::atomic<long> retried{0};
    std::atomic<long long> slowestMs{0};
    void Count(const std::string& what) {
        std::lock_guard lock(mutex);
        ++answers[what];
    }
};

// The client's own address: 127.0.3.1 and on (the service limits new accounts per address).
std::string AddressOf(int client) {
    return "127." + std::to_string(3 + client / 250) + "." + std::to_string(1 + client % 250) + ".1";
}

// The service hashes four passwords at once: the crowd signs in a few at a time (a crowd of
// sign-ins at once is another test's matter), each attempt on a connection of its own.
std::counting_semaphore<64> signingIn(4);

std::unique_ptr<TRawUser> SignIn(int client, int port) {
    const std::string from = AddressOf(client);
    for (int attempt = 0; attempt < 20; ++attempt) {
        auto user = std::make_unique<TRawUser>(port, from.c_str());
        signingIn.acquire();
        const bool in = user->SignIn("Tlum" + std::to_string(client));
        signingIn.release();
        if (in) return user;
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return nullptr;
}

struct TStart {
    std::mutex mutex;
    std::condition_variable ready;
    int waiting = 0;
    Clock::time_point end;
};

void RunClient(int client, int port, int clients, int seconds, TStart& start, TTally& tally) {
    std::unique_ptr<TRawUser> user = SignIn(client, port);
    if (!user) tally.Count("sign-in failed");
    // The saves begin together once everyone signed in (or gave up).
    Clock::time_point end;
    {
        std::unique_lock lock(start.mutex);
        if (++start.waiting == clients) {
            start.end = Clock::now() + std::chrono::seconds(seconds);
            start.ready.notify_all();
        }
        start.ready.wait(lock, [&] { return start.waiting == clients; });
        end = start.end;
    }
    if (!user) return;
    for (int i = 0; Clock::now() < end;) {
        const auto began = Clock::now();
        std::string body;
        const int status = user->Command({{"symb", "T" + std::to_string(client) + "S" + std::to_string(i % 3)},
                                          {"create", "1"},
                                          {"backup", i % 2 ? "1" : "0"},
                                          {"data", Estimate(client, i)},
                                          {"req", "Lur_save"}},
                                         &body, std::chrono::seconds(60));
        const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count();
        tally.slowestMs = std::max(tally.slowestMs.load(), ms);
        if (status == 503) {
            ++tally.retried;
            std::this_thread::sleep_for(std::chrono::seconds(1));
            continue;  // the same save again
        }
        tally.Count("Lur_save " + std::to_string(status));
        if (status == 200 && body.rfind("OK,size=", 0) == 0) ++tally.saves;
        if (status < 0) return;  // the connection is gone
        ++i;
    }
}

// Lines of the log that tell of a failed or refused request.
long FailedLines(const std::string& log) {
    long n = 0;
    for (std::size_t at = log.find("request refused or failed"); at != std::string::npos;
         at = log.find("request refused or failed", at + 1))
        ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const int clients = argc > 1 ? std::atoi(argv[1]) : 200;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;
    const int processes = argc > 3 ? std::atoi(argv[3]) : 1;
    const std::string store = argc > 4 ? argv[4] : "postgresql";
    if (clients < 1 || seconds < 1 || processes < 1 || (store != "postgresql" && store != "sqlite") ||
        (store == "sqlite" && processes != 1)) {
        std::fprintf(stderr,
                     "usage: bench_net_crowd [CLIENTS] [SECONDS] [PROCESSES] [postgresql|sqlite]\n"
                     "(several processes need PostgreSQL)\n");
        return 2;
    }
    // A connection per client.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    std::vector<std::string> extra;
    if (store == "postgresql") {
        auto& pg = TPgServer::Shared();
        if (!pg.Usable()) {
            std::fprintf(stderr, "bench_net_crowd: PostgreSQL cannot run here: %s\n", pg.Problem().c_str());
            return 1;
        }
        extra = {"--store", pg.NewDatabase()};
    }
    // Connections signed in first wait for the others before they save.
    extra.insert(extra.end(), {"--idle-timeout", std::to_string(seconds + 300), "--keep-alive", "600"});
    std::vector<std::unique_ptr<TServiceProcess>> services;
    for (int p = 0; p < processes; ++p) {
        services.push_back(std::make_unique<TServiceProcess>(extra));
        if (services.back()->Port() == 0) {
            std::fprintf(stderr, "bench_net_crowd: the service did not start\n");
            return 1;
        }
    }
    TTally tally;
    TStart start;
    const auto began = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back(RunClient, c, services[static_cast<std::size_t>(c % processes)]->Port(), clients, seconds,
                             std::ref(start), std::ref(tally));
    for (auto& t : threads) t.join();
    const double signIns = std::chrono::duration<double>(start.end - std::chrono::seconds(seconds) - began).count();
    const double took =
        std::chrono::duration<double>(Clock::now() - (start.end - std::chrono::seconds(seconds))).count();

    std::printf("%d clients, %d s, %d process(es), %s: signed in within %.1f s, saved for %.1f s\n", clients, seconds,
                processes, store.c_str(), signIns, took);
    std::printf("saves: %ld (%.0f/s), 503 repeated: %ld, slowest answer: %lld ms\n", tally.saves.load(),
                tally.saves.load() / took, tally.retried.load(), tally.slowestMs.load());
    long failed = 0;
    for (const auto& [what, n] : tally.answers) {
        std::printf("  %s: %ld\n", what.c_str(), n);
        if (what != "Lur_save 200") failed += n;
    }
    for (std::size_t p = 0; p < services.size(); ++p)
        std::printf("process %zu: RSS %lld KB, %ld failed or refused requests in its log\n", p + 1,
                    ResidentKb(services[p]->Pid()), FailedLines(services[p]->Log()));
    std::printf("%s\n", failed == 0 ? "no failed save" : "SOME SAVES FAILED");
    return failed == 0 ? 0 : 1;
}
