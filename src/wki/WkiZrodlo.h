// What a row of an investment cost table can be filled from: a row of an estimate's summary
// table, a marked position of the works or composite-element price list (its text fields
// joined by the character 255), an estimate group or an estimate item. The source objects
// stay their owners'. Main thread only.
#pragma once

#include <string>

namespace lurax {

class TWierszTabeli;
class TGrupa;
class TPozycja;

class TWkiZrodlo {
public:
    enum class Rodzaj { WierszTabeli, PozycjaCennika, Grupa, Pozycja };

    explicit TWkiZrodlo(const TWierszTabeli& w) : fRodzaj(Rodzaj::WierszTabeli), fWiersz(&w) {}
    explicit TWkiZrodlo(const TGrupa& g) : fRodzaj(Rodzaj::Grupa), fGrupa(&g) {}
    explicit TWkiZrodlo(const TPozycja& p) : fRodzaj(Rodzaj::Pozycja), fPozycja(&p) {}
    // A marked price-list position: fields separated by the character 255.
    static TWkiZrodlo PozycjaCennika(std::string pola) { return TWkiZrodlo(std::move(pola)); }

    Rodzaj Typ() const { return fRodzaj; }
    const TWierszTabeli* Wiersz() const { return fWiersz; }
    const TGrupa* Grupa() const { return fGrupa; }
    const TPozycja* Pozycja() const { return fPozycja; }
    // Field n of a marked position, counted from 1; empty past the last.
    std::string Pole(int n) const;

private:
    explicit TWkiZrodlo(std::string pola) : fRodzaj(Rodzaj::PozycjaCennika), fPola(std::move(pola)) {}
    Rodzaj fRodzaj;
    const TWierszTabeli* fWiersz = nullptr;
    const TGrupa* fGrupa = nullptr;
    const TPozycja* fPozycja = nullptr;
    std::string fPola;
};

}  // namespace lurax
