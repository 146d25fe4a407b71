// Undo copies of an estimate of 200 groups, 5 000 items and 40 000 resource uses: taking a
// copy (the whole estimate written into memory, the first time and with the previous copy's
// size reserved) and restoring one (read into a fresh estimate). The counter "bajty" is the
// memory one copy holds.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace lurax;

constexpr int kGrup = 200;
constexpr int kPozycji = 5000;
constexpr int kUzyc = 8;
constexpr int kSrodkow = 1500;

std::unique_ptr<TWermat2> Zbuduj() {
    auto k = std::make_unique<TWermat2>("ABC12345");
    TWermatUpdate update(*k);
    k->setTypKosztorysu(TWermat2::kTradycyjny);
    std::vector<TGrupa*> grupy;
    for (int g = 0; g < kGrup; ++g) {
        TGrupa* n = k->Grupy().DodajNowa();
        if (g % 5) n->setNadrzedna(grupy[static_cast<std::size_t>(g - g % 5)]);
        n->setSymbol(std::to_string(g + 1));
        n->setNazwa("Grupa " + std::to_string(g + 1));
        grupy.push_back(n);
    }
    char symbol[16];
    for (int i = 0; i < kPozycji; ++i) {
        TPozycja* poz = grupy[static_cast<std::size_t>(i % kGrup)]->Pozycje().DodajNowa();
        poz->setNazwa("Pozycja kosztorysowa numer " + std::to_string(i));
        poz->setSJMnor("020");
        poz->setSJM("020");
        poz->UstawIlosc("020", true, 1 + i % 17);
        for (int u = 0; u < kUzyc; ++u) {
            const int nr = (i * 7 + u * 131) % kSrodkow;
            const std::uint8_t typ = u == 0 ? kTypRobocizna : u == kUzyc - 1 ? kTypSprzet : kTypMaterial;
            std::snprintf(symbol, sizeof symbol, "%07d", 1000 + nr);
            TSrodek* s = k->Srodki().ZnajdzLubDodaj(typ, typ == kTypRobocizna ? "" : symbol,
                                                    typ == kTypSprzet ? "148" : "033", "Srodek " + std::to_string(nr));
            const Extended cena = 10.37L + (i + u) % 3;
            TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, 0, 0, cena);
            TSrCenaI* c = s->CenyI().ZnajdzLubDodaj(false, false, 0, cena);
            poz->Srodki().Dodaj(*s, *t, *c, 0.125L + u * 0.5L);
        }
    }
    return k;
}

TWermat2& Kosztorys() {
    static std::unique_ptr<TWermat2> k = Zbuduj();
    return *k;
}

void BM_DodajKopie(benchmark::State& state) {
    TWermat2& k = Kosztorys();
    const std::int64_t rezerwa = state.range(0) ? TWermatKopia(k, "x").Dane.Size() : 0;
    std::int64_t bajty = 0;
    for (auto _ : state) {
        TWermatKopia kopia(k, "Modyfikacja ", rezerwa);
        bajty = kopia.Dane.Size();
        benchmark::DoNotOptimize(kopia.Dane.Memory());
    }
    state.counters["bajty"] = static_cast<double>(bajty);
}
BENCHMARK(BM_DodajKopie)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PrzywrocKopie(benchmark::State& state) {
    TWermatKopia kopia(Kosztorys(), "x");
    for (auto _ : state) {
        TWermat2 nowy("ABC12345");
        kopia.Dane.SetPosition(0);
        SerializacjaWermata().Wczytaj(nowy, kopia.Dane);
        benchmark::DoNotOptimize(nowy.Grupy().GetCount());
    }
    state.counters["bajty"] = static_cast<double>(kopia.Dane.Size());
}
BENCHMARK(BM_PrzywrocKopie)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
