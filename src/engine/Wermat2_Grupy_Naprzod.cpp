// The groups' starts found beside the resources' read (see Wermat2_Grupy_Naprzod.h).
#include "engine/Wermat2_Grupy_Naprzod.h"

#include "core/Classes.h"
#include "engine/Wermat2_Obiekty.h"
#include "engine/Wermat2_Watki.h"

#include <atomic>
#include <thread>
#include <utility>

namespace lurax {
namespace {

thread_local TPoczatkiNaprzod* tNaprzod = nullptr;

// At 16 384 items a block of short texts takes about 2 ms on one thread.
std::atomic<int> gNajmniejPozycji{16384};

}  // namespace

int NajmniejPozycjiWCzesciach() { return gNajmniejPozycji.load(std::memory_order_relaxed); }

TNajmniejPozycjiWCzesciach::TNajmniejPozycjiWCzesciach(int pozycji)
    : fPoprzednio(gNajmniejPozycji.exchange(pozycji, std::memory_order_relaxed)) {}

TNajmniejPozycjiWCzesciach::~TNajmniejPozycjiWCzesciach() {
    gNajmniejPozycji.store(fPoprzednio, std::memory_order_relaxed);
}

std::span<const char> ResztaWprost(TStream& stream, std::int64_t najmniej) {
    const std::int64_t poczatek = stream.Position();
    const std::int64_t reszta = stream.Size() - poczatek;
    if (reszta < najmniej) return {};
    const char* bajty = stream.WezWprost(reszta);
    stream.SetPosition(poczatek);
    if (!bajty) return {};
    return std::span(bajty, static_cast<std::size_t>(reszta));
}

TPoczatkiNaprzod::TPoczatkiNaprzod(TStream& stream, int wersja, const std::function<void()>& czytaj)
    : fPoprzedni(tNaprzod) {
    if (!Obok(stream, wersja, czytaj)) czytaj();
    tNaprzod = this;
}

TPoczatkiNaprzod::~TPoczatkiNaprzod() { tNaprzod = fPoprzedni; }

bool TPoczatkiNaprzod::Obok(TStream& stream, int wersja, const std::function<void()>& czytaj) {
    if (wersja < 10 || watki::Rownolegle() < 2) return false;
    const std::span<const char> reszta = ResztaWprost(stream, kNajmniejBajtowCzesci);
    if (reszta.empty()) return false;
    const char* bajty = reszta.data();
    const bool flagi = StrumienZFlagami(stream);
    // The read stays on the calling thread (its objects in its runs, the estimate its own),
    // the pass goes to a kept thread. A caller that ends its read before any kept thread took
    // the pass leaves it: the groups' read then steps over the groups alone.
    const std::thread::id wolajacy = std::this_thread::get_id();
    const bool obok = watki::Obok(czytaj, 1, [&](int) {
        if (std::this_thread::get_id() == wolajacy) return;
        try {
            fPoczatki = PoczatkiGrupZaSrodkami(reszta, wersja, flagi);
        } catch (...) {
            fPoczatki.reset();  // no memory for the starts: the groups' read finds them or reads alone
        }
    });
    if (!obok) return false;
    if (fPoczatki) {
        fBajty = bajty;
        fWersja = wersja;
        fFlagi = flagi;
    }
    return true;
}

std::optional<std::vector<std::int64_t>> PoczatkiGrupGotowe(std::span<const char> bajty, int n, int wersja,
                                                            bool flagi) {
    if (TPoczatkiNaprzod* t = tNaprzod; t && t->fPoczatki && t->fPoczatki->Grup == n &&
                                        t->fBajty + t->fPoczatki->Pierwsza == bajty.data() && t->fWersja == wersja &&
                                        t->fFlagi == flagi) {
        std::optional<std::vector<std::int64_t>> gotowe(std::move(t->fPoczatki->Poczatki));
        t->fPoczatki.reset();
        return gotowe;
    }
    return PoczatkiGrup(bajty, n, wersja, flagi);
}

}  // namespace lurax
