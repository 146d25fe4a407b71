// The other local tables: the local materials and equipment catalogues (price-level folder),
// the list of recent estimates, the dictionary of symbols with its older form, the contractor
// cards with their older forms, the documents with their items, and the table of one estimate
// of the older program generation read by the import of old estimates. Several convert the
// files of older program versions when they are created or opened.
// Threads: main thread only, like every local table.
#pragma once

#include "catalogs/zbiory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lurax {

// ---------------------------------------------------------------- materials and equipment

// Searches shared by MATER and SPRZET: by index (any current index but NAZWA) or by name.
class TZbiorMatSprDBF : public TZbiorDBF {
public:
    // With the index NAZWA: the nearest name, true when it is the text. Otherwise the nearest
    // index, true when INDE is the trimmed text (without a current index the table is
    // scanned for it).
    bool ZnajdzKlucz(const std::string& tekst) override;

protected:
    // The leading records without an index that `usunac` marks are deleted (others are passed
    // over) up to the first record with one; then each placeholder index is deleted when its
    // record carries the placeholder name.
    template <typename F>
    void UsunZbedne(F usunac, const std::vector<std::string>& indeksy, const std::string& nazwa);
    virtual int NrNazwy() const = 0;
};

// A material's name joined from its classification lines: `linie` are the NAZWA2 texts of
// the material and of the records before it, nearest first; `nazwa` its NAZWA.
std::string NazwaLaczonaMaterialu(const std::string& nazwa, const std::vector<std::string>& linie);

// MATER: INDE C 8, SJM C 3, NAZWA C 40, NAZWA2 C 80, SEKOC C 7, INDEOLD C 7, SYMMAT C 8,
// WM C 1; tags INDE, IND_GR, INDEOLD, SEKOC, NAZWA; no current index. In a file that has a
// field PROD the tag INDE admits only records with an empty PROD.
class TMaterDBF : public TZbiorMatSprDBF {
public:
    enum : int { INDE = 1, SJM, NAZWA, NAZWA2, SEKOC, INDEOLD, SYMMAT, WM };
    TMaterDBF();
    std::string NazwaKlasy() const override { return "TMaterDBF"; }

    // A file of the layout before NAZWA2 needs conversion (kind 0, "Brak pola z nowymi
    // nazwami"); other differences are the base's.
    void SprawdzStrukture() override;
    void SprawdzIndeks(const dbase::TagDefinition& opis) override;
    void UtworzZbior() override;
    // Deletes the nameless records at the start and the placeholders "0000001".."0000008".
    void UzupelnijZbior() override;

    // The current record is a material (not a group): INDE of 7 characters or more that does
    // not begin with a blank.
    bool JestMaterialem();
    // NAZWA, or in the long form the name built from NAZWA2 and the records before it.
    std::string NazwaMaterialu(bool dluga);

protected:
    int NrNazwy() const override { return NAZWA; }

private:
    void UstawIndeksInde(bool zProd);
};

// SPRZET: INDE C 6, NAZWA C 40, INDEOLD C 5, SEKOC C 5; tags INDE, INDEOLD, SEKOC, NAZWA;
// no current index.
class TSprzetDBF : public TZbiorMatSprDBF {
public:
    enum : int { INDE = 1, NAZWA, INDEOLD, SEKOC };
    TSprzetDBF();
    std::string NazwaKlasy() const override { return "TSprzetDBF"; }
    // Deletes the empty records at the start and the placeholder "00001".
    void UzupelnijZbior() override;

protected:
    int NrNazwy() const override { return NAZWA; }
};

// ---------------------------------------------------------------- recent estimates

// OSTATNIE (data folder): SYMBOL C 8; no tags.
class TOstatnieDBF : public TZbiorDBF {
public:
    enum : int { SYMBOL = 1 };
    TOstatnieDBF();
    std::string NazwaKlasy() const override { return "TOstatnieDBF"; }
};

// ---------------------------------------------------------------- dictionary of symbols

// SLOWNIK1 (dictionary folder): SYM C 8, NAZ M, KART_Z, KART_W, KART_S I 8; tag SYM
// (current). Kinds of symbol: 1 "xxx A", 2 "xxx B", 3 five characters, 4 eight characters.
class TSlownikDBF : public TZbiorDBF {
public:
    enum : int { SYM = 1, NAZ, KART_Z, KART_W, KART_S };
    TSlownikDBF();
    std::string NazwaKlasy() const override { return "TSlownikDBF"; }
    // After the base: copies the symbols of an older SLOWNIK of the same folder (an error is
    // shown and ends the copy; the records copied so far stay).
    void UtworzZbior() override;

