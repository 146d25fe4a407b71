// Appending and scanning 100 000 records of a price-level-like table.
#include "catalogs/dbase/DbfCursor.h"
#include "catalogs/dbase/DbfTable.h"
#include "core/CpLiteral.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>
#include <string>

using namespace lurax;
using namespace lurax::dbase;
namespace fs = std::filesystem;

namespace {

// Times a full write and a full read of a DBF table kept in a temporary directory. Fill supplies
// the rows to both benchmarks: Append times it against a newly created table, while Scan runs it
// once before the timing and then walks the reopened file with a cursor. Both report iterations
// times this count as the items processed, so the loops in Fill must keep to it.
constexpr int kRecords = 100000;

fs::path BenchDir() {
    const fs::path dir = fs::temp_directory_path() / ("lurax-bench-dbf-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

std::vector<FieldDescriptor> Fields() {
    return {CharField("INDE", 8), CharField("NAZWA", 40), NumField("CENA", 12, 2), DateField("DATA"),
            MemoField("OPIS")};
}

void Fill(Table& t, bool batch) {
    const std::string name = "Materiał budowlany żółty"_cp;
    // Field numbers count from 0 in the order of Fields(), so a change there has to be followed
    // here.
    auto one = [&](int i) {
        Record r = t.NewRecord();
        r.SetString(0, std::to_string(i));
        r.SetString(1, name);
        r.SetNumber(2, i * 0.01L);
        r.SetDate(3, 38000 + i % 1000);
        // One record in a hundred gets a memo, which makes 1 000 of them.
        if (i % 100 == 0) r.SetString(4, name);
        t.Append(r);
    };
    if (batch) {
        AppendBatch b(t);
        for (int i = 1; i <= kRecords; ++i) one(i);
        b.Finish();
    } else {
        for (int i = 1; i <= kRecords; ++i) one(i);
    }
}

void Append(benchmark::State& state) {
    const fs::path dir = BenchDir();
    const bool batch = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The last pass's table and memo file go while the clock is stopped; fs::remove does not
        // fail on the first pass, when there are none.
        fs::remove(dir / "B.DBF");
        fs::remove(dir / "B.DBT");
        state.ResumeTiming();
        auto t = Table::Create(dir / "B.DBF", Fields());
        Fill(*t, batch);
        t->Close();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    fs::remove_all(dir);
}
BENCHMARK(Append)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Scan(benchmark::State& state) {
    const fs::path dir = BenchDir();
    {
        auto t = Table::Create(dir / "S.DBF", Fields());
        // The block destroys the writing table before the file is opened again for the scan.
        Fill(*t, true);
    }
    auto t = Table::Open(dir / "S.DBF");
    for (auto _ : state) {
        Cursor c(*t);
        if (state.range(0) != 0) c.SetFilterText("NAZWA='x'");
        Extended sum = 0;
        for (bool ok = c.First(); ok; ok = c.Next()) sum += c.Current().GetNumber(2);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    t.reset();
    fs::remove_all(dir);
}
BENCHMARK(Scan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
