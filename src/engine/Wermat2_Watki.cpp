#include "engine/Wermat2_Watki.h"

#include "engine/WermatMgr_Dziennik.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace lurax::watki {

namespace {

// Kept few: the parts wait on memory more than on the processor, and the machine is the
// user's, with other work on it.
constexpr int kNajwiecejCzesci = 4;

struct TPulaWatkow {
    std::mutex m;
    std::condition_variable praca, koniec, wolna;
    const std::function<void(int)>* zadanie = nullptr;
    int czesci = 0;    // of the operation being run; 0 between operations
    int nastepna = 0;  // the next part not yet taken
    int zostalo = 0;   // parts not yet ended
    std::exception_ptr blad;
    bool zajeta = false;
    std::thread::id wlasciciel;  // the caller that holds them
    int watkow = 0;
};

// Takes the next part while there is one; true when it ran one.
bool WezCzesc(TPulaWatkow& p, std::unique_lock<std::mutex>& lock) {
    if (p.nastepna >= p.czesci) return false;
    const int i = p.nastepna++;
    const std::function<void(int)>& zadanie = *p.zadanie;
    lock.unlock();
    std::exception_ptr blad;
    try {
        zadanie(i);
    } catch (...) {
        blad = std::current_exception();
    }
    lock.lock();
    if (blad && !p.blad) p.blad = blad;
    if (--p.zostalo == 0) p.koniec.notify_all();
    return true;
}

void Petla(TPulaWatkow& p) {
    std::unique_lock lock(p.m);
    for (;;) {
        p.praca.wait(lock, [&] { return p.nastepna < p.czesci; });
        WezCzesc(p, lock);
    }
}

// Never destroyed: the threads wait on it until the process ends, after static destructors.
TPulaWatkow& Pula() {
    static TPulaWatkow* pula = [] {
        auto* p = new TPulaWatkow;
        const int rdzeni = static_cast<int>(std::thread::hardware_concurrency());
        const int watkow = std::min(rdzeni, kNajwiecejCzesci) - 1;
        for (int i = 0; i < watkow; ++i) {
            try {
                std::thread([p] { Petla(*p); }).detach();
                ++p->watkow;
            } catch (const std::system_error&) {
                break;  // what started serves; none, and the callers work alone
            }
        }
        return p;
    }();
    return *pula;
}

thread_local const TSam* tSam = nullptr;
thread_local const TPierwszy* tPierwszy = nullptr;

}  // namespace

TSam::TSam(std::function<bool()> dopoki) : fDopoki(std::move(dopoki)), fPoprzedni(std::exchange(tSam, this)) {}

TSam::~TSam() { tSam = fPoprzedni; }

bool Sam() { return tSam && (!tSam->fDopoki || tSam->fDopoki()); }

int Rownolegle() { return Sam() ? 1 : Pula().watkow + 1; }

TPierwszy::TPierwszy(std::function<bool()> dopoki)
    : fDopoki(std::move(dopoki)), fPoprzedni(std::exchange(tPierwszy, this)) {}

TPierwszy::~TPierwszy() { tPierwszy = fPoprzedni; }

bool Pierwszy() { return tPierwszy && (!tPierwszy->fDopoki || tPierwszy->fDopoki()); }

bool Wolne() {
    TPulaWatkow& p = Pula();
    std::lock_guard lock(p.m);
    return p.watkow > 0 && !p.zajeta;
}

namespace {

// Hands the parts to the kept threads; false when another operation holds them, unless this
// caller comes first: it waits for that operation then. Never for its own operation (a part
// run by the caller that asks for the threads again).
bool Zajmij(TPulaWatkow& p, int czesci, const std::function<void(int)>& czesc) {
    const std::thread::id ja = std::this_thread::get_id();
    {
        std::unique_lock lock(p.m);
        if (p.zajeta && p.wlasciciel == ja) return false;
        const bool czeka = p.zajeta && Pierwszy();
        if (czeka) {
            p.wolna.wait(lock, [&] { return !p.zajeta; });
        } else if (p.zajeta) {
            dziennik::Zapisz(dziennik::TCo::Watki, dziennik::kWatki, 0);
            return false;
        }
        dziennik::Zapisz(dziennik::TCo::Watki, dziennik::kWatki, czeka ? 3 : 1);
        p.zajeta = true;
        p.wlasciciel = ja;
        p.zadanie = &czesc;
        p.czesci = czesci;
        p.nastepna = 0;
        p.zostalo = czesci;
        p.blad = nullptr;
    }
    p.praca.notify_all();
    return true;
}

// The caller takes the parts none has taken, waits for the others and frees the threads;
// the error of a part, if one failed.
std::exception_ptr Dokoncz(TPulaWatkow& p) {
    std::unique_lock lock(p.m);
    while (WezCzesc(p, lock)) {}
    p.koniec.wait(lock, [&] { return p.zostalo == 0; });
    p.czesci = p.nastepna = 0;
    p.zadanie = nullptr;
    p.zajeta = false;
    p.wlasciciel = {};
    p.wolna.notify_all();
    dziennik::Zapisz(dziennik::TCo::Watki, dziennik::kWatki, 2);
    return std::exchange(p.blad, nullptr);
}

}  // namespace

bool Rozloz(int czesci, const std::function<void(int)>& czesc) {
    TPulaWatkow& p = Pula();
    if (czesci <= 0) return true;
    if (p.watkow == 0 || Sam() || !Zajmij(p, czesci, czesc)) return false;
    // The caller takes parts as well (the first at least, unless a kept thread was quicker).
    if (std::exception_ptr blad = Dokoncz(p)) std::rethrow_exception(blad);
    return true;
}

bool Obok(const std::function<void()>& wlasna, int czesci, const std::function<void(int)>& czesc) {
    TPulaWatkow& p = Pula();
    if (p.watkow == 0 || czesci <= 0 || Sam() || !Zajmij(p, czesci, czesc)) return false;
    // The parts read what the caller's stack holds: they end before anything is thrown.
    std::exception_ptr wlasnyBlad;
    try {
        wlasna();
    } catch (...) {
        wlasnyBlad = std::current_exception();
    }
    const std::exception_ptr blad = Dokoncz(p);
    if (wlasnyBlad) std::rethrow_exception(wlasnyBlad);
    if (blad) std::rethrow_exception(blad);
    return true;
}

}  // namespace lurax::watki
