// One user's saves on PostgreSQL with the database on another machine: the service talks to
// the server through a small proxy on a Unix socket that holds every piece of the
// conversation for DELAY ms (1 by default) before passing it on, as a network would. The
// anchor, measured in the same run through the same proxy, is one round trip: a bare
// "SELECT 1" on a connection of its own. The same saves are timed straight to the server as
// well, so that the round trips a save waits for come out of the difference:
//   round trips = (save through the proxy - save straight) / (round trip through the proxy -
//   round trip straight).
// The goal: the commit and at most 2 more.
//
//   bench_net_pgsave [SAVES=200] [DELAY_MS=1]
//
// Each save is a new version of one estimate (24 KB), every other one with a backup. Beside
// the timed figure, the proxy counts the turns (a client's message after an answer), which
// is the round trips themselves and does not move with the machine's load.
//
// Measured on the shared machine (load about 8-10), 1 ms each way, medians of 100-200 saves.
// Before: 42 round trips a save (118.5 ms through the proxy, 5.8 ms straight, the round
// trip 2.7 ms): the session's check in a transaction of its own (BEGIN, the read, COMMIT),
// then the save's reads of the estimate and its lock in two more, then the save's own
// transaction of about 25 statements, each waiting for its answer. Now 3.06 (14.7 ms
// through the proxy, 4.1 ms straight, the round trip 3.5 ms): the session's check is one
// read with no transaction around it, the save is one call of a routine kept in the
// database, sent with its BEGIN, and the commit.
//
// Then the turns counted at the proxy (load 27-30 on 8 cores, where the timed figure of one
// build swung from 3.4 to 4.4 between runs): 3.04 turns per save, but 6 in a save that came
// more than a second after the session was last written, which is every save of a user
// (minutes apart) and one in fifty here: the session's time was moved on in a transaction of
// its own (BEGIN with the read, the update, COMMIT) after the read that found it due. Now one
// statement reads the session and moves its time on when due. Three interleaved runs of the
// service before and after, 200 saves each:
//   before  3.04 / 3.04 / 3.04 turns per save, 6 at most, 6 after a pause of 1.5 s
//           (timed: 3.65 / 3.37 / 3.47 round trips)
//   after   3.00 / 3.00 / 3.00 turns per save, 3 at most, 3 after a pause
//           (timed: 4.34 / 3.73 / 2.89 round trips)
#include "support/PgServer.h"
#include "support/RawHttp.h"
#include "support/ServiceProcess.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace lurax::test;
using namespace lurax::test::raw;

namespace {

using Clock = std::chrono::steady_clock;

int UnixSocket(const std::string& path, bool listen) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    const auto* sa = reinterpret_cast<const sockaddr*>(&a);
    if (listen ? (bind(fd, sa, sizeof a) != 0 || ::listen(fd, 64) != 0) : connect(fd, sa, sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The turns through the proxy: a client's piece that comes after the server last spoke on
// that connection (or first on it) waits for an answer, one round trip. Counted rather than
// timed, the figure does not move with the machine's load.
std::atomic<long> gTurns{0};

// Passes the bytes of one direction of a connection on, each piece `delay` after it came.
// A reader and a writer of their own, so that pieces in flight overlap as on a wire.
// `serverSpoke` is the connection's: set by the server's direction, taken by the client's.
void Pass(int from, int to, std::chrono::microseconds delay, std::atomic<bool>& serverSpoke, bool fromClient) {
    struct TPiece {
        Clock::time_point due;
        std::string bytes;
    };
    std::mutex mutex;
    std::deque<TPiece> queue;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (;;) {
            TPiece piece;
            {
                std::lock_guard lock(mutex);
                if (queue.empty()) {
                    if (done) break;
                } else {
                    piece = std::move(queue.front());
                    queue.pop_front();
                }
            }
            if (piece.bytes.empty()) {
                std::this_thread::sleep_for(std::chrono::microseconds(20));
                continue;
            }
            std::this_thread::sleep_until(piece.due);
            for (std::size_t at = 0; at < piece.bytes.size();) {
                const ssize_t n = write(to, piece.bytes.data() + at, piece.bytes.size() - at);
                if (n <= 0) return;
                at += static_cast<std::size_t>(n);
            }
        }
        shutdown(to, SHUT_WR);
    });
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(from, buffer, sizeof buffer);
        if (n <= 0) break;
        if (!fromClient) serverSpoke = true;
        else if (serverSpoke.exchange(false)) ++gTurns;
        std::lock_guard lock(mutex);
        queue.push_back({Clock::now() + delay, std::string(buffer, static_cast<std::size_t>(n))});
    }
    done = true;
    writer.join();
}

// A proxy from `listenPath` to `serverPath`; runs until the process ends.
void Proxy(const std::string& listenPath, const std::string& serverPath, std::chrono::microseconds delay) {
    const int listener = UnixSocket(listenPath, true);
    if (listener < 0) {
        std::fprintf(stderr, "bench_net_pgsave: cannot listen on %s\n", listenPath.c_str());
        std::exit(1);
    }
    std::thread([=] {
        for (;;) {
            const int client = accept(listener, nullptr, nullptr);
            if (client < 0) return;
            const int server = UnixSocket(serverPath, false);
            if (server < 0) {
                close(client);
                continue;
            }
            std::thread([=] {
                std::atomic<bool> serverSpoke{true};
                std::thread back(Pass, server, client, delay, std::ref(serverSpoke), false);
                Pass(client, server, delay, serverSpoke, true);
                back.join();
                close(client);
                close(server);
            }).detach();
        }
    }).detach();
}

