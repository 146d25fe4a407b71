// The tables of composite elements as the copies and the row editor of the composite
// elements window read and write them: "NORS", "NORSM", "NORSN", "NORSB" by element, the
// names of "NAZNORM2" and the inputs of catalogue norms in "NORMA". Rows are column -> text
// maps (reals with "."), symbols in key form. `TMagazynNScalSerwis` answers from the online
// service merged with the user's own tables and writes into the own tables (the maker's rows
// stay read-only: a write to them raises the own store's read-only error); tests give the
// algorithms a store of their own.
// Main (GUI) thread only.
#pragma once

#include "core/Types.h"

#include <map>
#include <string>
#include <vector>

namespace lurax {

using TWierszNS = std::map<std::string, std::string>;

// A field of a row, empty when absent; numbers of item levels trimmed.
std::string Pole(const TWierszNS& w, const std::string& nazwa);
Extended PoleLiczba(const TWierszNS& w, const std::string& nazwa);
std::string TekstLiczby(Extended x);

// The key columns of a table ("NORSM" adds WS and INDE).
const std::vector<std::string>& KluczTabeli(const std::string& tabela);
// Whether two rows of a table have the same key.
bool TenSamKlucz(const std::string& tabela, const TWierszNS& a, const TWierszNS& b);

class IMagazynNScal {
public:
    virtual ~IMagazynNScal() = default;
    // The rows of one element in a table ("NORS", "NORSM", "NORSN", "NORSB"), in key order.
    virtual std::vector<TWierszNS> Wiersze(const std::string& tabela, const std::string& symbol) = 0;
    // Writes a row (a row with the same key is replaced).
    virtual void Zapisz(const std::string& tabela, const TWierszNS& wiersz) = 0;
    virtual void Usun(const std::string& tabela, const TWierszNS& wiersz) = 0;
    // The "NAZNORM2" record of a key: its unit code and name; false when it has none.
    virtual bool Nazwa(const std::string& symbol, std::string& jm, std::string& nazwa) = 0;
    virtual void ZapiszNazwe(const std::string& symbol, const std::string& jm, const std::string& nazwa) = 0;
    virtual void UsunNazwe(const std::string& symbol) = 0;
    // The inputs of a catalogue norm in "NORMA" (WS, IND_SR, KOD_SWW, IL_SR, WYR) in catalogue
    // order; false when the norm has none.
    virtual bool Naklady(const std::string& symbol, std::vector<TWierszNS>& naklady) = 0;
    // A quantity per unit `z` as a quantity per unit `na`.
    virtual Extended Przelicz(const std::string& z, const std::string& na, Extended ilosc) = 0;
    // Whether a material or an equipment index exists (and is not a group); its name and unit.
    virtual bool Material(const std::string& indeks, std::string& nazwa, std::string& jm) = 0;
    virtual bool Sprzet(const std::string& indeks, std::string& nazwa, std::string& jm) = 0;
    // The rows of a table whose symbol begins with a key prefix and ends with "+" (the user's
    // own), for deleting a whole table or element list.
    virtual std::vector<TWierszNS> WlasneOdPrefiksu(const std::string& tabela, const std::string& prefiks) = 0;
};

// The program's store: the service's rows merged with the signed-in user's own tables.
class TMagazynNScalSerwis : public IMagazynNScal {
public:
    std::vector<TWierszNS> Wiersze(const std::string& tabela, const std::string& symbol) override;
    void Zapisz(const std::string& tabela, const TWierszNS& wiersz) override;
    void Usun(const std::string& tabela, const TWierszNS& wiersz) override;
    bool Nazwa(const std::string& symbol, std::string& jm, std::string& nazwa) override;
    void ZapiszNazwe(const std::string& symbol, const std::string& jm, const std::string& nazwa) override;
    void UsunNazwe(const std::string& symbol) override;
    bool Naklady(const std::string& symbol, std::vector<TWierszNS>& naklady) override;
    Extended Przelicz(const std::string& z, const std::string& na, Extended ilosc) override;
    bool Material(const std::string& indeks, std::string& nazwa, std::string& jm) override;
    bool Sprzet(const std::string& indeks, std::string& nazwa, std::string& jm) override;
    std::vector<TWierszNS> WlasneOdPrefiksu(const std::string& tabela, const std::string& prefiks) override;

private:
    std::vector<TWierszNS> Zapytaj(const std::string& sql);
};

}  // namespace lurax
