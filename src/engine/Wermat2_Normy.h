// The norm catalogues as loading an item from them reads them: the inputs of a norm, the
// norm names, the catalogue list's labour coefficients and the composite-norm tables
// (elements, their own inputs, excavation data). The catalogue data sets answer these
// interfaces through adapters of their own; the engine knows only these.
//
// A reader hands over whole record lists: the loading reads a level first and fills the
// sub-items afterwards, which moves the same data sets again.
//
// Main thread only, like the whole estimate model.
#pragma once

#include "core/Types.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Srodki.h"

#include <string>
#include <vector>

namespace lurax {

class IRekordNorB;
class IZbiorWermata;

// One input record of a norm (or an element's own input): the kind letter (first character
// of "WS"), the index, the unit code, the quantity, the marker ("^": a material that does not
// count for auxiliary materials) and the name as the catalogue gives it.
struct TNakladNormy {
    std::string WS;
    std::string Symbol;
    std::string Jm;
    Extended Ilosc = 0;
    std::string Znacznik;
    std::string Nazwa;
};

// The inputs of norms.
class INakladyNorm {
public:
    virtual ~INakladyNorm() = default;
    // Switches to the inputs of the norm (the item's symbol): its records in catalogue
    // order and the norm unit of the first record. With `tylkoLitery` only inputs whose
    // kind is a letter "A" to "Z".
    virtual void CzytajNorme(const std::string& symbol, bool tylkoLitery, std::vector<TNakladNormy>& naklady,
                             std::string& jmNormy) = 0;
    virtual void WyczyscWarunki() {}
};

// The norm names.
class INazwyNorm {
public:
    virtual ~INazwyNorm() = default;
    // The norm's unit code when the names know the norm.
    virtual bool ZnajdzNorme(const std::string& symbol, std::string& jm) = 0;
};

// The catalogue list.
class IKatalogiNorm {
public:
    virtual ~IKatalogiNorm() = default;
    // The labour coefficient of the catalogue the norm symbol belongs to.
    virtual Extended WspolczynnikKatalogu(const std::string& symbol) = 0;
};

// The keys of an element of a composite norm: the composite's display symbol and the
// element's numbers on levels 1 to 3 (a letter and three digits, empty below its level).
struct TKluczeNorS {
    std::string Symbol;
    std::string LP1, LP2, LP3;
    bool Zmodyfikowany = false;
};

// One element of a composite norm as the loading uses it.
struct TElementNorS {
    TKluczeNorS Klucze;
    char Typ = ' ';      // ' ', 'A', 'W' norms; 'M' material; 'R' labour; 'S' equipment
    std::string Symbol;  // a norm's display symbol, else the index (or "%R"/"%M")
    std::string Nazwa;
    std::string Jm;          // the element's norm unit
    std::string JmPozycji;   // field 8: the unit of the sub-item
    Extended Ilosc = 0;      // field 9
    std::string Wzor;        // field 10: the quantity formula
    std::string NazwaLinii;  // field 11
    Extended Wsp[3] = {};    // fields 12 to 14: R, M, S (0 for none)
};

// The composite-norm tables: elements, their own inputs, excavation data.
class INormyScalone {
public:
    virtual ~INormyScalone() = default;
    // When the element table knows the symbol, the symbol as the table keeps it.
    virtual bool SzukajNormyScalonej(const std::string& symbol, std::string& znaleziony) = 0;
    // The elements of one level below the composite: none of the numbers set gives level 1,
    // LP1 set level 2 under it, LP1 and LP2 set level 3.
    virtual std::vector<TElementNorS> Poziom(const std::string& symbol, const std::string& lp1, const std::string& lp2,
                                             const std::string& lp3) = 0;
    // The element's own (modified) inputs.
    virtual std::vector<TNakladNormy> NakladyElementu(const TKluczeNorS& klucze) = 0;
    // The excavation record of the element, nullptr when the excavation table has none. The
    // record stays valid until the next call.
    virtual IRekordNorB* DaneWykopu(const TKluczeNorS& klucze) = 0;
    virtual void WyczyscWarunki() {}
};

// What loading an item reads besides the norm inputs: the names, the catalogue list, the
// materials and equipment catalogues and the price lists new resources take prices from.
struct TZrodlaNormy {
    INazwyNorm* NazwyNorm = nullptr;
    IKatalogiNorm* Katalogi = nullptr;
    IZbiorWermata* KatalogSprz = nullptr;
    // Materials catalogue (also the unit conversion of material prices), price lists.
    TCennikiSrodkow Cenniki;
    // Material names with the names of their group levels.
    bool NazwyZGrupami = false;
};

}  // namespace lurax
