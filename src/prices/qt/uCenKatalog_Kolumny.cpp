// The price columns the materials, equipment and one-off costs windows take from an opener
// (the estimate window's pickers) and hand back when they close; the works price list
// likewise with its two columns.
#include "prices/qt/uCenKJSprz.h"
#include "prices/qt/uCenKatalog.h"
#include "prices/qt/uKnrCennik.h"

namespace lurax {

std::vector<std::string> TCenKatalog::KolumnyCen() const { return {Poziom(1), Poziom(2), Poziom(3)}; }

void TCenKatalog::UstawKolumnyCen(const std::vector<std::string>& kolumny) {
    // The opener remembers its columns itself: the program's choice stays as it was.
    ZapamietujPoziomy = false;
    for (std::size_t n = 0; n < 3 && n < kolumny.size(); ++n)
        if (!kolumny[n].empty()) UstawPoziom(static_cast<int>(n) + 1, kolumny[n]);
}

std::vector<std::string> TCenKJSprz::KolumnyCen() const { return {Poziom()}; }

void TCenKJSprz::UstawKolumnyCen(const std::vector<std::string>& kolumny) {
    ZapamietujPoziomy = false;
    if (!kolumny.empty() && !kolumny[0].empty()) UstawPoziom(kolumny[0]);
}

std::vector<std::string> TKnrCennik::KolumnyCen() const {
    return {PoziomKolumny(this, kKolumnaZwykla), PoziomKolumny(this, kKolumnaScalona)};
}

void TKnrCennik::UstawKolumnyCen(const std::vector<std::string>& kolumny) {
    ZapamietujPoziomy = false;
    const int kolumna[] = {kKolumnaZwykla, kKolumnaScalona};
    for (std::size_t n = 0; n < 2 && n < kolumny.size(); ++n)
        if (!kolumny[n].empty()) UstawPoziom(kolumna[n], kolumny[n]);
}

}  // namespace lurax
