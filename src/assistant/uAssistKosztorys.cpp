/*
 * Resolves a textual row address against the estimate grid, and holds the pointer to the installed
 * tutorial window, which is null until set and is not owned here.
 */
#include "assistant/uAssistKosztorys.h"

#include "core/SysUtils.h"

namespace lurax {
namespace {
ISzkolkaKosztorysu* g_szkolka = nullptr;
}

ISzkolkaKosztorysu* SzkolkaKosztorysu() { return g_szkolka; }
void UstawSzkolkeKosztorysu(ISzkolkaKosztorysu* s) { g_szkolka = s; }

int WierszKosztorysu(IKosztorysAsystenta& k, const std::string& adres) {
    int wiersz = -1;
    std::int32_t n = 0;
    if (adres.empty()) {
        wiersz = k.BiezacyWiersz();
    } else if (adres == "last") {
        wiersz = k.LiczbaWierszy() - 1;
    } else if (adres[0] == '$') {
        wiersz = TryStrToInt(adres.substr(1), n) ? k.WierszGrupy(n) : -1;
    } else if (adres[0] == '#') {
        wiersz = TryStrToInt(adres.substr(1), n) ? n : -1;
    } else if (TryStrToInt(adres[0] == '+' ? adres.substr(1) : adres, n)) {
        // With current row 10, "+3" gives 13 and "-2" gives 8.
        wiersz = k.BiezacyWiersz() + n;
    }
    // Also catches unparsable addresses, left at -1, and "last" in an empty grid.
    if (wiersz < 0 || wiersz >= k.LiczbaWierszy()) return -1;
    k.PokazWiersz(wiersz);
    return wiersz;
}

}  // namespace lurax
