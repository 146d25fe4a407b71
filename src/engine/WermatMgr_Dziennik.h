// A journal of the undo's work off the main thread: when each restore was asked for, began,
// was read, calculated and checked, taken or dropped; when the freeing thread freed an
// estimate or made runs of the pool ready; which thread took the kept threads (Wermat2_Watki.h)
// or was refused them. A slow undo is rare (one in tens at 50 000 items)
// and depends on what the other threads were doing at that moment; a benchmark that catches
// one prints the entries around it instead of being rerun with clocks.
//
// Off unless a caller turns it on: then each entry costs a clock read, the thread's and the
// process's page-fault counts and the thread's wait for a processor (one small read of the
// scheduler's count), and a place in a ring of the latest entries.
//
// Threads: any thread writes, under the journal's own lock.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lurax::dziennik {

enum class TCo : std::uint8_t {
    Zadana,      // a restore asked for (`arg` 1: for later)
    Przejeta,    // a restore from an opening taken over by a copy
    Poczatek,    // its build begins (alone while the one before it is built, if for later)
    Odczytana,   // its copy read
    Doczekana,   // a restore for later, read alone: the build before it is done (or it is urgent)
    Policzona,   // calculated
    Sprawdzona,  // checked for errors
    Gotowa,      // handed over as ready (`arg` 0: the build failed)
    Porzucona,   // built, but dropped while it was (`arg` 1: freed elsewhere, another is asked)
    Pilna,       // asked for by an undo or made the newest copy's, no longer for later
    Wez,         // an undo asks for it (`arg`: its state, 0 none .. 4 failed)
    Wzieta,      // the undo has it (`arg` 0: the undo reads the copy itself)
    Zwalnia,     // the freeing thread begins to free an estimate
    Zwolnila,    // and is done
    Biegi,       // it begins to make runs of the pool ready (`arg`: how many)
    BiegiGotowe,
    Znacznik,  // the caller's own mark (`arg` its own)
    Watki,     // the kept threads (`arg` 0: refused, held by another; 1 taken; 2 let go; 3 taken
               // after waiting for them, the caller comes first), by the writing thread
};

struct TWpis {
    std::int64_t Ns = 0;  // steady clock
    int Kto = 0;          // kGlowny, kZwalniajacy or a restore's thread's number (from 1)
    long Watek = 0;       // the writing thread's system id
    TCo Co = TCo::Znacznik;
    int Arg = 0;
    long BledyWatku = 0;            // the writing thread's page faults so far
    long BledyProcesu = 0;          // the process's
    std::int64_t BezProcesora = 0;  // ns the writing thread waited, ready, for a processor so far
    std::size_t ZSystemu = 0;       // runs of the pool taken from the system so far
};

constexpr int kGlowny = 0, kZwalniajacy = -1, kWatki = -2;  // kWatki: the kept threads' entries

inline std::atomic<bool> gWlaczony{false};

inline bool Wlaczony() { return gWlaczony.load(std::memory_order_relaxed); }
void Wlacz(bool wlacz);
void Zapisz(TCo co, int kto, int arg = 0);
// A number for a restore's thread, once per thread object.
int NowyNumer();
// The latest entries, oldest first (at most the ring's size).
std::vector<TWpis> Wpisy();
const char* Nazwa(TCo co);

}  // namespace lurax::dziennik
