/*
 * Runs a body on its own thread and lets the main thread wait for threads or events while it still
 * serves their calls. Uruchom gives the worker a shared TStan whose event is set once its
 * thread-local objects are gone; Zakoncz waits for that event before it joins. CzekajObslugujac is
 * the common wait, alternating between synchronised calls and short sleeps.
 */
#include "core/WatekPracy.h"

#include "core/MainThread.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace lurax {
namespace {

// Made first on the worker, so destroyed after every thread-local object made later.
struct TKoniecWatku {
    std::function<void()> koniec;
    ~TKoniecWatku() {
        if (koniec) koniec();
    }
};

}  // namespace

TWatekPracy::~TWatekPracy() { Zakoncz(); }

void TWatekPracy::Uruchom(std::function<void()> cialo, std::function<void()> naKoncu) {
    // Assigning to a std::thread that is still joinable would terminate the program, so the
    // previous worker is joined first.
    Zakoncz();
    auto stan = std::make_shared<TStan>();
    stan->naKoncu = std::move(naKoncu);
    stan_ = stan;
    watek_ = std::thread([stan, cialo = std::move(cialo)] {
        thread_local TKoniecWatku koniecWatku;
        koniecWatku.koniec = [stan] {
            // Trwa() turns false at SetEvent, before naKoncu runs. naKoncu must not wait for the
            // main thread: Zakoncz may have reached join by then, where no calls are served.
            std::function<void()> naKoncu = std::move(stan->naKoncu);
            stan->koniec.SetEvent();
            if (naKoncu) naKoncu();
        };
        cialo();
    });
}

bool TWatekPracy::Trwa() const { return watek_.joinable() && stan_ && !stan_->koniec.IsSet(); }

void TWatekPracy::Zakoncz() {
    if (!watek_.joinable()) return;
    if (IsMainThread()) CzekajObslugujac(stan_->koniec, std::chrono::milliseconds::max());
    TBlockingWait znacznik(watek_.get_id());
    watek_.join();
}

bool CzekajObslugujac(TWaitEvent& zdarzenie, std::chrono::milliseconds limit) {
    if (!IsMainThread()) return zdarzenie.WaitFor(limit);
    const int token = zdarzenie.AddWaker([] { NotifyMainThread(); });
    const auto start = std::chrono::steady_clock::now();
    const bool bezLimitu = limit == std::chrono::milliseconds::max();
    while (!zdarzenie.IsSet()) {
        RunSynchronizedCalls();
        // The waker can end a sleep early; otherwise a limit of 500 ms is slept as about 200, 200
        // and 100.
        auto krok = std::chrono::milliseconds(200);
        if (!bezLimitu) {
            const auto minelo =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            if (minelo >= limit) break;
            krok = std::min(krok, limit - minelo);
        }
        WaitForSynchronizedCall([&] { return zdarzenie.IsSet(); }, krok);
    }
    zdarzenie.RemoveWaker(token);
    return zdarzenie.IsSet();
}

namespace {

template <class TWatek>
void DolaczWatekDowolny(TWatek& watek) {
    if (!watek.joinable()) return;
    // A thread cannot join itself, so it is left joinable.
    if (watek.get_id() == std::this_thread::get_id()) return;
    if (!IsMainThread()) {
        TBlockingWait znacznik(watek.get_id());
        watek.join();
        return;
    }
    // A helper joins it, so that the main thread can serve calls while it waits.
    auto koniec = std::make_shared<TWaitEvent>();
    // The reference to watek stays valid because pomocnik is joined before this function returns.
    std::thread pomocnik([&watek, koniec] {
        {
            TBlockingWait znacznik(watek.get_id());
            watek.join();
        }
        koniec->SetEvent();
    });
    CzekajObslugujac(*koniec, std::chrono::milliseconds::max());
    pomocnik.join();
}

}  // namespace

void DolaczWatek(std::thread& watek) { DolaczWatekDowolny(watek); }
void DolaczWatek(std::jthread& watek) { DolaczWatekDowolny(watek); }

}  // namespace lurax
