// Building three tags over 100 000 records (a character key, an upper-cased name and a
// numeric price) with the ".MDX" written, and 10 000 seeks of partial keys.
#include "catalogs/dbase/DbfIndex.h"
#include "catalogs/dbase/DbfTable.h"
#include "core/CpLiteral.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace lurax;
using namespace lurax::dbase;
namespace fs = std::filesystem;

namespace {

// Times the rebuild of a table's whole tag set and, apart from it, lookups through a cursor
// ordered by one of the tags. Fill writes the table with its keys in scattered order, and each
// benchmark then reopens it exclusively and takes its tags from the one list in kTags. Filling and
// opening stay outside the timed loops.
constexpr int kRecords = 100000;
constexpr int kSeeks = 10000;

const std::vector<TagDefinition> kTags = {
    TagDefinition::FromLine("INDE=INDE"),
    TagDefinition::FromLine("NAZWA=Upper(NAZWA)"),
    TagDefinition::FromLine("CENA=CENA"),
};

fs::path BenchDir() {
    const fs::path dir = fs::temp_directory_path() / ("lurax-bench-idx-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

std::string Inde(int k) {
    char buf[16];
    // Zero padding makes the order of the texts the order of the numbers: 2947 becomes 00002947,
    // which fills the 8-character field.
    std::snprintf(buf, sizeof buf, "%08d", k);
    return buf;
}

void Fill(const fs::path& path) {
    auto t = Table::Create(path, {CharField("INDE", 8), CharField("NAZWA", 40), NumField("CENA", 12, 2)});
    const std::string name = "Materiał budowlany żółty "_cp;
    AppendBatch batch(*t);
    for (int i = 0; i < kRecords; ++i) {
        // 7919 shares no factor with 100 000, so every key from 0 to 99 999 comes up exactly once,
        // out of order: i = 1 gives 7919 and i = 13 gives 2947.
        const int k = static_cast<int>((static_cast<long long>(i) * 7919) % kRecords);
        Record r = t->NewRecord();
        r.SetString(0, Inde(k));
        // Only 977 different names exist, so each is shared by about 102 records and the tag has
        // many equal keys.
        r.SetString(1, name + std::to_string(k % 977));
        r.SetNumber(2, k * 0.37L);
        t->Append(r);
    }
    batch.Finish();
}

void BuildThreeTags(benchmark::State& state) {
    const fs::path dir = BenchDir();
    Fill(dir / "B.DBF");
    auto t = Table::Open(dir / "B.DBF", {.exclusive = true});
    for (auto _ : state) {
        auto pi = ProductionIndex::Rebuild(*t, kTags);
        benchmark::DoNotOptimize(pi->Tag("CENA")->Size());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    t.reset();
    fs::remove_all(dir);
}
BENCHMARK(BuildThreeTags)->Unit(benchmark::kMillisecond);

void Seeks(benchmark::State& state) {
    const fs::path dir = BenchDir();
    Fill(dir / "S.DBF");
    auto t = Table::Open(dir / "S.DBF", {.exclusive = true});
    auto pi = ProductionIndex::OpenDeclared(*t, kTags);
    Cursor c(*t, pi->Order("INDE"));
    // FindNearest is called on IndexOrder, so the cast relies on the cursor having been opened
    // with an index order just above.
    auto& order = static_cast<IndexOrder&>(c.Order());
    for (auto _ : state) {
        int found = 0;
        for (int i = 0; i < kSeeks; ++i) {
            // A partial key (the first seven digits) of a spread of values.
            const std::string key =
                Inde(static_cast<int>((static_cast<long long>(i) * 104729) % kRecords)).substr(0, 7);
            // For i = 1 the value is 4729 and its key 00004729; the sought prefix 0000472 is
            // shared by the ten keys 00004720 to 00004729.
            found += order.FindNearest(c, key) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kSeeks);
    pi.reset();
    t.reset();
    fs::remove_all(dir);
}
BENCHMARK(Seeks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
