/*
 * Turns plain state structs into what the header and the values panel show: column lines, the zone
 * under a point with its hint, and label texts and places. The functions share no state; only the
 * zone number links two of them, StrefaNaglowka giving it and PodpowiedzStrefy turning it into
 * text.
 */
#include "estimate/KosztorysNaglowek.h"

#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2_Obiekty_Wartosci.h"

namespace lurax {

TKolumnyNaglowka KolumnyNaglowka(const TStanNaglowka& s) {
    TKolumnyNaglowka k;
    std::vector<std::string> tytuly;
    if (s.Tryb == 1) {
        tytuly = {"", "Symbol", "Nazwa", "Jedn.", "Ilość"_cp, "Wskaźnik"_cp, "Wartość"_cp};
        k.AutoSize = 2;
    } else if (s.Tryb == 2) {
        tytuly = {"", "Lp", "P", "Symbol", "ST", "Nazwa", "Jedn.", "Ilość"_cp, "Cena", "Wartość"_cp};
        if (s.Rozliczanie && s.JestKosztorys) {
            if (s.UkladOkresow) {
                tytuly[7] = "|przedmiar";
                tytuly[8] = s.JestPoprzedni ? "|do " + s.Poprzedni : std::string("|poprzednio");
                tytuly[9] = "|w " + s.Okres;
            } else {
                tytuly[7] = "Wykonanie|" + s.Okres;
            }
        }
        k.AutoSize = 5;
    }
    // Other modes leave the titles empty, giving no lines and AutoSize -1. A width of 40 yields
    // "39,Nazwa".
    for (std::size_t i = 0; i < tytuly.size(); ++i)
        k.Linie.push_back(std::to_string(s.Szerokosci[i] - 1) + "," + tytuly[i]);
    return k;
}

bool MoznaZmieniacKolumne(int trybNaglowka, int kolumna) { return kolumna >= (trybNaglowka == 1 ? 1 : 3); }

int StrefaNaglowka(const TStrefyNaglowka& s, int x, int y) {
    if (s.Rozliczanie && s.UkladOkresow && s.Tryb == 2 && y > 2 && y < 19 && x > s.SzerokoscKolumn - 40) return 2;
    const int c = s.SzerokoscKolumny0 / 2;
    // A first column 30 wide has its centre at 15, so x from 9 to 22 hits.
    if (y > 7 && y <= s.Wysokosc - 8 && s.WlasneSzerokosci && x >= c - 6 && x <= c + 7) return 1;
    return 0;
}

std::string PodpowiedzStrefy(int strefa) {
    switch (strefa) {
        case 1: return "Domyślny układ kolumn"_cp;
        case 2: return "Wybór okresu rozliczeniowego"_cp;
        default: return {};
    }
}

std::string TekstWartosci(const TWartosci* w) {
    if (!w) return {};
    if (w->Przekroczenia[6]) return "### ### ###,##";
    return NumStr2(w->Ogolem);
}

std::array<int, 6> UkladWartosci(int lewaTES, const std::array<int, 6>& sz) {
    int suma = 0;
    for (int w : sz) suma += w;
    // The spare width is cut into six shares: one before the first label, two before the third and
    // the fifth, one at the end. With 660 and six widths of 100, s is 10 and the lefts are 10,
    // 110, 230, 330, 450 and 550.
    const int s = (lewaTES - suma) / 6;
    std::array<int, 6> x{};
    x[0] = s;
    x[1] = x[0] + sz[0];
    x[2] = x[1] + sz[1] + 2 * s;
    x[3] = x[2] + sz[2];
    x[4] = x[3] + sz[3] + 2 * s;
    x[5] = x[4] + sz[4];
    return x;
}

}  // namespace lurax
