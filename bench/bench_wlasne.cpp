// The user's own records among the service's: 50 000 service materials with 2 000 own ones
// interleaved by index. A page of 50 merged rows read in order is set against the same page
// of the service alone (the own rows must not be walked per page), a jump to a far record
// number, and the keyed look-ups of an own record (a key search and a cached price look-up
// batch). The service is SQLite in memory, as the reference service's engine.
#include "catalogs/zb.h"
#include "catalogs/zbWlasne.h"
#include "catalogs/ZbSqlite.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace lurax;

namespace {

constexpr int kSerwis = 50000;
constexpr int kWlasne = 2000;

std::string Indeks(int i) {
    std::string s = std::to_string(1000000 + i);
    return s;
}

struct TSrodowisko {
    test::TSqliteZrodlo serwis;
    std::string folder;
    TSrodowisko() {
        serwis.Sql("CREATE TABLE MATER (INDE TEXT PRIMARY KEY, NAZWA TEXT NOT NULL DEFAULT '');");
        serwis.Sql("BEGIN;");
        for (int i = 0; i < kSerwis; ++i)
            serwis.Sql("INSERT INTO MATER VALUES ('" + Indeks(i) + "','m" + std::to_string(i) + "');");
        serwis.Sql("COMMIT;");
        folder = (std::filesystem::temp_directory_path() / ("lurax-bench-wlasne-" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(folder);
        UstawKatalogiWlasne(folder);
        // Own records every 25th index, so every page of the service has some beside it.
        for (int i = 0; i < kWlasne; ++i)
            MagazynWlasny()->Zapisz("MATER", nullptr, {{"INDE", Indeks(i * 25) + "+"}, {"NAZWA", "w"}});
    }
    ~TSrodowisko() {
        ZwolnijKatalogiWlasne();
        std::filesystem::remove_all(folder);
    }
};

TSrodowisko& Srodowisko() {
    static TSrodowisko s;
    return s;
}

class TMaterialy : public TZbior {
public:
    explicit TMaterialy(IZrodloZapytan& z) {
        SetZrodlo(&z);
        DodajPoleStr("INDE", 8);
        DodajPoleStr("NAZWA", 40);
        UstawSciezke("CEN\\MATER");
        UstawKlucz("X", "INDE");
    }
};

// 20 pages read in order from record 10 000 on.
void Strony(benchmark::State& state, bool wlasne) {
    TSrodowisko& s = Srodowisko();
    if (!wlasne) ZwolnijKatalogiWlasne();
    for (auto _ : state) {
        TMaterialy m(s.serwis);
        m.Open();
        m.IdzDoNumeru(10000);
        int n = 0;
        while (!m.Eof() && n < 1000) {
            benchmark::DoNotOptimize(m.PoleStr(1));
            m.Next();
            ++n;
        }
    }
    if (!wlasne) UstawKatalogiWlasne(s.folder);
    state.counters["pages"] =
        benchmark::Counter(20.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PagesOfTheServiceAlone(benchmark::State& state) { Strony(state, false); }
void BM_PagesWithOwnRecords(benchmark::State& state) { Strony(state, true); }

void BM_OwnRecordByKey(benchmark::State& state) {
    TSrodowisko& s = Srodowisko();
    TMaterialy m(s.serwis);
    m.Open();
    int i = 0;
    for (auto _ : state) {
        const bool found = m.FindKey({Indeks((i++ % kWlasne) * 25) + "+"});
        benchmark::DoNotOptimize(found);
    }
}

// The same key search for the service's records with no own store: the service's share.
void BM_ServiceRecordByKeyAlone(benchmark::State& state) {
    TSrodowisko& s = Srodowisko();
    ZwolnijKatalogiWlasne();
    {
        TMaterialy m(s.serwis);
        m.Open();
        int i = 0;
        for (auto _ : state) {
            const bool found = m.FindKey({Indeks((i++ % kWlasne) * 25)});
            benchmark::DoNotOptimize(found);
        }
    }
    UstawKatalogiWlasne(s.folder);
}

void BM_OwnRecordInABatchLookUp(benchmark::State& state) {
    TSrodowisko& s = Srodowisko();
    auto& scalone = MagazynWlasny()->Scalone(s.serwis);
    int i = 0;
    for (auto _ : state) {
        const std::string k = Indeks((i++ % kWlasne) * 25) + "+";
        auto a = scalone.Wykonaj("SELECT INDE,NAZWA FROM MATER WHERE (INDE IN ('" + k + "')) LIMIT 0,100", true, false);
        benchmark::DoNotOptimize(a);
    }
}

}  // namespace

BENCHMARK(BM_PagesOfTheServiceAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagesWithOwnRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnRecordByKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ServiceRecordByKeyAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OwnRecordInABatchLookUp)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
