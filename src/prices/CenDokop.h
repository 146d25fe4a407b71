// Adding price-level files from another folder as new own levels, without a window: which
// files are offered, the checks of the rows' new symbols, and the copy of one file into a
// new level. A chosen file is outside input: it is never opened where it lies; a private
// copy in the user's "CEN" folder is checked against the kind's layout by the dBASE engine
// and only then renamed over the new level's table.
// Threads: main thread only.
#pragma once

#include <string>
#include <vector>

namespace lurax {

// The level symbol a file's name gives ("MA061X" for ".../ma061x.dbf"), empty when the name
// is not six characters with digits or capitals in positions 3 to 6 and a ".DBF" extension.
std::string SymbolPlikuDokop(const std::string& sciezka);
// Whether the file is offered for the kind: its name gives a symbol of the kind, it is a
// plain file (no link) and it opens as a table of the kind.
bool PlikDoDokopiowania(int rodzaj, const std::string& sciezka);

struct TWierszDokop {
    std::string Plik;     // the file's name, upper case, with its extension
    std::string Sciezka;  // the full path
    std::string Symbol;   // the new level's symbol
    std::string Nazwa;    // in the internal letter code, as the grid shows it
    std::string Status;   // empty, or "O.K." once copied
};

// A row for a chosen file: its own symbol and the symbol's default name.
TWierszDokop WierszDokop(const std::string& sciezka);
// The error of a new symbol typed in row `wiersz` (0-based), empty when allowed: the form,
// the works variant and a symbol already given in another row ("... w wierszu " and the
// other row's number counted from 1).
std::string BladWierszaDokop(int rodzaj, const std::vector<TWierszDokop>& wiersze, int wiersz,
                             const std::string& symbol);

// Creates the row's level (refusals shown by the level routine: false) and copies the file
// over its table, then rebuilds the index and marks the row "O.K.". A failed copy or check
// removes the new level's table and name and raises with the copy error.
bool DokopiujPoziom(TWierszDokop& wiersz);

// The folder the file chooser starts in, with a closing '/': the remembered one, or the
// documents folder when none is remembered, it is gone or it is a drive path of another
// system ("C:\").
std::string FolderDokopiowania(const std::string& zapamietany);

}  // namespace lurax
