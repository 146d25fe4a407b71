// The passes over the pool's free lists that walk every block of a list (Wermat2_Pula.cpp):
// a sweep's count and filter, and the sort into address order.
#include "engine/Wermat2_Pula_Odcinki.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace lurax::pula::odcinki {

// Pass one of a sweep over one list: each block's bytes go to its slab's count; a slab first
// met in this sweep starts from nothing and joins those met. The blocks of one slab mostly
// lie together on a list, so its header is written once per stretch of them.
void PoliczListe(TWolny* w, std::uint32_t rozmiar, std::uint64_t nr, TNaglowek*& spotkane) {
    TNaglowek* n = nullptr;
    std::uint32_t suma = 0;
    for (; w; w = w->nast) {
        if (TNaglowek* h = NaglowekBloku(w); h != n) {
            if (n) n->wolne += suma;
            n = h;
            suma = 0;
            if (n->przeglad != nr) {
                n->przeglad = nr;
                n->wolne = 0;
                n->nastWPrzegladzie = std::exchange(spotkane, n);
            }
        }
        suma += rozmiar;
    }
    if (n) n->wolne += suma;
}

// Decided once per slab, before any list changes: a slab whose cutter moves on during pass
// two must not lose some of its blocks and keep the others.
std::size_t Wybierz(TNaglowek* spotkane) {
    std::size_t ile = 0;
    for (TNaglowek* n = spotkane; n; n = n->nastWPrzegladzie) {
        // Acquire: the cutter let the slab go (and wrote its blocks) before the count.
        n->zabrany = n->wolne == n->pociete.load(std::memory_order_acquire);
        ile += n->zabrany;
    }
    return ile;
}

// Pass two over one list: the blocks of the slabs taken leave it, the others keep their order.
std::size_t OdfiltrujListe(TWolny*& glowa, TWolny*& ogon) {
    TWolny** wpis = &glowa;
    TWolny* ostatni = nullptr;
    TNaglowek* n = nullptr;
    bool zabrany = false;
    std::size_t ile = 0;
    for (TWolny* w = glowa; w; w = w->nast) {
        if (TNaglowek* h = NaglowekBloku(w); h != n) {
            n = h;
            zabrany = h->zabrany;
        }
        if (zabrany) continue;
        // Blocks that keep their neighbour are not written: most of a list stays as it was.
        if (*wpis != w) *wpis = w;
        wpis = &w->nast;
        ostatni = w;
        ++ile;
    }
    if (*wpis) *wpis = nullptr;
    ogon = ostatni;
    return ile;
}

// A class of the items' arrays holds a few hundred thousand free blocks, and a comparison
// sort of them took more than the walk over them (the free of a large estimate ends with
// this sort now and then). The addresses are sorted by their bytes instead (blocks are
// 16-byte aligned, and a pass whose byte is the same in every address is skipped): a few
// linear passes over an array the size of the list. The list is walked once to collect the
// blocks and written once, in order, to link them again.
void Sortuj(TWolny*& glowa, TWolny*& ogon, std::vector<TWolny*>& bloki) {
    bloki.clear();
    std::uintptr_t najmniejszy = UINTPTR_MAX;
    std::uintptr_t najwiekszy = 0;
    for (TWolny* w = glowa; w; w = w->nast) {
        bloki.push_back(w);
        const auto a = reinterpret_cast<std::uintptr_t>(w);
        najmniejszy = std::min(najmniejszy, a);
        najwiekszy = std::max(najwiekszy, a);
    }
    const std::size_t n = bloki.size();
    if (n < 2) return;
    // The second half is the passes' scratch room: one allocation, kept by the caller.
    bloki.resize(2 * n);
    TWolny** z = bloki.data();
    TWolny** do_ = z + n;
    const std::uintptr_t rozpietosc = (najwiekszy - najmniejszy) >> 4;
    const auto klucz = [najmniejszy](const TWolny* w) {
        return (reinterpret_cast<std::uintptr_t>(w) - najmniejszy) >> 4;
    };
    for (unsigned przesun = 0; przesun < 64 && (rozpietosc >> przesun) != 0; przesun += 8) {
        std::array<std::size_t, 257> poczatki{};
        for (std::size_t i = 0; i < n; ++i) ++poczatki[((klucz(z[i]) >> przesun) & 0xFF) + 1];
        if (*std::max_element(poczatki.begin(), poczatki.end()) == n) continue;
        for (std::size_t c = 1; c < poczatki.size(); ++c) poczatki[c] += poczatki[c - 1];
        for (std::size_t i = 0; i < n; ++i) do_[poczatki[(klucz(z[i]) >> przesun) & 0xFF]++] = z[i];
        std::swap(z, do_);
    }
    for (std::size_t i = 0; i + 1 < n; ++i) z[i]->nast = z[i + 1];
    z[n - 1]->nast = nullptr;
    glowa = z[0];
    ogon = z[n - 1];
}

}  // namespace lurax::pula::odcinki
