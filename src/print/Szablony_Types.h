// Operations on one print template record (`recSzablon`): the built-in defaults of its labels
// and switches, the row masks of the price-levels and values blocks, copying a template or a
// part of it, and the mapping between printout elements and template kinds.
// Main thread only.
#pragma once

#include "engine/Wermat2_Obiekty_Szablony.h"

#include <cstdint>

namespace lurax {

// Parts of a template that `KopiujCzescSzablonu` copies (data block kinds and two switch
// groups); -1 copies all of them.
enum : int { kCzescWszystko = -1, kCzescWierszePoziomow = 15, kCzescWierszeWartosci = 16 };

// Labels, titles and switches take the built-in defaults of the record's keys.
void SzablonDomyslny(recSzablon& szablon);

// The 13 price-level switches as a row mask (works level 2, labour level 4, labour rate 1,
// labour surcharge 8, materials 16, second materials 2048, purchase costs 32, equipment 64,
// second equipment 4096, indirect costs 128, profit 256, surcharge 512, VAT 1024; none: 2).
std::uint16_t MaskaPoziomowSzablonu(const recSzablon& szablon);
// The 6 value switches (net 1, in words 2, gross 4, in words 8, investor materials 16, in
// words 32; none: 3).
std::uint8_t MaskaWartosciSzablonu(const recSzablon& szablon);
void UstawMaskePoziomow(recSzablon& szablon, std::uint16_t maska);
void UstawMaskeWartosci(recSzablon& szablon, std::uint8_t maska);

// Keys, `Wlasny` and the whole body.
void KopiujSzablon(const recSzablon& zrodlo, recSzablon& cel);
// Copies one part of the source's labels and switches into the target's body. Price-level
// and value parts go only into a template that is not a bill-of-quantities one.
void KopiujCzescSzablonu(const recSzablon& zrodlo, recSzablon& cel, int czesc);

// The template kind of a printout element (1-6 and 8); EAbort for elements without one.
int RodzajWzorcaElementu(int element);
// The element of a template kind, 0 for an unknown kind.
int ElementSzablonu(int rodzaj);

}  // namespace lurax
