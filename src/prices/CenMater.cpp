// The materials window's rules without a window.
#include "prices/CenMater.h"

#include "catalogs/zbWlasne.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"

#include <algorithm>
#include <cctype>

namespace lurax {

// A known symbol is kept as it is. Otherwise the last three entries of the list fill columns 1 to
// 3 in order: with five levels, column 1 takes index 5 - 3 + 1 - 1 = 2 and column 3 index 4.
std::string PoziomKolumny(const std::vector<std::string>& lista, int n, const std::string& symbol) {
    const std::string s = Trim(symbol);
    if (s.empty() || s == "BRAK") return {};
    if (s != "?" && std::find(lista.begin(), lista.end(), s) != lista.end()) return s;
    const int count = static_cast<int>(lista.size());
    // Column 1 needs at least three levels, column 2 two and column 3 one; this also keeps the
    // index below from going negative.
    if (count <= 3 - n) return {};
    return lista[static_cast<std::size_t>(count - 3 + n - 1)];
}

// The text is not trimmed first, so a leading blank leaves 0 digits and is refused. "123    "
// passes, while "12 4" fails because a digit follows the first blank.
bool IndeksMaterialuPoprawny(const std::string& wpisany) {
    const std::size_t blank = wpisany.find(' ');
    const std::size_t cyfry = blank == std::string::npos ? wpisany.size() : blank;
    if (cyfry != 2 && cyfry != 3 && cyfry != 5 && cyfry != 7) return false;
    for (std::size_t i = 0; i < cyfry; ++i)
        if (!std::isdigit(static_cast<unsigned char>(wpisany[i]))) return false;
    // After the first blank only blanks (the rest of the mask).
    return blank == std::string::npos || Trim(wpisany.substr(blank)).empty();
}

std::string BladIndeksuMaterialu() {
    return "Nieprawidłowy symbol materiału||Podaj symbol według schematu| 9999999|   1 2 gałąź|   3 1 grupa|   "
           "4 2 asortyment|   6 2 materiał"_cp;
}

// "1234567" becomes "1234567+" at level 0. A key that already ends in "+" has 8 characters and
// gets no second one, and shorter indexes stay bare.
std::string KluczMaterialu(const std::string& wpisany, int poziomSerwisowy) {
    std::string k = Trim(wpisany);
    if (k.size() == 7 && poziomSerwisowy == 0) k += '+';
    return k;
}

bool SymbolPoziomuMA(const std::string& symbol) {
    // The length test comes first, so that the range starting at begin() + 2 is valid for any
    // input.
    if (symbol.size() != 6 || symbol.compare(0, 2, "MA") != 0) return false;
    return std::all_of(symbol.begin() + 2, symbol.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
}

// The form is checked before anything is looked up. The own price list answers next; only then is
// the store of own levels asked, and without a store the level does not count as the user's.
bool PoziomMAWlasny(const std::string& symbol) {
    if (!SymbolPoziomuMA(symbol)) return false;
    if (CennikWlasny(symbol)) return true;
    TMagazynWlasny* m = MagazynWlasny();
    return m && m->Zasieg(symbol) == TZasiegWlasny::Lokalny;
}

namespace {
struct TWlasneMater {
    std::string poz[3] = {"?", "?", "?"};
    bool noweNazwy = false, ukryjZerowe = true;
    std::string dodKolumny;
    bool info = true;
} g_wlasneMater;
// Holds addresses only and owns nothing, so whatever it is pointed at must outlive its use. At the
// start these are the members of g_wlasneMater.
TUstawieniaMater g_ustawieniaMater{{&g_wlasneMater.poz[0], &g_wlasneMater.poz[1], &g_wlasneMater.poz[2]},
                                   &g_wlasneMater.noweNazwy,
                                   &g_wlasneMater.ukryjZerowe,
                                   &g_wlasneMater.dodKolumny,
                                   &g_wlasneMater.info};
}  // namespace

TUstawieniaMater& UstawieniaMater() { return g_ustawieniaMater; }

// Restores the default values in place and then points every setting back at them. Values
// installed from elsewhere are not altered, only no longer reached from here.
void ResetUstawienMater() {
    g_wlasneMater = TWlasneMater{};
    g_ustawieniaMater = {{&g_wlasneMater.poz[0], &g_wlasneMater.poz[1], &g_wlasneMater.poz[2]},
                         &g_wlasneMater.noweNazwy,
                         &g_wlasneMater.ukryjZerowe,
                         &g_wlasneMater.dodKolumny,
                         &g_wlasneMater.info};
}

}  // namespace lurax
