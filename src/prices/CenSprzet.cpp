// The equipment windows' rules without a window.
#include "prices/CenSprzet.h"

#include "catalogs/zbWlasne.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"
#include "prices/CenPoziomy.h"

#include <cctype>

namespace lurax {

// Checks a typed equipment index, turns it into the key it is stored under, tells whether an SP
// level can be written, and holds the windows' settings. The settings are reached through a struct
// of pointers that starts out aimed at values kept here, so the windows work before other storage
// is put in its place.
bool IndeksSprzetuPoprawny(const std::string& wpisany) {
    const std::size_t blank = wpisany.find(' ');
    // The digits end at the first blank: "12   " counts 2 and passes, " 12" counts 0 and fails.
    const std::size_t cyfry = blank == std::string::npos ? wpisany.size() : blank;
    if (cyfry != 1 && cyfry != 2 && cyfry != 5) return false;
    for (std::size_t i = 0; i < cyfry; ++i)
        if (!std::isdigit(static_cast<unsigned char>(wpisany[i]))) return false;
    // Only blanks may follow the digits, so "12 45" is refused.
    return blank == std::string::npos || Trim(wpisany.substr(blank)).empty();
}

std::string BladIndeksuSprzetu() {
    return "Nieprawidłowy symbol sprzętu||Podaj symbol według schematu| 99999|   1 1 część|   2 1 rozdział|   3 3 "
           "sprzęt"_cp;
}

bool PoziomSPWlasny(const std::string& symbol) {
    if (symbol.size() != 6 || symbol.compare(0, 2, "SP") != 0) return false;
    if (CennikWlasny(symbol) || PoziomWlasny(symbol)) return true;
    // Reached only when neither own-level test succeeds; without a store the level is not
    // writable.
    TMagazynWlasny* m = MagazynWlasny();
    return m && m->Zasieg(symbol) == TZasiegWlasny::Lokalny;
}

std::string KluczSprzetu(const std::string& wpisany, int poziomSerwisowy) {
    std::string k = Trim(wpisany);
    // At level 0 "12345" becomes "12345+", while "12" and "12345+" stay unchanged because only a
    // length of 5 counts.
    if (k.size() == 5 && poziomSerwisowy == 0) k += '+';
    return k;
}

namespace {
struct TWlasneSprzet {
    std::string sp[3] = {"?", "?", "?"};
    std::string sj;
    bool info = true;
    std::string katalog;
    bool podpowiedz = true;
} g_wlasneSprzet;
TUstawieniaSprzet WlasneSprzet() {
    // The order must follow the fields of TUstawieniaSprzet, as the pointers are matched by
    // position.
    return {{&g_wlasneSprzet.sp[0], &g_wlasneSprzet.sp[1], &g_wlasneSprzet.sp[2]},
            &g_wlasneSprzet.sj,
            &g_wlasneSprzet.info,
            &g_wlasneSprzet.katalog,
            &g_wlasneSprzet.podpowiedz};
}
TUstawieniaSprzet g_ustawieniaSprzet = WlasneSprzet();
}  // namespace

TUstawieniaSprzet& UstawieniaSprzet() { return g_ustawieniaSprzet; }

void ResetUstawienSprzet() {
    // The values are overwritten in place, so pointers to them stay valid; the next line then
    // turns the settings back to them from wherever they pointed.
    g_wlasneSprzet = TWlasneSprzet{};
    g_ustawieniaSprzet = WlasneSprzet();
}

}  // namespace lurax
