// The price transfer between levels: checks, the range, reading the source and writing the
// target.
#include "prices/CenPrzenies.h"

#include "catalogs/zb.h"
#include "catalogs/zb_net.h"
#include "catalogs/zbWlasne.h"
#include "catalogs/zbioryCen.h"
#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"
#include "prices/CenPoziomy.h"

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

namespace lurax {

namespace {

using TCena = std::pair<std::string, Extended>;

// Copies prices in two phases: the whole source is read into memory as code and price pairs, then
// the pairs are written one by one to the target table with the coefficient applied. The range is
// applied while reading, but the choice between codes with and without "+" only while writing, so
// skipped codes still count towards progress. BladPrzeniesienia must pass before anything is
// opened. Because an own source is closed before the target opens, a level copied onto itself is
// multiplied once.
bool Wybrany(const TParametryPrzeniesienia& p, const std::string& inde) {
    const bool plus = inde.find('+') != std::string::npos;
    return plus ? p.Wlasne : p.Oryginalne;
}

bool WPrzedziale(const TParametryPrzeniesienia& p, const std::string& inde) {
    if (!p.Przedzial) return true;
    // Text comparison, not numeric: with "12" as the lower end, "1200001" is inside because a
    // longer text follows its own beginning.
    return inde >= Trim(p.Od) && inde <= KoniecPrzedzialu(p.Rodzaj, p.Do);
}

// The source's prices in index order; an own level from its table, the service's through a
// query (one page).
std::vector<TCena> CenyZrodla(const TParametryPrzeniesienia& p) {
    std::vector<TCena> ceny;
    if (PoziomWlasny(p.Zrodlo)) {
        // Opened read-only, since the source is not changed here; the range is tested row by row,
        // whereas the query below carries it as a condition.
        std::unique_ptr<TZbiorDBF> t = NowyZbiorPozCen(p.Zrodlo);
        t->ReadOnly = true;
        t->Aktywuj();
        for (t->First(); !t->Eof(); t->Next()) {
            const std::string inde = Trim(t->PoleStr(1));
            if (WPrzedziale(p, inde)) ceny.emplace_back(inde, t->PoleFloat(2));
        }
        t->Zamknij();
        return ceny;
    }
    // The symbol goes into the statement as the table's name, not as a quoted value, so its form
    // is checked first.
    if (!SymbolCennikaPoprawny(p.Zrodlo)) throw EZbiory("Nieprawidłowy symbol poziomu cen ("_cp + p.Zrodlo + ")");
    TZbiorSql z(100000);
    z.Select("INDE,CENA", p.Zrodlo);
    if (p.Przedzial)
        z.DodajWarunek("INDE >= " + CytujSql(Trim(p.Od)) +
                       " AND INDE <= " + CytujSql(KoniecPrzedzialu(p.Rodzaj, p.Do)));
    z.OrderBy("INDE");
    z.Open();
    for (z.First(); !z.Eof(); z.Next()) {
        TField& c = z.FieldByName("CENA");
        // A price missing in the service's table is carried over as 0.
        ceny.emplace_back(Trim(z.FieldByName("INDE").AsString()), c.IsNull() ? 0 : c.AsFloat());
    }
    z.Close();
    return ceny;
}

}  // namespace

// The order decides which message the user sees first; ownership of the target is looked up last,
// once both symbols are known to be filled in.
std::string BladPrzeniesienia(const TParametryPrzeniesienia& p) {
    if (!p.Oryginalne && !p.Wlasne) return "Zaznacz, co ma być uwzględnione"_cp;
    if (Trim(p.Zrodlo).empty()) return "Wybierz źródłowy poziom cen"_cp;
    if (Trim(p.Cel).empty()) return "Wybierz docelowy poziom cen"_cp;
    if (p.Przedzial && Trim(p.Od) > KoniecPrzedzialu(p.Rodzaj, p.Do)) return "Nieprawidłowy przedział"_cp;
    if (!PoziomWlasny(Trim(p.Cel))) return TekstTylkoDoOdczytu();
    return {};
}

// Fills up the code to the full pattern: for equipment "123" becomes "12399+", for materials "12"
// becomes "1299999+". An empty code gives the whole pattern, and a code already as long as the
// pattern stays as it is. The closing "+" keeps the user's codes within the range.
std::string KoniecPrzedzialu(int rodzaj, const std::string& kod) {
    const std::string wzor = rodzaj == 4 ? "99999+" : "9999999+";
    const std::string k = Trim(kod);
    return k.size() >= wzor.size() ? k : k + wzor.substr(k.size());
}

std::string TekstCzasu(long sekundy) {
    char t[64];
    // For 125 seconds the numbers are 2 and 5, each padded to two places.
    std::snprintf(t, sizeof t, "%2ld min  %2ld sek", sekundy / 60, sekundy % 60);
    return t;
}

long PrzeniesCeny(const TParametryPrzeniesienia& p, const std::atomic<bool>& przerwij,
                  const std::function<void(const TPostepPrzeniesienia&)>& postep) {
    const std::string blad = BladPrzeniesienia(p);
    if (!blad.empty()) throw ESafeException(blad);
    const std::vector<TCena> ceny = CenyZrodla(p);
    std::unique_ptr<TZbiorDBF> cel = NowyZbiorPozCen(Trim(p.Cel));
    cel->Aktywuj();
    // Closes the target on every way out, an exception included. Errors are swallowed because one
    // leaving a destructor would end the program.
    struct TZamknij {
        TZbiorDBF& t;
        ~TZamknij() {
            try {
                t.Zamknij();
            } catch (...) {}
        }
    } zamknij{*cel};
    const auto start = std::chrono::steady_clock::now();
    TPostepPrzeniesienia st;
    st.Razem = static_cast<long>(ceny.size());
    long zapisane = 0, ostatniaSek = 0;
    for (const auto& [inde, cena] : ceny) {
        // Tested before each record, so a record is written whole or not at all; the prices
        // already written stay.
        if (przerwij) break;
        st.Indeks = inde;
        if (Wybrany(p, inde)) {
            // An existing code only gets a new price; a missing one is appended with its code
            // first. Target codes that the source lacks are left alone.
            if (cel->ZnajdzKlucz(inde)) {
                cel->Edit();
            } else {
                cel->Append();
                cel->UstawPoleStr(1, inde);
            }
            cel->UstawPoleFloat(2, cena * p.Wspolczynnik);
            cel->Post();
            ++zapisane;
        }
        // Raised before the estimate below, which divides by it.
        ++st.Zrobione;
        const long sek = static_cast<long>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
        if (sek > ostatniaSek) {
            ostatniaSek = sek;
            // The average pace so far, extended to all records: 100 of 1000 done after 2 seconds
            // gives 2 * 1000 / 100 - 2 = 18 seconds left and 10 percent. Recomputed at most once a
            // second, though the callback runs for each record.
            st.PozostaloSek = sek * st.Razem / st.Zrobione - sek;
            st.Procent = static_cast<int>(st.Zrobione * 100 / st.Razem);
        }
        if (postep) postep(st);
    }
    if (TMagazynWlasny* m = MagazynWlasny()) m->Odswiez();
    return zapisane;
}

}  // namespace lurax
