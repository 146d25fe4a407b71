/*
 * Makes the decisions and texts around a price search, with no state kept between calls. Criteria
 * are judged before the search, a symbol that found nothing is cut to a shorter one, and the
 * results are sorted and turned into cell texts. Sorting moves only the pointers in the view, and
 * the column numbers 0 to 6 mean the same fields there as in the cell texts.
 */
#include "prices/IcbSzukanie.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"

#include <algorithm>
#include <cmath>

namespace lurax {

int PrzerwyWNazwie(const std::string& nazwa) {
    int n = 0;
    // Starts at 1 so that `i - 1` is valid. A run of blanks counts once and trailing blanks do not
    // count, so "rura  PCV 50 " gives 2.
    for (std::size_t i = 1; i < nazwa.size(); ++i)
        if (nazwa[i - 1] == ' ' && nazwa[i] != ' ') ++n;
    return n;
}

std::string OstrzezenieIcb(const std::string& nazwa, const std::string& symbol, const std::string& producent,
                           bool lokalnie) {
    if (nazwa.empty() && symbol.empty() && producent.empty())
        return "Nie podano żadnych kryteriów wyszukiwania,\r"_cp +
               (lokalnie ? "wyświetlona zostanie CAŁA baza !\r"_cp
                         : "pobrana zostanie CAŁA baza (to może potrwać) !\r"_cp);
    // One criterion that is long enough will do: a name of 4 characters, or a symbol or producer
    // of 3. A local search passes whatever the lengths, but still gets the advice about names of
    // several words.
    if (nazwa.size() > 3 || symbol.size() > 2 || producent.size() > 2 || lokalnie) {
        if (PrzerwyWNazwie(nazwa) >= 2)
            return "Wyszukiwanie byłoby pewniejsze, gdyby w podanej nazwie\r"
                   "zostawić tylko najbardziej charakterystyczną cześć/wyraz.\r"_cp;
        return {};
    }
    return "Podano dość krótkie kryteria wyszukiwania,\rpobieranie wyników może długo potrwać !\r"_cp;
}

bool ZmniejszKryteria(const std::string& symbol, bool materialy, std::string& krotszy, std::string& pytanie) {
    std::string grupa, kropki;
    std::size_t zostaje = 0;
    // The cuts can follow one another: "1234567" offers "12345..", then "12345" offers "123....",
    // and "123" returns false, which ends the widening. On false both output strings stay
    // untouched.
    if (materialy && symbol.size() == 7) {
        zostaje = 5, grupa = "asortymentów "_cp, kropki = "..";
    } else if (materialy && symbol.size() == 5) {
        zostaje = 3, kropki = "....";
    } else if (!materialy && symbol.size() == 5) {
        zostaje = 2, kropki = "...";
    } else {
        return false;
    }
    krotszy = symbol.substr(0, zostaje);
    pytanie = "Nie znaleziono żadnego pasującego rekordu.\rCzy ponowić szukanie dla grupy "_cp + grupa + "\"" +
              krotszy + kropki + "\" ?";
    return true;
}

bool CenyRowneIcb(float a, float b) { return std::fabs(static_cast<double>(a) - static_cast<double>(b)) < 0.005; }

namespace {

float CenaKolumny(const TMyIcbRMS& e, int kolumna) {
    // Every number other than 4 and 5 gives the final price, so callers narrow the column to 4..6
    // first.
    return kolumna == 4 ? e.CenaProducenta : kolumna == 5 ? e.CenaHurtowa : e.CenaKoncowa;
}

const std::string& TekstKolumny(const TMyIcbRMS& e, int kolumna) {
    switch (kolumna) {
        case 0: return e.Symbol;
        case 1: return e.Nazwa;
        case 2: return e.JmKod;
        default: return e.Producent;
    }
}

}  // namespace

void SortujWynikiIcb(TWidokIcb& lista, int kolumna) {
    if (kolumna < 0 || kolumna > 6) return;
    std::stable_sort(lista.begin(), lista.end(), [kolumna](const TMyIcbRMS* a, const TMyIcbRMS* b) {
        if (kolumna >= 4) {
            const float x = CenaKolumny(*a, kolumna), y = CenaKolumny(*b, kolumna);
            return !CenyRowneIcb(x, y) && x < y;
        }
        return AnsiCompareStr(TekstKolumny(*a, kolumna), TekstKolumny(*b, kolumna)) < 0;
    });
}

std::string KomorkaIcb(const TMyIcbRMS& e, int kolumna) {
    switch (kolumna) {
        case 0: return e.Symbol;
        case 1: return e.Nazwa;
        // Only the name from the unit table goes through `ZKoduWewnEksport`; a name from the
        // record is shown as it came.
        case 2: return e.JmKod + " - " + (e.JmNazwa.empty() ? ZKoduWewnEksport(NazwaJednostki(e.JmKod)) : e.JmNazwa);
        case 3: return e.Producent;
        case 4:
        case 5:
        case 6: {
            const float c = CenaKolumny(e, kolumna);
            return c == 0 ? std::string() : FixStr2(c);
        }
        default: return {};
    }
}

std::string OpisWczytanychIcb(int liczba) {
    return " (wczytano " + std::to_string(liczba) + " rekord" + Odmiana(liczba, "", "y", "ów"_cp) + ")";
}

bool SaCenyDodatkoweIcb(const TWidokIcb& lista) {
    // A producer price alone does not count, and an empty list gives false.
    return std::any_of(lista.begin(), lista.end(),
                       [](const TMyIcbRMS* e) { return e->CenaHurtowa != 0 || e->CenaKoncowa != 0; });
}

}  // namespace lurax
