// 1 000 paged catalogue queries (pages of 50 rows) against a reference service started on
// the loopback interface for the run: without the cache (every page asked for) and from a
// warm cache (no query; the service is only told of the use). Reported as requests per
// second. The service is stopped at the end, and stops by itself when left idle.
#include "BenchZalogowany.h"
#include "core/CpLiteral.h"
#include "net/net.h"
#include "net/net_Query.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace lurax;

namespace {

constexpr int kQueries = 1000;

// The pages of the catalogue tables a browsing window walks through.
std::string Page(int i) {
    static const char* tables[] = {"MATER", "SPRZET", "NORMA", "NAZNORM2", "NAZWYPC"};
    const char* t = tables[i % 5];
    return std::string("SELECT * FROM  ") + t + "  LIMIT " + std::to_string((i / 5) % 20) + ",50";
}

void RunQueries(benchmark::State& state, bool useCache) {
    for (auto _ : state) {
        for (int i = 0; i < kQueries; ++i) benchmark::DoNotOptimize(WykonajZapytanie(Page(i), useCache, true, false));
    }
    state.counters["requests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kQueries, benchmark::Counter::kIsRate);
}

void BM_PagedQueriesMiss(benchmark::State& state) { RunQueries(state, false); }

void BM_PagedQueriesHit(benchmark::State& state) {
    for (int i = 0; i < kQueries; ++i) WykonajZapytanie(Page(i), true, true, false);  // warm the cache
    RunQueries(state, true);
}

BENCHMARK(BM_PagedQueriesMiss)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PagedQueriesHit)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const int code = bench::UruchomZalogowany("bench_net_query");
    benchmark::Shutdown();
    return code;
}
