// The grids on a 1280 x 1000 view, offscreen: a full repaint, line and page scrolls with
// their repaint, a hit test at the bottom of the view and a height change, at 500 and at
// 50 000 rows. Every figure should stay flat as the rows grow (only the screen is painted,
// positions come from binary searches); setting every row's height costs the same per row at
// any size. The data grid pages through an in-memory data set
// and counts the records each page reads.
#include "catalogs/dataset/MemDataSet.h"
#include "core/CpLiteral.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/LurApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace lurax;

constexpr int kWidth = 1280, kHeight = 1000;

std::unique_ptr<TLurGrid> FilledGrid(int rows) {
    auto grid = std::make_unique<TLurGrid>();
    grid->SetColCount(10);
    grid->SetRowCount(rows);
    grid->SetDefaultRowHeight(20);
    grid->SetDefaultColWidth(120);
    grid->SetOptions(grid->Options() | goRowSelect);
    grid->SetColsAlignment("RLLLLCRRRR");
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 10; ++c) grid->SetCells(c, r, "w" + std::to_string(r) + " k" + std::to_string(c));
    grid->resize(kWidth, kHeight);
    grid->show();
    QApplication::processEvents();
    grid->SetRow(rows / 2);
    grid->ScrollRowToThird(rows / 2);
    return grid;
}

void Render(QWidget& w, QImage& into) { w.render(&into); }

QImage Canvas() { return QImage(kWidth, kHeight, QImage::Format_RGB32); }

void BM_GridFullRepaint(benchmark::State& state) {
    auto grid = FilledGrid(static_cast<int>(state.range(0)));
    QImage img = Canvas();
    for (auto _ : state) Render(*grid->viewport(), img);
}

void BM_GridLineScroll(benchmark::State& state) {
    auto grid = FilledGrid(static_cast<int>(state.range(0)));
    QImage img = Canvas();
    bool down = true;
    for (auto _ : state) {
        grid->WMVScroll(down ? SB_LINEDOWN : SB_LINEUP, 0);
        Render(*grid->viewport(), img);
        down = !down;
    }
}

void BM_GridPageScroll(benchmark::State& state) {
    auto grid = FilledGrid(static_cast<int>(state.range(0)));
    QImage img = Canvas();
    bool down = true;
    for (auto _ : state) {
        grid->WMVScroll(down ? SB_PAGEDOWN : SB_PAGEUP, 0);
        Render(*grid->viewport(), img);
        down = !down;
    }
}

void BM_GridRowAtBottom(benchmark::State& state) {
    auto grid = FilledGrid(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(grid->RowAt(10, kHeight - 5));
}

void BM_GridHeightChange(benchmark::State& state) {
    auto grid = FilledGrid(static_cast<int>(state.range(0)));
    QImage img = Canvas();
    const int row = grid->TopRow() + 1;
    bool tall = true;
    for (auto _ : state) {
        grid->SetRowHeights(row, tall ? 40 : 20);
        Render(*grid->viewport(), img);
        tall = !tall;
    }
}

// A window setting every row's height in a loop, then one repaint: the cost per row stays flat.
void BM_GridEveryRowsHeight(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto grid = FilledGrid(rows);
    QImage img = Canvas();
    int pass = 0;
    for (auto _ : state) {
        ++pass;
        for (int r = 0; r < rows; ++r) grid->SetRowHeights(r, 20 + (r + pass) % 3);
        Render(*grid->viewport(), img);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_DBGridPageDown(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    TMemDataSet ds;
    ds.AddMemField("SYMBOL", TFieldType::ftString, 10);
    ds.AddMemField("NAZWA", TFieldType::ftString, 40);
    ds.AddMemField("CENA", TFieldType::ftFloat);
    for (int i = 0; i < records; ++i)
        ds.AppendRow({"M" + std::to_string(i), "Materiał "_cp + std::to_string(i), Extended(i) / 7});
    ds.Open();
    TLurDBGrid grid;
    grid.resize(kWidth, kHeight);
    grid.SetDataSet(&ds);
    grid.show();
    QApplication::processEvents();
    ds.MoveBy(records / 2);
    QImage img = Canvas();
    bool down = true;
    std::int64_t read = 0, pages = 0;
    for (auto _ : state) {
        const std::int64_t before = ds.RecordsRead;
        int key = down ? Qt::Key_PageDown : Qt::Key_PageUp;
        grid.DoKeyDown(key, 0);
        Render(*grid.viewport(), img);
        read += ds.RecordsRead - before;
        ++pages;
        down = !down;
    }
    state.counters["records_per_page"] = benchmark::Counter(double(read) / double(std::max<std::int64_t>(1, pages)));
    state.counters["rows_on_screen"] = grid.DataLink().BufferCount();
}

BENCHMARK(BM_GridFullRepaint)->Arg(500)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridLineScroll)->Arg(500)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridPageScroll)->Arg(500)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridRowAtBottom)->Arg(500)->Arg(50000);
BENCHMARK(BM_GridHeightChange)->Arg(500)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridEveryRowsHeight)->Arg(500)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DBGridPageDown)->Arg(500)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    LurApplication::PrepareEnvironment();
    LurApplication app(argc, argv);
    LurApplication::ApplyLook();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
