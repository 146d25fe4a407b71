// Saves of an 84 KB estimate on the reference service's SQLite store, each acknowledged only
// once it is on the disk: saves per second
// - of one client (the program's own client code), warm (the store's files in the system's
//   cache) and cold (dropped from it first, after a sync);
// - of one client whose every save keeps the replaced version as a backup;
// - of ten clients at once, each with its own session, connection and estimate, warm and cold
//   (saves that arrive together share a commit and a sync);
// - of one client while the same user keeps 0, 100 and 350 MB in other estimates (nothing of
//   those is read by a save: the rate stays flat).
// Beside them the cost of one write and sync of as many bytes on the same disk, which bounds
// one client's rate (one sync per save).
//
// Measured on the shared machine (load about 15-20 on 8 cores, fdatasync about 4 ms): with
// each estimate's bytes and restore point inside its row (every row read stepped through
// both values' overflow pages, every open for editing copied the bytes), one client 120/s,
// ten 186/s. With the bytes apart, once per distinct value (a save writes only its own
// bytes; restore points and backups of unchanged bytes are references): one client
// 116-162/s, ten 496-536/s, flat beside 0, 100 and 350 MB. With freed pages zeroed only where
// that costs no extra write (the system's SQLite zeroed each replaced value's pages, a second
// write of every save), two runs: one client 190-250/s warm, 195 cold (one sync per save: the
// disk's bound), with backups 140; ten clients 668-749/s warm, 729-749 cold; beside 0, 100 and
// 350 MB kept 132, 171 and 189 (the machine's load, not the stored size).
// With a large commit copied into the database file on a thread of its own (small ones are
// still copied in place, between commits: copied apart, beside the journal's syncs, the
// cold run of ten clients fell to 133-177/s), main and this build side by side at a load of
// 15-19: one client 137-149 / 121-145 (one sync per save), with backups 126 / 113, ten
// clients warm 542-609 / 495-563, cold 491-579 / 538; beside 0, 100 and 350 MB 127-177 /
// 130-150 (the load's spread).
#include "BenchHttp.h"
#include "BenchService.h"
#include "core/CpLiteral.h"
#include "net/net.h"
#include "net/net_Query.h"
#include "net/net_Session.h"
#include "net/net_Store.h"
#include "net/net_Thread.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

using namespace lurax;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kBytes = 84 * 1024;
int servicePort = 0;
std::string dataFolder;
std::vector<std::string> sessions;  // one per client of the ten; the last is this program's

void SignInClients(std::size_t n) {
    while (sessions.size() < n) {
        if (!Polacz(false)) throw Exception("version refused");
        Zaloguj(*NetUser(), "zapis" + std::to_string(sessions.size()), "hasło"_cp, false, true);
        sessions.push_back(TNetRequest::GetSession());
    }
}

void DropStoreFromCache() { lurax::bench::DropStoreFromCache(dataFolder); }

// Makes the estimate, then saves it `saves` times (a byte changed each time).
void SaveRepeatedly(benchmark::State& state, const std::string& symbol, int saves, bool backup, bool cold) {
    std::string bytes(kBytes, 'x');
    {
        TNetLurMemStream first(symbol);
        first.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        first.SaveFile(true, false);
    }
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            DropStoreFromCache();
            state.ResumeTiming();
        }
        for (int i = 0; i < saves; ++i) {
            bytes[static_cast<std::size_t>(i % 1000)] = static_cast<char>('a' + i % 26);
            TNetLurMemStream s(symbol);
            s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
            s.SaveFile(false, backup);
        }
    }
    state.counters["saves/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * saves, benchmark::Counter::kIsRate);
}

// What one durable write of as many bytes costs on this disk.
double DiskSyncMs() {
    const std::string probe = (std::filesystem::temp_directory_path() / "lurax-bench-fsync").string();
    const std::string bytes(kBytes, 'x');
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const auto start = Clock::now();
    int done = 0;
    for (; done < 50 && fd >= 0; ++done)
        if (write(fd, bytes.data(), bytes.size()) < 0 || fdatasync(fd) != 0) break;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / std::max(done, 1);
    if (fd >= 0) close(fd);
    unlink(probe.c_str());
    return ms;
}

// Arg: 1 cold, 0 warm.
void BM_OneClient(benchmark::State& state) {
    SaveRepeatedly(state, state.range(0) ? "ZIMNY001" : "CIEPLY01", 500, false, state.range(0) != 0);
    state.counters["disk_sync_ms"] = DiskSyncMs();
}

void BM_OneClientWithBackups(benchmark::State& state) { SaveRepeatedly(state, "KOPIE001", 300, true, false); }

// ---- Ten clients, each on its own connection with its own session.

std::string SaveRequest(const std::string& symbol, bool create, const std::string& bytes, const std::string& session) {
    return lurax::bench::FormRequest({{"symb", symbol},
                                      {"create", create ? "1" : "0"},
                                      {"data", bytes},
                                      {"req", "Lur_save"},
                                      {"PHPSESSID", session}});
}

