// The memory of the estimate's objects. Reading, restoring an undo copy and closing an
// estimate make and free every object of it (tens of thousands of items, uses and price
// variants, each a separate object), and the general allocator spent a third of those
// operations sorting and merging its small blocks. Objects of the model take their memory
// from free lists per size class instead: a freed block waits for the next object of its
// size, and fresh blocks are cut from large slabs, so the objects of one kind lie together.
// Slabs are kept for the life of the process (the next estimate reuses them).
//
// Any thread may call: each thread keeps its own free lists; a block may be freed on another
// thread than the one that took it. A thread that ends hands its free blocks to a common
// store that the next thread to run short takes them from. Under the address and thread
// sanitizers every block comes from the general allocator, so they see each object.
#pragma once

#include <cstddef>

namespace lurax::pula {

void* Przydziel(std::size_t rozmiar);
// `rozmiar` must be the size given to `Przydziel`.
void Zwolnij(void* blok, std::size_t rozmiar) noexcept;
// False in the sanitizer builds, where every block comes from the general allocator.
bool Czynna();

}  // namespace lurax::pula
