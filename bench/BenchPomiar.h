// Timing an operation cold and warm in one run, for the benchmarks that compare sizes.
//
// Times are the thread's CPU time (page faults included): on a machine shared with other
// work, wall time measures the other work as much as this. Cold: the first run, after the
// caches were flushed by writing 128 MB elsewhere (the memory it reads was last touched
// before that). Warm: the median of the next runs. Beside the times, the page faults of the
// warm runs are counted: on a shared machine they do not move with the other work, and a
// fault is a first touch of memory (the processor's own counters are not open to a process
// on every machine, so instructions and cache misses are measured separately, under
// callgrind).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace lurax::bench {

struct TPomiar {
    double Zimny = 0;       // ms
    double Cieply = 0;      // ms, median
    double Bledy = 0;       // page faults of a warm run, mean
    double BledyZimne = 0;  // page faults of the cold run
};

inline long BledyStron() {
    rusage r{};
    ::getrusage(RUSAGE_THREAD, &r);
    return r.ru_minflt + r.ru_majflt;
}

inline void WyczyscPamiecPodreczna() {
    static std::vector<char> smiec(128 << 20);
    for (std::size_t i = 0; i < smiec.size(); i += 64) smiec[i] = static_cast<char>(smiec[i] + 1);
    benchmark::ClobberMemory();
}

inline double CzasWatku() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// How long the calling thread has waited, ready to run, for a processor since it started
// (the scheduler's own count; 0 where the system does not keep it): wall time less thread
// time less this is what the thread waited for anything else.
inline double CzekanieNaProcesor() {
    std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
    if (!f) return 0;
    unsigned long long naProcesorze = 0, wKolejce = 0;
    const bool jest = std::fscanf(f, "%llu %llu", &naProcesorze, &wKolejce) == 2;
    std::fclose(f);
    return jest ? static_cast<double>(wKolejce) / 1e6 : 0;
}

// Wall time, for an operation that hands part of its work to other threads (the thread's own
// clock leaves their part out): what the user waits for, with whatever else the machine runs.
inline double CzasSciany() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

enum class TZegar { Watek, Sciana };

inline double Zmierz(const std::function<void()>& f, TZegar zegar = TZegar::Watek) {
    const auto czas = zegar == TZegar::Watek ? CzasWatku : CzasSciany;
    const double t0 = czas();
    f();
    return czas() - t0;
}

// Runs `przed` (untimed) and `f` once cold and `cieplych` times warm.
inline TPomiar ZimnyICieply(
    const std::function<void()>& f, int cieplych, const std::function<void()>& przed = [] {},
    TZegar zegar = TZegar::Watek) {
    TPomiar p;
    przed();
    WyczyscPamiecPodreczna();
    const long z0 = BledyStron();
    p.Zimny = Zmierz(f, zegar);
    p.BledyZimne = static_cast<double>(BledyStron() - z0);
    std::vector<double> czasy;
    long bledy = 0;
    for (int i = 0; i < cieplych; ++i) {
        przed();
        const long b0 = BledyStron();
        czasy.push_back(Zmierz(f, zegar));
        bledy += BledyStron() - b0;
    }
    std::sort(czasy.begin(), czasy.end());
    p.Cieply = czasy.empty() ? p.Zimny : czasy[czasy.size() / 2];
    if (cieplych > 0) p.Bledy = static_cast<double>(bledy) / cieplych;
    return p;
}

// operation -> size -> figures, for the table printed after the benchmarks.
using TWyniki = std::map<std::string, std::map<int, TPomiar>>;

inline TWyniki& Wyniki() {
    static TWyniki wyniki;
    return wyniki;
}

// Keeps an operation's figures for the table and shows them as the benchmark's counters
// (`licznik` before the counters' names where one benchmark times several operations).
inline void Zapamietaj(benchmark::State& state, const std::string& nazwa, int rozmiar, const TPomiar& p,
                       const std::string& licznik = {}) {
    Wyniki()[nazwa][rozmiar] = p;
    state.counters[licznik + "zimny_ms"] = p.Zimny;
    state.counters[licznik + "cieply_ms"] = p.Cieply;
}

// The benchmarks' main, with the table comparing the sizes printed after them.
inline int UruchomZTabela(int argc, char** argv, void (*tabela)()) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tabela();
    return 0;
}

}  // namespace lurax::bench
