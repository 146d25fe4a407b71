// The base of every norm-keyed local table: the seven key fields of a norm symbol (KAT, ROZ,
// TAB, KOL, WAR1, WAR2, PLUS, field numbers 1 to 7) with the tag XNOR, the conversions
// between the symbol's forms, the search of a norm by its displayed symbol, and a level list
// that walks a catalogue level by level (catalogues, chapters, tables, norms) with a cache.
// On it the tables of a local norm catalogue: names (NAZWY, NAZNORM, NAZNORM2), inputs
// (NORMA), descriptions (NOPIS, OPISY), the scaffolding tables (RUSZT, RUSZTS, RUSZTW) and
// the mapping of ATH catalogue keys (WYKATH). The composite elements are in zbioryNorS.h.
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
    void UstawPolaKlucza(const std::string& kat, const std::string& roz, const std::string& tab, const std::string& kol,
                         const std::string& war1, const std::string& war2, const std::string& plus);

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
    std::string Klucz;  // the group key read last; empty while replaying
    bool Koniec = false;

protected:
    // The lowest values of the parts a range leaves open: blanks, or for the norm inputs
    // table "00" and "0".
    virtual bool ZakresOdZer() const { return false; }
    // Declares the seven key fields and the tag XNOR as current index (the constructor's
    // part, also for tables that declare themselves again after a conversion).
    void DeklarujKlucz();
    // The name of `Biezacy` for a missing name: 59 dots and no unit.
    void BrakNazwy();
    // The name and (from level 2 on) the unit of `Biezacy` from the current record of a
    // names table: the name field converted to the internal letter code and the unit's name,
    // or with `surowe` both as stored.
    void NazwaZRekordu(TZbiorDBF& nazwy, int nrNazwy, int nrJm, bool surowe);
    // Names-table lookup: the current record names the group when its field-order symbol,
    // cut to 12 characters, is the lookup key's.
    void NazwaZBiezacego(const std::string& klucz, int nrNazwy, int nrJm);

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

class TMaterDBF;
class TSprzetDBF;

// ---------------------------------------------------------------- names of norms

// NAZWY: the long names of norms, NAZWA M (field 8); tag XNOR.
class TNazwyDBF : public TZbiorNormowyDBF {
public:
    enum : int { NAZWA = 8 };
    TNazwyDBF();
    std::string NazwaKlasy() const override { return "TNazwyDBF"; }
    // NAZWA is taken from NAZWADL of a NAZNORM2 source.
    TField* PoleZrodlowe(TDataSet& zrodlo, const TField& pole) override;
};

// NAZNORM: names of the older layout: SJM C 3 (8), NAZWANORMY C 59 (9), and the optional
// W1 C 1 (10), W2 C 1 (11), NAZWA2 M (12); tag XNOR.
class TNazNormDBF : public TZbiorNormowyDBF {
public:
    enum : int { SJM = 8, NAZWANORMY, W1, W2, NAZWA2 };
    TNazNormDBF();
    std::string NazwaKlasy() const override { return "TNazNormDBF"; }

    TNazwyDBF* Nazwy = nullptr;  // companion long names, not owned
    bool ZNazwa2 = false;        // a new file gets NAZWA2 (nothing sets it)

    // A new file is made without W1, W2 and (unless `ZNazwa2`) NAZWA2.
    void UtworzZbior() override;
    // Removes the obsolete standard records: leading records without a catalogue, "C000",
    // the modifiable norms " 000-00-00-0n-00" and the own works price " 000-10-00-00-00".
    void UzupelnijZbior() override;
    void PodajNazweNormy(const std::string& klucz) override;
    // NAZWANORMY is taken from NAZWA of a NAZNORM2 source.
    TField* PoleZrodlowe(TDataSet& zrodlo, const TField& pole) override;
};

// NAZNORM2: SJM C 3 (8), NAZWA C 59 (9), NAZWA2 M (10), NAZWADL M (11). Tags XNOR and the
// conditional lists of catalogues (XKAT), chapters (XROZ) and tables (XTAB).
class TNazNorm2DBF : public TZbiorNormowyDBF {
public:
    enum : int { SJM = 8, NAZWA, NAZWA2, NAZWADL };
    TNazNorm2DBF();
    std::string NazwaKlasy() const override { return "TNazNorm2DBF"; }

