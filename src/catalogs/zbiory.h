// The base of every local table of the program (price-level files, local norm tables,
// dictionaries, cards, print templates, tables of older generations read for conversion):
// a dBASE level 5 file with its ".DBT" memos and ".MDX" production index, declared by the
// concrete class and checked, repaired, created or converted on that declaration.
// Also the `EZbiory` exception family (shared with the server catalogue data sets of zb.h)
// and the key-to-chain container `TZbiorIdx`.
// Threads: tables are created and used on the main thread only.
//
// How a concrete table is written
// -------------------------------
// The constructor declares everything; the base does the rest:
//
//   class TMojaTabelaDBF : public TZbiorDBF {
//   public:
//       TMojaTabelaDBF() {
//           DatabaseName = KatalogCen;           // a program-wide folder name (ProgramState.h)
//           TableName = "MOJA.DBF";
//           Pola.Dodaj(TPoleDBF("INDE", TFieldType::ftString, 8, 0));          // field 1
//           Pola.Dodaj(TPoleDBF("CENA", TFieldType::ftFloat, 12, 2));          // field 2
//           Pola.Dodaj(TPoleDBF("OPIS", TFieldType::ftMemo, 0, 0, false));     // field 3, optional
//           Indeksy.push_back("INDE=INDE");                  // field tag (first line: default order)
//           Indeksy.push_back("NAZWA=Upper(NAZWA)");         // expression tag
//           Indeksy.push_back("XKAT=Upper(KAT)|ROZ=\"  \""); // conditional (subset) tag
//           SetIndexName("INDE");
//       }
//       std::string NazwaKlasy() const override { return "TMojaTabelaDBF"; }
//   };
//
// Declared types: ftString (C, width), ftInteger and ftFloat (N, width and decimals), ftDate
// (D), ftBlob (binary B), ftMemo (M); ftUnknown leaves a definition out of creation and
// checks. A Boolean is kept as "T"/"F" in a C 1 field (`PoleBool`, `UstawPoleBool`).
// Fields are read and written by their 1-based number in `Pola` (`PoleStr(1)` ...).
// Virtuals a concrete table overrides, each calling the base where it extends it:
//   NazwaKlasy         its class name (named in every error text);
//   SprawdzStrukture   older layouts: catch the base's exception, check an older declaration
//                      with SprawdzPola and raise EZbioryKonwersja with a kind of its own;
//   KonwersjaStruktPrzenies / PrzedKonwersja / PoKonwersji   its conversion kinds (kind 0 is
//                      the base's copy of same-name fields);
//   UtworzZbior / UzupelnijZbior   standard records of a new file;
//   ZnajdzKlucz        a search by its own key layout;
//   SprawdzIndeks, UtworzIndeks, PoleZrodlowe   rarely needed.
// Callers use `Aktywuj` (errors are theirs) or `OtworzLubUtworz` (the table asks the user).
#pragma once

#include "catalogs/TabelaDbf.h"
#include "catalogs/dbase/DbfBatch.h"
#include "core/Exceptions.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

// ---------------------------------------------------------------- exceptions
// Raised through TZbiorDBF::Blad ("%s - %s\r%s": class name, full file name, detail):
// EZbioryBrak, EZbioryBusy, EZbioryRead, EZbioryIdxUszkodz, EZbioryBrakPola, EZbioryTypPola.
LURAX_EXCEPTION(EZbiory, Exception);
LURAX_EXCEPTION(EZbioryBrak, EZbiory);
LURAX_EXCEPTION(EZbioryBusy, EZbiory);
LURAX_EXCEPTION(EZbioryRead, EZbiory);
LURAX_EXCEPTION(EZbioryIdx, EZbiory);
LURAX_EXCEPTION(EZbioryIdxBrakMDX, EZbioryIdx);  // kept for callers: repair is always allowed
LURAX_EXCEPTION(EZbioryIdxBrakInd, EZbioryIdx);  // kept for callers: repair is always allowed
LURAX_EXCEPTION(EZbioryIdxUszkodz, EZbioryIdx);
LURAX_EXCEPTION(EZbioryStruktura, EZbiory);
LURAX_EXCEPTION(EZbioryBrakPola, EZbioryStruktura);
LURAX_EXCEPTION(EZbioryTypPola, EZbioryStruktura);
LURAX_EXCEPTION(EZbioryInternal, EZbiory);

