// The price-list columns the estimate window's catalogue pickers open with, remembered across
// pickers: slots 1-3 the materials picker's three price columns, 4-6 the equipment picker's,
// 7-8 the works price list's two. "BRAK" is a column the user emptied; a picker reads it as
// no price list. The estimate's own lists fill their slots whenever its price levels are set.
// Main (GUI) thread only.
#pragma once

#include <array>
#include <string>

namespace lurax {

class TPoziomyCen;

class TKolumnyCen {
public:
    static constexpr const char* kBrak = "BRAK";
    enum TRodzaj : int { kMaterialy, kSprzet, kRoboty };

    // The columns of a picker of the kind for the estimate's price levels: materials and
    // equipment columns 1-3 (index 0-2), works price list columns 0-1 (index 0-1). An empty
    // text leaves the picker's column as it is.
    std::array<std::string, 3> Kolumny(TRodzaj rodzaj, const TPoziomyCen& poziomy, bool przedmiar);
    // A picker closed with these columns (works price list: "BRAK" is an empty column).
    void Zapamietaj(TRodzaj rodzaj, const std::array<std::string, 3>& kolumny, bool przedmiar);

    const std::string& Slot(int n) const { return fSloty.at(n); }

private:
    std::array<std::string, 9> fSloty;  // 1-based
};

// A second materials or equipment list is set: characters 3 to 6 of its symbol, trimmed,
// are neither empty nor "0000".
bool JestDrugiCennik(const std::string& symbol);

}  // namespace lurax
