// The price-level files of one kind without a window: the checks of a new level's symbol,
// the list of levels with the service's beside the user's own, and adding, renaming and
// deleting own levels (a level is its table in the user's "CEN" folder and its line in the
// names table).
// Kinds: 0 RO, 1 NA, 2 CR, 3 MA, 4 SP, 5 SJ.
// Threads: main thread only (the level lists and the names table are shared without locks).
#pragma once

#include <string>
#include <vector>

namespace lurax {

// "RO", "NA", "CR", "MA", "SP" or "SJ"; an unknown kind raises EZbiory.
std::string PrefiksPoziomu(int rodzaj);

// The error of the four characters typed after the kind's prefix for a new level, empty when
// they are allowed (the messages use "|" as the edit balloon's line break).
std::string BladSymboluPoziomu(int rodzaj, const std::string& cztery);
// The error of a symbol typed for a level file brought from another folder: the four
// characters' form and, for works lists, the variant letter; empty when allowed.
std::string BladSymboluDokopiowania(int rodzaj, const std::string& symbol);

// A level whose table is the user's (a file in the user's "CEN" folder): only such a level
// is renamed, deleted or written.
bool PoziomWlasny(const std::string& symbol);

struct TPoziomCen {
    std::string Symbol;
    std::string Nazwa;  // as the names table holds it (code page 1250)
    bool Wlasny = false;
};

// The levels of the kind in symbol order: every name the service and the user's names table
// give, and the user's level files without a name.
std::vector<TPoziomCen> PoziomyRodzaju(int rodzaj);

// A new own level: its empty table with its index first, then its name; a failure removes
// what was made. Raises with the user's message when the symbol is refused or taken (a
// level of the service or a file of the user).
void DodajPoziom(const std::string& symbol, const std::string& nazwa);
// Stores the name of an own level; the service's levels refuse (EKatalogTylkoDoOdczytu).
void ZmienNazwePoziomu(const std::string& symbol, const std::string& nazwa);
// Deletes an own level: the open windows are asked to let it go (a veto keeps everything),
// its ".DBF" and ".MDX" go to the trash, then its name is dropped. False when nothing was
// deleted; the service's levels refuse (EKatalogTylkoDoOdczytu).
bool UsunPoziom(const std::string& symbol);

// Takes back a level just made whose filling failed: its files are removed (not trashed:
// they held nothing of the user's) and its name dropped.
void CofnijPoziom(const std::string& symbol);

// Brings the program's list of the kind and the own-record store up to date after a level
// was added, renamed, deleted or filled from outside.
void OdswiezPoziomy(int rodzaj);
// Counts the calls above: a price window that saw another count when it lost the keyboard
// reads its prices anew when it gets it back (a transfer or a multiplication wrote them).
unsigned ZmianyPoziomow();

}  // namespace lurax
