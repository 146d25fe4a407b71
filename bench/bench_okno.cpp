// Opening a 50 000-item estimate in the estimate window, as the user does when a file is
// handed to the program: the file is checked and stored in the online store (a reference
// service started for the run), opened from there, calculated, laid out in rows and the grid
// painted. Wall time from the request to the end of the first paint of the grid, offscreen.
//
// Cold: the first file (the program's code and the service's database pages not yet used);
// warm: the median of the next files (the same estimate under other names, so each is a new
// entry of the store). Also 5 000 items, for the growth.
//
// First figures (wall, offscreen, the shared machine at a load of 16-17): 5 000 items cold
// 2.2 s, warm 1.7 s; 50 000 items cold 24.3 s, warm 17.2 s, of which the program's own CPU
// about 5 s an open (the rest is the service storing and handing back 33 MB, and waiting).
// The target is 2 s.
//
// Later, the build before and after the handed estimate went to the store from its memory in
// one copy (no stream of the store's own, no bytes string, no copy of the body for each
// attempt), run side by side at a load of 11-16, 50 000 items: warm 12.8 / 11.0 s, cold
// 15.3 / 14.3 s, page faults of the run (program and service) 950 000 / 836 000, user CPU
// 35.6 / 33.0 s. Wall varies by 20-30 % from run to run here; 5 000 items 1.1-2.4 s warm.
// Where a warm 50 000-item open goes (timed in place): the upload 3.0-4.0 s and the download
// 2.3-4.0 s are mostly the service (its receiving, the SQLite write with the backup and
// restore copies, the journal sync; the open with a lock copies the bytes into the restore
// point and answers with all of them whatever the mode); the read 0.7-1.2 s; the calculation
// and row build the read's change bracket fires 0.9-1.5 s (the values are not stored in the
// container, so the first calculation is needed); the checks and the first paint 0.1-0.5 s.
//
// Then the handed file read once: its bytes go to the store under a lock taken with one
// small request and the window reads the estimate from those same bytes, so nothing is
// fetched back (a locking head open is answered by the service with its status line alone).
// Before / after, three pairs run one after the other at a load of 13-21: 50 000 items warm
// 9.2-13.3 / 5.4-6.4 s, cold 7.0-14.6 / 6.2-7.1 s; 5 000 items warm 1.0-1.4 / 0.9-1.2 s,
// cold 1.6-1.7 / 1.2-1.7 s. Where a warm 50 000-item open goes now (timed in place, four opens):
// the lock and the upload 2.6-4.3 s (mostly the service receiving and writing 33 MB, the
// data and the restore point, and the sync); reading the file into memory, the
// existence check and the header check 0.3-0.4 s; the read 0.6-1.3 s; the calculation the
// read's change bracket fires 0.3-0.5 s; the rest of the manager's opening (the recent
// list, the window's opening handler) about 0.6 s; the checks and the first paint under
// 0.1 s. Sending the upload on a worker while the read and the calculation run would
// overlap the two (about 3-4.5 s); below 2 s the service's save of 33 MB must itself be
// faster.
//
// Then timed in place again (four warm 50 000-item opens, load 15-21) and the run made to
// hand the file over as the main menu does, the request right after the window's creation:
// until then the run let the window start first, which listed the store's estimates
// (0.25-0.4 s) only for the import to drop that list, a cost the program does not pay.
// 50 000 items warm 5.5-6.2 s, cold 5.5-9.4 s; 5 000 items warm 0.7-1.0 s, cold 1.0-1.1 s
// (two runs, load 18-21). Where a warm 50 000-item open goes now: the lock and the upload
// 3.5-5.3 s; the read 0.8-1.2 s; in the read's change bracket the calculation 0.34-0.57 s,
// the row map 0.2-0.4 s, the grid's row count 0.3-0.46 s (its per-row cell store growing to
// 50 000 rows) and the first full error check of the estimate 0.2-0.3 s (asked by the row
// buttons for the colour of the errors button, kept until the next change); the window's
// data sets 20-30 ms; the checks and the first paint under 0.05 s. The manager's own steps
// (the recent list, its opening handler) take under 5 ms together.
//
// Then the store's side of the upload made shorter: the service answers a save once its
// journal is synced and copies a large commit into the database file on a thread of its own
// (before, SQLite copied and synced the whole 33 MB again inside the commit), its cache no
// longer spills the zeros a value is first bound as into the journal, and its test mode keeps
// no copy of large request bodies; the client's body keeps room for the fields after the
// estimate (adding the last one copied the 33 MB into a new body) and goes in pieces of
// 256 KB; the grid keeps no cell store for rows that hold no cell (setting the row count
// zero-filled 2.4 MB on fresh pages, on huge pages that the machine clears slowly).
// Main and this build side by side, three pairs at a load of 15-19: 50 000 items warm
// 1.59-2.13 / 1.10-1.40 s, cold 2.21-2.96 / 2.03-2.83 s; 5 000 items warm 0.29-0.42 /
// 0.21-0.39 s. Where a warm 50 000-item open goes now (timed in place, three opens): the lock
// 3-17 ms; the upload 0.29-0.40 s (cold 1.0 s); reading the file and the header check about
// 50 ms; the read 0.20-0.28 s; the calculation 0.34-0.40 s; the first full error check
// 72-102 ms; the row map 15-35 ms, of which the grid's row count and heights 6 ms; the rest
// (the window, the data sets, the first paint) under 0.1 s. What is left is the engine's
// read and calculation (about 0.6 s) and the service storing 33 MB (its receipt about
// 80 ms, the digest 25-50 ms, the pages written to the journal and synced 0.2-0.3 s).
#include "BenchEstimate.h"

