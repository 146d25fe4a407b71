// A worker thread of a window or a part of the program, which the main thread never blocks
// on while the worker may still wait for the main thread: the worker's end is known only
// once its thread-local objects are gone too (its network worker among them, whose last
// posted requests may still reach the main thread), and a main thread that must wait for
// it serves the synchronised calls meanwhile.
// Threads: the owner's thread (the main thread) starts, asks and ends it; the body and the
// closing call run on the worker.
#pragma once

#include "core/ext_Czekanie.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace lurax {

class TWatekPracy {
public:
    TWatekPracy() = default;
    ~TWatekPracy();  // Zakoncz()
    TWatekPracy(const TWatekPracy&) = delete;
    TWatekPracy& operator=(const TWatekPracy&) = delete;

    // Starts the body on a thread of its own (a previous one is ended first). `naKoncu` runs
    // on the worker as its very last act, after its thread-local objects were destroyed: a
    // call posted from there to the main thread finds the worker unable to wait for anything.
    void Uruchom(std::function<void()> cialo, std::function<void()> naKoncu = {});
    // Started and not yet ended entirely.
    bool Trwa() const;
    // Waits for the end and joins. The main thread serves synchronised calls meanwhile
    // (nothing else runs); another thread's wait is a marked blocking wait.
    void Zakoncz();

private:
    struct TStan {
        TWaitEvent koniec;
        std::function<void()> naKoncu;
    };
    std::shared_ptr<TStan> stan_;
    std::thread watek_;
};

// Joins the thread. On the main thread the wait serves synchronised calls meanwhile (the
// thread, or one it waits for, may still need the main thread); elsewhere it is a marked
// blocking wait (`TBlockingWait`).
void DolaczWatek(std::thread& watek);
void DolaczWatek(std::jthread& watek);

// Waits for the event at most `limit`; true when it was set. On the main thread the wait
// serves synchronised calls meanwhile; elsewhere it is a plain wait.
bool CzekajObslugujac(TWaitEvent& zdarzenie, std::chrono::milliseconds limit);

}  // namespace lurax
