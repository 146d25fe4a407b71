// The passes over the pool's free lists that walk every block of a list (Wermat2_Pula.cpp):
// a sweep's count and filter, and the sort into address order.
#include "engine/Wermat2_Pula_Odcinki.h"

#include <algorithm>
#include <functional>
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

void Sortuj(TWolny*& glowa, TWolny*& ogon, std::vector<TWolny*>& bloki) {
    bloki.clear();
    for (TWolny* w = glowa; w; w = w->nast) bloki.push_back(w);
    std::sort(bloki.begin(), bloki.end(), std::less<TWolny*>());
    TWolny* nast = nullptr;
    for (auto it = bloki.rbegin(); it != bloki.rend(); ++it) {
        (*it)->nast = nast;
        nast = *it;
    }
    glowa = nast;
    if (!bloki.empty()) ogon = bloki.back();
}

}  // namespace lurax::pula::odcinki
