// Saving and opening a 10 MB estimate through a reference service started on the loopback
// interface for the run: "Lur_save" with a backup, then "Lur_open" with the lock and its
// release. Reported as MB/s, with the peak resident memory of this client and of the
// service (kB). Five rounds each; the service is stopped at the end.
// Then a 33 MB estimate (32 MiB, the largest the store takes by default), cold and warm: its save and its open in ms,
// and how far each one raised the service's resident memory above what it held before (kB; the peak is reset before
// each). Cold: the store's files were dropped from the system's cache first (after a sync), so their pages come from
// the disk; warm: the same operation again at once.
//
// The 33 MB save (load 15-19): 1.8-2.1 s warm before the service copied large commits into the database file apart
// from the save and the client stopped copying the body twice; 1.2-1.7 s warm, 1.6-2.1 s cold after, of which the
// service about 0.5 s warm (receipt 80-110 ms, digest 25-50 ms, the journal's pages and their sync 0.2-0.3 s); the
// rest is this run's own copies of the estimate into fresh pages (the memory stream it fills, the request's body).
#include "BenchService.h"
#include "core/CpLiteral.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Store.h"
#include "net/net_Thread.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace lurax;

namespace {

constexpr std::int64_t kSize = 10 << 20;
constexpr int kRounds = 5;
pid_t servicePid = -1;

using lurax::bench::TService;

// Peak resident memory of a process in kB ("VmHWM").
double PeakKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6);
    return 0;
}

void Fill(TMemoryStream& stream) {
    std::string bytes(static_cast<std::size_t>(kSize), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    stream.WriteBuffer(bytes.data(), kSize);
}

void Report(benchmark::State& state) {
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSize / 1048576.0, benchmark::Counter::kIsRate);
    state.counters["client_peak_kB"] = PeakKb(getpid());
    state.counters["service_peak_kB"] = PeakKb(servicePid);
}

void BM_SaveWithBackup(benchmark::State& state) {
    TNetLurMemStream stream("BENCH001");
    Fill(stream);
    char round = 0;
    for (auto _ : state) {
        stream.SetPosition(0);
        stream.WriteBuffer(&++round, 1);  // each save a new version, so each keeps a backup
        stream.SaveFile(true, true);
    }
    Report(state);
}

void BM_OpenLockedAndRelease(benchmark::State& state) {
    for (auto _ : state) {
        TNetLurMemStream stream("BENCH001");
        stream.OpenForEdit(false, true);
        benchmark::DoNotOptimize(stream.Size());
    }
    Report(state);
}

// ---- 33 MB, cold and warm.

constexpr std::int64_t kLarge = std::int64_t{32} << 20;  // 33.5 MB
std::string dataFolder;

double StatusKb(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field));
    return 0;
}

// The peak resident memory starts again from the present one.
void ResetPeak(pid_t pid) { std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5"; }

void DropStoreFromCache() { lurax::bench::DropStoreFromCache(dataFolder); }

// Runs one operation and reports its time and how far it raised the service's memory.
template <class F>
void Phase(benchmark::State& state, const std::string& name, F&& operation) {
    const double before = StatusKb(servicePid, "VmRSS:");
    ResetPeak(servicePid);
    const auto start = std::chrono::steady_clock::now();
    operation();
    state.counters[name + "_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters[name + "_rise_kB"] = StatusKb(servicePid, "VmHWM:") - before;
}

void BM_Estimate33MB(benchmark::State& state) {
    std::string bytes(static_cast<std::size_t>(kLarge), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    auto save = [&](bool create) {
        TNetLurMemStream stream("DUZY0033");
        bytes[0] = static_cast<char>(bytes[0] + 1);  // a new version each time
        stream.WriteBuffer(bytes.data(), kLarge);
        stream.SaveFile(create, true);
    };
    auto load = [] {
        TNetLurMemStream stream("DUZY0033");
        stream.OpenForRead(true);
        if (stream.Size() != kLarge) throw Exception("the estimate came back with another size");
    };
    for (auto _ : state) {
        DropStoreFromCache();
        Phase(state, "save_cold", [&] { save(true); });
        Phase(state, "save_warm", [&] { save(false); });
        DropStoreFromCache();
        Phase(state, "open_cold", load);
        Phase(state, "open_warm", load);
        UsunKosztorys("DUZY0033", true);
    }
    state.counters["size_MB"] = static_cast<double>(kLarge) / 1e6;
}

BENCHMARK(BM_SaveWithBackup)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenLockedAndRelease)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Estimate33MB)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    int code = 0;
    {
        TService service;
        if (service.Port() == 0) {
            std::fprintf(stderr, "bench_net_store: the service did not start\n");
            return 1;
        }
        servicePid = service.Pid();
        dataFolder = service.DataFolder();
        TNetRequest::SetURL("http://127.0.0.1:" + std::to_string(service.Port()) + "/svc");
        UruchomKlienta();
        try {
            if (!Polacz(false)) throw Exception("version refused");
            Zaloguj(*NetUser(), "bench", "hasło"_cp, false, true);
            benchmark::RunSpecifiedBenchmarks();
            UsunKosztorys("BENCH001", true);
            ZakonczSesje("Close lurax");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_net_store: %s\n", e.what());
            code = 1;
        }
        ZamknijKlienta();
        ShutdownHttpThreads();
    }
    benchmark::Shutdown();
    return code;
}
