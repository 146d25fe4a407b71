#include "engine/WermatMgr_Zwalnianie.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Pula.h"
#include "engine/WermatMgr_Dziennik.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace lurax {

namespace {

class TZwalniacz {
public:
    TZwalniacz() = default;
    TZwalniacz(const TZwalniacz&) = delete;
    TZwalniacz& operator=(const TZwalniacz&) = delete;

    // The program's end: what is still queued is freed before the thread is joined, so that
    // nothing leaks and nothing is freed after the memory it lives in went away.
    ~TZwalniacz() {
        {
            std::lock_guard lock(fM);
            fKoniec = true;
        }
        fPraca.notify_all();
        if (fWatek.joinable()) fWatek.join();
    }

    // False when no thread could be started: the caller frees the estimate itself.
    bool Oddaj(std::unique_ptr<TWermat2>& kosztorys) {
        std::lock_guard lock(fM);
        if (!Uruchomiony()) return false;
        fKolejka.push_back(std::move(kosztorys));
        fPraca.notify_one();
        return true;
    }

    // Asks for the pool's store to hold this many empty runs; the thread makes them when it has
    // nothing to free.
    void Przygotuj(std::size_t biegow) {
        std::lock_guard lock(fM);
        if (!Uruchomiony()) return;
        fPrzygotuj = std::max(fPrzygotuj, biegow);
        fPraca.notify_one();
    }

    void Czekaj() {
        std::unique_lock lock(fM);
        fWolny.wait(lock, [this] { return fKolejka.empty() && !fZajety && fPrzygotuj == 0; });
    }

    std::uint64_t Zwolnione() {
        std::lock_guard lock(fM);
        return fZwolnione;
    }

private:
    // Under the lock: the thread runs, started now if it was not (false when it cannot be).
    bool Uruchomiony() {
        return WatekUruchomiony(fWatek, [this] { Petla(); });
    }

    void Petla() {
        std::unique_lock lock(fM);
        for (;;) {
            fPraca.wait(lock, [this] { return fKoniec || !fKolejka.empty() || fPrzygotuj > 0; });
            if (fKolejka.empty() && (fKoniec || fPrzygotuj == 0)) return;
            if (fKolejka.empty()) {
                const std::size_t biegow = std::exchange(fPrzygotuj, 0);
                fZajety = true;
                lock.unlock();
                dziennik::Zapisz(dziennik::TCo::Biegi, dziennik::kZwalniajacy, static_cast<int>(biegow));
                pula::PrzygotujBiegi(biegow);
                dziennik::Zapisz(dziennik::TCo::BiegiGotowe, dziennik::kZwalniajacy);
                lock.lock();
                fZajety = false;
                fWolny.notify_all();
                continue;
            }
            std::unique_ptr<TWermat2> k = std::move(fKolejka.front());
            fKolejka.pop_front();
            fZajety = true;
            lock.unlock();
            dziennik::Zapisz(dziennik::TCo::Zwalnia, dziennik::kZwalniajacy);
            k.reset();
            // The blocks freed here serve the next estimate built on the owner's thread.
            pula::OddajWspolnym();
            dziennik::Zapisz(dziennik::TCo::Zwolnila, dziennik::kZwalniajacy);
            lock.lock();
            fZajety = false;
            ++fZwolnione;
            if (fKolejka.empty()) fWolny.notify_all();
        }
    }

    std::mutex fM;
    std::condition_variable fPraca, fWolny;
    std::deque<std::unique_ptr<TWermat2>> fKolejka;
    bool fZajety = false;
    std::size_t fPrzygotuj = 0;
    bool fKoniec = false;
    std::uint64_t fZwolnione = 0;
    // Last: started once the members above exist, joined before they go.
    std::thread fWatek;
};

TZwalniacz& Zwalniacz() {
    static TZwalniacz z;
    return z;
}

}  // namespace

void ZwolnijWTle(std::unique_ptr<TWermat2> kosztorys) noexcept {
    if (!kosztorys) return;
    // Whatever these hold belongs to this thread: the manager and the window's data sets.
    kosztorys->OnChange = nullptr;
    kosztorys->OnPoliczony = nullptr;
    kosztorys->OnProgress = nullptr;
    for (int z = 0; z < kZbiorowKosztorysu; ++z) kosztorys->setZbior(static_cast<TZbiorKosztorysu>(z), nullptr);
    try {
        if (Zwalniacz().Oddaj(kosztorys)) return;
    } catch (const std::exception&) {
        // No room to queue it, or the lock failed: freed here, as when no thread could be
        // started.
    }
    kosztorys.reset();
}

void PrzygotujPrzywrocenie(std::size_t przywrocen, std::size_t kosztorysow) noexcept {
    const pula::TStanBiegow s = pula::StanBiegow();
    const std::size_t biegow = przywrocen * s.WUzyciu / std::max<std::size_t>(kosztorysow, 1);
    if (s.WZapasie >= biegow) return;
    try {
        Zwalniacz().Przygotuj(biegow);
    } catch (const std::exception&) {
        // Only ahead of time: the restore asks the system itself.
    }
}

void CzekajNaZwolnienia() { Zwalniacz().Czekaj(); }

std::uint64_t ZwolnioneWTle() { return Zwalniacz().Zwolnione(); }

bool WatekUruchomiony(std::thread& watek, std::function<void()> praca) {
    if (watek.joinable()) return true;
    try {
        watek = std::thread(std::move(praca));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

}  // namespace lurax
