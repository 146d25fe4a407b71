// What a key of the estimate grid does in update mode, decided without widgets: the button
// it presses or the move it makes. The modifier groups are tried Alt, then Ctrl, then Shift,
// then none, and only the first group held is looked at (Ctrl+Shift+F7 is Ctrl+F7). Keys
// are Qt key codes; the numeric keypad's *, +, − and / come with `numeryczny`.
// Any thread (pure function).
#pragma once

#include "ui/vcl/VclTypes.h"

#include <string>

namespace lurax {

enum class TAkcjaKlawisza {
    Brak,         // the key passes on to the grid
    Przycisk,     // presses `Przycisk`
    PrzedmiarWl,  // bill-of-quantities mode on (only with the grid tabs shown)
    PrzedmiarWyl,
    OdswiezStan,
    Zapisz,              // Ctrl+S
    MenuWklejania,       // the paste menu at the current row
    KrokZwin,            // Ctrl+Left
    KrokRozwin,          // Ctrl+Right
    TenSamRodzajWstecz,  // Ctrl+Up
    TenSamRodzajDalej,   // Ctrl+Down
    UkryjLinie,          // Shift+Left, Shift+numeric minus
    PokazLinie,          // Shift+Right, Shift+numeric plus
    Zwin,                // Left, numeric minus
    Rozwin,              // Right, numeric plus
    Zaznacz,             // Insert
    Enter,
    Esc,
    ICB,  // I: only when its button is enabled
    F12,  // the quantities button while it shows, else the names
};

struct TKlawiszSiatki {
    TAkcjaKlawisza Akcja = TAkcjaKlawisza::Brak;
    std::string Przycisk;
    bool operator==(const TKlawiszSiatki&) const = default;
};

TKlawiszSiatki KlawiszSiatki(int key, TShiftState shift, bool numeryczny, bool zakladki);

// The key release: "btnTypKoszt" for Alt+T, "bAktPozCen" for P alone, else "".
std::string KlawiszSiatkiPuszczony(int key, TShiftState shift);

}  // namespace lurax
