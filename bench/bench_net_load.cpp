// The reference service under a firm's load, on a catalogue of 200 000 norms generated for the
// run (the sample catalogue's scripts, then the norms, written to a database file that the
// service opens with --catalog):
// - paged norm queries (pages of 50 in symbol order) at several depths: p50 and p99 in ms per
//   page, each page a new statement (the client's cache is not used); paged upward from the
//   end (the last page cold, the pages above it warm) and at deep places in no order;
// - 50 clients, each with its own signed-in session and connection, running catalogue
//   queries at once: requests per second, p99 in ms and the requests refused (expected 0);
// (The saves on the SQLite store moved to bench_net_save.)
//
// Paging upward (wall ms, one run each on the shared machine): before, every page above the
// kept window restarted the statement from the first row: cold 127, warm p50 58, p99 151.
// Then a restart kept up to 16 384 rows above the page asked for: cold 99, warm p50 0.9,
// p99 15; deep pages in no order stayed at p50 16-20, p99 83-88 (a page behind the
// statement's position stepped from the first row).
// Now the rows stepped past go into a row index, and a jump reads the statement to its end
// at once: every later page of the statement, at any depth, is cut from memory. Measured
// side by side with the previous build on the same machine under a load of about 22 on 8
// cores: deep pages in no order p50 23.9 -> 0.41, p99 331 -> 72; upward warm p50 0.19 ->
// 0.39 (both under a millisecond); the cold first jump, which now reads all 200 000 rows
// into the index, 578 -> 982.
#include "BenchHttp.h"
#include "BenchKatalog.h"
#include "BenchService.h"
#include "core/CpLiteral.h"
#include "net/net.h"
#include "net/net_Query.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace lurax;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kNorms = 200000;
int servicePort = 0;
std::vector<std::string> sessions;  // one per simulated client

// At least `n` clients signed in, each with its own session; the last one signed in is this
// program's session for the paged queries. The service lets one address open
// only a few new accounts at once: the clients past those are signed in after pauses, which
// the benchmarks that need them take before they start timing.
void Sesje(std::size_t n) {
    while (sessions.size() < n) {
        const std::string nazwa = "bench" + std::to_string(sessions.size());
        for (int proba = 0;; ++proba) {
            try {
                if (!Polacz(false)) throw Exception("version refused");
                Zaloguj(*NetUser(), nazwa, "hasło"_cp, false, true);
                break;
            } catch (const std::exception&) {
                if (proba >= 30) throw;
                std::this_thread::sleep_for(std::chrono::seconds(3));
            }
        }
        sessions.push_back(TNetRequest::GetSession());
    }
}

// The sample catalogue plus the generated norms, in a database file.
bool MakeCatalogue(const std::string& path) {
    return bench::ZbudujKatalog(path, [](sqlite3* db) {
        return bench::WstawWiersze(
            db, "INSERT OR IGNORE INTO NAZNORM2(SYMBOL,SJM,NAZWA,TYP_REKORDU) VALUES(?1,'m2',?2,'N')", kNorms,
            [](int i, sqlite3_stmt* insert) {
                char symbol[32], name[64];
                std::snprintf(symbol, sizeof symbol, "9%03d%02d%02d0%02d00", i / 10000, (i / 100) % 100, i % 100,
                              i % 7);
                std::snprintf(name, sizeof name, "Norma wygenerowana nr %d", i);
                sqlite3_bind_text(insert, 1, symbol, -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 2, name, -1, SQLITE_TRANSIENT);
            });
    });
}

