// Limit lists: the resources an estimate consumes, by kind (labour, materials, equipment),
// for the whole estimate or group by group, with quantities and, when the print parameters
// ask for them, unit prices, values, group sums and kind totals. The limit printout, the
// limit window and the spreadsheet export read the rows.
//
// Main thread only, like the whole estimate model.
#pragma once

#include "core/Types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

class TWermat2;

struct TLimitWiersz {
    // Row types.
    enum : std::uint8_t { kNaglowekTypu = 0, kNaglowekGrupy = 1, kSrodek = 2, kSumaGrupy = 3, kSumaTypu = 4 };

    std::uint8_t Typ = 0;  // resource kind: 1 labour, 2 materials, 4 equipment
    std::uint8_t RodzajWiersza = 0;
    std::int32_t Grupa = 0;  // per-group mode: the group's 1-based position; else 0
    std::int32_t Numer = 0;  // running number of a resource row in its section
    std::string Symbol;      // the group's full symbol on a group header
    std::string Nazwa;       // the group's name on a group header
    std::string Jednostka;   // the unit's name
    Extended Ilosc = 0;
    Extended Cena = 0;
    Extended Wartosc = 0;
};

class TGrupa;
class TSrodek;

// A row as a build collects it: small, so that a section sorts and the kinds join without
// moving the rows' texts, which are taken once, when the rows are laid out.
struct TLimitWpis {
    const TGrupa* Grupa = nullptr;  // a group header's group
    Extended Ilosc = 0;
    Extended Cena = 0;
    Extended Wartosc = 0;
    std::int32_t NrGrupy = 0;
    std::int32_t Nr = 0;     // a resource row's resource: its 1-based place
    std::int32_t Ranga = 0;  // the resource's place by symbol, name and unit
    std::uint8_t RodzajWiersza = TLimitWiersz::kSrodek;
};

// What a build takes of a resource once, in one pass over the resource list, so that the
// groups' rows are made without going back to the resources, which lie far apart in memory.
struct TLimitSrodek {
    const TSrodek* Srodek = nullptr;
    std::string_view Jednostka;  // the unit's name
    Extended Razem = 0;          // total quantity in the part being listed
    std::int32_t Ranga = 0;      // equal symbol, name and unit give equal ranks
    std::int32_t Warianty = 0;   // its first slot among the variants of the side
    std::int32_t Grupa = 0;      // the last group that named it
    std::int8_t Typ = -1;        // 0 labour, 1 materials, 2 equipment; -1 not listed
};

// A price variant of the estimate's side, as the build takes it once.
struct TLimitWariant {
    Extended Ilosc = 0;      // quantity in the part being listed
    Extended Cena = 0;       // unit price with the levels' coefficient
    std::int32_t Nr = 0;     // its resource's place
    bool Pominiety = false;  // the investor's material
};

// Finds a resource's or variant's entry by its address: the uses name them by address, and
// reading the place off the resource itself costs a fetch from far away for every use.
// Open addressing at most half full, so a search ends in a probe or two.
class TLimitAdresy {
public:
    // Empties the table, with room for about `ile` addresses.
    void Wyczysc(size_t ile);
    // An address added twice keeps its first value; none is not added.
    void Dodaj(const void* adres, std::int32_t wartosc);
    // -1 when the address was not added (always for none).
    std::int32_t Szukaj(const void* adres) const {
        for (size_t i = Poczatek(adres);; i = (i + 1) & fMaska) {
            const TWpis& w = fWpisy[i];
            if (!w.Adres) return -1;
            if (w.Adres == adres) return w.Wartosc;
        }
    }

private:
    struct TWpis {
        const void* Adres = nullptr;
        std::int32_t Wartosc = 0;
    };
    size_t Poczatek(const void* adres) const {
        return static_cast<size_t>((reinterpret_cast<std::uintptr_t>(adres) * 0x9E3779B97F4A7C15ull) >> fPrzesuniecie);
    }
    void Rozszerz();

    std::vector<TWpis> fWpisy = std::vector<TWpis>(2);
    size_t fMaska = 1;
    size_t fIle = 0;
    int fPrzesuniecie = 63;
};

class TWermatLimit {
public:
    // Sort orders.
    enum : int { kPoSymbolu = 0, kPoNazwie = 1, kPoIlosci = 2, kPoCenie = 3, kPoWartosci = 4 };

    TWermatLimit() = default;

    // Builds the rows from the estimate by its print parameters (kinds, prices, per group)
    // and sorts them by symbol. The estimate is calculated first when it is stale. The
    // resources' total quantities and variant quantities are summed afresh for the whole
    // estimate; a group's sums are the list's own, so nothing else sees them.
    void Buduj(TWermat2& kosztorys);

    int GetCount() const { return static_cast<int>(fWiersze.size()); }
    // Row i, 1-based; outside the rows raises EWermatError.
    const TLimitWiersz& GetWiersz(int i) const;
    const std::vector<TLimitWiersz>& Wiersze() const { return fWiersze; }

    // Sorts by one of the five orders (an unknown order sorts by symbol) and numbers the
    // resource rows of each section from 1.
    void Sortuj(int kolejnosc);
    // The first row (1-based) whose symbol or name contains the text, case-insensitively;
    // -1 when none.
    int Szukaj(std::string_view tekst) const;

    // Which kinds of resources the estimate has (one-off equipment costs not counted),
    // whether or not they were asked for.
    bool JestR = false;
    bool JestM = false;
    bool JestS = false;

private:
    void Numeruj();

    std::vector<TLimitWiersz> fWiersze;
    // Each kind's rows, the open section's rows and the resources' ranks while a build
    // collects them; kept between builds for their storage.
    std::vector<TLimitWpis> fTypu[3];
    std::vector<TLimitWpis> fSekcja[3];
    // By the resource's 1-based place in the list; by slot, each resource's variants of the
    // side in their list's order; the place or slot of each listed resource or variant.
    std::vector<TLimitSrodek> fSrodki;
    std::vector<TLimitWariant> fWarianty;
    TLimitAdresy fAdresy;
    // The resources the open group names; a section's order.
    std::vector<std::int32_t> fNazwane;
    std::vector<std::uint64_t> fKolejnosc;
};

}  // namespace lurax
