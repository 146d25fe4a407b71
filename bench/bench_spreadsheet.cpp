// The spreadsheet writers on 100 000 cells in two sheets (60 % numbers, 30 % labels, 10 %
// formulas): the .xls writer should stay near 2 µs a cell, the .xlsx writer near 20 µs a
// cell including the zip. The counters report the time per cell.
#include "exchange/xls/XLSWrite.h"
#include "exchange/xlsx/ooXML.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace lurax;

// Must stay divisible by 2 * kCols so that both sheets end on a full row: 100000 / 2 / 10 gives
// 5000 rows each.
constexpr int kCells = 100000;
// The column decides the kind of cell: 0-5 numbers, 6-8 labels, 9 the formula, so changing this
// shifts the 60/30/10 mix.
constexpr int kCols = 10;

std::string OutPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void BM_Xls(benchmark::State& state) {
    const std::string path = OutPath("lurax-bench.xls");
    for (auto _ : state) {
        // Constructed inside the loop, so setup and destruction count towards the time per cell.
        TXLSWrite w;
        w.FileName = path;
        w.Sheets = {"Pierwszy", "Drugi"};
        w.Formats.Add().TextFormat = tf2Dec;
        w.OpenFile();
        for (int i = 0; i < kCells; ++i) {
            if (i == kCells / 2) w.NextSheet();
            // Positions restart on the second sheet: i = 50019 gives cell 19, row 1, column 9.
            // Rows count from 0 here, hence the + 1 in the formula text, SUM(A2:F2).
            const int cell = i % (kCells / 2), row = cell / kCols, col = cell % kCols;
            if (col < 6) w.WriteNumber(col, row, row * 1.25 + col, 0);
            else if (col < 9) w.WriteText(col, row, "Tekst komorki " + std::to_string(row));
            else
                w.WriteFormula(col, row, "SUM(A" + std::to_string(row + 1) + ":F" + std::to_string(row + 1) + ")", 1.0,
                               0);
        }
        w.CloseFile();
    }
    // The inverted rate is seconds per iteration divided by 0.1 (the cells in millions), which
    // comes out in microseconds: 0.2 s gives 2.
    state.counters["us_per_cell"] =
        benchmark::Counter(static_cast<double>(kCells) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove(path);
}
BENCHMARK(BM_Xls)->Unit(benchmark::kMillisecond);

void BM_Xlsx(benchmark::State& state) {
    const std::string path = OutPath("lurax-bench.xlsx");
    for (auto _ : state) {
        TExcelXML x;
        for (int s = 0; s < 2; ++s) {
            x.AddSheet(s == 0 ? "Pierwszy" : "Drugi");
            for (int i = 0; i < kCells / 2; ++i) {
                const int row = i / kCols + 1, col = i % kCols;
                // The write calls take no coordinates, so each row has to be opened before its
                // first cell; row, counted from 1, only feeds the values and the formula text.
                if (col == 0) x.NewLine();
                if (col < 6) {
                    x.Format().SetNumFmt(9);
                    x.WriteNumber(row * 1.25 + col);
                } else if (col < 9) {
                    x.Format().SetNumFmt(0);
                    x.WriteText("Tekst komorki " + std::to_string(row));
                } else {
                    x.WriteFormula("SUM(A" + std::to_string(row) + ":F" + std::to_string(row) + ")");
                }
            }
        }
        // Kept inside the timed loop so that producing the file is measured along with filling the
        // cells.
        x.SaveToFile(path);
    }
    state.counters["us_per_cell"] =
        benchmark::Counter(static_cast<double>(kCells) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove(path);
}
BENCHMARK(BM_Xlsx)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
