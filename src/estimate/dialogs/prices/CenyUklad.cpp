// Columns and editable fields of the resource prices grid.
#include "estimate/dialogs/prices/CenyUklad.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2_Srodki.h"

namespace lurax {

// Describes the grid for both sides: column headings, widths and editor fields, the window width
// that follows from them, and which fields each editing mode opens. The index of a column is also
// the field number that PoleEdytowalne takes, so both must change together.
std::array<TKolumnaCen, 11> KolumnyCen(bool stronaT, int dokladnosc) {
    std::array<TKolumnaCen, 11> k{{
        {"Symbol", 77, "N T"},
        {"Nazwa", 300, "T T 1 -1"},
        {"Jedn.", 55, "N T"},
        {"", 65, "N L"},
        {"", 0, "N L"},
        {"Ilość"_cp, 86, "? L + 7 " + std::to_string(dokladnosc)},
        {"Cena", 72, "? L + 6 2"},
        {"Wartość"_cp, 93, "N L"},
        {"W", 17, "? M X c;0;_"},
        {"", 0, "? L + 3 1"},
        {"C", 17, "T M X c;0;_"},
    }};
    // Columns 8 and 9 swap roles between the sides, the number standing in 9 for side T and in 8
    // for the other, which is why PoleEdytowalne tests stronaT in both cases.
    if (!stronaT) {
        k[8] = {"%T|(KZ)", 42, "? L + 3 1"};
        k[9] = {"W|M", 17, "? M X c;0;_"};
    }
    return k;
}

// Side T adds up to 782, so a 16 pixel bar gives 782 + 16 + 10 = 808.
int SzerokoscOkna(const std::array<TKolumnaCen, 11>& kolumny, int szerokoscPaska) {
    int w = 0;
    for (const auto& k : kolumny) w += k.Szerokosc;
    return w + szerokoscPaska + 10;
}

bool PoleEdytowalne(int pole, TTrybEdycji tryb, int startowe, bool stronaT, const TSrCena& cena) {
    const TSrodek& s = *cena.Srodek();
    const bool mat = (s.Typ() & 0x7F) == kTypMaterial;
    switch (pole) {
        case 1: return tryb == TTrybEdycji::Zwykly;
        case 5: return tryb == TTrybEdycji::Zwykly || (tryb == TTrybEdycji::TylkoCena && startowe == 5);
        case 6: return tryb != TTrybEdycji::TylkoCena || startowe == 6;
        case 10: return tryb == TTrybEdycji::Zwykly || tryb == TTrybEdycji::ZBledow;
        case 8:
            if (stronaT) return tryb == TTrybEdycji::Zwykly && mat;
            return mat && (tryb != TTrybEdycji::TylkoCena || startowe == 8);
        case 9:
            if (!stronaT) return tryb == TTrybEdycji::Zwykly && mat;
            if (tryb != TTrybEdycji::Zwykly || !mat) return false;
            {
                const int wm = static_cast<const TSrCenaT&>(cena).WM();
                return wm == 1 || wm == 2;
            }
        default: return false;
    }
}

}  // namespace lurax
