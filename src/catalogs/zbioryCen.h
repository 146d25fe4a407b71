// Price levels kept as local tables: one dBASE table per level in the price-level folder
// (`KatalogCen`), named by the level's symbol (see zbioryCen_Symbole.h for the symbol rules);
// the names table NAZWYPC and the block table BLOK; creating and deleting a level's file; and
// the six lists of known levels, one per kind, that the price-level choosers and the
// estimate engine use.
//
// Kinds and their tables: 0 RO `TPoziomRDBF`, 1 NA `TPoziomNDBF`, 2 CR `TCennikRobIDBF`
// (variant I) or `TCennikRobTDBF` (variants T and S), 3 MA `TCennikMDBF`, 4 SP `TCennikSDBF`,
// 5 SJ `TCennikSJDBF`.
// Threads: main thread only. The six lists are shared by every window without locking.
#pragma once

#include "catalogs/zbioryNor.h"
#include "catalogs/zbiory.h"
#include "core/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class TZbNazwyPC;

// ---------------------------------------------------------------- level tables

// Labour rates (RO): GC C 2, Nazwa_gc C 30, SZ_A, SZ_B, SZ_C N 5.1, SZG_01 N 6.2; tag GC.
class TPoziomRDBF : public TZbiorDBF {
public:
    TPoziomRDBF();
    std::string NazwaKlasy() const override { return "TPoziomRDBF"; }
    bool ZnajdzKlucz(const std::string& klucz) override;  // exact
};

// Overhead rates (NA): GC C 2, Nazwa_gc C 30, GC_t N 5.1, gc_ko N 5.1, Od_k I 2, gc_z N 5.1,
// Od_z I 2; tag GC.
class TPoziomNDBF : public TZbiorDBF {
public:
    TPoziomNDBF();
    std::string NazwaKlasy() const override { return "TPoziomNDBF"; }
    bool ZnajdzKlucz(const std::string& klucz) override;  // exact
};

// Works price lists (CR): norm-keyed, in the price-level folder.
class TCennikRobXDBF : public TZbiorNormowyDBF {
public:
    TCennikRobXDBF();
    std::string NazwaKlasy() const override { return "TCennikRobXDBF"; }
};

// Variants T and S: the offer price WART N 10.2 (field 8).
class TCennikRobTDBF : public TCennikRobXDBF {
public:
    TCennikRobTDBF();
    std::string NazwaKlasy() const override { return "TCennikRobTDBF"; }
};

// Variant I: the investor's price WARTI N 10.2 (field 8).
class TCennikRobIDBF : public TCennikRobXDBF {
public:
    TCennikRobIDBF();
    std::string NazwaKlasy() const override { return "TCennikRobIDBF"; }
};

// Materials and equipment prices: INDE (field 1), CENA (2) and, in own-price lists only,
// the optional C (3); tag INDE.
class TCennikXDBF : public TZbiorDBF {
public:
    std::string NazwaKlasy() const override { return "TCennikXDBF"; }
    // Field C is left out of every list but an own-price list.
    void UtworzZbior() override;
    // C is required exactly in own-price lists; one without it needs conversion
    // (EZbioryKonwersja, kind 0, "Brak pola: C"), which adds the field.
    void SprawdzStrukture() override;
    bool ZnajdzKlucz(const std::string& indeks) override;  // exact

protected:
    TCennikXDBF(int szerIndeksu, int szerCeny);
    bool Wlasny() const;  // the table's symbol names an own-price list
};

class TCennikMDBF : public TCennikXDBF {  // MA: INDE C 8, CENA N 9.2
public:
    TCennikMDBF();
    std::string NazwaKlasy() const override { return "TCennikMDBF"; }
};

class TCennikSDBF : public TCennikXDBF {  // SP: INDE C 6, CENA N 7.2
public:
    TCennikSDBF();
    std::string NazwaKlasy() const override { return "TCennikSDBF"; }
};

// One-off equipment costs (SJ): INDE C 6, MONT N 8.2, ZALA N 7.2, TRA1 N 8.2, TRA2 N 7.2.
class TCennikSJDBF : public TZbiorDBF {
public:
    TCennikSJDBF();
    std::string NazwaKlasy() const override { return "TCennikSJDBF"; }
    bool ZnajdzKlucz(const std::string& indeks) override;  // exact
};

// The names of the levels, NAZWYPC: SYMBOL C 6, NAZWA C 40; tag XSYM. A new file carries the
// eight names of the special levels ("Pusty", "Własny").
class TNazwyPCDBF : public TZbiorDBF {
public:
    TNazwyPCDBF();
    std::string NazwaKlasy() const override { return "TNazwyPCDBF"; }
    void UtworzZbior() override;
    // Adds the standard names the file lacks.
    void UzupelnijZbior() override;
    bool ZnajdzKlucz(const std::string& symbol) override;  // exact
};

