// What a calculation run reads of the resources and price variants of the uses, kept where
// a walk over 40 000 uses finds it without visiting 4 500 scattered objects: every variant
// of the estimate has a number, each use keeps its resource's kind and its variants'
// numbers (TPozSrodek), and a run keeps each variant's unit price in one table by number.
// Any change of links between uses, resources and variants, or of a resource's kind or
// unit, makes the numbers stale; the next run numbers afresh and each use looks again.
//
// Main thread only, like the whole estimate model.
#pragma once

#include "core/Types.h"

#include <cstdint>
#include <vector>

namespace lurax {

class TPoziomyCen;
class TSrCena;
class TSrodki;

// A use's unit price as its values hold it: held within the bound of amounts (an absurd
// price must not store an infinity), with the flags that follow from the price alone.
struct TCenaUzycia {
    TCenaUzycia() = default;
    explicit TCenaUzycia(Extended cena);
    Extended Cena = 0;
    bool BrakCeny = true;
    bool PrzekroczenieCeny = false;
};

// A variant's unit price with the levels' coefficient as one run took it, with what the
// uses read of the variant beside the price.
struct TCenaPrzebiegu {
    std::uint64_t Przebieg = 0;  // the run it was taken in (0: none)
    TCenaUzycia Uzycia;
    std::uint8_t WM = 0;  // the offer variant's purchase-cost mode
    bool MatInw = false;  // the investor variant's own flag
};

// The levels' purchase-cost rate and their three coefficients, each on its step, as every
// item priced by its resources takes them.
struct TStawkiPoziomow {
    TStawkiPoziomow() = default;
    explicit TStawkiPoziomow(const TPoziomyCen& poziomy);
    Extended StawkaKz = 0;
    Extended Wsp[3] = {};
};

class TUzyciaRachunku {
public:
    // The links or a resource's kind changed: the numbers and what the uses keep are stale.
    void Zmiana() { fPokolenie = 0; }
    // At the start of a run: numbers every variant of the resources (1, 2, ...) when the
    // numbers are stale. Returns the generation the uses compare what they keep with.
    std::uint32_t Przygotuj(const TSrodki& srodki);
    // The current generation, 0 while the numbers are stale (uses then read the objects).
    std::uint32_t Pokolenie() const { return fPokolenie; }
    // The unit price of variant nr for the run `przebieg`, taken from the variant once;
    // nullptr for a number outside the table.
    const TCenaPrzebiegu* Cena(std::int32_t nr, const TSrCena& cena, const Extended wspPoziomow[3],
                               std::uint64_t przebieg, bool t);

    // The rates of the levels for the run `przebieg` (not 0), put on their steps once a run
    // instead of once an item: the levels cannot change while a run lasts.
    const TStawkiPoziomow& Stawki(const TPoziomyCen& poziomy, std::uint64_t przebieg);

private:
    std::uint64_t fPrzebiegStawek = 0;
    const TPoziomyCen* fPoziomyStawek = nullptr;
    TStawkiPoziomow fStawki;
    std::uint32_t fPokolenie = 0;
    std::uint32_t fOstatnie = 0;
    std::vector<TCenaPrzebiegu> fCeny;  // by number; entry 0 unused
};

}  // namespace lurax
