/*
 * Keeps a per-thread pointer to a stop flag, which guards replace and then put back, so nested
 * guards must end in reverse order on the thread that made them.
 */
#include "engine/Wermat2_Przerwanie.h"

#include "core/Exceptions.h"

namespace lurax {

namespace {

thread_local const std::atomic<bool>* tFlaga = nullptr;

}  // namespace

TPrzerwanieBudowy::TPrzerwanieBudowy(const std::atomic<bool>& flaga) : fPoprzednia(tFlaga) { tFlaga = &flaga; }

TPrzerwanieBudowy::TPrzerwanieBudowy(const std::atomic<bool>* flaga) : fPoprzednia(tFlaga) { tFlaga = flaga; }

TPrzerwanieBudowy::~TPrzerwanieBudowy() { tFlaga = fPoprzednia; }

void SprawdzPrzerwanie() {
    // Relaxed order is enough, since no other data is read on the strength of the flag; seeing it
    // late only moves the stop to a later check.
    if (tFlaga && tFlaga->load(std::memory_order_relaxed)) throw EAbort();
}

const std::atomic<bool>* FlagaPrzerwania() { return tFlaga; }

}  // namespace lurax
