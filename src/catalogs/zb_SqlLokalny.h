// The catalogue statements that the data sets send, read back into a tree and evaluated over
// the user's own rows, so that those rows are chosen, counted and ordered exactly as the
// service chooses, counts and orders its own: SQLite's storage classes and comparison rules
// (NULL before numbers before texts, texts compared by their Unicode code points), its LIKE
// (case folded for ASCII only), and the service's Polish-aware UPPER and LOWER.
// Only the dialect the data sets write is understood: one SELECT with columns, one table,
// LEFT JOINs, WHERE, ORDER BY and LIMIT; anything else raises ESqlLokalny.
// Threads: parsed statements are immutable and may be evaluated by any thread.
#pragma once

#include "core/Exceptions.h"
#include "core/Types.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

LURAX_EXCEPTION(ESqlLokalny, Exception);

// A value as SQLite holds it. `Powinowactwo` is the affinity of the column a value was
// read from (none for literals and results of expressions).
struct TSqlWartosc {
    enum class Typ { Null, Liczba, Tekst };
    enum class Powinowactwo { Brak, Tekst, Liczba };
    Typ typ = Typ::Null;
    Extended liczba = 0;
    std::string tekst;  // cp1250
    Powinowactwo powinowactwo = Powinowactwo::Brak;
    bool rzeczywista = false;  // a REAL (not an INTEGER): "/" keeps the fraction

    static TSqlWartosc Null() { return {}; }
    static TSqlWartosc Z(Extended v) {
        TSqlWartosc w;
        w.typ = Typ::Liczba;
        w.liczba = v;
        return w;
    }
    static TSqlWartosc Z(std::string v) {
        TSqlWartosc w;
        w.typ = Typ::Tekst;
        w.tekst = std::move(v);
        return w;
    }
    bool JestNull() const { return typ == Typ::Null; }
    // The text SQLite would give the value (numbers without trailing zeros, "." decimal).
    std::string Tekst() const;
};

// Order of two values as an ORDER BY of the service sorts them (-1, 0, 1).
int SqlPorownaj(const TSqlWartosc& a, const TSqlWartosc& b);
// A number as its text in an answer ("." decimal, shortest form that reads back the same).
std::string SqlLiczbaTekst(Extended v);

// The row an expression is evaluated on: the value of a column, by the table named before
// its "." (empty when unqualified) and its name, both upper case. Unknown columns raise.
struct TSqlZapytanie;

class ISqlWiersz {
public:
    virtual ~ISqlWiersz() = default;
    virtual TSqlWartosc Kolumna(std::string_view tabela, std::string_view nazwa) const = 0;
    // The value of a scalar subquery "(SELECT ...)" seen from this row; NULL when the row
    // cannot answer it.
    virtual TSqlWartosc Podzapytanie(const TSqlZapytanie& /*q*/) const { return {}; }
};

struct TSqlWezel;
using TSqlWyrazenie = std::shared_ptr<const TSqlWezel>;
// An expression as SQL text again; `zamien` may give the text of a column reference instead
// (an outer row's value in a subquery sent on its own).
std::string SqlTekst(
    const TSqlWezel& wyr,
    const std::function<std::optional<std::string>(std::string_view tabela, std::string_view nazwa)>& zamien = {});

// Evaluates an expression. Aggregates (COUNT) read `licznik`.
TSqlWartosc SqlOblicz(const TSqlWezel& wyr, const ISqlWiersz& wiersz, Extended licznik = 0);
// Whether a condition holds (NULL counts as false, as in WHERE).
bool SqlPrawda(const TSqlWezel& wyr, const ISqlWiersz& wiersz);
TSqlWyrazenie SqlParsujWyrazenie(std::string_view tekst);
// The columns an expression reads, as "TABLE.NAME" or "NAME".
void SqlKolumnyWyrazenia(const TSqlWezel& wyr, std::vector<std::string>& kolumny);

struct TSqlKolumna {
    TSqlWyrazenie wyr;
    std::string alias;            // the name after AS, else the column's own name, upper case
    std::string tabela;           // a plain column: its table qualifier (may be empty)
    std::string nazwa;            // a plain column: its name; empty for an expression
    bool agregat = false;         // COUNT inside
    std::size_t od = 0, do_ = 0;  // where it stands in the text
};

struct TSqlZlaczenie {
    std::string tabela;
    // ON pairs "joined.column = main.column" in order.
    std::vector<std::pair<std::string, std::string>> pary;
    std::size_t od = 0, do_ = 0;
};

struct TSqlPorzadek {
    TSqlWyrazenie wyr;
    bool malejaco = false;
    std::size_t od = 0, do_ = 0;  // the expression's text
};

struct TSqlZapytanie {
    std::string tekst;  // as given
    bool distinct = false;
    bool agregat = false;          // a counting statement: one row
    bool licznikDistinct = false;  // COUNT(DISTINCT ...)
    std::vector<TSqlWyrazenie> licznikArgumenty;
    std::vector<TSqlKolumna> kolumny;
    std::string tabela;  // upper case, without a catalogue folder
    std::vector<TSqlZlaczenie> zlaczenia;
    TSqlWyrazenie warunek;  // null: none
    std::vector<TSqlPorzadek> porzadek;
    long long offset = 0;
    long long limit = -1;  // -1: none
    // Where the parts stand in the text: the column list, "FROM" up to the end of the joins,
    // the condition after "WHERE", "ORDER BY ..." and "LIMIT ..." (npos: absent), and the
    // COUNT(...) of a counting statement.
    std::size_t kolumnyOd = 0, kolumnyDo = 0;
    std::size_t zrodlaOd = 0, zrodlaDo = 0;
    std::size_t warunekOd = std::string::npos, warunekDo = std::string::npos;
    std::size_t porzadekOd = std::string::npos, porzadekDo = std::string::npos;
    std::size_t limitOd = std::string::npos;
    std::size_t licznikOd = std::string::npos, licznikDo = std::string::npos;
};

// Reads one SELECT of the data sets' dialect.
TSqlZapytanie SqlParsujZapytanie(std::string_view tekst);

}  // namespace lurax
