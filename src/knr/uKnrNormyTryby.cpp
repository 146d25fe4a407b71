// The level rules of the norms window.
#include "knr/uKnrNormyTryby.h"

#include "catalogs/zbNorm.h"
#include "core/CpLiteral.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"

#include <algorithm>

namespace lurax {

namespace {

using N = TZbNorm;

// Holds the rules for moving between the levels of a norm catalogue, from the list of catalogues
// down to the contents of one norm. Two paths share the top and bottom levels: one goes through
// tables and their norms, the other, chosen by `warianty`, through tables, columns and variants. A
// symbol has fixed character positions, and cutting it there tells which level it reaches, which
// row stands for it and where a search should land. The functions keep no state: the caller passes
// the mode, tab or symbol and gets the answer back.
std::string Pierwsze(const std::string& s, int count) { return Wycinek(s, 1, count); }

// The text with its character at `pos` (1-based) replaced, padded with blanks to reach it.
std::string Wstaw(std::string s, int pos, char c) {
    if (static_cast<int>(s.size()) < pos) s.resize(static_cast<std::size_t>(pos), ' ');
    s[static_cast<std::size_t>(pos - 1)] = c;
    return s;
}

}  // namespace

// Modes that show the same depth on the two paths share a number; an unknown mode gives 0.
int PoziomTrybu(int mode) {
    switch (mode) {
        case N::kKatalogi: return 1;
        case N::kRozdzialy: return 2;
        case N::kTablice:
        case N::kWariantyTablic: return 3;
        case N::kKolumny: return 4;
        case N::kNormyWariantu:
        case N::kKolumna: return 5;
        case N::kNormy: return 6;
        default: return 0;
    }
}

// The numbers are indexes into ZakladkiNorm, so both must change together. The contents of a norm
// move from 4 to 5 when the variants tab is present.
int ZakladkaTrybu(int mode, bool warianty) {
    switch (mode) {
        case N::kRozdzialy: return 1;
        case N::kTablice:
        case N::kWariantyTablic: return 2;
        case N::kNormyWariantu:
        case N::kKolumny: return 3;
        case N::kKolumna: return 4;
        case N::kNormy: return warianty ? 5 : 4;
        default: return 0;
    }
}

// Unlike the tab number, the key does not depend on the variants: a norm's contents are "6" on
// both paths.
std::string KluczWidokuTrybu(int mode) {
    switch (mode) {
        case N::kRozdzialy: return "2";
        case N::kTablice:
        case N::kWariantyTablic: return "3";
        case N::kNormyWariantu:
        case N::kKolumny: return "4";
        case N::kKolumna: return "5";
        case N::kNormy: return "6";
        default: return "1";
    }
}

std::string NaglowekNazwyTrybu(int mode, const std::string& param) {
    switch (mode) {
        case N::kRozdzialy: return "Nazwa rozdziału"_cp;
        case N::kTablice:
        case N::kWariantyTablic: return "Nazwa tabeli";
        case N::kNormyWariantu: return "Nazwa normy";
        case N::kKolumny: return "Nazwa kolumny";
        case N::kKolumna: return "Warianty normy \"" + Pierwsze(param, 13) + "\"";
        case N::kNormy: return {};
        default: return "Nazwa katalogu";
    }
}

std::vector<std::string> ZakladkiNorm(bool warianty) {
    std::vector<std::string> z = {"Katalogi", "Rozdziały"_cp, "Tablice", "Kolumny", "Nakłady"_cp};
    // Inserted before the last tab, which moves from index 4 to 5, as ZakladkaTrybu and
    // TrybZakladki expect.
    if (warianty) z.insert(z.begin() + 4, "Warianty");
    return z;
}

// Cuts by position, 1-based: catalogue 1-4, chapter 6-7, table 9-10, column 12-13, then one
// character each at 15 and 16. Blank parts become empty, which the callers read as not given. The
// "+" at 17 is in none of the parts, so it has to be checked on the whole symbol.
TCzesciSymbolu RozbierzSymbolNormy(const std::string& s) {
    return {Trim(Wycinek(s, 1, 4)),  Trim(Wycinek(s, 6, 2)),  Trim(Wycinek(s, 9, 2)),
            Trim(Wycinek(s, 12, 2)), Trim(Wycinek(s, 15, 1)), Trim(Wycinek(s, 16, 1))};
}

std::string SymbolDoSzukania(const std::string& typed, bool warianty) {
    std::string s = typed;
    // A shorter symbol is stripped of dashes, padded to 13 characters and given its separators
    // again, so "0202-01" and "020201" lead to the same result. From 16 characters on it is taken
    // to be in position already.
    if (s.size() < 16) {
        std::string bez;
        for (char c : s)
            if (c != '-') bez += c;
        if (bez.size() < 13) bez.resize(13, ' ');
        s = SymbNormyZKreskami(bez);
    }
    const TCzesciSymbolu c = RozbierzSymbolNormy(s);
    // On the variants path a table typed without its variant is searched from variant '0'.
    if (warianty && !c.Tab.empty() && c.WarT.empty()) s = Wstaw(s, 15, '0');
    // A column typed without its variants ("0202-01-03-02") is the column's plain norm: the
    // search looks for it, not for the table before it.
    if (!warianty && !c.Kol.empty() && c.WarT.empty() && c.WarK.empty()) {
        s = Wstaw(s, 15, '0');
        s = Wstaw(s, 16, '0');
    }
    return s;
}

// Compares the typed symbol with the one found, part by part from the left; the first difference
// picks the list to open. Typed "0202-01" against a found "0202-01-03-02" agrees in catalogue and
// chapter but has no table, so the tables of that chapter open. `dokladny` is set only when the
// whole symbols match.
int TrybDlaSymbolu(const std::string& typed, const std::string& found, bool warianty, bool otworzNaklady,
                   bool& dokladny) {
    dokladny = false;
    const TCzesciSymbolu t = RozbierzSymbolNormy(typed), f = RozbierzSymbolNormy(found);
    // A part missing in the found symbol counts as a difference even when the typed one is empty
    // too, so the search stops at the last level that was really found.
    auto rozne = [](const std::string& a, const std::string& b) { return b.empty() || a != b; };
    if (rozne(t.Kat, f.Kat)) return N::kKatalogi;
    if (rozne(t.Roz, f.Roz)) return N::kRozdzialy;
    if (rozne(t.Tab, f.Tab)) return warianty ? N::kWariantyTablic : N::kTablice;
    // Without variants the table's row itself carries the character at 15 (see WzorWiersza), so a
    // difference there is still a choice among tables.
    if (rozne(t.WarT, f.WarT)) return warianty ? N::kKolumny : N::kTablice;
    if (rozne(t.Kol, f.Kol)) return warianty ? N::kKolumny : N::kNormyWariantu;
    if (warianty && rozne(t.WarK, f.WarK)) return N::kKolumna;
    // All compared parts agree, yet the symbols differ, for example by the "+" alone.
    if (TrimRight(typed) != TrimRight(found)) return N::kNormy;
    dokladny = true;
    return warianty || otworzNaklady ? N::kNormy : N::kNormyWariantu;
}

// True for a complete own symbol that the search did not find: the four main parts are given and
// the "+" stands exactly at position 17. The characters at 15 and 16 are not required here. A
// found norm that lacks the "+" is a different symbol, so the answer stays true.
bool NowaNormaWlasna(const std::string& typed, const std::string& found) {
    const TCzesciSymbolu t = RozbierzSymbolNormy(typed);
    const std::string s = TrimRight(typed);
    return !t.Kat.empty() && !t.Roz.empty() && !t.Tab.empty() && !t.Kol.empty() && s.size() == 17 && s.back() == '+' &&
           s != TrimRight(found);
}

// TrybWstecz undoes each step down made here. `warianty` matters only where the paths part, at the
// chapters; below them the mode itself tells the path.
int TrybWejdz(int mode, bool warianty) {
    switch (mode) {
        case N::kKatalogi: return N::kRozdzialy;
        case N::kRozdzialy: return warianty ? N::kWariantyTablic : N::kTablice;
        case N::kTablice: return N::kNormyWariantu;
        case N::kWariantyTablic: return N::kKolumny;
        case N::kNormyWariantu: return N::kNormy;
        case N::kKolumny: return N::kKolumna;
        case N::kKolumna: return N::kNormy;
        default: return N::kRozdzialy;
    }
}

int TrybWstecz(int mode, bool warianty) {
    switch (mode) {
        case N::kRozdzialy: return N::kKatalogi;
        case N::kTablice:
        case N::kWariantyTablic: return N::kRozdzialy;
        case N::kNormyWariantu: return N::kTablice;
        case N::kKolumny: return N::kWariantyTablic;
        case N::kKolumna: return N::kKolumny;
        // The paths meet in the norm's contents, so the way back has to ask for the path again.
        case N::kNormy: return warianty ? N::kKolumna : N::kNormyWariantu;
        default: return N::kKatalogi;
    }
}

int TrybZakladki(int tab, bool warianty) {
    switch (tab) {
        case 1: return N::kRozdzialy;
        case 2: return warianty ? N::kWariantyTablic : N::kTablice;
        case 3: return warianty ? N::kKolumny : N::kNormyWariantu;
        case 4: return warianty ? N::kKolumna : N::kNormy;
        case 5: return N::kNormy;
        default: return N::kKatalogi;
    }
}

// Resets the variants below the chosen tab to '0': tab 3 changes position 15, tab 4 and higher
// also 16, and lower tabs leave the symbol as it is. "0202-01-03-02" with tab 4 is padded with a
// blank at 14 and gets "00" after it.
std::string ParametrBezWariantow(std::string param, int tab) {
    if (tab > 2) param = Wstaw(param, 15, '0');
    if (tab > 3) param = Wstaw(param, 16, '0');
    return param;
}

// Dots stand for the parts a level leaves open. From "0202-01-03-02-10" a table row is
// "0202-01-03-..-1.", a table row on the variants path "0202-01-03-..-.." and a column row
// "0202-01-03-02-..".
std::string WzorWiersza(const std::string& s, int mode) {
    switch (mode) {
        case N::kKatalogi: return Pierwsze(s, 4);
        case N::kRozdzialy: return Pierwsze(s, 7);
        case N::kTablice: return Pierwsze(s, 10) + "-..-" + Wycinek(s, 15, 1) + ".";
        case N::kWariantyTablic: return Pierwsze(s, 10) + "-..-..";
        case N::kKolumny: return Pierwsze(s, 13) + "-..";
        // A norm's row keeps the "+" of an own norm: without it the catalogue's norm is no other row.
        default: return TrimRight(Pierwsze(s, 17));
    }
}

bool WierszPasuje(const std::string& wiersz, const std::string& zapamietany) {
    auto znaki = [](const std::string& s) {
        std::string z;
        for (char c : s)
            if (c != '-' && c != '.' && c != ' ') z += c;
        return z;
    };
    if (TrimRight(wiersz) == TrimRight(zapamietany)) return true;
    const std::string w = znaki(wiersz), z = znaki(zapamietany);
    // A 15-character row lacks the last variant, so the remembered symbol may have one character
    // more: "0202-01-03-02-0" matches "0202-01-03-02-00". The test for an empty row matters
    // because an empty text is a prefix of everything.
    return wiersz.size() == 15 && !w.empty() && z.size() <= w.size() + 1 && z.compare(0, w.size(), w) == 0;
}

std::vector<std::string> WierszeZakresu(std::string symbol, bool warianty) {
    // The else matters: "0202" becomes "0202-..", which is 7 characters long and would otherwise
    // be extended a second time.
    if (symbol.size() == 4) symbol += "-..";
    else if (symbol.size() == 7) symbol += "-..-..-..";
    std::vector<std::string> w = {symbol, "____            |Katalogi", " ....__         |Rozdziały"_cp};
    if (warianty) {
        w.insert(w.end(), {" .......__.     |Tablice", " ..........__   |Kolumny", " .............__|Warianty"});
    } else {
        w.insert(w.end(), {" .......__.  ._ |Tablice", " ..........__.._|Kolumny"});
    }
    return w;
}

// Finds where a row belongs by binary search, so the list must be ordered by Klucz and then by
// Symbol. With (1, A), (1, C), (2, A) the key (1, B) gives 1; an equal row gives its own place.
// The key -2 skips the search and means the end.
int MiejsceWiersza(const std::vector<TWierszListy>& wiersze, int klucz, const std::string& symbol) {
    if (klucz == -2) return static_cast<int>(wiersze.size());
    auto mniejszy = [](const TWierszListy& w, const std::pair<int, const std::string*>& k) {
        return w.Klucz != k.first ? w.Klucz < k.first : w.Symbol < *k.second;
    };
    const auto it = std::lower_bound(wiersze.begin(), wiersze.end(), std::pair{klucz, &symbol}, mniejszy);
    return static_cast<int>(it - wiersze.begin());
}

TPrzyciskiNorm PrzyciskiNorm(const TStanNorm& s) {
    TPrzyciskiNorm p;
    // Stays false until the window is ready, whichever part has the focus.
    const bool grid = s.Gotowe && (s.Lista || s.Naklady);
    p.Wybor = s.Gotowe && (s.Lista || s.Naklady || s.Symbol || s.InnePole || s.EdytorSymbolu);
    // This and the tests below compare modes by size, so they rely on the numeric order of the
    // TZbNorm constants; renumbering them would change the available buttons.
    p.PlusMinus = grid && s.Tryb > N::kKatalogi && s.Tryb < N::kNormy;
    p.Wstecz = grid && s.Tryb > N::kKatalogi;
    p.Wejdz = s.Gotowe && s.Lista;
    p.Opis = grid;
    p.Przerzut = grid && (s.Tryb == N::kNormyWariantu || s.Tryb == N::kKolumna || s.Tryb == N::kNormy ||
                          s.PrzerzutNaKazdymPoziomie);
    const bool wlasna = s.Plus || s.Serwis;
    p.PoprawDodaj = s.Gotowe && s.Naklady && wlasna;
    // Two separate cases: the contents of an own norm, or in service mode a list row from tables
    // to columns.
    p.Usun =
        s.Gotowe && ((s.Naklady && wlasna) || (s.Lista && s.Serwis && s.Tryb >= N::kTablice && s.Tryb <= N::kKolumny));
    p.Wydruk = grid;
    return p;
}

// The texts come in the order next, previous, back, enter. An empty one means the level has no
// such hint: the catalogues offer only entering, a norm's contents everything but that.
THintyRuchu HintyRuchu(int mode) {
    switch (mode) {
        case N::kKatalogi: return {{}, {}, {}, "Enter - Przejście do wyboru rozdziału"_cp};
        case N::kRozdzialy:
            return {"'+' - Następny katalog"_cp, "'-' - Poprzedni katalog",
                    "Backspace - Cofnięcie do wyboru katalogu"_cp, "Enter - Przejście do wyboru tabeli"_cp};
        case N::kTablice:
        case N::kWariantyTablic:
            return {"'+' - Następny rozdział"_cp, "'-' - Poprzedni rozdział"_cp,
                    "Backspace - Cofnięcie do wyboru rozdziału"_cp,
                    mode == N::kTablice ? "Enter - Przejście do wyboru normy"_cp
                                        : "Enter - Przejście do wyboru kolumny"_cp};
        case N::kNormyWariantu:
        case N::kKolumny:
            return {"'+' - Następna tabela"_cp, "'-' - Poprzednia tabela", "Backspace - Cofnięcie do wyboru tabeli"_cp,
                    "Enter - Wyświetlenie wariantów normy"_cp};
        case N::kKolumna:
            return {"'+' - Następna kolumna"_cp, "'-' - Poprzednia kolumna",
                    "Backspace - Cofnięcie do wyboru kolumny"_cp, "Enter - Wyświetlenie zawartości normy"_cp};
        case N::kNormy:
            return {
                "'+' - Następna norma"_cp, "'-' - Poprzednia norma", "Backspace - Cofnięcie do wyboru normy"_cp, {}};
        default: return {};
    }
}

// `zmien` turns false for modes without a text of their own, such as kKolumna and kNormy, which
// tells them apart from a hint to be set.
std::string HintListy(int mode, bool& zmien) {
    zmien = true;
    switch (mode) {
        case N::kKatalogi: return "Wybierz katalog";
        case N::kRozdzialy: return "Wybierz rozdział"_cp;
        case N::kTablice:
        case N::kWariantyTablic: return "Wybierz tabelę"_cp;
        case N::kNormyWariantu: return "Wybierz normę"_cp;
        case N::kKolumny: return "Wybierz kolumnę tabeli"_cp;
        default: zmien = false; return {};
    }
}

}  // namespace lurax
