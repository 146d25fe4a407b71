// The import of first-generation estimates: one dBASE table per estimate (title rows, then
// groups, items, their resources, coefficients, measurement lines and prices) converted into
// an estimate of the current model and saved in the estimate store. The user's table is only
// read: it is opened read-only, which prepares nothing in it.
// Main thread only (the estimate model, the data sets and the message boxes).
#pragma once

#include <string>

namespace lurax {

class ISlownikNazw;
class TPozycja;
class TStaryWermatDBF;
class TWermat2;

// The names the estimate tree shows for an older table.
struct TNaglowekWermat1 {
    std::string Budowa;
    std::string Zamawiajacy;
    std::string RodzajRobot;
    std::string Obiekt;
    std::string AdresZamawiajacego;
};

// One row of an older table, as the conversion reads it (texts right-trimmed, cp1250).
struct TWierszWermat1 {
    std::string GR, SYM, NAZ, SJM, NJM;
    int LPK = 0, TYP = 0;
    long double P1 = 0, P2 = 0, WART = 0, KTZ = 0;
    std::string WYR, CBW, WM;
    long double P1I = 0, P2I = 0, WARTI = 0, KTZI = 0;
    std::string WYRI, CBWI, WMI;
};

// Converts the table `tabela` + ".dbf" of the folder into a new estimate stored under
// `symbol` (with a backup copy) and, with a dictionary, stores its names there. A table that
// cannot be read (refused, damaged, an unknown row kind) gives the conversion error box and
// false, and nothing is saved; other errors pass to the caller.
bool KonwertujWermat1(const std::string& folder, const std::string& tabela, const std::string& symbol,
                      ISlownikNazw* slownik);

// The conversion alone, into `kosztorys` (emptied first; emptied again on an error). Raises
// what the reading raises.
void CzytajWermat1(const std::string& folder, const std::string& tabela, TWermat2& kosztorys);

// The title names of an open table; a table that is not a first-generation estimate raises
// EWermatError "To nie jest prawidłowy zbiór Wermata1".
TNaglowekWermat1 CzytajNaglowekWermat1(TStaryWermatDBF& tabela);

// A resource row (kinds 12, 13, 15, 19) added to the item; another kind raises EWermatError
// "Nieznany typ: " and the number.
void DodajZasobWermat1(TPozycja& pozycja, const TWierszWermat1& wiersz);

}  // namespace lurax
