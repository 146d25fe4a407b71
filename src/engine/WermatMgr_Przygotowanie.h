// Undo restores made ready ahead of time. An undo reads its copy into a new estimate, and
// that estimate then needs a whole calculation before anything can be drawn: at 50 000
// items the read and the calculation took 0.2 s together, every time. From the moment the
// copy is taken (or the window's first idle time), a thread of its own reads the newest copy
// into a new estimate, calculates it and checks it for errors (which the window shows at
// once); the undo then swaps that estimate in, calculated and checked, instead of reading,
// calculating and checking. The values and the errors are those of a fresh calculation and
// check because they are ones, of the same bytes.
//
// One preparation at a time, of one copy: asking for another drops the first (an estimate
// being built when dropped is freed once built). The manager keeps three of them (the newest
// copy's restore, the next step's, and a second restore of the newest copy). An undo waits
// for its copy's preparation, unless that has not begun because the thread is still reading
// or calculating a copy dropped before: then it reads the copy itself rather than wait for
// both (and calculates it: an undo gives a calculated estimate either way). A build dropped
// while it runs stops at its next group (Wermat2_Przerwanie.h): the user who undoes a step
// just after it drops the preparation begun for the next step, and the restore that stands
// for the next step then waited for the rest of that build (0.1-0.2 s at 50 000 items)
// before its own began.
// The preparing thread holds the copy (shared) and reads its bytes where they lie, through a
// view with a position of its own (two preparations and the main thread may read one copy at
// once); a copy must not be changed while it is prepared. Copying the bytes first cost fresh
// memory in the first restores of a process, and a dropped build could not stop within it.
//
// The first copy of a process had the least time: it was written in the window's first idle
// time and read, calculated and checked only then, while the first step was already coming.
// An estimate being opened from the store's bytes is therefore read from them a second time,
// beside the opening, calculated and checked. The first copy taken after (the idle time's or
// the step's) takes that restore over (`Przejmij`): the thread then makes to it what was made
// to the opened estimate since (its session's date, the window's layout), writes it as its
// copy would be and compares the bytes; only when they differ does it read that copy itself.
//
// Threads: an object is used by the thread of its manager (the main thread). The preparing
// thread reads, calculates and writes an estimate that is reachable from nowhere else until
// it is taken (`TWermat2::WczytajNowy`), the model's pool, the copy's bytes and, from an
// opening, the store's bytes and the copy it writes; nothing else.
#pragma once

#include "core/Classes.h"
#include "engine/Wermat2_Obiekty_HistZmian.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lurax {

class TWermat2;
class TWermatKopia;

class TPrzygotowanieCofniecia {
public:
    TPrzygotowanieCofniecia();
    // Waits for the estimate being built and frees whatever is prepared.
    ~TPrzygotowanieCofniecia();
    TPrzygotowanieCofniecia(const TPrzygotowanieCofniecia&) = delete;
    TPrzygotowanieCofniecia& operator=(const TPrzygotowanieCofniecia&) = delete;

