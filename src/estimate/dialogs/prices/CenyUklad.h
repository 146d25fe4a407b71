// The layout of the resource prices grid without any widget: the eleven columns of each
// side (header, width, the row editor's field description) and which fields an edit may
// change in each editing mode. Any thread (constant data and pure functions).
#pragma once

#include <array>
#include <string>

namespace lurax {

class TSrCena;

struct TKolumnaCen {
    std::string Naglowek;  // "|" splits it into two lines
    int Szerokosc = 0;
    std::string Pole;  // the editor's field description; "?" decided for each edit
};

// Headers of columns 3 and 4 are the comparison sources' and are filled in by the window;
// `dokladnosc` is the limit precision of the quantity column.
std::array<TKolumnaCen, 11> KolumnyCen(bool stronaT, int dokladnosc);
// The window's width: the columns, a vertical scroll bar and 10 pixels.
int SzerokoscOkna(const std::array<TKolumnaCen, 11>& kolumny, int szerokoscPaska);

enum class TTrybEdycji { Zwykly, TylkoCena, ZBledow, WpisywanieCen };

// Whether field `pole` of the row of `cena` can be edited in the mode; `startowe` is the
// field the edit started on (the price-only mode opens just that one).
bool PoleEdytowalne(int pole, TTrybEdycji tryb, int startowe, bool stronaT, const TSrCena& cena);

}  // namespace lurax
