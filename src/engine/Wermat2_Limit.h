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

    std::uint8_t Typ = 0;          // resource kind: 1 labour, 2 materials, 4 equipment
    std::uint8_t RodzajWiersza = 0;
    std::int32_t Grupa = 0;        // per-group mode: the group's 1-based position; else 0
    std::int32_t Numer = 0;        // running number of a resource row in its section
    std::string Symbol;            // the group's full symbol on a group header
    std::string Nazwa;             // the group's name on a group header
    std::string Jednostka;         // the unit's name
    Extended Ilosc = 0;
    Extended Cena = 0;
    Extended Wartosc = 0;
};

class TGrupa;
class TSrodek;

// A row as a build collects it: small, so that a section sorts and the kinds join without
// moving the rows' texts, which are taken once, when the rows are laid out.
struct TLimitWpis {
    const TSrodek* Srodek = nullptr;   // a resource row's resource
    const TGrupa* Grupa = nullptr;     // a group header's group
    Extended Ilosc = 0;
    Extended Cena = 0;
    Extended Wartosc = 0;
    std::int32_t NrGrupy = 0;
    std::int32_t Ranga = 0;            // the resource's place by symbol, name and unit
    std::int32_t Kolej = 0;            // order of arrival in the section
    std::uint8_t RodzajWiersza = TLimitWiersz::kSrodek;
};

class TWermatLimit {
public:
    // Sort orders.
    enum : int { kPoSymbolu = 0, kPoNazwie = 1, kPoIlosci = 2, kPoCenie = 3, kPoWartosci = 4 };

    TWermatLimit() = default;

    // Builds the rows from the estimate by its print parameters (kinds, prices, per group)
    // and sorts them by symbol. The estimate is calculated first when it is stale. The
    // resources' total quantities and variant quantities are summed for each group listed
    // and put back to the whole estimate's afterwards, so nothing else sees a group's sums.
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
    std::vector<std::int32_t> fRangi;
};

}  // namespace lurax
