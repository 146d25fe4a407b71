#include "engine/WermatMgr_Przygotowanie.h"

#include "core/Classes.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_HistZmian.h"
#include "engine/Wermat2_Przerwanie.h"
#include "engine/Wermat2_Pula.h"
#include "engine/WermatMgr.h"
#include "engine/WermatMgr_Zwalnianie.h"

#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace lurax {

TPrzygotowanieCofniecia::TPrzygotowanieCofniecia() = default;

TPrzygotowanieCofniecia::~TPrzygotowanieCofniecia() {
    {
        std::lock_guard lock(fM);
        fKoniec = true;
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
}

bool TPrzygotowanieCofniecia::Uruchomiony() {
    return WatekUruchomiony(fWatek, [this] { Petla(); });
}

void TPrzygotowanieCofniecia::Odswiez() {
    *fBuduje = !fNaPozniej && (fCzyta || fStan == TStan::Czeka || fStan == TStan::Buduje);
}

bool TPrzygotowanieCofniecia::Zacznij(std::shared_ptr<TWermatKopia> kopia, std::unique_ptr<TWermat2> pusty,
                                      std::shared_ptr<const std::atomic<bool>> poBudowie) {
    std::unique_ptr<TWermat2> porzucony;
    const std::int64_t rozmiar = kopia ? kopia->Dane.Size() : 0;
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
        fPilne = false;
        Odswiez();
    }
    fPraca.notify_one();
    ZwolnijWTle(std::move(porzucony));
    return true;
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
        return nullptr;
    }
    fPilne = true;
    fGotowe.wait(lock, [&] { return fStan != TStan::Czeka && fStan != TStan::Buduje; });
    std::unique_ptr<TWermat2> k = std::move(fWynik);
    fKopia.reset();
    fStan = TStan::Brak;
    Odswiez();
    return k;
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

void TPrzygotowanieCofniecia::Czekaj() {
    std::unique_lock lock(fM);
    fGotowe.wait(lock, [&] { return fStan != TStan::Czeka && fStan != TStan::Buduje; });
}

// The copy read as an undo reads it (the read's session in the history taken off again)
// and calculated whole. Null when the read fails: the undo then reads it and tells why.
std::unique_ptr<TWermat2> TPrzygotowanieCofniecia::Zbuduj(const TWermatKopia& kopia, std::int64_t n,
                                                          std::unique_ptr<TWermat2> k) {
    try {
        TMemoryStream widok;
        widok.Pokaz(kopia.Dane.Memory(), n);
        // The rounding level is the program's own, set on the main thread: a calculation it
        // changed under, even for a moment (a summary that rounds at its own level and gives
        // the level back), is not kept; the undo then reads and calculates the copy itself.
        const unsigned zmiany = ZmianyZaokraglania;
        k->WczytajNowy(widok);
        // The read, on one thread, takes most of the build and most of its new memory; a
        // restore for later may read beside the calculation, which runs on the kept threads.
        *fBuduje = false;
        k->HistZmian().UsunOstatnia();
        k->Przelicz();
        // The window asks for the error check as soon as the estimate is shown (the colour of
        // its errors button): at 50 000 items it cost more than the rest of the undo.
        SprawdzPrzerwanie();
        k->getPoziomBledow();
        if (ZmianyZaokraglania != zmiany) k.reset();
    } catch (...) {
        k.reset();
    }
    return k;
}

void TPrzygotowanieCofniecia::Petla() {
    const TPrzerwanieBudowy przerwanie(fPrzerwij);
    std::unique_lock lock(fM);
    for (;;) {
        fPraca.wait(lock, [this] { return fKoniec || fStan == TStan::Czeka; });
        if (fKoniec) break;
        std::shared_ptr<const TWermatKopia> kopia = fKopia;
        std::unique_ptr<TWermat2> k = std::move(fPusty);
        const std::int64_t n = fRozmiar;
        const std::shared_ptr<const std::atomic<bool>> poBudowie = std::move(fPoBudowie);
        fStan = TStan::Buduje;
        fCzyta = true;
        fPrzerwij = false;
        lock.unlock();
        // Looked at every few ms: the other preparation is another object with its own lock.
        while (poBudowie && *poBudowie && !fPrzerwij && !fPilne)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        k = Zbuduj(*kopia, n, std::move(k));
        lock.lock();
        fCzyta = false;
        if (fStan == TStan::Buduje && fKopia == kopia) {
            fWynik = std::move(k);
            fStan = fWynik ? TStan::Gotowe : TStan::Blad;
            Odswiez();
            fGotowe.notify_all();
        } else {
            // Dropped while it was built: freed here, off the user's path (the copy may go
            // with this last hold on it).
            Odswiez();
            lock.unlock();
            k.reset();
            kopia.reset();
            lock.lock();
        }
        lock.unlock();
        // The blocks this thread freed serve the builds of the main thread.
        pula::OddajWspolnym();
        lock.lock();
    }
}

}  // namespace lurax
