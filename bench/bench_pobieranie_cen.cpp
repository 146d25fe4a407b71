// Fetching new prices for a 50 000-resource estimate from the reference service, as the price
// refresh does: the materials' indexes queued in a price list's value cache and fetched at
// the first look-up. The service refuses a statement past 64 KiB, so the keys go in lists of
// at most 1 000 (about 50 statements, each read in pages of 100 rows). The anchor in the same
// run is one such list alone (1 000 other keys, one statement): the fetch's time per key
// should stay near the anchor's, the lists costing nothing beyond their statements. The
// price list holds every key asked for; `znalezione` counts the prices that came back.
#include "BenchKatalog.h"
#include "BenchZalogowany.h"

#include "catalogs/zb.h"
#include "core/CpLiteral.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace lurax;

namespace {

constexpr int kKotwica = 1000;
constexpr int kWszystkie = 50000;

std::string Indeks(int i) {
    char s[16];
    std::snprintf(s, sizeof s, "2%06d", i);
    return s;
}

// Keys of the price list, from `od` on; each benchmark asks for keys of its own, so that no
// answer comes from the client's buffer of an earlier statement.
std::vector<std::string> Indeksy(int od, int ile) {
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(ile));
    for (int i = od; i < od + ile; ++i) keys.push_back(Indeks(i));
    return keys;
}

bool Katalog(const std::string& path) {
    return bench::ZbudujKatalog(path, [](sqlite3* db) {
        return bench::WstawWiersze(db, "INSERT INTO MA241R(INDE,CENA) VALUES(?1,?2)", kKotwica + kWszystkie,
                                   [](int i, sqlite3_stmt* insert) {
                                       const std::string inde = Indeks(i);
                                       sqlite3_bind_text(insert, 1, inde.c_str(), -1, SQLITE_TRANSIENT);
                                       sqlite3_bind_double(insert, 2, 1 + i % 997 / 100.0);
                                   });
    });
}

void Pobierz(benchmark::State& state, int od, int ile) {
    const std::vector<std::string> keys = Indeksy(od, ile);
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zb_cache::Wyczysc();
        TZbior prices;
        prices.UstawSciezke("CEN\\MA241R");
        prices.UstawCache("INDE", "CENA");
        for (const auto& k : keys) prices.DodajDoCache(k);
        state.ResumeTiming();
        benchmark::DoNotOptimize(prices.WartoscZCache(keys.front()));
        state.PauseTiming();
        found = 0;
        for (const auto& k : keys)
            if (auto v = zb_cache::Wartosc("CEN\\MA241R", k); v && *v != "@" && *v != "%") ++found;
        state.ResumeTiming();
    }
    state.counters["znalezione"] = static_cast<double>(found);
    state.counters["s/klucz"] =
        benchmark::Counter(static_cast<double>(ile) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_JednaLista(benchmark::State& state) { Pobierz(state, kWszystkie, kKotwica); }
void BM_CenyKosztorysu(benchmark::State& state) { Pobierz(state, 0, kWszystkie); }

BENCHMARK(BM_JednaLista)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CenyKosztorysu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string folder = (std::filesystem::temp_directory_path() / "lurax-bench-ceny-XXXXXX").string();
    if (!mkdtemp(folder.data()) || !Katalog(folder + "/catalog.db")) {
        std::fprintf(stderr, "bench_pobieranie_cen: the catalogue could not be made\n");
        return 1;
    }
    const int code = bench::UruchomZalogowany("bench_pobieranie_cen", {"--catalog", folder + "/catalog.db"});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    benchmark::Shutdown();
    return code;
}
