// The printout of norm names ("ZESTAWIENIE NAZW NORM", or a works price list "CENNIK ROBÓT"):
// for a range of symbols the catalogues, chapters, tables and norms of the merged names
// catalogue in key order, the upper levels in bold, with the base unit of each table and norm
// and, for a chosen works price list, each norm's price per base unit. Catalogues and chapters
// may start new pages. The records and prices come through two small sources, so the printout
// walks whatever catalogue it is given (the service's data sets in the program).
// Main thread only.
#pragma once

#include "core/ext_Liczby.h"
#include "print/Wydruki.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace lurax {

class TZbNazNorm;

// One record of the names catalogue: the symbol's parts in their stored widths (blanks kept),
// the unit code and the name (cp1250).
struct TRekordNazwy {
    std::string Kat, Roz, Tab, War1, Kol, War2, Plus;
    std::string Sjm;
    std::string Nazwa;

    // 0 catalogue, 1 chapter, 2 table, 3 norm: by the deepest part that is not blank.
    int Poziom() const;
    // The 13-character key (catalogue, chapter, table, table variant, column, column
    // variant, plus) with trailing blanks cut, as the price lists are keyed.
    std::string Klucz() const;
    // The symbol column of the printout for the record's level.
    std::string SymbolWydruku() const;
};

// The records of the names catalogue whose keys lie in a range, in key order.
class IRekordyNazw {
public:
    virtual ~IRekordyNazw() = default;
    // Starts a walk over the records down to level `glebokosc` (1 chapters, 2 tables, 3 norms).
    virtual void Otworz(int glebokosc, const std::string& kluczOd, const std::string& kluczDo) = 0;
    virtual bool Nastepny(TRekordNazwy& r) = 0;
};

// A works price list: the price of each norm it holds.
class ICennikRobot {
public:
    virtual ~ICennikRobot() = default;
    // The list's table name (its level symbol), printed in the title.
    virtual std::string Symbol() const = 0;
    // Called before the prices of a range are asked for.
    virtual void Zakres(const std::string& kluczOd, const std::string& kluczDo) = 0;
    // The price of the norm of the key, none when the list does not hold it.
    virtual std::optional<Extended> Cena(const std::string& klucz) = 0;
};

// The names catalogue's data set (service records merged with the user's own).
class TRekordyNazwZbioru : public IRekordyNazw {
public:
    TRekordyNazwZbioru();
    ~TRekordyNazwZbioru() override;
    void Otworz(int glebokosc, const std::string& kluczOd, const std::string& kluczDo) override;
    bool Nastepny(TRekordNazwy& r) override;

private:
    std::unique_ptr<TZbNazNorm> zb_;
};

// A works price level read through the catalogue data sets, which answer an own level from
// the user's store and any other from the service. The symbol names a table, so it must be a
// well-formed works level symbol (`PoprawnySymbolCennika`). The prices of a range are read
// once, in one walk of the list.
class TCennikRobotZbioru : public ICennikRobot {
public:
    // Raises EZbiory for a symbol that is not a works level symbol.
    explicit TCennikRobotZbioru(const std::string& symbol);
    std::string Symbol() const override { return symbol_; }
    void Zakres(const std::string& kluczOd, const std::string& kluczDo) override;
    std::optional<Extended> Cena(const std::string& klucz) override;

private:
    std::string symbol_;
    std::map<std::string, Extended> ceny_;
};

// "CR" and four digits or capital letters.
bool PoprawnySymbolCennika(const std::string& symbol);

// The price text of a norm: empty without a price; else the price per base unit of `jm`
// (kept as it is when the unit cannot be converted), with 2 decimals, or for a composite
// element ("A" catalogue) as a whole amount followed by ",- ".
std::string CenaZCennika(const std::string& symbol, const std::string& jm, std::optional<Extended> cena);

class TWydrukNazNorm : public TWydruk {
public:
    static constexpr int kKolumny = 120;

    explicit TWydrukNazNorm(std::shared_ptr<IRekordyNazw> rekordy) : Rekordy(std::move(rekordy)) {}

    std::shared_ptr<IRekordyNazw> Rekordy;
    // Called first in `Przygotuj`: the range dialog fills the fields below from its controls
    // as they are when the preview builds the printout.
    std::function<void(TWydrukNazNorm&)> Odczytaj;
    int Rodzaj = 2;                        // K: 1 chapters, 2 tables, 3 norms; any other: an empty document
    std::shared_ptr<ICennikRobot> Cennik;  // prices (with K = 3 only); none without prices
    bool OddzielneStrony = true;           // catalogues and chapters start new pages (K 2, 3)
    std::string SymbOd, SymbDo;            // dashed symbols as typed
    TDateTime Dzis = Now();

    void UstawStyle() override;
    void Przygotuj() override;

    std::string Tytul() const;

private:
    bool ZCenami() const { return Cennik && Rodzaj == 3; }
    void Naglowki();
    void Linia(TMLine& blok, const TRekordNazwy& r, int c);
};

}  // namespace lurax
