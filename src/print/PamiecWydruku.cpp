#include "print/PamiecWydruku.h"

#include <cstddef>
#include <mutex>

#ifdef LURAX_MIMALLOC
#include <mimalloc.h>
#endif

namespace lurax {

namespace {
// Enough for the calculation printout of 50 000 items with its PDF; what a printout needs
// beyond it comes from the system as before.
constexpr std::size_t kArenaMiB = 1024;
}  // namespace

void ZarezerwujPamiecWydruku() {
#ifdef LURAX_MIMALLOC
    static std::once_flag raz;
    // Committed: an arena reserved uncommitted decommits what is freed and faults it in again.
    std::call_once(raz, [] { mi_reserve_os_memory(kArenaMiB << 20, true, true); });
#endif
}

}  // namespace lurax
