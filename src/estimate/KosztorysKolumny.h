// What the estimate grid's mouse and the update actions decide per row kind and column,
// without widgets: the hint of a column under the mouse, the columns a double click edits
// directly, the editor field an error code leads to, and whether a position just added
// still lacks its content. Column codes are those of the row hit test: 1 … 9 the data
// columns of a row kind, −1 a group's glyph or a resource row's coefficient, −2 a
// position's description toggle, −3 its measurement toggle, −4 its glyph.
// Any thread for the tables; `BrakTresci` reads an estimate (main thread, as the model).
#pragma once

#include "estimate/KosztWymiary.h"

#include <string>

namespace lurax {

class TPozycja;

// The state of the row under the mouse that the hints depend on.
struct TStanKolumny {
    bool Zwinieta = false;         // the group or position is collapsed (bit 0)
    bool OkresyPrzedmiar = false;  // settlement periods active in bill-of-quantities mode
};
// The hint of a column ("" none: the hint bar is cleared).
std::string PodpowiedzKolumny(TRodzajWiersza rodzaj, int kolumna, const TStanKolumny& s);

// The state of the double-clicked row that decides whether its column is edited directly.
struct TStanEdycjiKolumny {
    char Litera = ' ';       // a position's type letter
    bool Przedmiar = false;  // the estimate is in bill-of-quantities mode
    bool OkresyPrzedmiar = false;
};
bool KolumnaEdytowalna(TRodzajWiersza rodzaj, int kolumna, const TStanEdycjiKolumny& s);

// The row editor's field for an error code of the error list; 0 when the code starts no edit.
int PoleBledu(int kod);

// The content check after an add: true when the position still lacks its content for its
// type letter (`wariant` is the grid's layout variant).
bool BrakTresci(const TPozycja& p, int wariant);
// The check's answer: 2 lacking content (it is modified next), 1 expand it, 0 nothing.
int WynikTresci(bool brak, bool rozwijaj);

}  // namespace lurax
