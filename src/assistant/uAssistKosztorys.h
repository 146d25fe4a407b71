// What the assistant reads of an estimate window and asks of the tutorial's estimate window.
// The estimate window implements these and installs the tutorial side at start; without it
// estimate conditions fail and the tutorial's estimate preparations do nothing.
// Main (GUI) thread only.
#pragma once

#include <optional>
#include <string>

namespace lurax {

// The item shown in a grid row.
struct TPozycjaAsystenta {
    bool RozwPoz = false;   // expanded
    bool RozwSkl = false;   // its resources shown
    bool RozwOpis = false;  // its description shown
    char Typ = ' ';         // one-letter type
    std::string Sym;        // symbol, cp1250
};

class IKosztorysAsystenta {
public:
    virtual ~IKosztorysAsystenta() = default;
    virtual int BiezacyWiersz() = 0;
    virtual int LiczbaWierszy() = 0;
    // The row of the group with that number, -1 when none.
    virtual int WierszGrupy(int numer) = 0;
    virtual void PokazWiersz(int wiersz) = 0;
    virtual std::optional<TPozycjaAsystenta> PozycjaWWierszu(int wiersz) = 0;
    // The row kind's enumeration name ("rwPozycja"); empty for an empty row.
    virtual std::string RodzajWiersza(int wiersz) = 0;
    // The row editor.
    virtual bool EdytorOtwarty() = 0;
    virtual std::string RodzajEdytowanego() = 0;  // enumeration name of the edited row kind
    virtual bool ListaEdytora() = 0;              // its choice list is shown
    virtual int StanEdycji() = 0;                 // 0 change, 1 add, others
    virtual int BiezacePole() = 0;
    // Field n of the editor (the current one when n <= 0); empty when the editor is closed.
    virtual std::string TekstPolaEdytora(int pole) = 0;
};

// A row address: empty = the current row, "last", "$" + group number, "#" + row, else a
// signed offset from the current row. -1 outside the grid; a valid row is scrolled into view.
int WierszKosztorysu(IKosztorysAsystenta& k, const std::string& adres);

// The tutorial's estimate window.
class ISzkolkaKosztorysu {
public:
    virtual ~ISzkolkaKosztorysu() = default;
    // Opens (or resets) the tutorial estimate window: from `plik` (UTF-8 path) with the
    // blank-separated options, or on a new estimate when `plik` is empty.
    virtual void OtworzKosztorysSzkolki(const std::string& plik, const std::string& opcje) = 0;
    virtual void ZamknijKosztorysSzkolki() = 0;
};
ISzkolkaKosztorysu* SzkolkaKosztorysu();
void UstawSzkolkeKosztorysu(ISzkolkaKosztorysu* s);

}  // namespace lurax
