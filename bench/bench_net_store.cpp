// Saving and opening a 10 MB estimate through a reference service started on the loopback
// interface for the run: "Lur_save" with a backup, then "Lur_open" with the lock and its
// release. Reported as MB/s, with the peak resident memory of this client and of the
// service (kB). Five rounds each; the service is stopped at the end.
#include "BenchService.h"
#include "core/CpLiteral.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Store.h"
#include "net/net_Thread.h"

#include <benchmark/benchmark.h>

#include <csignal>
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
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSize / 1048576.0,
                                                benchmark::Counter::kIsRate);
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

BENCHMARK(BM_SaveWithBackup)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenLockedAndRelease)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();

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
