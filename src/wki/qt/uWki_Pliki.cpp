// TWki: the tables' files by their symbols. File names are UTF-8; a table saved under its
// code-page name by an earlier version is still found, listed, opened and deleted.
#include "wki/qt/uWki.h"

#include "platform/CodePage.h"
#include "wki/WkiTabela.h"
#include "wki/WkiTabele.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace lurax {

std::string TWki::SymbolPliku(const std::string& stem) {
    const std::string symbol = FromUtf8(stem);
    return ToUtf8(symbol) == stem ? symbol : stem;
}

std::string TWki::PlikTabeli(const std::string& symbol) const {
    const std::string plik = KatalogWKI + ToUtf8(symbol) + "." + Rozszerzenie;
    const std::string dawny = KatalogWKI + symbol + "." + Rozszerzenie;
    std::error_code ec;
    if (dawny != plik && !std::filesystem::exists(plik, ec) && std::filesystem::exists(dawny, ec)) return dawny;
    return plik;
}

std::string TWki::SymbolTabeli() const { return SymbolPliku(Tabela->Symbol()); }

}  // namespace lurax
