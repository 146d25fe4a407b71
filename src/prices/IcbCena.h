// Taking a price found in the price service into a resource of an estimate: the unit check,
// the choice among the offered prices, the conversion to the resource's unit and the
// confirmation, then the price stored into the offer or investor variant. The caller holds
// the undo step ("Pobranie ceny z Intercenbudu") around it. Also the request with which a
// window opens the price search for one resource of its estimate.
// Main thread only (it asks the user through the prompter).
#pragma once

#include "prices/IcbRMS.h"

#include <functional>
#include <string>
#include <vector>

namespace lurax {

class TLurForm;
class TSrCena;

// Chooses one line of `linie` ("Którą cenę przerzucić ?" under "Dostępne ceny:"); false
// when the user cancelled.
using TWyborCenyIcb = std::function<bool(const std::vector<std::string>& linie, int& indeks)>;

// The lines of the non-zero prices of a result ("Cena producenta: %5.2f", ...) and their values.
void CenyDoWyboruIcb(const TMyIcbRMS& wynik, std::vector<std::string>& linie, std::vector<float>& ceny);

// The whole transfer; a refusal anywhere ends with the silent abort and changes nothing.
void PobierzCeneIcb(const TMyIcbRMS& wynik, TSrCena& cena, const TWyborCenyIcb& wybierz);

// How a window opens the price search to take a price back: it sends the window factory's
// request "Przerzut" for "TCenICB" with this in its `Dane`. The search window places itself
// through `Umiesc`, puts the resource's name into its name criterion, searches among
// materials (kind 2) or equipment (kind 4), and on "Przerzut" calls `PoPrzerzucie` with the
// chosen result (the caller then calls `PobierzCeneIcb` inside its undo step) and closes.
struct TPrzerzutIcb {
    int Rodzaj = 2;
    std::string Nazwa;  // the resource's name, internal letter code
    // The estimate window places it by its grid's current row:
    // `okno.PlaceAboveOrBelow(grid, GridRowTop(*grid) + 10, 15)`.
    std::function<void(TLurForm& okno)> Umiesc;
    std::function<void(const TMyIcbRMS& wynik)> PoPrzerzucie;
};

}  // namespace lurax
