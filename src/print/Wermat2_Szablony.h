// The three layered sets of print templates: the system set (local table WYDRSYS in the
// system-data folder), the user's set (local table WYDRUKI in the shared folder) and the set
// each estimate carries. A printout asks the estimate's set; what it lacks comes from the
// user's set, then from the system set, then from the built-in defaults
// (`TWermatSzablony::PobierzSzablon` once `InstalujSzablony` has run).
//
// The program's own system templates (a title page, element headers above the printout
// place, a technical description with prepared texts) are written into WYDRSYS when the
// table is missing. Without a system-data folder the system set lives in memory only.
//
// Main thread only.
#pragma once

#include "engine/Wermat2_Obiekty_Szablony.h"

#include <memory>

namespace lurax {

// Lets the estimate sets fall back on the user's and the system set (idempotent).
void InstalujSzablony();

// The program-wide sets, read on first use and kept until the end of the program.
TWermatSzablony& SzablonySystemowe();
TWermatSzablony& SzablonyUzytkownika();
// The next use of the user's set reads its table again.
void ZwolnijSzablonyUzytkownika();
// Drops both program-wide sets (tests, a change of folders).
void ZwolnijSzablony();

// A system (0) or user (1) set read from its table; any other kind raises Exception
// "TWermatSzablony.WczytajDBF - błędny parametr \"Rodzaj\"".
std::unique_ptr<TWermatSzablony> WczytajDBF(int rodzaj);
// Writes the set's own templates into its table and deletes the rows of the keys it does
// not own; the kind must be 0 or 1.
void ZapiszDBF(const TWermatSzablony& zbior);
// Copies a part of the template into the templates of the six other kinds of its keys.
void ZmienWszedzie(TWermatSzablony& zbior, const recSzablon& szablon, int czesc);

// The program's own template for the keys (kind 0-6), `Wlasny` set.
std::unique_ptr<recSzablon> SzablonSystemowy(bool przedmiar, bool tradycyjny, int typ);

}  // namespace lurax