    // Prepares the restore of `kopia` into `pusty`, an estimate just made on this thread and
    // changed in nothing since; whatever else was prepared is dropped. False when no thread
    // could be started (nothing is prepared then). With `poBudowie` (another preparation's
    // `Buduje`) it is a restore for later: its build begins at once and reads alone, without
    // the kept threads, while that flag is set, then calculates once it is clear (or once it
    // is asked for first, `Wez`, or made the newest copy's, `Najnowsza`), so as not to slow
    // the one an undo may ask for next. With `poOtwarciu` (another preparation's `Otwiera`)
    // it begins only once that flag is clear (or once it is asked for first).
    bool Zacznij(std::shared_ptr<TWermatKopia> kopia, std::unique_ptr<TWermat2> pusty,
                 std::shared_ptr<const std::atomic<bool>> poBudowie = nullptr,
                 std::shared_ptr<const std::atomic<bool>> poOtwarciu = nullptr);
    // Prepares the restore an estimate being opened from `n` bytes at `bajty` (read as from a
    // stream of `rodzaj`) will need at its first step: they are read into `pusty`, calculated
    // and checked; once a later copy takes it over (`Przejmij`), the opened estimate's session
    // and changes (`Popraw`) are made to it, and it is written into `kopia` (empty until then)
    // as a copy is written, to be compared with that copy. The bytes stay unchanged and alive
    // until `PuscBajty`; `kopia` is the thread's to write. Whatever else was prepared is
    // dropped.
    bool ZacznijOdOtwarcia(const char* bajty, std::int64_t n, TStreamKind rodzaj, std::shared_ptr<TWermatKopia> kopia,
                           std::unique_ptr<TWermat2> pusty);
    // The opened estimate's own session in its change history (the date it was opened at):
    // the thread gives it to the estimate it builds from the same bytes before it writes the
    // copy, which the opened estimate's copies must match byte for byte.
    void SesjaOtwarcia(const THistZmian::TWpis& sesja);
    // A change made to the opened estimate (its display flags), made to the estimate built
    // from its bytes too before its copy is written.
    void Popraw(std::function<void(TWermat2&)> zmiana);
    // `kopia`, a copy taken later, takes over the preparation begun from an opening: the
    // thread writes its own copy then and compares the bytes, and should they differ reads
    // `kopia` into `pusty` and prepares it. False when nothing from an opening is prepared.
    bool Przejmij(std::shared_ptr<TWermatKopia> kopia, std::unique_ptr<TWermat2> pusty);
    // Returns once the thread no longer reads an opening's bytes (dropping that build when it
    // does): the caller is about to change or free them.
    void PuscBajty();
    // Set while a restore not for later is asked for and not yet built (any thread may look);
    // one from an opening until it is built whole (its copy written once a later one takes it
    // over), or dropped.
    std::shared_ptr<const std::atomic<bool>> Buduje() const { return fBuduje; }
    // Set while an opening's bytes are to be read or being read (any thread may look).
    std::shared_ptr<const std::atomic<bool>> Otwiera() const { return fOtwiera; }
    // The restore asked for is now the newest copy's (a restore for later taken over by a
    // step): it no longer waits for another, and one for later asked after it waits for it.
    void Najnowsza();
    // Whether `kopia` is prepared or being prepared.
    bool Przygotowuje(const TWermatKopia& kopia) const;
    // Whether the thread is reading or calculating a copy, or has one waiting.
    bool Zajete() const;
    // The estimate prepared from `kopia` into one made with `symbol`, read and calculated,
    // waited for while it is being built; null when another copy or none is prepared, when
    // the thread is still reading a dropped copy, or when its read failed: the caller then
    // reads the copy itself. A restore for later waited for is one no longer: its flag
    // (`Buduje`) holds back one for later asked after it, and its thread comes first to the
    // kept threads (`watki::TPierwszy`), as the newest copy's does.
    std::unique_ptr<TWermat2> Wez(const TWermatKopia& kopia, const std::string& symbol);
    // Drops whatever is prepared; an estimate being built is freed once built.
    void Porzuc();
    // Starts the thread ahead of its first build: until a build is asked for, it takes and
    // touches the memory a build takes beside the pool's and lets it go as that build begins.
    void Rozgrzej();
    // Returns once the preparation asked for last is done (for tests and benchmarks).
    void Czekaj();

private:
    enum class TStan { Brak, Czeka, Buduje, Gotowe, Blad };

