// The SQL texts of a norm search: the word condition, the query over one table with its
// scope, mode and catalogue prefixes, the batches of auxiliary keys, and the plan of queries
// each mode runs. Every typed word, restriction and key reaches the text through CytujSql;
// "%" and "_" in typed words match themselves (escaped under an ESCAPE clause).
// Any thread: pure functions.
#pragma once

#include "core/Exceptions.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

LURAX_EXCEPTION(EKnrSzukaj, Exception);

// Scopes of a search, set by the window that opens it.
enum : int { kZakresNazwy = 1, kZakresNormy = 2, kZakresScalone = 3 };

// " (column LIKE '%w%' ESCAPE '\')" per blank-separated word, joined by " AND".
std::string WarunekSlow(std::string_view column, std::string_view text);
// What a window of another library gives the norm search window it opens by class name
// (`TZadanieOkna::Dane`): the scope, the restriction offer and where the hits go.
struct TZadanieSzukaniaNorm {
    int Zakres = kZakresNormy;
    std::string Katalog;
    bool KatalogWymuszony = false;
    bool TylkoScalone = false;
    // Shows a hit (symbol, extra text); false when the opener cannot show it.
    std::function<bool(const std::string& symbol, const std::string& extra)> OnZnaleziono;
};

// Whether a catalogue restriction may enter a statement: 1-4 of A-Z, 0-9 and blank.
bool OgraniczeniePoprawne(std::string_view restriction);
// The query over one table: the search fields, the mode's prefix for NORMA and NORS, the
// catalogue prefix and the condition. Raises EKnrSzukaj for a restriction that is not valid.
std::string ZapytanieSzukania(std::string_view table, const std::string& condition, int mode, int scope,
                              std::string_view restriction);
// The keys as quoted lists (ListyKluczy) of at most 512 keys and 3900 characters each.
std::vector<std::string> PaczkiKluczy(const std::vector<std::string>& keys);

// One query of a search. A step with `Klucze` sends its SQL once per key batch: the batch
// takes the place of `kMiejscePaczki` in the text.
struct TKrokSzukania {
    enum TCel { Wyniki, Pomocnicze };
    TCel Cel = Wyniki;
    std::string Sql;
    bool Klucze = false;
};
inline constexpr std::string_view kMiejscePaczki = "\x01";

// The queries a search runs, in order; none for the combinations that find nothing. The
// text is already lower-cased for word searches.
std::vector<TKrokSzukania> PlanSzukania(int scope, int mode, const std::string& text, const std::string& restriction);
// The step's text for one key batch.
std::string SqlPaczki(const TKrokSzukania& step, const std::string& batch);

}  // namespace lurax