    // SYM of the current record up to its first blank.
    std::string SymbolPodstawowy();
    // The kind of the current record's SYM (0 when none of the forms).
    int RodzajSymbolu();
    // The key of the symbol for the kind (empty for an unknown kind).
    static std::string SymbolRodzaju(int rodzaj, const std::string& symbol);
    // True when the current record, or the record found by an exact search, has the key.
    bool ZnajdzRodzaj(int rodzaj, const std::string& symbol);
    // The trimmed NAZ of the symbol's record for the kind, empty when there is none.
    std::string NazwaSymbolu(const std::string& symbol, int rodzaj);
};

// SLOWNIK (dictionary folder), the older dictionary: SYM C 8, NAZ C 59; no tags.
class TSlownikOldDBF : public TZbiorDBF {
public:
    enum : int { SYM = 1, NAZ };
    TSlownikOldDBF();
    std::string NazwaKlasy() const override { return "TSlownikOldDBF"; }
};

// ---------------------------------------------------------------- contractor cards

// KART1 (shared folder): ID I 8, SNF C 18, Nazwa1 M, Nazwa2 M, Adres C 75, Kod C 6,
// Miasto C 35, NIP C 13, BankNrKon C 55, BankNaz C 55, Tel1, Tel2, Tel3, Fax C 30, EMail C 50,
// AdresDK M, Osoby M, Uwagi M, Zamaw, Wykon, Sporz C 1 (the roles "Z", "W", "S"); tags ID and
// SNF; no current index.
class TKartDBF : public TZbiorDBF {
public:
    enum : int {
        ID = 1,
        SNF,
        Nazwa1,
        Nazwa2,
        Adres,
        Kod,
        Miasto,
        NIP,
        BankNrKon,
        BankNaz,
        Tel1,
        Tel2,
        Tel3,
        Fax,
        EMail,
        AdresDK,
        Osoby,
        Uwagi,
        Zamaw,
        Wykon,
        Sporz
    };
    TKartDBF();
    std::string NazwaKlasy() const override { return "TKartDBF"; }
    // After the base: takes over the cards of an older KART of the same folder (an error is
    // shown and ends the copy; the cards copied so far stay).
    void UtworzZbior() override;
    // Keeps the two standard cards (see zbioryInne_Kart.cpp).
    void UzupelnijZbior() override;

    // Filters the cards of a role: 1 ordering party, 2 contractor, 3 author; others none.
    void Filtr(int rola);
    // The card of the short name (exact, index SNF, no filter); false for an empty name.
    bool ZnajdzSkrot(const std::string& skrot);
};

// KART (shared folder), the older cards in one of three layouts; nothing declared.
class TKartOldDBF : public TZbiorDBF {
public:
    TKartOldDBF();
    std::string NazwaKlasy() const override { return "TKartOldDBF"; }
    // Appends every card of this (open) file to KART1 by the mapping of its layout.
    // EZbioryStruktura "Nieznana struktura zbioru:\r" + full name for an unknown layout.
    void Przenies(TKartDBF& kart);
};

// Short names of the standard cards, for callers that must recognise them.
extern const char* const kSkrotKartyDostawcy;   // the first standard card
extern const char* const kSkrotKartyWzorcowej;  // the second standard card
extern const char* const kStarySkrotKartyWzorcowej;

// ---------------------------------------------------------------- documents

// DOK (shared folder): the document header; tags DOK_ID, DOK_NR, ODB_NIP; no current
// index. Files of three older layouts are converted (kinds 1 to 3).
class TDokumentDBF : public TZbiorDBF {
public:
    TDokumentDBF();
    std::string NazwaKlasy() const override { return "TDokumentDBF"; }
    void SprawdzStrukture() override;
    void KonwersjaStruktPrzenies(std::int32_t typKonw, TZbiorDBF& zrodlo) override;
};

// DOK_POZ (shared folder): pr_id I 6, dok_id I 6, lp C 10, nazwa C 150, jm C 20,
// ilosc N 10.3, cena N 10.2, podatek C 2; tags PR_ID, DOK_ID; no current index.
class TDokPozycjeDBF : public TZbiorDBF {
public:
    enum : int { pr_id = 1, dok_id, lp, nazwa, jm, ilosc, cena, podatek };
    TDokPozycjeDBF();
    std::string NazwaKlasy() const override { return "TDokPozycjeDBF"; }
};

// ---------------------------------------------------------------- older estimates

// One estimate of the older program generation; the caller names the file (folder and
// table name). Opened read-only: the import only reads it.
class TStaryWermatDBF : public TZbiorDBF {
public:
    enum : int {
        GR = 1,
        LPK,
        TYP,
        SYM,
        NAZ,
        SJM,
        NJM,
        P1,
        P2,
        WART,
        WYR,
        CBW,
        WM,
        KTZ,
        P1I,
        P2I,
        WARTI,
        WYRI,
        CBWI,
        WMI,
        KTZI
    };
    TStaryWermatDBF();
    std::string NazwaKlasy() const override { return "TStaryWermatDBF"; }
};

}  // namespace lurax
