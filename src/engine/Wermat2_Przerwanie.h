// Stopping the build of an estimate that nobody waits for any more. The threads that prepare
// undo restores read and calculate estimates that are often dropped before they are done (the
// user undid the step, or took another one); the rest of such a build only delays the next
// one on the same thread, which an undo may be waiting for. Such a thread names a flag of its
// own; the read (at each group and block), the calculation (at each top group) and the error
// check (at each group) look at it and stop with `EAbort` once it is set. The estimate is then
// half built and only fit to be freed. A thread that names no flag, the main thread among
// them, is never stopped.
//
// Threads: the flag is named per thread; any thread may set it.
#pragma once

#include <atomic>

namespace lurax {

// For as long as it lives, the calling thread stops at its next check once `flaga` is set.
class TPrzerwanieBudowy {
public:
    explicit TPrzerwanieBudowy(const std::atomic<bool>& flaga);
    // The flag of another thread (`FlagaPrzerwania`) for a part of its work run here;
    // nullptr: this thread is not stopped meanwhile.
    explicit TPrzerwanieBudowy(const std::atomic<bool>* flaga);
    ~TPrzerwanieBudowy();
    TPrzerwanieBudowy(const TPrzerwanieBudowy&) = delete;
    TPrzerwanieBudowy& operator=(const TPrzerwanieBudowy&) = delete;

private:
    const std::atomic<bool>* fPoprzednia;
};

// Raises `EAbort` when the calling thread's flag is set.
void SprawdzPrzerwanie();

// The calling thread's flag (nullptr: none), which the threads that take parts of its work
// name for as long as they run them, so that those parts stop with it.
const std::atomic<bool>* FlagaPrzerwania();

}  // namespace lurax
