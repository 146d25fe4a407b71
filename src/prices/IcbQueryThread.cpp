/*
 * Runs one price query on its own thread and collects the items for the owner. The constructor
 * fills a shared TStan and starts the thread; Wykonaj opens the query, Czytaj reads the items, and
 * the end is then flagged, waiters are woken and koniec is called. The owner waits or polls for
 * that flag before it takes the error and the results. Stopping is a request that the reading loop
 * checks between items.
 */
#include "prices/IcbQueryThread.h"

#include "core/CpLiteral.h"
#include "core/WatekPracy.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <typeinfo>

namespace lurax {

// What the thread and its owner share; the thread keeps it alive after being let go.
struct TIcbQueryThread::TStan {
    std::shared_ptr<IIcbComm> klient;
    int polaczenie = 0;
    TKryteriaIcb kryteria;
    TPostep postep;
    TKoniec koniec;
    // The thread writes blad, znalezione and wyniki without the lock. The owner may read them once
    // it has seen zakonczony true under m, which orders those writes before its reads.
    std::string blad;
    int znalezione = 0;
    TListaIcb wyniki;
    std::mutex m;
    std::condition_variable cv;
    bool zakonczony = false;

    void Wykonaj(std::stop_token stop);
    void Czytaj(std::stop_token stop);
};

namespace {

// The class name of an exception as the error text shows it ("EIcbError").
std::string NazwaKlasy(const std::exception& e) {
    if (dynamic_cast<const EIcbNoRec*>(&e)) return "EIcbNoRec";
    if (dynamic_cast<const EIcbError*>(&e)) return "EIcbError";
    if (dynamic_cast<const EIcbDLLError*>(&e)) return "EIcbDLLError";
    if (dynamic_cast<const std::bad_alloc*>(&e)) return "EOutOfMemory";
    return "Exception";
}

}  // namespace

void TIcbQueryThread::TStan::Wykonaj(std::stop_token stop) {
    // An exception leaving the thread function would end the program through std::terminate, so a
    // failed query becomes text in blad.
    try {
        const TIcbRekordZapytania zapytanie =
            RekordZapytania(kryteria.Nazwa, kryteria.Symbol, kryteria.Materialy, kryteria.Producent);
        const int kod = klient->ICBRMSOpenQuery(polaczenie, zapytanie, znalezione, stop);
        std::string tekst;
        if (!KodIcb(*klient, kod, tekst)) {
            blad = tekst;
        } else if (kod == 0) {
            Czytaj(stop);
        }
    } catch (const std::exception& e) {
        blad = NazwaKlasy(e) + "\r" + e.what();
    } catch (...) {
        blad = "Nieokreślony błąd (TIcbQueryThread)"_cp;
    }
}

void TIcbQueryThread::TStan::Czytaj(std::stop_token stop) {
    // The query is closed however the reading ends.
    struct TZamknij {
        IIcbComm& k;
        ~TZamknij() { k.ICBRMSCloseQuery(); }
    } zamknij{*klient};
    if (!stop.stop_requested() && postep) postep(0);
    auto ostatni = std::chrono::steady_clock::now();
    TIcbRekordElementu element;
    TIcbRekordDostawcy dostawca;
    int i = 0;
    // A stop request ends the loop with the items read so far kept and no error set.
    for (; i < znalezione && !stop.stop_requested(); ++i) {
        element.Wyczysc();
        const int kod = klient->ICBRMSReadQuery(element, dostawca);
        std::string tekst;
        if (!KodIcb(*klient, kod, tekst)) {
            blad = tekst;
            return;
        }
        wyniki.push_back(std::make_unique<TMyIcbRMS>(TMyIcbRMS::ZRekordu(element)));
        const auto teraz = std::chrono::steady_clock::now();
        if (teraz - ostatni >= OdstepPostepu && postep) {
            ostatni = teraz;
            // Widened before the multiplication so that large counts do not overflow int. The
            // first of 3 items gives 33.
            postep(static_cast<int>(static_cast<long long>(i + 1) * 100 / znalezione));
        }
    }
    if (!stop.stop_requested() && znalezione > 0 && postep)
        postep(static_cast<int>(static_cast<long long>(i) * 100 / znalezione));
}

TIcbQueryThread::TIcbQueryThread(std::shared_ptr<IIcbComm> klient, int polaczenie, TKryteriaIcb kryteria,
                                 TPostep postep, TKoniec koniec)
    : stan_(std::make_shared<TStan>()) {
    // Set before the thread starts, so that a ZwolnijIcb during the query keeps the client alive.
    UstawNieZwalniaj(true);
    stan_->klient = std::move(klient);
    stan_->polaczenie = polaczenie;
    stan_->kryteria = std::move(kryteria);
    stan_->postep = std::move(postep);
    stan_->koniec = std::move(koniec);
    // The thread holds the state by shared pointer and does not touch this object, which may be
    // gone after Porzuc.
    watek_ = std::jthread([stan = stan_](std::stop_token stop) {
        stan->Wykonaj(stop);
        {
            std::lock_guard<std::mutex> l(stan->m);
            stan->zakonczony = true;
        }
        stan->cv.notify_all();
        // Called with the lock released, so koniec may ask Zakonczony without a deadlock. Waiters
        // may already be running by then.
        if (stan->koniec) stan->koniec();
    });
}

TIcbQueryThread::~TIcbQueryThread() {
    if (porzucony_) return;
    watek_.request_stop();
    DolaczWatek(watek_);
}

void TIcbQueryThread::Terminate() { watek_.request_stop(); }
bool TIcbQueryThread::Terminated() const { return watek_.get_stop_token().stop_requested(); }

bool TIcbQueryThread::Zakonczony() const {
    std::lock_guard<std::mutex> l(stan_->m);
    return stan_->zakonczony;
}

bool TIcbQueryThread::CzekajNaKoniec(std::chrono::milliseconds czas) {
    std::unique_lock<std::mutex> l(stan_->m);
    // The predicate covers both a thread that ended before the wait and spurious wake-ups.
    return stan_->cv.wait_for(l, czas, [this] { return stan_->zakonczony; });
}

void TIcbQueryThread::Porzuc() {
    watek_.request_stop();
    // detach throws on a thread that is not joinable, so a second call must skip it.
    if (watek_.joinable()) watek_.detach();
    porzucony_ = true;
}

const std::string& TIcbQueryThread::Blad() const { return stan_->blad; }
int TIcbQueryThread::Znalezione() const { return stan_->znalezione; }

void TIcbQueryThread::PrzekazWyniki(TListaIcb& lista) {
    lista.reserve(lista.size() + stan_->wyniki.size());
    for (auto& e : stan_->wyniki) lista.push_back(std::move(e));
    // The moved-from pointers left behind are null; clearing them means a second call adds
    // nothing.
    stan_->wyniki.clear();
}

}  // namespace lurax