// Arg: 1 cold, 0 warm.
void BM_TenClients(benchmark::State& state) {
    constexpr int kClients = 10, kPerClient = 100;
    const bool cold = state.range(0) != 0;
    std::atomic<int> refused{0};
    int round = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            DropStoreFromCache();
            state.ResumeTiming();
        }
        ++round;
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&, c] {
                int fd = -1;
                char symbol[16];
                std::snprintf(symbol, sizeof symbol, "%s%05d", cold ? "ZIM" : "CIE", c);
                std::string bytes(kBytes, 'x');
                for (int i = 0; i < kPerClient; ++i) {
                    bytes[static_cast<std::size_t>(i)] = static_cast<char>('a' + i % 26);
                    const bool create = round == 1 && i == 0;
                    if (lurax::bench::Exchange(
                            fd, servicePort,
                            SaveRequest(symbol, create, bytes, sessions[static_cast<std::size_t>(c)])) != 200)
                        ++refused;
                }
                if (fd >= 0) close(fd);
            });
        for (auto& t : clients) t.join();
    }
    // Only the saves the service acknowledged count.
    const double saved = static_cast<double>(state.iterations()) * kClients * kPerClient - refused.load();
    state.counters["saves/s"] = benchmark::Counter(saved, benchmark::Counter::kIsRate);
    state.counters["refused"] = refused.load();
}

// One client's saves while the same user keeps Arg MB in other estimates (8 MB each).
void BM_OneClientBesideStoredData(benchmark::State& state) {
    static int stored = 0;  // MB kept so far: the arguments grow, each adds what is missing
    std::string big(8u << 20, 'k');
    for (; stored < state.range(0); stored += 8) {
        char symbol[16];
        std::snprintf(symbol, sizeof symbol, "DUZY%04d", stored / 8);
        std::memcpy(big.data(), symbol, std::strlen(symbol));  // each a value of its own
        TNetLurMemStream s(symbol);
        s.WriteBuffer(big.data(), static_cast<int64_t>(big.size()));
        s.SaveFile(true, false);
    }
    SaveRepeatedly(state, "OBOK" + std::to_string(state.range(0)), 300, false, false);
    state.counters["stored_MB"] = stored;
}

// One save of an estimate of 33 MB (fifty thousand items): the body goes in chunks while the
// sending thread waits as the program's does; MB/s sent.
void BM_LargeSave(benchmark::State& state) {
    std::string bytes(33u << 20, 'w');
    for (std::size_t i = 0; i < bytes.size(); i += 4099) bytes[i] = static_cast<char>('a' + i % 26);
    bool create = true;
    for (auto _ : state) {
        TNetLurMemStream s("DUZY33MB");
        s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        s.SaveFile(std::exchange(create, false), false);
    }
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 33, benchmark::Counter::kIsRate);
}

// The same save after Arg answers taken from the query cache (500 statements over and over,
// as a price fetch over a large estimate asks): each use is reported to the service by a
// posted request of the same thread, ahead of the save.
void BM_LargeSaveAfterCachedQueries(benchmark::State& state) {
    std::string bytes(33u << 20, 'p');
    for (std::size_t i = 0; i < bytes.size(); i += 4099) bytes[i] = static_cast<char>('a' + i % 26);
    std::vector<std::string> statements;
    for (int i = 0; i < 500; ++i) {
        statements.push_back("SELECT CENA FROM MA241R WHERE INDE=" + std::to_string(i));
        NetBuffers().AddQuery(NetQueryKey(statements.back()), "<x/>");
    }
    bool create = true;
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i)
            WykonajZapytanie(statements[static_cast<std::size_t>(i) % statements.size()], true, true, false);
        TNetLurMemStream s("ZAPOSTAM");
        s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        s.SaveFile(std::exchange(create, false), false);
    }
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 33, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_LargeSave)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeSaveAfterCachedQueries)
    ->Arg(5000)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OneClient)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneClientWithBackups)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TenClients)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneClientBesideStoredData)
    ->Arg(0)
    ->Arg(100)
    ->Arg(350)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    int code = 0;
    {
        lurax::bench::TService service;
        servicePort = service.Port();
        dataFolder = service.DataFolder();
        if (servicePort == 0) {
            std::fprintf(stderr, "bench_net_save: the service did not start\n");
            return 1;
        }
        TNetRequest::SetURL("http://127.0.0.1:" + std::to_string(servicePort) + "/svc");
        UruchomKlienta();
        try {
            SignInClients(10);
            benchmark::RunSpecifiedBenchmarks();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_net_save: %s\n", e.what());
            code = 1;
        }
        ZamknijKlienta();
        ShutdownHttpThreads();
    }
    benchmark::Shutdown();
    return code;
}
