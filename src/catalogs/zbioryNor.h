// The base of every norm-keyed local table: the seven key fields of a norm symbol (KAT, ROZ,
// TAB, KOL, WAR1, WAR2, PLUS, field numbers 1 to 7) with the tag XNOR, the conversions
// between the symbol's forms, the search of a norm by its displayed symbol, and a level list
// that walks a catalogue level by level (catalogues, chapters, tables, norms) with a cache.
//
// Symbol forms (upper case, unused parts blank):
//   display      17  KAT "-" ROZ "-" TAB "-" KOL "-" WAR1 WAR2 PLUS
//   field order  13  KAT ROZ TAB KOL WAR1 WAR2 PLUS
//   index order  13  KAT ROZ TAB WAR1 KOL WAR2 PLUS   (the order of the tag XNOR)
// Threads: main thread only, like every local table.
#pragma once

#include "catalogs/zbiory.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lurax {

class TZbiorNormowyDBF : public TZbiorDBF {
public:
    // Field numbers of the key.
    enum : int { KAT = 1, ROZ, TAB, KOL, WAR1, WAR2, PLUS };

    TZbiorNormowyDBF();
    std::string NazwaKlasy() const override { return "TZbiorNormowyDBF"; }

    // The current record's key in display form, in field order and in index order (each
    // part padded or cut to its width).
    std::string SymbolWyswietlany();
    std::string SymbolPelny();
    std::string SymbolKlucza();

    // Write the key fields of the record being edited or, outside editing, of the key
    // buffer: from a display symbol, a field-order symbol, an index-order symbol, or parts.
    // Dots count as blanks; a "+" is moved to the last position. While the key buffer is
    // written with the current index XKAT, only KAT is written.
    void UstawSymbolWyswietlany(const std::string& symbol);
    void UstawSymbolPelny(const std::string& symbol);
    void UstawSymbol(const std::string& symbol);
    void UstawPolaKlucza(const std::string& kat, const std::string& roz, const std::string& tab,
                         const std::string& kol, const std::string& war1, const std::string& war2,
                         const std::string& plus);

    // Moves to the nearest record for the display symbol; true when that record's key is
    // the symbol's.
    bool ZnajdzKlucz(const std::string& symbol) override;
    // Kind 1 a catalogue (4 characters), 2 a chapter (7), 3 a table with its variant, any
    // other the whole symbol; with `zPlusem`, a miss is searched again as a user's norm.
    bool SzukajNormy(int rodzaj, const std::string& symbol, bool zPlusem);

    // ---- the level list
    // Starts a list below the prefix (display form; its length without dashes decides the
    // level): "" catalogues, 4 characters chapters, 6 tables with variants, 7 tables, 11 norms
    // of a table variant, 12 columns, 10 norms of a column. Other lengths raise EZbiory.
    void WykazRestart(const std::string& prefiks);
    // The next group of the list: false after the last one.
    bool WykazNastepny(std::string& symbol, std::string& nazwa, std::string& jm);
    // Fills the name and unit of `Biezacy` for the name-lookup key (the current record is
    // the group's first). Nothing here; names tables look their names up.
    virtual void PodajNazweNormy(const std::string& klucz);

    std::uint8_t Poziom = 0;            // level of the list, 0 to 6
    std::unique_ptr<TZbiorIdx> Pamiec;  // lists read once, by prefix (made on first use)
    TZbiorIdxRec* Biezacy = nullptr;    // the cache record given last (next, while replaying)
    std::string Prefiks;
    std::string Klucz;                  // the group key read last; empty while replaying
    bool Koniec = false;

protected:
    // The lowest values of the parts a range leaves open: blanks, or for the norm inputs
    // table "00" and "0".
    virtual bool ZakresOdZer() const { return false; }

private:
    void ZapiszKlucz(const std::string (&czesci)[7]);
    std::string Czesc(int nr);
    std::string KluczGrupy();
    std::string KluczNazwy(const std::string& grupa);
    std::string SymbolDoWydania(const std::string& grupa) const;
    void Wydaj(const TZbiorIdxRec& r, std::string& symbol, std::string& nazwa, std::string& jm) const;
    void ZakresPoziomu(const std::string& p);
    bool CzytajGrupe(std::string& symbol, std::string& nazwa, std::string& jm);
};

}  // namespace lurax