    // After the base creation, a folder that still holds NAZNORM has its names carried over
    // (Konwertuj), then the tags are rebuilt when the file is to have them.
    void UtworzZbior() override;
    // Appends the names of NAZNORM (and the long names of NAZWY) of the folder to this file.
    // Never raises: a failure is shown in the error box and ends the conversion.
    void Konwertuj(const std::string& folder);
    void PodajNazweNormy(const std::string& klucz) override;
    // NAZWA and NAZWADL from a memo NAZWADL of the source, or NAZWA from NAZWANORMY.
    TField* PoleZrodlowe(TDataSet& zrodlo, const TField& pole) override;
};

// ---------------------------------------------------------------- inputs and descriptions

// NORMA: the inputs of norms: WS C 1 (8), IND_SR C 14 (9), KOD_SWW C 3 (10), IL_SR N 8.3 (11),
// WYR C 1 (12); tag XNOR with the input's kind and index appended. Ranges of its level lists
// start at "00" and "0".
class TNormaDBF : public TZbiorNormowyDBF {
public:
    enum : int { WS = 8, IND_SR, KOD_SWW, IL_SR, WYR };
    TNormaDBF();
    std::string NazwaKlasy() const override { return "TNormaDBF"; }

    TMaterDBF* Mater = nullptr;  // companions, not owned
    TSprzetDBF* Sprzet = nullptr;
    TNazNorm2DBF* NazNor2 = nullptr;

    // The resource kind of the current input: 'R' labour (WS "A"), 'M' material ("B", "D",
    // "E"), 'S' equipment ("F"), ' ' otherwise.
    char RodzajSrodka();
    bool SrodekTypuD();  // WS is "D"

    // Removes the obsolete standard records: leading records of short symbols and the single
    // labour input of each modifiable norm " 000-00-00-0n-00".
    void UzupelnijZbior() override;
    // The name of the group from NazNor2 (59 dots when absent or without a companion).
    void PodajNazweNormy(const std::string& klucz) override;

protected:
    bool ZakresOdZer() const override { return true; }
};

// NOPIS: descriptions of norms: SYMNS C 9, NazOpis M; tag SYMNS.
class TNopisDBF : public TZbiorDBF {
public:
    TNopisDBF();
    std::string NazwaKlasy() const override { return "TNopisDBF"; }
};

// OPISY: SYM C 9, OPIS B; tag XSYM.
class TOpisyDBF : public TZbiorDBF {
public:
    TOpisyDBF();
    std::string NazwaKlasy() const override { return "TOpisyDBF"; }
};

// ---------------------------------------------------------------- system data

// RUSZT: SYM C 7; no tags.
class TRusztDBF : public TZbiorDBF {
public:
    TRusztDBF();
    std::string NazwaKlasy() const override { return "TRusztDBF"; }
    // The first record (from the first on) whose SYM begins with the symbol's first 6
    // characters; false at the end of the table.
    bool ZnajdzKlucz(const std::string& symbol) override;
};

// RUSZTS: SYMOD C 10, SYMDO C 10, SKLAD I 2; no tags.
class TRusztSDBF : public TZbiorDBF {
public:
    TRusztSDBF();
    std::string NazwaKlasy() const override { return "TRusztSDBF"; }
};

// RUSZTW: IND C 6, WSP N 4.2; no tags.
class TRusztWDBF : public TZbiorDBF {
public:
    TRusztWDBF();
    std::string NazwaKlasy() const override { return "TRusztWDBF"; }
};

// WYKATH: ATH catalogue keys (AKAT C 15, ANR1 C 9, ANR2 C 7) and the norm parts they map to
// (SKAT C 4, SROZ C 5, STAB C 5, SKOL C 5, SWAR C 3); tags XATH and XLUR, none current.
class TWykAthDBF : public TZbiorDBF {
public:
    TWykAthDBF();
    std::string NazwaKlasy() const override { return "TWykAthDBF"; }
};

}  // namespace lurax