// `kolumny`: another column list is another statement, which the service reads from its start.
std::string NormPage(long long offset, const char* kolumny = "T.SYMBOL,T.SJM,T.NAZWA") {
    return std::string("SELECT ") + kolumny + "  FROM  NAZNORM2 T  ORDER BY T.SYMBOL LIMIT " + std::to_string(offset) +
           ",50";
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

void BM_NormPages(benchmark::State& state) {
    const long long depth = state.range(0);
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            const auto start = Clock::now();
            benchmark::DoNotOptimize(WykonajZapytanie(NormPage(depth + i), false, true, false));
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
}

// A grid paged upward from the end of the norms, 50 rows a page, as the client asks when
// Page Up is held after Ctrl+End: the last page is the cold figure (the service steps from the
// first row to it), the 199 pages above it the warm ones (p50 and p99). Then 200 pages at
// deep places in no order (each a page the service has not just read).
void BM_NormPagesUpward(benchmark::State& state) {
    std::vector<double> ms;
    double cold = 0;
    for (auto _ : state) {
        const long long last = kNorms - 50;
        for (int i = 0; i < 200; ++i) {
            const auto start = Clock::now();
            benchmark::DoNotOptimize(
                WykonajZapytanie(NormPage(last - 50LL * i, "T.SYMBOL,T.NAZWA,T.SJM"), false, true, false));
            const double t = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (i == 0) cold = t;
            else ms.push_back(t);
        }
    }
    state.counters["cold_ms"] = cold;
    state.counters["warm_p50_ms"] = Percentile(ms, 0.5);
    state.counters["warm_p99_ms"] = Percentile(ms, 0.99);
}

void BM_NormPagesRandomDeep(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        unsigned x = 12345;
        for (int i = 0; i < 200; ++i) {
            x = x * 1103515245u + 12345u;
            const long long offset = 100000 + static_cast<long long>((x >> 8) % 99000);
            const auto start = Clock::now();
            benchmark::DoNotOptimize(WykonajZapytanie(NormPage(offset, "T.NAZWA,T.SYMBOL,T.SJM"), false, true, false));
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
}

// ---- 50 clients at once, each on its own connection with its own session.

using lurax::bench::FormRequest;

std::string RunQueryRequest(const std::string& statement, const std::string& session) {
    return FormRequest({{"query", statement}, {"buffer", "1"}, {"req", "runQuery"}, {"PHPSESSID", session}});
}

void BM_FiftyClients(benchmark::State& state) {
    Sesje(50);
    constexpr int kPerClient = 100;
    static const char* tables[] = {"MATER", "SPRZET", "NORMA", "NAZNORM2", "NAZWYPC"};
    std::vector<double> ms;
    std::atomic<int> refused{0};
    for (auto _ : state) {
        std::vector<std::vector<double>> times(sessions.size());
        std::vector<std::thread> clients;
        for (std::size_t c = 0; c < sessions.size(); ++c)
            clients.emplace_back([&, c] {
                int fd = -1;
                for (int i = 0; i < kPerClient; ++i) {
                    const std::string statement = std::string("SELECT * FROM  ") + tables[(c + i) % 5] + "  LIMIT " +
                                                  std::to_string((i * 7) % 40) + ",50";
                    const auto start = Clock::now();
                    if (lurax::bench::Exchange(fd, servicePort, RunQueryRequest(statement, sessions[c])) != 200)
                        ++refused;
                    times[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                }
                if (fd >= 0) close(fd);
            });
        for (auto& t : clients) t.join();
        for (auto& t : times) ms.insert(ms.end(), t.begin(), t.end());
    }
    state.counters["requests/s"] = benchmark::Counter(static_cast<double>(ms.size()), benchmark::Counter::kIsRate);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["refused"] = refused.load();
}

BENCHMARK(BM_NormPages)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(199000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_NormPagesUpward)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NormPagesRandomDeep)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FiftyClients)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string folder = (std::filesystem::temp_directory_path() / "lurax-bench-load-XXXXXX").string();
    if (!mkdtemp(folder.data()) || !MakeCatalogue(folder + "/catalog.db")) {
        std::fprintf(stderr, "bench_net_load: the catalogue could not be made\n");
        return 1;
    }
    int code = 0;
    {
        lurax::bench::TService service({"--catalog", folder + "/catalog.db"});
        servicePort = service.Port();
        if (servicePort == 0) {
            std::fprintf(stderr, "bench_net_load: the service did not start\n");
            return 1;
        }
        TNetRequest::SetURL("http://127.0.0.1:" + std::to_string(servicePort) + "/svc");
        UruchomKlienta();
        try {
            // Fifty sessions signed in, each a client of its own; the last one stays this
            // program's session for the paged queries.
            Sesje(1);
            benchmark::RunSpecifiedBenchmarks();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_net_load: %s\n", e.what());
            code = 1;
        }
        ZamknijKlienta();
        ShutdownHttpThreads();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    benchmark::Shutdown();
    return code;
}
