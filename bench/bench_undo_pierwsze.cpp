// The first undo restore of a process against a later one. An estimate opened in the
// program was read into runs of the model's pool; the first restore reads the copy into a
// new estimate beside it, and nothing freed before can serve that: every page of it comes
// fresh from the system. Later restores take the runs of the estimate the restore before
// replaced. With the runs prepared ahead (PrzygotujPrzywrocenie, which the manager calls
// once an undo copy is taken, or when the window first asks for prepared restores: the
// freeing thread makes them) the first restore takes ready memory too.
//
// Each case runs in a child process of its own started before anything is built here, so
// that no case inherits another's memory:
//   - "pierwsze": the first restore, nothing prepared;
//   - "pierwsze z przygotowaniem": the first restore after the runs were prepared (untimed:
//     on the user's time it runs on the freeing thread while the user works);
//   - "pierwsze przygotowane": the first undo once the window was idle after the copy was
//     taken: the restore read and calculated on the preparing thread (untimed), then taken,
//     with its calculation asked for (nothing left to do) and the replaced estimate handed
//     to the freeing thread; the read's figures of the other cases come without the
//     calculation an undo still needs after them;
//   - "kolejne": a restore after the estimate of the previous one was freed.
// Beside each, in the same child, the anchor: a memcpy of the copy's bytes. Times are the
// restore's read (CPU ms of the thread, page faults included), the median of the runs asked.
//
//   bench_undo_pierwsze [ITEMS=50000] [RUNS=3]
//
// Measured on the shared machine (load 8-10), 50 000 items, medians of three: the first
// restore 1 595 and 1 899 ms (ratio to the memcpy 221-372), prepared 178 and 187 ms (39-41),
// a later one 94-112 ms (24-32). What the preparation holds is what the first restore takes
// and the pool keeps anyway: the runs of the estimates in use. The first undo prepared while
// the window was idle (one run at load 15, medians of three): 0.11 ms against a memcpy of 3.7
// ms, where the first unprepared read took 971 ms, prepared runs 151 ms, a later one 101 ms.
#include "BenchEstimate.h"
#include "BenchPomiar.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pula.h"
#include "engine/WermatMgr.h"
#include "engine/WermatMgr_Przygotowanie.h"
#include "engine/WermatMgr_Zwalnianie.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lurax;

enum class TPrzypadek { Pierwsze, PierwszeZPrzygotowaniem, PierwszePrzygotowane, Kolejne };

struct TWynik {
    double przywrocenie = 0, kotwica = 0;
    double zapasMB = 0;  // the empty runs in the store before the restore
};

std::unique_ptr<TWermat2> Wczytaj(TWermatKopia& kopia) {
    auto k = std::make_unique<TWermat2>("ABC12345");
    pula::TZakresBudowy budowa;
    kopia.Dane.SetPosition(0);
    SerializacjaWermata().Wczytaj(*k, kopia.Dane);
    return k;
}

// In the child: the opened estimate, then the restore timed as the case asks.
TWynik Przypadek(int pozycji, TPrzypadek przypadek) {
    std::shared_ptr<TWermatKopia> kopia;
    {
        auto zbudowany = bench::KosztorysPozycji(pozycji);
        zbudowany->Przelicz();
        kopia = std::make_shared<TWermatKopia>(*zbudowany, "x");
    }
    auto otwarty = Wczytaj(*kopia);
    if (przypadek == TPrzypadek::Kolejne) {
        auto poprzedni = Wczytaj(*kopia);
        poprzedni.reset();
    }
    if (przypadek == TPrzypadek::PierwszeZPrzygotowaniem || przypadek == TPrzypadek::PierwszePrzygotowane) {
        PrzygotujPrzywrocenie();
        CzekajNaZwolnienia();
    }
    // The manager's way once the window has been idle: the restore read and calculated on the
    // preparing thread, the undo taking it (its calculation asked for, nothing left to do)
    // and handing the replaced estimate to the freeing thread.
    TPrzygotowanieCofniecia przygotowanie;
    if (przypadek == TPrzypadek::PierwszePrzygotowane) {
        przygotowanie.Zacznij(kopia, std::make_unique<TWermat2>("ABC12345"));
        przygotowanie.Czekaj();
    }
    TWynik w;
    w.zapasMB = static_cast<double>(pula::StanBiegow().WZapasie) * 0.25;
    std::vector<char> cel(static_cast<std::size_t>(kopia->Dane.Size()));
    w.kotwica = bench::Zmierz([&] { std::memcpy(cel.data(), kopia->Dane.Memory(), cel.size()); });
    std::unique_ptr<TWermat2> nowy;
    if (przypadek == TPrzypadek::PierwszePrzygotowane) {
        w.przywrocenie = bench::Zmierz([&] {
            nowy = przygotowanie.Wez(*kopia, "ABC12345");
            nowy->Przelicz();
            ZwolnijWTle(std::move(otwarty));
        });
        return w;
    }
    w.przywrocenie = bench::Zmierz([&] { nowy = Wczytaj(*kopia); });
    return w;
}

TWynik WDziecku(int pozycji, TPrzypadek przypadek) {
    int rura[2];
    if (pipe(rura) != 0) std::exit(1);
    const pid_t pid = fork();
    if (pid == 0) {
        close(rura[0]);
        const TWynik w = Przypadek(pozycji, przypadek);
        if (write(rura[1], &w, sizeof w) != sizeof w) _exit(1);
        _exit(0);
    }
    close(rura[1]);
    TWynik w;
    const bool jest = read(rura[0], &w, sizeof w) == sizeof w;
    close(rura[0]);
    int stan = 0;
    waitpid(pid, &stan, 0);
    if (!jest) {
        std::fprintf(stderr, "bench_undo_pierwsze: a case failed\n");
        std::exit(1);
    }
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    const int pozycji = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 50000;
    const int przebiegow = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const struct {
        TPrzypadek p;
        const char* nazwa;
    } przypadki[] = {{TPrzypadek::Pierwsze, "pierwsze"},
                     {TPrzypadek::PierwszeZPrzygotowaniem, "pierwsze z przygotowaniem"},
                     {TPrzypadek::PierwszePrzygotowane, "pierwsze przygotowane"},
                     {TPrzypadek::Kolejne, "kolejne"}};
    std::printf("%d items, medians of %d runs, CPU ms of the restore's read\n", pozycji, przebiegow);
    for (const auto& c : przypadki) {
        std::vector<double> czasy, kotwice;
        double zapas = 0;
        for (int i = 0; i < przebiegow; ++i) {
            const TWynik w = WDziecku(pozycji, c.p);
            czasy.push_back(w.przywrocenie);
            kotwice.push_back(w.kotwica);
            zapas = w.zapasMB;
        }
        std::sort(czasy.begin(), czasy.end());
        std::sort(kotwice.begin(), kotwice.end());
        const double t = czasy[czasy.size() / 2], k = kotwice[kotwice.size() / 2];
        std::printf("  %-27s %8.2f ms   anchor (memcpy) %6.2f ms   ratio %7.2f   ready runs %6.1f MB\n", c.nazwa, t, k,
                    t / k, zapas);
    }
    return 0;
}
