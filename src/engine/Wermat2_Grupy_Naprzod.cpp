// The groups' starts found beside the resources' read (see Wermat2_Grupy_Naprzod.h).
#include "engine/Wermat2_Grupy_Naprzod.h"

#include "core/Classes.h"
#include "engine/Wermat2_Obiekty.h"
#include "engine/Wermat2_Watki.h"

#include <atomic>
#include <exception>
#include <thread>
#include <utility>

namespace lurax {
namespace {

thread_local TPoczatkiNaprzod* tNaprzod = nullptr;

}  // namespace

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
    const std::thread::id wolajacy = std::this_thread::get_id();
    bool przeczytane = false;
    std::atomic<bool> krokiWziete{false};
    std::exception_ptr blad;
    // The parts are taken by whichever thread comes first: the read stays on the calling
    // thread (its objects in its runs, the estimate its own), the pass on a kept thread. The
    // calling thread that comes to the pass after the read leaves it to the groups' read.
    const bool obok = watki::Rozloz(2, [&](int) {
        if (std::this_thread::get_id() == wolajacy) {
            if (std::exchange(przeczytane, true)) return;
            try {
                czytaj();
            } catch (...) {
                blad = std::current_exception();
            }
            return;
        }
        if (krokiWziete.exchange(true)) return;  // both parts on kept threads: one pass
        try {
            fPoczatki = PoczatkiGrupZaSrodkami(reszta, wersja, flagi);
        } catch (...) {
            fPoczatki.reset();  // no memory for the starts: the groups' read finds them or reads alone
        }
    });
    if (!obok) return false;
    if (blad) std::rethrow_exception(blad);
    if (!przeczytane) czytaj();  // both parts went to kept threads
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
