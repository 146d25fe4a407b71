/*
 * Runs norm searches on one worker thread and passes their outcome to the main thread. A request
 * overwrites the single waiting slot and raises a counter; the worker copies both under the lock
 * and compares its number with the counter between rows and steps. Start, results and errors are
 * queued as calls that check the number once more when they run. The shared state is held by the
 * window's object, the worker and the queued calls alike, so a late call still finds it after the
 * object is gone.
 */
#include "knr/KnrSearchThread.h"

#include "catalogs/zb_net.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/WatekPracy.h"
#include "core/ext_Tekst.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace lurax {

struct TKnrSearchThread::TStan {
    // Held by reference and used on the worker, so the row source must outlive the thread.
    IWierszeSzukania& rows;
    TZdarzenia events;
    std::mutex mutex;
    std::condition_variable wake;
    bool pending = false;
    TZlecenieSzukania request;
    // Atomic because the worker reads it between rows without taking the mutex.
    std::atomic<unsigned> newest{0};  // number of the newest request or cancel
    std::atomic<bool> ended{false};
    std::thread worker;

    TStan(IWierszeSzukania& r, TZdarzenia e) : rows(r), events(std::move(e)) {}

    bool Stale(unsigned number) const { return ended || newest != number; }
    void Post(std::shared_ptr<TStan> self, unsigned number, std::function<void(TStan&)> step);
    void Run(std::shared_ptr<TStan> self);
    std::vector<std::string> Szukaj(const TZlecenieSzukania& r, unsigned number);
};

void TWierszeZapytan::Wykonaj(const std::string& sql, const std::function<bool(const std::string&)>& row) {
    // The whole answer is fetched before the first row is handed on, so a callback returning false
    // saves the remaining rows but not the wait for the server.
    auto answer = source_.Wykonaj(sql, false, false);
    if (!answer) throw Exception("Brak odpowiedzi serwera"_cp);
    if (answer->Blad) throw Exception(answer->TekstBledu);
    for (const auto& cells : answer->Dane) {
        std::string text;
        for (std::size_t i = 0; i < cells.size() && i < answer->Kolumny.size(); ++i) {
            std::string cell = cells[i].value_or("");
            // Padding keeps every field at its place; a blank variant must not shift the symbol.
            auto width = static_cast<std::size_t>(std::max(answer->Kolumny[i].Rozmiar, 0));
            // A null cell has become an empty text and is filled to full width here; a longer cell
            // is not cut.
            if (cell.size() < width) cell.append(width - cell.size(), ' ');
            text += cell;
        }
        if (!row(text)) return;
    }
}

void TKnrSearchThread::TStan::Post(std::shared_ptr<TStan> self, unsigned number, std::function<void(TStan&)> step) {
    if (!events.DoWatkuGlownego) return;
    events.DoWatkuGlownego([self = std::move(self), number, step = std::move(step)] {
        // Checked when the call runs, not when it is queued: a newer request or the shutdown may
        // come in between.
        if (!self->Stale(number)) step(*self);
    });
}

std::vector<std::string> TKnrSearchThread::TStan::Szukaj(const TZlecenieSzukania& r, unsigned number) {
    // Sets drop duplicates across the steps and return the rows sorted, which keeps equal symbols
    // together.
    std::set<std::string> found, keys;
    bool stopped = false;
    auto into = [&](std::set<std::string>& list, bool trim) {
        // trim is copied because the parameter is gone once `into` has returned; the list itself
        // lives on in the method.
        return [&, trim](const std::string& row) {
            // Sets the flag and returns false in one expression, which ends the statement's rows
            // and lets the batch loop skip the rest.
            if (Stale(number)) return !(stopped = true);
            list.insert(trim ? BezSpacjiNaKoncu(row) : row);
            return true;
        };
    };
    for (const auto& step : PlanSzukania(r.Zakres, r.Tryb, r.Tekst, r.Ograniczenie)) {
        auto& list = step.Cel == TKrokSzukania::Pomocnicze ? keys : found;
        bool trim = step.Cel == TKrokSzukania::Pomocnicze;
        // A step with Klucze runs over the keys gathered so far, so the auxiliary steps must come
        // before it in the plan.
        if (!step.Klucze) rows.Wykonaj(step.Sql, into(list, trim));
        else
            for (const auto& batch : PaczkiKluczy({keys.begin(), keys.end()}))
                if (!stopped) rows.Wykonaj(SqlPaczki(step, batch), into(list, trim));
        if (stopped || Stale(number)) return {};
    }
    return {found.begin(), found.end()};
}

void TKnrSearchThread::TStan::Run(std::shared_ptr<TStan> self) {
    for (;;) {
        TZlecenieSzukania r;
        unsigned number = 0;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return pending || ended; });
            if (ended) return;
            r = request;
            pending = false;
            // Read under the same lock as the request, so the number belongs to exactly this copy.
            number = newest;
        }
        // A cancel ends here; its higher number has already made the earlier search stale.
        if (r.Tryb == 0) continue;
        Post(self, number, [](TStan& s) {
            if (s.events.PoczatekSzukania) s.events.PoczatekSzukania();
        });
        try {
            auto found = Szukaj(r, number);
            if (Stale(number)) continue;
            Post(self, number, [found = std::move(found), text = r.Tekst](TStan& s) {
                if (s.events.WynikiSzukania) s.events.WynikiSzukania(found, text);
            });
        } catch (const std::exception& e) {
            // An error from an outdated search is dropped by the same number check as its results.
            Post(self, number, [message = std::string(e.what())](TStan& s) {
                if (s.events.PokazBlad) s.events.PokazBlad(message);
            });
        }
    }
}

TKnrSearchThread::TKnrSearchThread(IWierszeSzukania& rows, TZdarzenia events)
    : stan_(std::make_shared<TStan>(rows, std::move(events))) {
    // Started in the body, when the state the worker uses is complete.
    stan_->worker = std::thread([s = stan_] { s->Run(s); });
}

TKnrSearchThread::~TKnrSearchThread() {
    {
        std::lock_guard lock(stan_->mutex);
        // Set under the mutex so the worker can't test its condition, miss the flag and then sleep
        // through the notification.
        stan_->ended = true;
    }
    stan_->wake.notify_all();
    DolaczWatek(stan_->worker);
}

void TKnrSearchThread::ZlecSzukanie(TZlecenieSzukania request) {
    {
        std::lock_guard lock(stan_->mutex);
        stan_->request = std::move(request);
        stan_->pending = true;
        // Raised together with the new request; a search still running sees the difference at its
        // next check, and a request not yet taken is replaced.
        ++stan_->newest;
    }
    stan_->wake.notify_all();
}

// An empty request has Tryb 0, so it raises the number and starts nothing.
void TKnrSearchThread::PrzerwijSzukanie() { ZlecSzukanie({}); }

}  // namespace lurax
