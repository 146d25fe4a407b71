// Freeing replaced estimates off the user's path. An undo restore reads the copy into a new
// estimate and swaps it in; the estimate it replaces (for a large one, hundreds of thousands
// of objects, each touched once more as it goes) is handed to a thread of its own that frees
// it while the user goes on.
//
// What is handed over must refer to nothing outside it and nothing outside may refer into
// it: `ZwolnijWTle` drops its events and the window's data sets before it lets go, and the
// caller hands over only an estimate that no view, list or copy holds any longer. Its
// destructor then touches its own objects, the model's pool (the freeing thread's blocks go
// back to the common store after each estimate) and atomic counters, and nothing else.
//
// Threads: the estimate's own thread hands it over. The freeing thread starts with the first
// estimate handed over; at the program's end it frees what it still holds and is joined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace lurax {

class TWermat2;

// Frees the estimate on the freeing thread (here, when that thread cannot be started).
// Never throws: a caller has already put another estimate in its place.
void ZwolnijWTle(std::unique_ptr<TWermat2> kosztorys) noexcept;
// After an undo copy is taken: a restore reads the copy into a new estimate beside the one
// in use, and the first one of a process found no memory freed to take (a restore at 50 000
// items waited 1.6 s on fresh pages against 0.11 s for a later one). The freeing thread
// puts as many empty runs of the model's pool in the store as the estimates in use hold,
// their pages faulted in, when it has nothing to free. The memory is what the first restore
// would take and keep anyway (the pool keeps its memory), taken before it is asked for.
// `przywrocen`: restores built at once, each the size of one of the `kosztorysow` estimates
// that hold the memory in use.
void PrzygotujPrzywrocenie(std::size_t przywrocen = 1, std::size_t kosztorysow = 1) noexcept;
// Returns once every estimate handed over so far is freed (and the runs asked for made).
void CzekajNaZwolnienia();
// How many estimates the freeing thread has freed since the program started.
std::uint64_t ZwolnioneWTle();
// Starts `praca` on `watek` unless it runs already (called under the owner's lock, so once).
// False when the system refuses a thread: the owner then does the work on its own thread.
bool WatekUruchomiony(std::thread& watek, std::function<void()> praca);

}  // namespace lurax
