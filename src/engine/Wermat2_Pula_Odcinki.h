// The pool's segments as its parts share them (Wermat2_Pula.cpp): the header that opens each
// and the free blocks' links, with the passes over a free list that a sweep and a sort make.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lurax::pula::odcinki {

constexpr std::size_t kOdcinek = 256 * 1024;  // a slab or a run: a header line, then blocks

struct TWolny {
    TWolny* nast;
};

// The first cache line of every segment. A run's count of live blocks stands apart from its
// blocks, so frees on other threads do not take the lines the builder writes.
struct alignas(64) TNaglowek {
    // For a run: its blocks not yet freed. While the run is being filled its builder counts
    // what it hands out on its own and adds that at the close, so until then the count only
    // falls (frees settled meanwhile) and cannot reach zero from above.
    std::atomic<std::int64_t> zywe{0};
    TNaglowek* nast = nullptr;  // in the store of empty runs
    // For a slab, what a sweep needs to know that every block of it is free: its bytes cut,
    // written once by the thread that cut them when it lets the slab go (zero until then, so
    // a slab still being cut, whose free blocks count more, is never taken), and the bytes of
    // its blocks the sweep numbered `przeglad` found on the lists, with the next segment it
    // met. Nothing on the path of a block taken or freed writes here.
    std::uint64_t przeglad = 0;
    TNaglowek* nastWPrzegladzie = nullptr;
    std::atomic<std::uint32_t> pociete{0};
    std::uint32_t wolne = 0;
    bool zabrany = false;  // wholly free in this sweep: it becomes an empty run
    bool bieg = false;     // a run; otherwise a slab that the free lists are cut from
};
static_assert(sizeof(TNaglowek) == 64);

inline TNaglowek* NaglowekBloku(void* blok) {
    return reinterpret_cast<TNaglowek*>(reinterpret_cast<std::uintptr_t>(blok) & ~(std::uintptr_t{kOdcinek} - 1));
}

// Pass one of a sweep over one list (the slabs met, each with the bytes of its blocks found),
// the slabs wholly free chosen, and pass two (their blocks taken off the list).
void PoliczListe(TWolny* w, std::uint32_t rozmiar, std::uint64_t nr, TNaglowek*& spotkane);
std::size_t Wybierz(TNaglowek* spotkane);
std::size_t OdfiltrujListe(TWolny*& glowa, TWolny*& ogon);
// Puts a free list into address order; `bloki` is room the caller keeps between lists.
void Sortuj(TWolny*& glowa, TWolny*& ogon, std::vector<TWolny*>& bloki);

}  // namespace lurax::pula::odcinki