// The file must be converted: `Typ` is the conversion kind (0: the base's difference list),
// `Opis` the differences, one line per field.
class EZbioryKonwersja : public EZbioryStruktura {
public:
    EZbioryKonwersja(std::int32_t typ, std::string opis);
    std::int32_t Typ;
    std::string Opis;
};

// ---------------------------------------------------------------- key-to-chain container
// Named chains of entries (key, name, unit). Names are compared without regard to case.
// The norm tables keep their level lists in it, and so do the server norm data sets.
class TZbiorIdx {
public:
    struct TWpis {
        std::string Klucz;  // the group key (first string)
        std::string Nazwa;  // the name (second)
        std::string Jm;     // the unit (third)
        TWpis* Nastepny = nullptr;
    };

    // The first entry of the name's chain, null when the name is absent.
    TWpis* Znajdz(const std::string& name) const;
    TWpis* Pierwszy(const std::string& name) const { return Znajdz(name); }
    // A new entry with empty texts behind `after`, or at the end of the name's chain (a new
    // name when absent).
    TWpis* Dodaj(const std::string& name, TWpis* after = nullptr);
    void Usun(const std::string& name);
    void Wyczysc() { lancuchy_.clear(); }
    bool Jest(const std::string& name) const { return lancuchy_.count(name) > 0; }

private:
    struct TBezWielkosci {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    struct TLancuch {
        std::vector<std::unique_ptr<TWpis>> wpisy;
        TWpis* pierwszy = nullptr;
        TWpis* ostatni = nullptr;
    };
    std::map<std::string, TLancuch, TBezWielkosci> lancuchy_;
};
using TZbiorIdxRec = TZbiorIdx::TWpis;

// ---------------------------------------------------------------- declarations

// One declared field.
class TPoleDBF {
public:
    // A required field (wymagane = false: an optional one).
    TPoleDBF(std::string nazwa, TFieldType typ, std::int32_t dlugosc, std::int32_t dziesietne, bool wymagane = true);

    std::int32_t NrPola = -1;  // position in the open file's fields; -1 until found
    std::string Nazwa;
    TFieldType Typ;
    std::int32_t Dlugosc;
    std::int32_t Dziesietne;
    bool Wymagane;
};

// The owning list of declared fields: 0-based positions here, 1-based numbers in the
// field operations of TZbiorDBF. Copying copies every definition.
class TPolaDBF {
public:
    TPolaDBF() = default;
    TPolaDBF(const TPolaDBF& other);
    TPolaDBF& operator=(const TPolaDBF& other);

    int Count() const { return static_cast<int>(pola_.size()); }
    TPoleDBF& operator[](int i) { return *pola_.at(static_cast<std::size_t>(i)); }
    const TPoleDBF& operator[](int i) const { return *pola_.at(static_cast<std::size_t>(i)); }
    TPoleDBF& Dodaj(TPoleDBF pole);
    void Clear() { pola_.clear(); }
    // The definition of that name (without regard to case), null when none.
    TPoleDBF* Znajdz(std::string_view nazwa);

private:
    std::vector<std::unique_ptr<TPoleDBF>> pola_;
};

// Modes of a record copy (the platform's batch move).
// Short names of the declared field types, for the field tables of concrete tables
// (`using namespace typy_pol;` inside a unit).
namespace typy_pol {
inline constexpr TFieldType C = TFieldType::ftString;
inline constexpr TFieldType N = TFieldType::ftFloat;
inline constexpr TFieldType I = TFieldType::ftInteger;
inline constexpr TFieldType D = TFieldType::ftDate;
inline constexpr TFieldType M = TFieldType::ftMemo;
inline constexpr TFieldType B = TFieldType::ftBlob;
}  // namespace typy_pol

enum class TBatchMode { batAppend, batUpdate, batAppendUpdate, batDelete, batCopy };

// ---------------------------------------------------------------- the table base

class TZbiorDBF : public TTabelaDbf {
public:
    TZbiorDBF();
    ~TZbiorDBF() override;

    bool NowyZIndeksem = true;    // UtworzZbior also creates every declared tag
    // Code page 852 lacks many cp1250 characters (the dashes, quotes, the euro sign): the
    // user's own tables are created in cp1250 so that every character typed is kept. The
    // catalogue's tables stay in 852, as the files other copies share.
    bool Cp1250 = false;
    bool Reindeksowanie = false;  // set while Reindeksuj runs
    TNotify OnReset;
    TPolaDBF Pola;
    // Tag declarations: "NAME=expression" or "NAME=expression|condition".
    std::vector<std::string> Indeksy;
    bool WstawionoPrzed = false;

