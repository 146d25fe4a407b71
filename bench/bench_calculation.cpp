// Calculation of an estimate of 200 groups (40 top groups of 4 subgroups each), 5 000 items
// and 40 000 resource uses (labour, materials and equipment over a shared pool): the whole
// estimate calculated from scratch, and calculated again after one item's quantity changed.
//
// Where the time goes (perf and callgrind, whole calculation, 63 M instructions). Before:
// rounding a fifth, std::trunc on x87 switching the control word twice per call (a stall
// each time), several roundings per use; every use worked its variant's price out again
// (purchase costs, the levels' coefficient, three roundings) though 40 000 uses share 3 000
// variants; every use took the item's coefficient (a rounding) and compared the item's unit
// texts (a string copy) for a unit conversion the item settles once; the rest waiting for
// memory: use -> resource (its kind) -> variant (its price), objects scattered.
//
// Done: truncation by adding and taking away 2^63 (exactly std::trunc; a table test holds
// it to the library bit for bit); a variant's price is kept for one calculation run
// (TWermat2::PrzebiegCen); an item's coefficients, unit conversion and switches are taken
// once for its uses (TWspolneUzyc); the uses, resources and variants of the next items
// are asked for ahead in a pipeline (ZapowiedzKolejne). Every amount is as before to the
// last bit (CalculationBits, and a dump of this estimate compared with the old build).
//
// Now (Release, medians of three 2-second runs on the shared 8-core machine): 35.3 ms
// (0.88 us per use) before, 28.0 ms (0.70 us per use) after; one item's change 133 us
// before, 125 us after. Instructions are about the same as before (62 M); the cycles saved
// were stalls. What is left is still mostly waiting: the loads of a use's resource kind and
// of its variant's kept price stay at the top of the profile (a fifth) even with the
// prefetches (the machine is virtual and has no cache or TLB counters, so whether they are
// dropped on TLB misses could not be seen), then rounding (the division by the step, 15 %
// in ZaokraglijDo/ZaokraglijDoMiejsc), the item's final values and the overflow checks.
// 0.25 us per use needs the uses' numbers in one array walked in order (quantity, kind,
// variant index, contribution), kept up to date by the change protocol, instead of 40 000
// separate objects and their 4 500 resources and variants.
#include "BenchEstimate.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lurax;

using lurax::bench::kPozycji;

std::unique_ptr<TWermat2> Zbuduj(std::vector<TPozycja*>& pozycje) { return lurax::bench::DuzyKosztorys(&pozycje); }

// The whole estimate calculated from scratch.
void Przelicz(TWermat2& k) {
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) k.Grupy().Grupa(i)->KasujPoliczone(false);
    k.fPoliczony = false;
    k.Przelicz();
}

void BM_PrzeliczWszystko(benchmark::State& state) {
    std::vector<TPozycja*> pozycje;
    auto k = Zbuduj(pozycje);
    for (auto _ : state) {
        Przelicz(*k);
        benchmark::DoNotOptimize(k->Wartosci().WartoscKosztBrutto);
    }
}
BENCHMARK(BM_PrzeliczWszystko)->Unit(benchmark::kMillisecond);

void BM_PrzeliczPoZmianiePozycji(benchmark::State& state) {
    std::vector<TPozycja*> pozycje;
    auto k = Zbuduj(pozycje);
    k->Przelicz();
    int n = 0;
    for (auto _ : state) {
        TPozycja* p = pozycje[(n * 977) % kPozycji];
        p->UstawIlosc("020", true, 1 + (++n) % 13);
        k->Przelicz();
        benchmark::DoNotOptimize(k->Wartosci().WartoscKosztBrutto);
    }
}
BENCHMARK(BM_PrzeliczPoZmianiePozycji)->Unit(benchmark::kMicrosecond);

// Every amount of the calculated estimate as its ten bytes in hex (items, uses, resources,
// variants, totals), so the amounts of two builds can be compared to the last bit.
void Zrzut(const char* plik) {
    std::vector<TPozycja*> pozycje;
    auto k = Zbuduj(pozycje);
    std::FILE* f = std::fopen(plik, "w");
    if (!f) return;
    auto x = [f](Extended v) {
        unsigned char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        for (int i = 9; i >= 0; --i) std::fprintf(f, "%02x", b[i]);
        std::fputc(' ', f);
    };
    auto w = [&](const TWartosci& r) {
        for (int i = 0; i < TWartosci::kPola; ++i) x(r.Kwota(i));
    };
    auto zrzut = [&] {
    for (const TPozycja* p : pozycje) {
        x(p->IloscJedn);
        w(p->WartosciJedn());
        w(p->WartosciPoz());
        std::fprintf(f, "%s\n", p->KolejnoscWierszy().c_str());
        for (int i = 1; i <= p->Srodki().GetCount(); ++i) {
            const TPozSrodek& u = *p->Srodki().GetItem(i);
            x(u.Wartosci().IloscWsp);
            x(u.Wartosci().Cena);
            x(u.Wartosci().Wartosc);
            x(u.WkladIlosci);
            std::fputc('\n', f);
        }
    }
    for (int i = 1; i <= k->Srodki().GetCount(); ++i) {
        const TSrodek& s = *k->Srodki().Srodek(i);
        x(s.IloscRazem);
        for (int j = 1; j <= s.CenyT().GetCount(); ++j) x(s.CenyT().GetItem(j)->Ilosc);
        std::fputc('\n', f);
    }
    for (const std::string& l : OpisWartosciKosztorysu(*k)) std::fprintf(f, "%s\n", l.c_str());
    };
    // Calculated whole, then after items changed one by one as the second benchmark does.
    k->Przelicz();
    zrzut();
    for (int n = 1; n <= 200; ++n) {
        pozycje[static_cast<size_t>((n * 977) % kPozycji)]->UstawIlosc("020", true, 1 + n % 13);
        k->Przelicz();
    }
    zrzut();
    std::fclose(f);
}

}  // namespace

// LURAX_ZRZUT=file writes the amounts instead of measuring; LURAX_PRZEBIEGI=n calculates
// the whole estimate n times and nothing else (a fixed count for callgrind, which counts
// runs n and 1 to take the steady run's instructions apart from the first one's).
int main(int argc, char** argv) {
    if (const char* plik = std::getenv("LURAX_ZRZUT")) {
        Zrzut(plik);
        return 0;
    }
    if (const char* n = std::getenv("LURAX_PRZEBIEGI")) {
        std::vector<TPozycja*> pozycje;
        auto k = Zbuduj(pozycje);
        for (int i = std::atoi(n); i > 0; --i) Przelicz(*k);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