#include "catalogs/zb.h"
#include "core/MyIniFiles.h"
#include "core/ProgramState.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "engine/WermatMgr_Uslugi.h"
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztorys.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "testhost/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/grid/LurGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lurax;
using Clock = std::chrono::steady_clock;

std::filesystem::path gKatalog;
int gNumer = 0;

void Czekaj() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// One handed file opened in a new window until its grid is painted; ms of wall time, or a
// negative figure when the window did not reach the open estimate.
double OtworzPlik(const std::filesystem::path& plik) {
    char symbol[16];
    std::snprintf(symbol, sizeof symbol, "duz%05d", ++gNumer);
    const std::filesystem::path kopia = gKatalog / (std::string(symbol) + ".lur");
    std::filesystem::copy_file(plik, kopia, std::filesystem::copy_options::overwrite_existing);
    test::ScriptedPrompter prompter;
    prompter.answers = {mrOk};
    const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztorys");
    const auto start = Clock::now();
    // As the main menu hands a file over: the request follows the creation at once, so the
    // window starts with the handed symbol and never lists the store's estimates first.
    QPointer<TKosztorys> k = dynamic_cast<TKosztorys*>(klasa->Utworz(TZadanieOkna("Wybor")));
    TZadanieOkna z("ImportujPlik", symbol, kopia.string());
    try {
        klasa->Wykonaj(k, z);
        for (int i = 0; i < 200 && k && k->Tryb() != kTrybAktualizacja; ++i) Czekaj();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_okno: %s\n", e.what());
    }
    // What the window asked or told, should it not reach the open estimate.
    if (!k || k->Tryb() != kTrybAktualizacja)
        for (const auto& b : prompter.boxes)
            std::fprintf(stderr, "bench_okno: %s: %s\n", b.caption.c_str(), b.text.c_str());
    double ms = -1;
    if (k && k->Tryb() == kTrybAktualizacja) {
        k->Elementy().grid->repaint();
        ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    if (k) {
        if (k->Menedzer() && k->JestWermat()) k->Menedzer()->ZamknijBezZapisu();
        delete k.data();
    }
    std::filesystem::remove(kopia);
    return ms;
}

void BM_OtwarcieWOknie(benchmark::State& state) {
    const int pozycji = static_cast<int>(state.range(0));
    const std::filesystem::path plik = gKatalog / ("wzor" + std::to_string(pozycji) + ".lur");
    lurax::bench::KosztorysPozycji(pozycji)->ZapiszDoPliku(plik);
    for (auto _ : state) {
        const double zimny = OtworzPlik(plik);
        std::vector<double> cieple;
        for (int i = 0; i < 3; ++i) cieple.push_back(OtworzPlik(plik));
        std::sort(cieple.begin(), cieple.end());
        state.counters["zimny_ms"] = zimny;
        state.counters["cieply_ms"] = cieple[cieple.size() / 2];
    }
}
BENCHMARK(BM_OtwarcieWOknie)->Arg(5000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::string folder = (std::filesystem::temp_directory_path() / "lurax-bench-okno-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    gKatalog = folder;
    int code = 0;
    {
        // Room for the large estimate's many saves: the default quota of a user would fill
        // with their backups.
        test::TServiceProcess service(
            {"--max-body", "209715200", "--max-estimate", "209715200", "--quota", "4294967296"});
        ResetProgramState();
        KatalogDanych = folder + "/";
        KatalogTmp = folder + "/";
        TNetRequest::SetURL(service.Url());
        UruchomKlienta();
        if (!Polacz(false)) {
            std::fprintf(stderr, "bench_okno: the service did not answer\n");
            code = 1;
        } else {
            Zaloguj(*NetUser(), "Ola", "haslo-Ola", false, true);
            TMyIniFile ini;
            DomyslnePoziomyCenT().WczytajDomyslne(ini);
            DomyslnePoziomyCenI().WczytajDomyslne(ini);
            RejestrujOknaKosztorysu();
            UslugiKosztorysu() = {};
            TTestHost host(QSize(1280, 1000));
            host.setObjectName("MainForm");
            host.show();
            benchmark::RunSpecifiedBenchmarks();
        }
        UstawWermatStore(nullptr);
        UstawMagazynKosztorysow(nullptr);
        ZamknijKlienta();
    }
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return code;
}
