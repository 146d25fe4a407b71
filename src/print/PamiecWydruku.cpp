#include "print/PamiecWydruku.h"

#include <cstddef>
#include <mutex>

#ifdef LURAX_MIMALLOC
#include <mimalloc.h>
#include <sys/mman.h>
#endif

namespace lurax {

#ifdef LURAX_MIMALLOC
namespace {
// Enough for the calculation printout of 50 000 items with its PDF; what a printout needs
// beyond it comes from the system as before.
constexpr std::size_t kArenaMiB = 1024;
}  // namespace
#endif

void ZarezerwujPamiecWydruku() {
#ifdef LURAX_MIMALLOC
    static std::once_flag raz;
    std::call_once(raz, [] {
        // Reserved, not committed: a committed arena never gives back what was freed in it,
        // so a large printout kept its high-water mark resident for the rest of the process.
        // Pages written to the file as they are laid out keep the working set steady, and
        // what a run frees goes back to the system (see OddajPamiecWydruku).
        mi_arena_id_t arena = 0;
        if (mi_reserve_os_memory_ex(kArenaMiB << 20, false, true, false, &arena) != 0) return;
        // Large pages where the system offers them on request: a first touch then faults in
        // 2 MiB instead of 4 KiB, and first touches were most of what remained of a PDF.
        std::size_t rozmiar = 0;
        if (void* p = mi_arena_area(arena, &rozmiar)) madvise(p, rozmiar, MADV_HUGEPAGE);
    });
#endif
}

}  // namespace lurax

namespace lurax {

void OddajPamiecWydruku() {
#ifdef LURAX_MIMALLOC
    mi_collect(true);
#endif
}

}  // namespace lurax
