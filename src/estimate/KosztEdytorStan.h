// What the estimate window asks of its row editor (the editor answers it; until one is
// installed the window treats the editor as idle). The update buttons, the tips and the
// help keys read the editor only through these queries.
// Main (GUI) thread only.
#pragma once

#include <string>

namespace lurax {

// What the editor reads of the program's settings (the shell hands them to every estimate
// window; the defaults are a fresh settings file's).
struct TUstawieniaEdytora {
    int CoIleNumPozycji = 10;
    bool SzybkieDopisPoz = false;
    bool KopiujCalySymbol = false;
    bool ZerowaIloscPoz = false;
    bool ModZawartPozycji = false;
    int CoIleNumSklad = 1;
};

class IKosztEdytor {
public:
    virtual ~IKosztEdytor() = default;

    // The editor works on a row (adding or correcting); false while it is idle.
    virtual bool Pracuje() const = 0;
    // The editor's mode; 6 while it takes the quantity of the current settlement period.
    virtual int TrybEdytora() const = 0;
    // The number of the field the editor stands in (1 the first), and the row kind
    // (TRodzajWiersza) of the row it edits.
    virtual int Pole() const = 0;
    virtual int RodzajEdytowany() const = 0;
    // The current field offers a choice list (F4), and what the list selects.
    virtual bool MoznaWybrac() const = 0;
    virtual std::string OpisWyboru() const = 0;
    // The editor stands in the coefficients field of a position.
    virtual bool PoleRMS() const = 0;
    // The editor stands in a position field past the third (a description may be typed).
    virtual bool PoleOpisu() const = 0;
    // The edited position is a scaffolding position.
    virtual bool JestRusztowanie() const = 0;
    // The type letter of the edited position (blank for a norm position).
    virtual char LiteraTypu() const = 0;
    // The editor adds a row; it adds one row after another.
    virtual bool Dopisywanie() const = 0;
    virtual bool DopisywanieCiagle() const = 0;
};

}  // namespace lurax
