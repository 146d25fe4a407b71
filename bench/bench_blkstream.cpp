// Block stream throughput: 100 000 mixed values (bytes, ints, strings, extendeds in nested
// blocks) written and read on a memory stream, and read back from a file through the
// buffered file stream as the estimate reader does.
#include "core/BlkStream.h"
#include "core/BufStream.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

using namespace lurax;

namespace {

constexpr int kRecords = 10000;
constexpr int kValuesPerRecord = 10;  // 100 000 values in all
constexpr uint16_t kRecordId = 20, kInnerId = 21, kUnknownId = 99, kEndId = 1;

const std::string kShort = "Beton B-20";
const std::string kLong(300, 'x');

void WriteAll(TStream& s) {
    BlkWriteHeader(s, "Wermat");
    for (int i = 0; i < kRecords; ++i) {
        BlkBeginBlock(s, kRecordId);
        BlkWriteByte(s, static_cast<uint8_t>(i));
        BlkWriteInt(s, i);
        BlkWriteStr(s, i % 16 ? kShort : kLong);
        BlkWriteExtended(s, i * 1.25L);
        BlkWriteBool(s, i & 1);
        BlkBeginBlock(s, kInnerId);
        BlkWriteSmallInt(s, static_cast<int16_t>(-i));
        BlkWriteStr(s, kShort);
        BlkWriteExtended(s, i * 0.01L);
        BlkWriteSingle(s, 0.5f);
        BlkEndBlock(s);
        BlkBeginBlock(s, kUnknownId);  // skipped by the reader
        BlkWriteInt(s, i);
        BlkEndBlock(s);
        BlkEndBlock(s);
    }
    BlkWriteBlock(s, kEndId, 0);
}

void ReadAll(TStream& s) {
    if (!BlkReadHeader(s, "Wermat")) throw std::runtime_error("bad header");
    Extended sum = 0;
    std::string text;
    BlkReadBlocks(s, kEndId, [&](uint16_t id, int32_t) {
        if (id != kRecordId) return;
        sum += BlkGetByte(s);
        sum += BlkGetInt(s);
        BlkReadStr(s, text);
        sum += BlkGetExtended(s);
        sum += BlkGetBool(s);
        uint16_t inner;
        int32_t innerEnd;
        if (!BlkReadBlockHeader(s, inner, innerEnd) || inner != kInnerId) return;
        int16_t v;
        BlkReadSmallInt(s, v);
        BlkReadStr(s, text);
        sum += BlkGetExtended(s);
        Single f;
        BlkReadSingle(s, f);
        sum += f + v;
    });  // the loop steps over the unknown block to the record's end
    benchmark::DoNotOptimize(sum);
}

void SetItems(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * kRecords * kValuesPerRecord); }

void BM_WriteMemory(benchmark::State& state) {
    for (auto _ : state) {
        TMemoryStream m;
        WriteAll(m);
        benchmark::DoNotOptimize(m.Memory());
    }
    SetItems(state);
}
BENCHMARK(BM_WriteMemory)->Unit(benchmark::kMillisecond);

void BM_ReadMemory(benchmark::State& state) {
    TMemoryStream m;
    WriteAll(m);
    for (auto _ : state) {
        m.SetPosition(0);
        ReadAll(m);
    }
    SetItems(state);
}
BENCHMARK(BM_ReadMemory)->Unit(benchmark::kMillisecond);

std::string BenchFile() {
    return (std::filesystem::temp_directory_path() / ("lurax-bench-" + std::to_string(getpid()) + ".blk")).string();
}

// The way estimates reach the disk: built in memory, then saved in one go.
void BM_WriteFileViaMemory(benchmark::State& state) {
    const std::string name = BenchFile();
    for (auto _ : state) {
        TMemoryStream m;
        WriteAll(m);
        m.SaveToFile(name);
    }
    std::filesystem::remove(name);
    SetItems(state);
}
BENCHMARK(BM_WriteFileViaMemory)->Unit(benchmark::kMillisecond);

void BM_ReadBufFile(benchmark::State& state) {
    const std::string name = BenchFile();
    {
        TMemoryStream m;
        WriteAll(m);
        m.SaveToFile(name);
    }
    for (auto _ : state) {
        TBufFileStream f(name);
        ReadAll(f);
    }
    std::filesystem::remove(name);
    SetItems(state);
}
BENCHMARK(BM_ReadBufFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