std::string Estimate(int save) {
    std::string bytes(24 * 1024, 'e');
    const std::string mark = std::to_string(save) + ":";
    bytes.replace(0, mark.size(), mark);
    return bytes;
}

// The proxy's turns of a save: per save of the run, the most of one save, and the most of a
// save that follows a pause (a user's next save comes minutes after the last request).
struct TTurns {
    double perSave = 0;
    long most = 0;
    long afterPause = 0;
};

void Save(TRawUser& user, int i) {
    std::string body;
    const int status = user.Command({{"symb", "PGSAVE01"},
                                     {"create", "1"},
                                     {"backup", i % 2 ? "1" : "0"},
                                     {"data", Estimate(i)},
                                     {"req", "Lur_save"}},
                                    &body, std::chrono::seconds(60));
    if (status != 200 || body.rfind("OK,size=", 0) != 0) {
        std::fprintf(stderr, "bench_net_pgsave: a save failed (%d %s)\n", status, body.c_str());
        std::exit(1);
    }
}

// Milliseconds of one save, the median of `saves` (after a few not counted); with `turns`,
// three saves after a pause of 1.5 s each follow, untimed.
double SaveMs(const std::string& address, int saves, TTurns* turns = nullptr) {
    TServiceProcess service({"--store", address});
    if (service.Port() == 0) {
        std::fprintf(stderr, "bench_net_pgsave: the service did not start\n");
        std::exit(1);
    }
    TRawUser user(service.Port());
    if (!user.SignIn("Zapisujacy")) {
        std::fprintf(stderr, "bench_net_pgsave: cannot sign in\n");
        std::exit(1);
    }
    std::vector<double> times;
    long turnsBefore = 0, mostTurns = 0;
    for (int i = 0; i < saves + 5; ++i) {
        if (i == 5) turnsBefore = gTurns;
        const long turnsThis = gTurns;
        const auto began = Clock::now();
        Save(user, i);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
        if (i >= 5) times.push_back(ms);
        if (i >= 5) mostTurns = std::max(mostTurns, gTurns - turnsThis);
    }
    if (turns) {
        turns->perSave = static_cast<double>(gTurns - turnsBefore) / saves;
        turns->most = mostTurns;
        for (int i = 0; i < 3; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            const long turnsThis = gTurns;
            Save(user, saves + 5 + i);
            turns->afterPause = std::max(turns->afterPause, gTurns - turnsThis);
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Milliseconds of one bare statement's round trip, the median of `count`.
double RoundTripMs(const std::string& address, int count) {
    PGconn* conn = PQconnectdb(address.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "bench_net_pgsave: %s\n", PQerrorMessage(conn));
        std::exit(1);
    }
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const auto began = Clock::now();
        PQclear(PQexec(conn, "SELECT 1"));
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
    }
    PQfinish(conn);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// "postgresql:///NAME?host=FOLDER&user=USER" with another folder.
std::string WithHost(const std::string& address, const std::string& folder, std::string* old) {
    const auto from = address.find("host=") + 5;
    const auto to = address.find('&', from);
    *old = address.substr(from, to - from);
    return address.substr(0, from) + folder + address.substr(to);
}

}  // namespace

int main(int argc, char** argv) {
    const int saves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const double delayMs = argc > 2 ? std::atof(argv[2]) : 1.0;
    auto& pg = TPgServer::Shared();
    if (!pg.Usable()) {
        std::fprintf(stderr, "bench_net_pgsave: PostgreSQL cannot run here: %s\n", pg.Problem().c_str());
        return 1;
    }
    const std::string straight = pg.NewDatabase();
    const std::string delayed = pg.NewDatabase();
    const auto folder = std::filesystem::temp_directory_path() / ("lurax-pgproxy-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string serverFolder;
    const std::string throughProxy = WithHost(delayed, folder.string(), &serverFolder);
    Proxy((folder / ".s.PGSQL.5432").string(), serverFolder + "/.s.PGSQL.5432",
          std::chrono::microseconds(static_cast<long>(delayMs * 1000)));

    const double rtStraight = RoundTripMs(straight, 200);
    const double saveStraight = SaveMs(straight, saves);
    const long anchorTurnsBefore = gTurns;
    const double rtDelayed = RoundTripMs(throughProxy, 200);
    const double anchorTurns = static_cast<double>(gTurns - anchorTurnsBefore) / 200;
    TTurns turns;
    const double saveDelayed = SaveMs(throughProxy, saves, &turns);
    const double trips = (saveDelayed - saveStraight) / (rtDelayed - rtStraight);
    std::printf("delay %.2f ms each way, %d saves (medians)\n", delayMs, saves);
    std::printf("anchor: one round trip %.3f ms through the proxy, %.3f ms straight\n", rtDelayed, rtStraight);
    std::printf("save: %.3f ms through the proxy, %.3f ms straight\n", saveDelayed, saveStraight);
    std::printf("save over one round trip: %.2f; round trips of a save: %.2f (goal: the commit and at most 2 more)\n",
                saveDelayed / rtDelayed, trips);
    std::printf(
        "turns counted at the proxy: %.2f per save (%ld at most; after a pause %ld), %.2f per bare "
        "statement (its connection's opening included)\n",
        turns.perSave, turns.most, turns.afterPause, anchorTurns);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::fflush(stdout);
    // The proxy's threads stay blocked in their sockets: the process ends without waiting.
    std::_Exit(0);
}