    void Petla();
    // Under the lock: what was asked before is dropped; a build running stops soon.
    void Porzucony();
    // Under the lock: the thread runs, started now if it was not.
    bool Uruchomiony();
    // Under the lock: `fBuduje` from the state.
    void Odswiez();
    // The build's copy is read (its calculation and check may follow beside another read).
    void Odczytany();
    // `poBudowie`: the flag of the build before a restore for later.
    std::unique_ptr<TWermat2> Zbuduj(const TWermatKopia& kopia, std::int64_t n, std::unique_ptr<TWermat2> k,
                                     const std::atomic<bool>* poBudowie);
    // Returns once `poBudowie` is clear or this build is asked for (`fPilne`); throws when it
    // is dropped meanwhile.
    void Doczekaj(const std::atomic<bool>& poBudowie);
    std::unique_ptr<TWermat2> ZbudujOdOtwarcia(const char* bajty, std::int64_t n, TStreamKind rodzaj,
                                               TWermatKopia& zapis, std::unique_ptr<TWermat2> k);
    // The build of `kopia` asked for; from an opening's bytes when `bajty` is set.
    bool Zadaj(std::shared_ptr<TWermatKopia> kopia, std::unique_ptr<TWermat2> pusty,
               std::shared_ptr<const std::atomic<bool>> poBudowie, std::shared_ptr<const std::atomic<bool>> poOtwarciu,
               std::int64_t rozmiar, const char* bajty, TStreamKind rodzaj);
    // The build begins (in the journal; from an opening's bytes when `zBajtow`), once
    // `poOtwarciu` is clear, or this build is asked for or dropped.
    void Rozpocznij(const std::atomic<bool>* poOtwarciu, bool zBajtow) const;
    void Upodobnij(TWermat2& k, const TWermatKopia& zapis);
    bool Przejeta(const TWermatKopia& zapis, const std::unique_ptr<TWermat2>& k);
    // Under the lock: an opening's build, done or not, is dropped.
    void BezOtwarcia();
    // Under `lock` (let go meanwhile): `k`, built from `kopia`, was dropped while it was built.
    void Porzucona(std::unique_lock<std::mutex>& lock, std::unique_ptr<TWermat2> k,
                   std::shared_ptr<const TWermatKopia> kopia);

    mutable std::mutex fM;
    std::condition_variable fPraca, fGotowe;
    std::shared_ptr<const TWermatKopia> fKopia;
    std::unique_ptr<TWermat2> fPusty, fWynik;
    std::int64_t fRozmiar = 0;
    std::string fSymbol;
    TStan fStan = TStan::Brak;
    bool fKoniec = false;
    // The thread is reading and calculating a copy (perhaps one dropped since); after that it
    // only frees what was dropped and hands its blocks back, which an undo waits for.
    bool fCzyta = false;
    // The build running has read its copy.
    bool fOdczytany = false;
    // Set when the copy being read and calculated is dropped; cleared as the next begins.
    std::atomic<bool> fPrzerwij{false};
    // The build asked for reads alone while this flag of another preparation is set and
    // calculates once it is clear (`Zacznij`), unless `fPilne` is; `fBuduje` is this one's
    // own such flag.
    std::shared_ptr<const std::atomic<bool>> fPoBudowie;
    // The build asked for begins only once this flag of another preparation is clear.
    std::shared_ptr<const std::atomic<bool>> fPoOtwarciu;
    bool fNaPozniej = false;
    std::atomic<bool> fPilne{false};
    // From an opening: its bytes, the copy the thread writes (`fKopia` until a later copy
    // takes the preparation over), the estimate that copy reads into should their bytes
    // differ, and whether the thread is reading those bytes.
    const char* fBajty = nullptr;
    TStreamKind fRodzaj = TStreamKind::Memory;
    std::shared_ptr<TWermatKopia> fZapis;
    std::unique_ptr<TWermat2> fPustyPrzejmujacej;
    bool fNaBajtach = false;
    std::optional<THistZmian::TWpis> fSesja;
    std::vector<std::function<void(TWermat2&)>> fPoprawki;
    const std::shared_ptr<std::atomic<bool>> fBuduje = std::make_shared<std::atomic<bool>>(false);
    const std::shared_ptr<std::atomic<bool>> fOtwiera = std::make_shared<std::atomic<bool>>(false);
    // Set once a build is asked for or the thread is to end: the warm-up stops.
    std::atomic<bool> fZadana{false};
    // Its thread's in the journal (WermatMgr_Dziennik.h).
    const int fNr;
    // Last: started once the members above exist, joined before they go.
    std::thread fWatek;
};

}  // namespace lurax
