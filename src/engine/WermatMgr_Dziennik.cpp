/*
 * Keeps the latest journal entries in one fixed ring shared by the whole process. A writer gathers
 * its measurements first, then takes the ring's lock just to store the finished entry. A reader
 * copies the ring out under the same lock, so it never sees an entry half written. Turning the
 * journal off stops new entries but leaves the stored ones readable.
 */
#include "engine/WermatMgr_Dziennik.h"

#include "engine/Wermat2_Pula.h"

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace lurax::dziennik {

namespace {

constexpr std::size_t kWpisow = 1 << 14;

struct TPierscien {
    std::mutex M;
    std::array<TWpis, kWpisow> Wpisy{};
    // Counts every entry ever stored and is not wrapped: the slot is this modulo the ring's size.
    std::size_t Zapisanych = 0;
};

TPierscien& Pierscien() {
    static TPierscien p;
    return p;
}

// A failed call leaves the zeroed struct, so the result is then 0.
long Bledy(int kogo) {
    rusage r{};
    ::getrusage(kogo, &r);
    return r.ru_minflt + r.ru_majflt;
}

// Returns 0 also when the file can't be opened or parsed, so 0 need not mean there was no wait.
std::int64_t BezProcesora() {
    std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
    if (!f) return 0;
    unsigned long long naProcesorze = 0, wKolejce = 0;
    const bool jest = std::fscanf(f, "%llu %llu", &naProcesorze, &wKolejce) == 2;
    std::fclose(f);
    return jest ? static_cast<std::int64_t>(wKolejce) : 0;
}

}  // namespace

void Wlacz(bool wlacz) { gWlaczony = wlacz; }

// The first number is 1, clear of kGlowny (0) and the negative constants.
int NowyNumer() {
    static std::atomic<int> n{0};
    return ++n;
}

void Zapisz(TCo co, int kto, int arg) {
    if (!Wlaczony()) return;
    TWpis w;
    w.Kto = kto;
    w.Co = co;
    w.Arg = arg;
    w.Watek = static_cast<long>(::gettid());
    w.BledyWatku = Bledy(RUSAGE_THREAD);
    w.BledyProcesu = Bledy(RUSAGE_SELF);
    w.BezProcesora = BezProcesora();
    w.ZSystemu = pula::StanBiegow().ZSystemu;
    // Read before the lock, so entries of different threads may be stored slightly out of time
    // order.
    w.Ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
               .count();
    TPierscien& p = Pierscien();
    std::lock_guard lock(p.M);
    p.Wpisy[p.Zapisanych++ % kWpisow] = w;
}

std::vector<TWpis> Wpisy() {
    TPierscien& p = Pierscien();
    std::lock_guard lock(p.M);
    std::vector<TWpis> v;
    // With 16390 stored, `od` is 6: slots 6 to 16383 are read, then 0 to 5.
    const std::size_t od = p.Zapisanych > kWpisow ? p.Zapisanych - kWpisow : 0;
    for (std::size_t i = od; i < p.Zapisanych; ++i) v.push_back(p.Wpisy[i % kWpisow]);
    return v;
}

const char* Nazwa(TCo co) {
    switch (co) {
        case TCo::Zadana: return "asked";
        case TCo::Przejeta: return "taken over";
        case TCo::Poczatek: return "begins";
        case TCo::Odczytana: return "read";
        case TCo::Doczekana: return "waited for the one before";
        case TCo::Policzona: return "calculated";
        case TCo::Sprawdzona: return "checked";
        case TCo::Gotowa: return "ready";
        case TCo::Porzucona: return "dropped when built";
        case TCo::Pilna: return "urgent";
        case TCo::Wez: return "undo asks";
        case TCo::Wzieta: return "undo has it";
        case TCo::Zwalnia: return "freeing";
        case TCo::Zwolnila: return "freed";
        case TCo::Biegi: return "making runs";
        case TCo::BiegiGotowe: return "runs made";
        case TCo::Znacznik: return "mark";
        case TCo::Watki: return "kept threads";
    }
    return "?";
}

}  // namespace lurax::dziennik