// The blocks of levels, BLOK: TYP C 1, POZ C 2, NAZWA C 30, P_RO C 4, P_RO2 C 2, P_CR, P_CS,
// P_MA, P_SP, P_NA C 4, P_NA2 C 2; tag XPOZ. A new file carries four blocks of each side.
class TBlokoweDBF : public TZbiorDBF {
public:
    TBlokoweDBF();
    std::string NazwaKlasy() const override { return "TBlokoweDBF"; }
    void UtworzZbior() override;
};

// ---------------------------------------------------------------- levels and their files

// A new table object of the symbol's kind, named by the symbol; null for a CR symbol whose
// sixth letter is not I, S or T, and for a symbol that does not have the form of a level's
// file name (kind letters and four digits or capital letters). An unknown kind raises.
std::unique_ptr<TZbiorDBF> NowyZbiorPozCen(const std::string& symbol);
std::unique_ptr<TZbiorDBF> NowyZbiorPozCen(int rodzaj, const std::string& symbol);
// True when the symbol can name a level file: kind letters, then four digits or capitals.
bool SymbolPlikuPozCen(const std::string& symbol);
// Creates the level's file (with its tags when asked). EZbiory for a symbol without a table.
void UtworzPlikPozCen(const std::string& symbol, bool zIndeksami);
// Asks the windows to let the level go (`ZwolnijPoziomCen`) and moves its files to the
// trash. False when a window keeps it or the file stays.
bool UsunPoziomCen(const std::string& symbol);
// Creates the level's file and its name, asking before it replaces anything (`pokryj`
// allows replacing after confirmation). Every refusal is shown in a box and gives false.
bool UtworzPoziomCen(const std::string& symbol, const std::string& nazwa, bool pokryj = false);
// The price of the index in a materials or equipment table, 0 when it is not there.
Extended CenaZCennika(TCennikXDBF& cennik, const std::string& indeks);

// ---------------------------------------------------------------- lists of levels

struct TPlikPozCen {
    bool Obecny = false;      // seen in the last load or scan
    TDateTime DataPliku = 0;  // the file's time when the entry was made; 0 from the names table
    std::string Symbol;
    std::string Nazwa;
};

// Positions 3 to 6 of the entry's symbol.
std::string SymbolBezRodzaju(const TPlikPozCen& pozycja);

class TListaPozCen {
public:
    explicit TListaPozCen(std::uint8_t rodzaj);

    std::uint8_t Rodzaj() const { return rodzaj_; }
    const std::string& Katalog() const { return katalog_; }  // the folder the list was filled for
    int Count() const { return static_cast<int>(pozycje_.size()); }
    TPlikPozCen* Pozycja(int n) const;  // 1-based
    TPlikPozCen* Znajdz(const std::string& symbol) const;

    // Fills an empty list (or one of another folder) from the online names table: the given
    // data set or one of its own.
    void Wczytaj(TZbNazwyPC* nazwy);
    // Names every entry from the online names table (40 dots for an unknown symbol).
    void WczytajNazwy(TZbNazwyPC* nazwy);
    // Brings the list in line with the level files of the price-level folder and sorts it.
    void Przeszukaj();

    // Filters: 1 not ministerial (and, for works lists, not composite), 2 ministerial,
    // 3 "TS", 4 not composite, 5 composite, anything else all.
    bool Pasuje(const TPlikPozCen& pozycja, int filtr) const;
    // Adds "symbol - name" (the name padded to 40) for every entry that fits.
    void DoListy(std::vector<std::string>& lista, int filtr) const;
    // The n-th entry from the end that fits (n of 1 or less: the last one), null when none.
    TPlikPozCen* Pasujacy(int filtr, int n) const;
    std::string SymbolPasujacego(int filtr, int n) const;
    std::string Symbol(int filtr) const;

private:
    void PrzygotujDoWczytania();
    bool PlikPoprawny(const std::string& symbol) const;

    std::uint8_t rodzaj_;
    std::vector<std::unique_ptr<TPlikPozCen>> pozycje_;
    std::string katalog_;
};

// The program's list of the kind (0..5).
TListaPozCen& ListaPozCen(int rodzaj);
// True when the list of the symbol's kind (loaded from the names table first when empty)
// has no entry for the symbol.
bool NieznanyPoziomCen(const std::string& symbol);

}  // namespace lurax