    // The class name shown in error texts.
    virtual std::string NazwaKlasy() const { return "TZbiorDBF"; }

    // ---- virtual operations
    virtual void SprawdzStrukture();
    virtual void SprawdzIndeks(const dbase::TagDefinition& opis);
    virtual void UtworzIndeks(const std::string& tag, const std::string& tekst);
    virtual void KonwersjaStruktPrzenies(std::int32_t typKonw, TZbiorDBF& zrodlo);
    virtual void PrzedKonwersja(std::int32_t typKonw);
    virtual void PoKonwersji(std::int32_t typKonw);
    virtual void Otworz();
    virtual void UtworzZbior();
    virtual void Aktywuj();
    virtual void OtworzLubUtworz(bool bezPytania = false);
    virtual bool ZnajdzKlucz(const std::string& klucz);
    // Exact search through the key buffer: the fields given make a full key of the current
    // tag, so a shorter value does not match a longer key that begins with it.
    bool SzukajDokladnie(const std::vector<std::pair<const char*, TFieldValue>>& pola);
    virtual void UzupelnijZbior();
    virtual TField* PoleZrodlowe(TDataSet& zrodlo, const TField& pole);

    // ---- fields by their 1-based number in Pola
    TField& Pole(int n);
    std::string PoleStr(int n);
    bool PoleBool(int n);
    Extended PoleFloat(int n);
    std::int32_t PoleInt(int n);
    TField& PoleBlob(int n);  // EZbioryInternal when the field is no blob
    void UstawPoleStr(int n, const std::string& tekst);
    void UstawPoleBool(int n, bool wartosc);
    void UstawPoleInt(int n, std::int32_t wartosc);
    void UstawPoleFloat(int n, Extended wartosc);

    // ---- names and errors
    // Folder (database name) and table name with the extension ".DBF"; UTF-8 path text with
    // "/" separators.
    std::string PelnaNazwa() const;
    template <typename E>
    [[noreturn]] void Blad(const std::string& tekst) const {
        throw E(TekstBledu(tekst));
    }
    std::string TekstBledu(const std::string& tekst) const;
    // Raises EZbiory when the table has no folder to lie in.
    void SprawdzFolder() const;

    // ---- opening and state
    bool UstawTabele(const std::string& nazwa);
    void Zamknij();
    void Resetuj();
    void WstawPo();
    void AnulujWstawienie();

    // ---- numbers
    std::int32_t NastepnyNumer(const std::string& nazwaPola);
    std::int32_t LiczbaRekordowPliku();

    // ---- index tags
    void BezIndeksow();
    void UtworzIndeksNr(int nr);  // 0-based line of Indeksy
    void DodajIndeksWarunkowy(const std::string& tag, const std::string& wyrazenie, const std::string& warunek);
    bool OpisIndeksu(const std::string& tag, std::string& wyrazenie, std::string& warunek);
    void Reindeksuj();

    // ---- files
    void UsunIndeksy();
    void UsunPliki(bool kopia);
    void WyczyscZnacznikMDX();

    // ---- structure and conversion
    void SprawdzPola(TPolaDBF& pola);
    void Konwersja(std::int32_t typKonw, bool kopia);
    // Copies the records of `zrodlo` into this table. Mappings: "TARGET=SOURCE" or "NAME"
    // lines; null: every declared field that the source has. Returns the records moved.
    int KopiujRekordy(TDataSet& zrodlo, TBatchMode tryb, const std::vector<std::string>* mapowania = nullptr);
    // The physical descriptor of the open table's field of that name (all zero when none).
    void OpisPolaFizycznego(const std::string& nazwa, dbase::FieldDescriptor& opis);

    // Tag name and expression of a declaration line.
    static std::string NazwaIndeksu(const std::string& linia);
    static std::string WartoscIndeksu(const std::string& linia);

protected:
    // The field definitions as the file has them, read without opening the data set.
    std::vector<dbase::FieldDescriptor> PolaPliku();

private:
    void OtworzPliki();
    std::vector<dbase::TagDefinition> IndeksyDeklarowane() const override;
    void UtworzIndeksy(const std::vector<dbase::TagDefinition>& tagi);
    std::vector<dbase::TagDefinition> TagiPliku();
    std::string Baza() const;  // the full name up to and including the extension's "."
    int KopiujWedlugKlucza(TDataSet& zrodlo, TBatchMode tryb, const std::vector<dbase::FieldMapping>& m);
};

}  // namespace lurax
