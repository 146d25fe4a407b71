// The estimate as a transfer source: what is marked (flag bit 3) over the whole estimate,
// the marked objects of one kind in tree order, and the removal of transferred objects
// after a move. The estimate window answers the kit's transfer operations with these; a
// norm catalogue window may take the same lists.
// Main (GUI) thread only, like the whole estimate model.
#pragma once

#include <cstdint>
#include <vector>

namespace lurax {

class TWermat2;

// Kinds of marked data a source offers.
enum : std::uint8_t {
    kPrzerzutGrupy = 2,
    kPrzerzutScalone = 3,  // merged or excavation positions, no ordinary ones
    kPrzerzutPozycje = 4,
    kPrzerzutSrodki = 5,     // resource uses
    kPrzerzutSkladniki = 6,  // measurement lines
};

// What is marked: counts as the source counts them (a marked group's contents and a marked
// position's sub-positions are not counted; an unmarked position counts its marked uses
// and lines and is descended into).
struct TLicznikZaznaczen {
    int Grupy = 0, Pozycje = 0, Scalone = 0, Srodki = 0, Skladniki = 0;
};
TLicznikZaznaczen PoliczZaznaczone(TWermat2& k);

// The marked kind (0 when nothing is marked) and whether exactly one object of it is marked
// with no group (for uses and lines also no position) besides.
std::uint8_t RodzajZaznaczenia(const TLicznikZaznaczen& n, bool& pojedynczy);

// For uses or lines: the marks of groups and positions are dropped, and for uses also those
// of lines, for lines those of uses, so that only the kind transferred stays marked.
void ZostawZaznaczoneRodzaju(TWermat2& k, std::uint8_t rodzaj);

// The marked objects of the kind in tree order: groups (`TGrupa*`) for kinds 2-4, then
// (in the walk of unmarked groups) positions (`TPozycja*`) for kinds 3-4, uses
// (`TPozSrodek*`) for 5, lines (`TSkladnik*`) for 6.
void PobierzZaznaczone(TWermat2& k, std::uint8_t rodzaj, std::vector<void*>& lista);

// Removes the listed objects of a move from their estimate: groups from the group list,
// positions from the list holding them, uses and lines from their positions. The list is
// what `PobierzZaznaczone` gave; an object inside another listed one goes with it.
void UsunPrzeniesione(TWermat2& k, std::uint8_t rodzaj, const std::vector<void*>& lista);

}  // namespace lurax
