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

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lurax {

class TPoziomyCen;
class TSrCena;
class TSrodek;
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
// uses read of the variant beside the price, in 16 bytes (four to a cache line: the uses
// of an item meet their variants in no order, and the table of a large estimate must stay
// in the caches). The price is kept as its ten bytes.
class TCenaPrzebiegu {
public:
    Extended Cena() const {
        Extended x = 0;
        std::memcpy(&x, fCena, sizeof fCena);
        return x;
    }
    bool BrakCeny() const { return fZnaczniki & kBrakCeny; }
    bool PrzekroczenieCeny() const { return fZnaczniki & kPrzekroczenieCeny; }
    bool MatInw() const { return fZnaczniki & kMatInw; }  // the investor variant's own flag
    std::uint8_t WM() const { return fWM; }               // the offer variant's purchase-cost mode
    void Ustaw(const TCenaUzycia& u, std::uint8_t wm, bool matInw, std::uint32_t stempel) {
        std::memcpy(fCena, &u.Cena, sizeof fCena);
        fZnaczniki = static_cast<std::uint8_t>((u.BrakCeny ? kBrakCeny : 0) |
                                               (u.PrzekroczenieCeny ? kPrzekroczenieCeny : 0) | (matInw ? kMatInw : 0));
        fWM = wm;
        Stempel = stempel;
    }
    std::uint32_t Stempel = 0;  // TUzyciaRachunku::Stempel of the run it was taken in (0: none)

private:
    static constexpr std::uint8_t kBrakCeny = 1, kPrzekroczenieCeny = 2, kMatInw = 4;
    unsigned char fCena[10] = {};
    std::uint8_t fZnaczniki = 0;
    std::uint8_t fWM = 0;
};
static_assert(sizeof(TCenaPrzebiegu) == 16);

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
    // At the start of a run: numbers every resource (1, 2, ... in list order) and every
    // variant (the offer variants of all resources first, then the investor variants: a run
    // reads one side, which then lies together) when the numbers are stale. Returns the
    // generation the uses compare what they keep with.
    std::uint32_t Przygotuj(const TSrodki& srodki);
    // The same numbering made one resource at a time, as a read builds them: each is
    // numbered while it is still in the caches instead of in walks over all of them after.
    // An investor variant holds its number among the investor variants (NrCenyI gives the
    // table's), since where they start is known only once every offer variant is counted.
    // Numeruj takes the resources in list order, numbered 1, 2, ...
    void ZacznijNumeracje(const TSrodki& srodki);
    void Numeruj(const TSrodek& srodek);
    std::uint32_t ZakonczNumeracje();
    // The table's number of an investor variant that holds `wlasny` (0: none).
    std::int32_t NrCenyI(std::int32_t wlasny) const { return wlasny > 0 ? fPoczatekI + wlasny : 0; }
    // Offer variants numbered by the last numbering: the investor variants' numbers follow.
    std::int32_t PoczatekCenInwestora() const { return fPoczatekI; }
    // The current generation, 0 while the numbers are stale (uses then read the objects).
    std::uint32_t Pokolenie() const { return fPokolenie; }
    // The unit price of variant nr for the run `przebieg`, taken from the variant once;
    // nullptr for a number outside the table. Inline up to the table's entry: it runs for
    // every use, and nearly always finds the price taken.
    const TCenaPrzebiegu* Cena(std::int32_t nr, const TSrCena& cena, const Extended wspPoziomow[3],
                               std::uint64_t przebieg, bool t) {
        const auto i = static_cast<size_t>(nr);
        if (nr <= 0 || i >= fCeny.size()) return nullptr;
        const TCenaPrzebiegu& c = fCeny[i];
        if (przebieg == fPrzebiegStempla && c.Stempel == fStempel) return &c;
        return WezCene(i, cena, wspPoziomow, przebieg, t);
    }

    // Takes the unit price of every variant of the side (t: offer) for the run `przebieg`
    // in one walk over the resources in their order: in a run that prices many items the
    // uses then find their prices in the table, instead of each variant's first use waiting
    // for the variant and its resource scattered in memory. Cena calls it once a run has
    // taken ProgWszystkich prices one by one. Nothing while the numbers are stale or are
    // another list's.
    void WezCeny(const TSrodki& srodki, const Extended wspPoziomow[3], std::uint64_t przebieg, bool t);
    // The same walk in parts, which may run on several threads at once (each entry of the
    // table is one variant's): ZacznijCeny once, on the calling thread (false: nothing to
    // take, as above), then WezCeny for consecutive ranges [od, do) of the resources (1-based).
    // Gives the count of the range's variants that have no entry in the table (they came
    // without a notice): their uses keep the price in the variant itself.
    bool ZacznijCeny(const TSrodki& srodki, std::uint64_t przebieg);
    int WezCeny(const TSrodki& srodki, const Extended wspPoziomow[3], bool t, int od, int doN);
    // A sixteenth of the variants, and at least 64: below it a run takes prices one by one
    // (a changed item costs nothing like the walk over all variants).
    std::uint32_t ProgWszystkich() const {
        return std::max<std::uint32_t>(64, static_cast<std::uint32_t>(fCeny.size() / 16));
    }

    // The rates of the levels for the run `przebieg` (not 0), put on their steps once a run
    // instead of once an item: the levels cannot change while a run lasts.
    const TStawkiPoziomow& Stawki(const TPoziomyCen& poziomy, std::uint64_t przebieg);

    // The resource totals of a whole estimate summed in two arrays by number (a resource's
    // and a variant's) instead of in the scattered objects, then put in the objects in one
    // walk: the sum of one resource or variant is added in the same order either way.
    // Begins the sums: the resources and variants numbered (afresh when the resources'
    // count moved without a notice) and the arrays zeroed. Returns the numbering's
    // generation.
    std::uint32_t ZacznijSumy(const TSrodki& srodki);
    Extended& IloscSrodka(std::int32_t nr) { return MiejsceSumy(fIloscSrodkow, nr); }
    Extended& IloscCeny(std::int32_t nr) { return MiejsceSumy(fIloscCen, nr); }
    // Puts the sums in the resources (and, unless `przedmiar`, in the variants of side t).
    // False when a resource or variant does not hold its number (it came without a
    // notice): the sums are then void and the caller sums on the objects.
    bool ZakonczSumy(TSrodki& srodki, bool t, bool przedmiar) const;

private:
    // A number outside its array (a use still linked to a resource or variant no longer in
    // its list) sums into the unread slot 0 and voids the sums: the caller then sums on the
    // objects, as for a resource that came without a notice.
    Extended& MiejsceSumy(std::vector<Extended>& sumy, std::int32_t nr) {
        const auto i = static_cast<size_t>(nr);
        if (i < sumy.size()) return sumy[i];
        fSumyPoza = true;
        return sumy[0];
    }
    const TCenaPrzebiegu* WezCene(size_t nr, const TSrCena& cena, const Extended wspPoziomow[3], std::uint64_t przebieg,
                                  bool t);
    // The run `przebieg` as a stamp of the table's entries: a new stamp for every run the
    // table meets (the entries are cleared when the stamps wrap).
    std::uint32_t Stempel(std::uint64_t przebieg);
    std::uint64_t fPrzebiegStempla = 0;
    std::uint32_t fStempel = 0;

    std::uint64_t fPrzebiegStawek = 0;
    const TPoziomyCen* fPoziomyStawek = nullptr;
    TStawkiPoziomow fStawki;
    std::uint32_t fPokolenie = 0;
    std::uint32_t fOstatnie = 0;
    const TSrodki* fSrodki = nullptr;  // the list numbered last
    std::int32_t fSrodkow = 0;         // resources numbered (1..fSrodkow, in list order)
    std::uint32_t fStempelBrakow = 0;  // the run fBraki counts the prices taken one by one in
    std::uint32_t fBraki = 0;
    std::vector<TCenaPrzebiegu> fCeny;  // by number; entry 0 unused
    std::vector<const TSrCena*> fCenyWgNr;
    // While a numbering lasts, the investor variants (they join fCenyWgNr at its end).
    std::vector<const TSrCena*> fCenyIWgNr;
    std::int32_t fPoczatekI = 0;  // the offer variants' count: investor numbers follow
    // The sums by number (entry 0: the uses without a resource or variant, never read).
    std::vector<Extended> fIloscSrodkow, fIloscCen;
    bool fSumyPoza = false;  // a number fell outside its array since ZacznijSumy
};

}  // namespace lurax
