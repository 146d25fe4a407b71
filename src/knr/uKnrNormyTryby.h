// The level rules of the norms window, kept apart from its widgets: which level a typed or
// found symbol opens, the moves down, up and by tab, the pattern a level list gives its rows
// in, where a row arriving in idle time goes in the list, the captions and hints of each
// level and which key buttons work. Levels are the browse modes of the norm data set
// (TZbNorm::kKatalogi .. kNormy). Symbols are the 17-character display form. Any thread.
#pragma once

#include <string>
#include <vector>

namespace lurax {

// Level number 1..6 (6 the inputs of one norm); 0 outside the norm modes.
int PoziomTrybu(int mode);
// The tab that shows the mode; with variants the tab "Warianty" sits at index 4.
int ZakladkaTrybu(int mode, bool warianty);
// The window's view key: "1".."6".
std::string KluczWidokuTrybu(int mode);
// The header of the name column of the level list (cp1250).
std::string NaglowekNazwyTrybu(int mode, const std::string& param);
// The tab captions (cp1250).
std::vector<std::string> ZakladkiNorm(bool warianty);

// The six parts of a display symbol, each trimmed.
struct TCzesciSymbolu {
    std::string Kat, Roz, Tab, Kol, WarT, WarK;
};
TCzesciSymbolu RozbierzSymbolNormy(const std::string& symbol);
// A typed symbol as the search takes it: a short one put into the 17-character form, and with
// variants a table without its variant gets variant "0".
std::string SymbolDoSzukania(const std::string& typed, bool warianty);
// The mode that shows a found symbol for a typed one; `dokladny` tells whether the typed
// symbol names that norm exactly. The column is tested before the column variant, so a
// table typed with variants lands on its columns.
int TrybDlaSymbolu(const std::string& typed, const std::string& found, bool warianty, bool otworzNaklady,
                   bool& dokladny);
// A whole own symbol ("+" last) that the search did not find: the symbol of a new norm,
// shown at the inputs level so that its name and inputs can be entered.
bool NowaNormaWlasna(const std::string& typed, const std::string& found);

// One level down from the mode (Enter), one up (Backspace), and the mode of a tab.
int TrybWejdz(int mode, bool warianty);
int TrybWstecz(int mode, bool warianty);
int TrybZakladki(int tab, bool warianty);
// The parameter of a tab change caused by switching variants off: the variants the lost
// levels chose become "0".
std::string ParametrBezWariantow(std::string param, int tab);

// The symbol cut to the pattern in which the level list of the mode gives its rows.
std::string WzorWiersza(const std::string& symbol, int mode);
// A row of a level list is the remembered one: the same symbol, or (a table level whose rows
// carry no table variant) the remembered one with its variant left out.
bool WierszPasuje(const std::string& wiersz, const std::string& zapamietany);
// The sample line and level lines of the range chooser for the current row's symbol.
std::vector<std::string> WierszeZakresu(std::string symbolWiersza, bool warianty);

// ---- The level list: rows in (sort key, symbol) order; key -2 appends.
struct TWierszListy {
    int Klucz = -2;
    std::string Symbol;
};
// Where a new row goes among the rows there are (binary search; the new row is not in them).
int MiejsceWiersza(const std::vector<TWierszListy>& wiersze, int klucz, const std::string& symbol);

// ---- Key buttons and hints.
struct TStanNorm {
    bool Gotowe = false;         // the window is active and not blocked
    bool Lista = false;          // the level list has the focus
    bool Naklady = false;        // the inputs grid has the focus
    bool Symbol = false;         // the symbol field has the focus
    bool InnePole = false;       // the pattern, name or unit field has the focus
    bool EdytorSymbolu = false;  // the input editor is open on its symbol or unit field
    int Tryb = 0;
    bool PrzerzutNaKazdymPoziomie = false;
    bool Plus = false;    // the symbol field's text holds "+" (an own norm)
    bool Serwis = false;  // the service mode is on
};
struct TPrzyciskiNorm {
    bool Wybor = false, PlusMinus = false, Wstecz = false, Wejdz = false, Opis = false, Przerzut = false,
         PoprawDodaj = false, Usun = false, Wydruk = false;
};
TPrzyciskiNorm PrzyciskiNorm(const TStanNorm& s);

struct THintyRuchu {
    std::string Plus, Minus, Wstecz, Wejdz;
};
THintyRuchu HintyRuchu(int mode);
// The hint line while the list has the focus; `zmien` false at 10006 (the line stays).
std::string HintListy(int mode, bool& zmien);

}  // namespace lurax
