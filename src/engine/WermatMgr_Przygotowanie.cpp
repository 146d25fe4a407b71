#include "engine/WermatMgr_Przygotowanie.h"

#include "core/Classes.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_HistZmian.h"
#include "engine/Wermat2_Przerwanie.h"
#include "engine/Wermat2_Pula.h"
#include "engine/Wermat2_Watki.h"
#include "engine/WermatMgr.h"
#include "engine/WermatMgr_Dziennik.h"
#include "engine/WermatMgr_Zwalnianie.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace lurax {

namespace {

// The store's bytes as the opening reads them: the stream's kind decides what the read takes
// (the display flags, the file's date).
class TWidokRodzaju final : public TMemoryStream {
public:
    explicit TWidokRodzaju(TStreamKind rodzaj) : fRodzaj(rodzaj) {}
    TStreamKind Kind() const override { return fRodzaj; }

private:
    TStreamKind fRodzaj;
};

// The stream's size only read.
std::int64_t Rozmiar(const TWermatKopia& kopia) { return const_cast<TMemoryStream&>(kopia.Dane).Size(); }

bool TeSame(const TWermatKopia& a, const TWermatKopia& b) {
    const std::int64_t n = Rozmiar(a);
    return n == Rozmiar(b) && std::memcmp(a.Dane.Memory(), b.Dane.Memory(), static_cast<std::size_t>(n)) == 0;
}

// A build's memory beside the pool's (the lists' arrays, the texts) comes from the allocator's
// heap of the thread that builds, and an estimate freed on the freeing thread gives it back to
// that heap. The first whole build on a thread found its heap empty and its read faulted in
// about 4 500 pages (0.1-0.15 s at 25-37 us each): the paste's undo of the undo benchmark's
// first run waited for it. A thread started ahead (`Rozgrzej`) takes and touches as much while
// it has nothing to do and lets it go as its first build begins: the read finds it in the heap.
// Held, not freed at once: the allocator gives memory unused for a second back to the system.
constexpr std::size_t kZapasSterty = 24u << 20, kKawalekZapasu = 64u << 10;

// One piece more of the heap's reserve; false once it is whole or no memory is left.
bool DolozZapasu(std::vector<std::unique_ptr<char[]>>& zapas) {
    if (zapas.size() >= kZapasSterty / kKawalekZapasu) return false;
    try {
        zapas.push_back(std::make_unique_for_overwrite<char[]>(kKawalekZapasu));
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::memset(zapas.back().get(), 0, kKawalekZapasu);
    return true;
}

// Taken until a build is asked for (`zadana`): only a thread started ahead of its first build
// (`Rozgrzej`) has the time.
std::vector<std::unique_ptr<char[]>> ZapasSterty(const std::atomic<bool>& zadana) {
    std::vector<std::unique_ptr<char[]>> zapas;
    while (!zadana && DolozZapasu(zapas)) {}
    return zapas;
}

}  // namespace

TPrzygotowanieCofniecia::TPrzygotowanieCofniecia() : fNr(dziennik::NowyNumer()) {}

TPrzygotowanieCofniecia::~TPrzygotowanieCofniecia() {
    {
        std::lock_guard lock(fM);
        fKoniec = true;
        fZadana = true;
        fKopia.reset();
        Porzucony();
    }
    fPraca.notify_all();
    if (fWatek.joinable()) fWatek.join();
    fWynik.reset();
    fPusty.reset();
}

void TPrzygotowanieCofniecia::Porzucony() {
    if (fCzyta) fPrzerwij = true;
    BezOtwarcia();
    // A build waiting for the opened estimate's session stops.
    fGotowe.notify_all();
}

void TPrzygotowanieCofniecia::BezOtwarcia() {
    fBajty = nullptr;
    fSesja.reset();
    fPoprawki.clear();
    fZapis.reset();
    fPustyPrzejmujacej.reset();
}

bool TPrzygotowanieCofniecia::Uruchomiony() {
    return WatekUruchomiony(fWatek, [this] { Petla(); });
}

void TPrzygotowanieCofniecia::Odswiez() {
    // An opening's build holds it past its read as well: a restore for later read beside its
    // calculation took the kept threads from it, and the first undo of a process waited.
    *fBuduje = !fNaPozniej && (fStan == TStan::Czeka || fCzyta || fStan == TStan::Buduje);
    *fOtwiera = fBajty || fNaBajtach;
}

void TPrzygotowanieCofniecia::Odczytany() {
    std::lock_guard lock(fM);
    fOdczytany = true;
    Odswiez();
}

bool TPrzygotowanieCofniecia::Zacznij(std::shared_ptr<TWermatKopia> kopia, std::unique_ptr<TWermat2> pusty,
                                      std::shared_ptr<const std::atomic<bool>> poBudowie,
                                      std::shared_ptr<const std::atomic<bool>> poOtwarciu) {
    const std::int64_t rozmiar = kopia ? kopia->Dane.Size() : 0;
    return Zadaj(std::move(kopia), std::move(pusty), std::move(poBudowie), std::move(poOtwarciu), rozmiar, nullptr,
                 TStreamKind::Memory);
}

bool TPrzygotowanieCofniecia::ZacznijOdOtwarcia(const char* bajty, std::int64_t n, TStreamKind rodzaj,
                                                std::shared_ptr<TWermatKopia> kopia, std::unique_ptr<TWermat2> pusty) {
    return Zadaj(std::move(kopia), std::move(pusty), nullptr, nullptr, n, bajty, rodzaj);
}

bool TPrzygotowanieCofniecia::Zadaj(std::shared_ptr<TWermatKopia> kopia, std::unique_ptr<TWermat2> pusty,
                                    std::shared_ptr<const std::atomic<bool>> poBudowie,
                                    std::shared_ptr<const std::atomic<bool>> poOtwarciu, std::int64_t rozmiar,
                                    const char* bajty, TStreamKind rodzaj) {
    std::unique_ptr<TWermat2> porzucony;
    std::string symbol = pusty ? pusty->SymbolBezKresek() : std::string();
    {
        std::lock_guard lock(fM);
        if (fKopia == kopia && fStan != TStan::Brak) return true;
        Porzucony();
        porzucony = std::move(fWynik);
        fKopia.reset();
        fStan = TStan::Brak;
        Odswiez();
        if (!Uruchomiony()) return false;
        fKopia = std::move(kopia);
        fPusty = std::move(pusty);
        fRozmiar = rozmiar;
        fSymbol = std::move(symbol);
        fStan = TStan::Czeka;
        fNaPozniej = poBudowie != nullptr;
        fPoBudowie = std::move(poBudowie);
        fPoOtwarciu = std::move(poOtwarciu);
        fPilne = false;
        fZadana = true;
        fBajty = bajty;
        fRodzaj = rodzaj;
        if (bajty) fZapis = std::const_pointer_cast<TWermatKopia>(fKopia);
        Odswiez();
        // Under the lock: the thread may begin it as soon as the lock is let go.
        dziennik::Zapisz(dziennik::TCo::Zadana, fNr, fNaPozniej ? 1 : 0);
    }
    fPraca.notify_one();
    ZwolnijWTle(std::move(porzucony));
    return true;
}

bool TPrzygotowanieCofniecia::Przejmij(std::shared_ptr<TWermatKopia> kopia, std::unique_ptr<TWermat2> pusty) {
    {
        std::lock_guard lock(fM);
        if (!pusty || !fZapis || fKopia != fZapis || (fStan != TStan::Czeka && fStan != TStan::Buduje)) return false;
        fKopia = std::move(kopia);
        fPustyPrzejmujacej = std::move(pusty);
        dziennik::Zapisz(dziennik::TCo::Przejeta, fNr);
    }
    fGotowe.notify_all();
    return true;
}

void TPrzygotowanieCofniecia::Popraw(std::function<void(TWermat2&)> zmiana) {
    std::lock_guard lock(fM);
    // Once taken over, a change is the step's, after its copy.
    if (fZapis && fKopia == fZapis) fPoprawki.push_back(std::move(zmiana));
}

void TPrzygotowanieCofniecia::SesjaOtwarcia(const THistZmian::TWpis& sesja) {
    {
        std::lock_guard lock(fM);
        if (!fZapis) return;
        fSesja = sesja;
    }
    fGotowe.notify_all();
}

void TPrzygotowanieCofniecia::PuscBajty() {
    std::unique_lock lock(fM);
    // Being read, or asked and not yet begun.
    if (fNaBajtach || fBajty) {
        Porzucony();
        fKopia.reset();
        fStan = TStan::Brak;
        Odswiez();
    }
    fGotowe.wait(lock, [&] { return !fNaBajtach; });
}

bool TPrzygotowanieCofniecia::Przygotowuje(const TWermatKopia& kopia) const {
    std::lock_guard lock(fM);
    return fKopia.get() == &kopia && fStan != TStan::Brak;
}

bool TPrzygotowanieCofniecia::Zajete() const {
    std::lock_guard lock(fM);
    return fCzyta || fStan == TStan::Czeka || fStan == TStan::Buduje;
}

std::unique_ptr<TWermat2> TPrzygotowanieCofniecia::Wez(const TWermatKopia& kopia, const std::string& symbol) {
    std::unique_lock lock(fM);
    // The state the undo finds: 0 nothing .. 4 failed, +10 while its thread builds, +100 once an
    // opening's bytes are read.
    dziennik::Zapisz(dziennik::TCo::Wez, fNr, static_cast<int>(fStan) + (fCzyta ? 10 : 0) + (fOdczytany ? 100 : 0));
    if (fKopia.get() != &kopia || fStan == TStan::Brak) return nullptr;
    if ((fStan == TStan::Czeka && fCzyta) || fSymbol != symbol) {
        // Not begun, the thread still reading or calculating a copy dropped before (reading
        // here is sooner than both), or made for an estimate of another symbol. A thread that
        // is only freeing what it dropped is waited for: it hands its blocks back to the
        // pool, where the build of this copy then finds them.
        std::unique_ptr<TWermat2> porzucony = std::move(fWynik), pusty = std::move(fPusty);
        Porzucony();
        fKopia.reset();
        fStan = TStan::Brak;
        Odswiez();
        lock.unlock();
        ZwolnijWTle(std::move(porzucony));
        dziennik::Zapisz(dziennik::TCo::Wzieta, fNr, 0);
        return nullptr;
    }
    if (fStan == TStan::Czeka || fStan == TStan::Buduje) {
        // Waited for now: no longer for later. Its flag holds back a restore for later asked
        // after it, and its thread comes first to the kept threads.
        fNaPozniej = false;
        fPilne = true;
        Odswiez();
        dziennik::Zapisz(dziennik::TCo::Pilna, fNr);
    }
    fGotowe.wait(lock, [&] { return fStan != TStan::Czeka && fStan != TStan::Buduje; });
    std::unique_ptr<TWermat2> k = std::move(fWynik);
    fKopia.reset();
    fStan = TStan::Brak;
    Odswiez();
    dziennik::Zapisz(dziennik::TCo::Wzieta, fNr, k ? 1 : 0);
    return k;
}

void TPrzygotowanieCofniecia::Najnowsza() {
    std::lock_guard lock(fM);
    fNaPozniej = false;
    fPilne = true;
    Odswiez();
    dziennik::Zapisz(dziennik::TCo::Pilna, fNr);
}

void TPrzygotowanieCofniecia::Porzuc() {
    std::unique_ptr<TWermat2> porzucony, pusty;
    {
        std::lock_guard lock(fM);
        porzucony = std::move(fWynik);
        pusty = std::move(fPusty);
        Porzucony();
        fKopia.reset();
        fStan = TStan::Brak;
        Odswiez();
    }
    ZwolnijWTle(std::move(porzucony));
}

void TPrzygotowanieCofniecia::Rozgrzej() {
    std::lock_guard lock(fM);
    Uruchomiony();
}

void TPrzygotowanieCofniecia::Czekaj() {
    std::unique_lock lock(fM);
    fGotowe.wait(lock, [&] { return fStan != TStan::Czeka && fStan != TStan::Buduje; });
}

// The copy read as an undo reads it (the read's session in the history taken off again)
// and calculated whole. Null when the read fails: the undo then reads it and tells why.
std::unique_ptr<TWermat2> TPrzygotowanieCofniecia::Zbuduj(const TWermatKopia& kopia, std::int64_t n,
                                                          std::unique_ptr<TWermat2> k,
                                                          const std::atomic<bool>* poBudowie) {
    try {
        TMemoryStream widok;
        widok.Pokaz(kopia.Dane.Memory(), n);
        // The rounding level is the program's own, set on the main thread: a calculation it
        // changed under, even for a moment (a summary that rounds at its own level and gives
        // the level back), is not kept; the undo then reads and calculates the copy itself.
        const unsigned zmiany = ZmianyZaokraglania;
        k->WczytajNowy(widok);
        dziennik::Zapisz(dziennik::TCo::Odczytana, fNr);
        if (poBudowie) Doczekaj(*poBudowie);
        k->HistZmian().UsunOstatnia();
        k->Przelicz();
        dziennik::Zapisz(dziennik::TCo::Policzona, fNr);
        // The window asks for the error check as soon as the estimate is shown (the colour of
        // its errors button): at 50 000 items it cost more than the rest of the undo.
        SprawdzPrzerwanie();
        k->getPoziomBledow();
        dziennik::Zapisz(dziennik::TCo::Sprawdzona, fNr);
        if (ZmianyZaokraglania != zmiany) k.reset();
    } catch (...) {
        // Mostly a build dropped and stopped midway: the build asked next on this thread
        // does not wait for its free.
        ZwolnijWTle(std::move(k));
    }
    return k;
}

// A restore for later, read alone beside the build before it, calculates once that build is
// done (or once it is the one asked for): the calculation and the check split over the kept
// threads take a third of their time alone (0.1-0.15 s against 0.3-0.9 s at 50 000 items), and
// what is left of the build before is shorter than that. Looked at every few ms: the other
// preparation is another object with its own lock.
void TPrzygotowanieCofniecia::Doczekaj(const std::atomic<bool>& poBudowie) {
    if (!poBudowie || fPilne) return;
    while (poBudowie && !fPilne && !fPrzerwij) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    SprawdzPrzerwanie();
    dziennik::Zapisz(dziennik::TCo::Doczekana, fNr);
}

// A restore for later asked while an opening's bytes are read second (the first undo's
// restore) begins after that read: read beside it, even alone, it took a processor from it on a
// loaded machine, and its heap's first faults with it, and the first undo waited for both.
// Looked at every few ms, as `Doczekaj`.
void TPrzygotowanieCofniecia::Rozpocznij(const std::atomic<bool>* poOtwarciu, bool zBajtow) const {
    while (poOtwarciu && *poOtwarciu && !fPilne && !fPrzerwij)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    dziennik::Zapisz(dziennik::TCo::Poczatek, fNr, zBajtow ? 1 : 0);
}

// The stored bytes read as the opening reads them (its session stays: the opened estimate
// keeps it too), calculated and checked; once a later copy takes it over, made as the opened
// estimate was made since and written as its copy would be.
std::unique_ptr<TWermat2> TPrzygotowanieCofniecia::ZbudujOdOtwarcia(const char* bajty, std::int64_t n,
                                                                    TStreamKind rodzaj, TWermatKopia& zapis,
                                                                    std::unique_ptr<TWermat2> k) {
    try {
        const unsigned zmiany = ZmianyZaokraglania;
        try {
            TWidokRodzaju widok(rodzaj);
            widok.Pokaz(bajty, n);
            k->WczytajNowy(widok);
        } catch (...) {
            std::lock_guard lock(fM);
            fNaBajtach = false;
            Odswiez();
            fGotowe.notify_all();
            throw;
        }
        {
            std::lock_guard lock(fM);
            fNaBajtach = false;
            Odswiez();
        }
        fGotowe.notify_all();
        Odczytany();
        dziennik::Zapisz(dziennik::TCo::Odczytana, fNr);
        k->Przelicz();
        dziennik::Zapisz(dziennik::TCo::Policzona, fNr);
        SprawdzPrzerwanie();
        k->getPoziomBledow();
        dziennik::Zapisz(dziennik::TCo::Sprawdzona, fNr);
        if (ZmianyZaokraglania != zmiany) return nullptr;
        Upodobnij(*k, zapis);
        // As a copy is written (Wermat2_ZapisKopii.h): the bytes of a whole write.
        zapis.Dane.Rezerwuj(n + n / 4);
        k->ZapiszStrumien(zapis.Dane);
        zapis.Dane.SetSize(zapis.Dane.Position());
    } catch (...) {
        ZwolnijWTle(std::move(k));
    }
    return k;
}

// Waits for the copy that takes the build over, then gives the estimate the opened one's
// session (both were read in the same moment, but the date of either is its own read's to the
// millisecond) and the changes made to the opened one since (the window's layout).
void TPrzygotowanieCofniecia::Upodobnij(TWermat2& k, const TWermatKopia& zapis) {
    std::vector<std::function<void(TWermat2&)>> poprawki;
    std::optional<THistZmian::TWpis> sesja;
    {
        std::unique_lock lock(fM);
        fGotowe.wait(lock, [&] { return (fSesja && fKopia.get() != &zapis) || fPrzerwij; });
        SprawdzPrzerwanie();
        poprawki = std::move(fPoprawki);
        sesja = fSesja;
    }
    THistZmian& h = k.HistZmian();
    h.UsunOstatnia();
    h.Dodaj(sesja->Uzytkownik, sesja->Sekundy, sesja->Data);
    for (const auto& zmiana : poprawki) zmiana(k);
}

// Under the lock, a build from an opening done: a later copy took it over, and the restore is
// that copy's only with the same bytes. Otherwise that copy is read and prepared now (false;
// the caller frees `k`).
bool TPrzygotowanieCofniecia::Przejeta(const TWermatKopia& zapis, const std::unique_ptr<TWermat2>& k) {
    fZapis.reset();
    if (k && TeSame(zapis, *fKopia)) {
        fPustyPrzejmujacej.reset();
        return true;
    }
    fPusty = std::move(fPustyPrzejmujacej);
    fRozmiar = Rozmiar(*fKopia);
    fStan = TStan::Czeka;
    Odswiez();
    return false;
}

// Dropped while it was built: freed here, off the user's path (the copy may go with this last
// hold on it), unless another build is asked for already, which must not wait behind an
// estimate nobody takes: the freeing thread has it then.
void TPrzygotowanieCofniecia::Porzucona(std::unique_lock<std::mutex>& lock, std::unique_ptr<TWermat2> k,
                                        std::shared_ptr<const TWermatKopia> kopia) {
    Odswiez();
    const bool dalej = fStan == TStan::Czeka;
    lock.unlock();
    dziennik::Zapisz(dziennik::TCo::Porzucona, fNr, dalej ? 1 : 0);
    if (dalej) ZwolnijWTle(std::move(k));
    k.reset();
    kopia.reset();
    lock.lock();
}

void TPrzygotowanieCofniecia::Petla() {
    const TPrzerwanieBudowy przerwanie(fPrzerwij);
    std::vector<std::unique_ptr<char[]>> zapas = ZapasSterty(fZadana);
    std::unique_lock lock(fM);
    for (;;) {
        fPraca.wait(lock, [this] { return fKoniec || fStan == TStan::Czeka; });
        if (fKoniec) break;
        std::shared_ptr<const TWermatKopia> kopia = fKopia;
        std::unique_ptr<TWermat2> k = std::move(fPusty);
        const std::int64_t n = fRozmiar;
        const std::shared_ptr<const std::atomic<bool>> poBudowie = std::move(fPoBudowie);
        const std::shared_ptr<const std::atomic<bool>> poOtwarciu = std::move(fPoOtwarciu);
        const std::shared_ptr<TWermatKopia> zapis = fZapis;
        const char* bajty = std::exchange(fBajty, nullptr);
        const TStreamKind rodzaj = fRodzaj;
        fStan = TStan::Buduje;
        fCzyta = true;
        fOdczytany = false;
        fNaBajtach = bajty != nullptr;
        fPrzerwij = false;
        lock.unlock();
        Rozpocznij(poOtwarciu.get(), bajty != nullptr);
        zapas.clear();
        {
            // A restore for later reads alone at once while the one before it is built
            // (`Doczekaj`): split, it took the kept threads from the one an undo waits for first.
            // Otherwise it comes first to them: refused them, a calculation alone took 3x longer.
            // The other preparation is another object with its own lock: only its flag is read.
            const auto sama = [&] { return poBudowie && *poBudowie && !fPilne; };
            const watki::TSam sam(sama);
            const watki::TPierwszy pierwszy([&] { return !sama(); });
            k = bajty ? ZbudujOdOtwarcia(bajty, n, rodzaj, *zapis, std::move(k))
                      : Zbuduj(*kopia, n, std::move(k), poBudowie.get());
        }
        lock.lock();
        fCzyta = false;
        if (fStan == TStan::Buduje && zapis && fZapis == zapis && fKopia != zapis) {
            if (!Przejeta(*zapis, k)) {
                lock.unlock();
                k.reset();
                lock.lock();
                continue;
            }
            kopia = fKopia;
        }
        if (fStan == TStan::Buduje && fKopia == kopia) {
            fWynik = std::move(k);
            fStan = fWynik ? TStan::Gotowe : TStan::Blad;
            Odswiez();
            dziennik::Zapisz(dziennik::TCo::Gotowa, fNr, fWynik ? 1 : 0);
            fGotowe.notify_all();
        } else {
            Porzucona(lock, std::move(k), std::move(kopia));
        }
        lock.unlock();
        // The blocks this thread freed serve the builds of the main thread.
        pula::OddajWspolnym();
        lock.lock();
    }
}

}  // namespace lurax
