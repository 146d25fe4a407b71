// The estimate window's grid header and bottom panels, decided without widgets: the column
// lines of the header per header mode (with the settlement periods), which columns may be
// sized, the header's zones, the texts and places of the values panel, and the printout
// types offered in print mode. The window applies the answers
// (estimate/qt/uKosztorys_Naglowek.cpp).
// Any thread (pure functions).
#pragma once

#include "engine/Wermat2_Ext.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lurax {

class TWartosci;

// ---- Header columns.
struct TStanNaglowka {
    int Tryb = 2;                      // 1 group columns, 2 position columns, 0 none
    std::array<int, 10> Szerokosci{};  // the layout's column widths of the mode
    bool Rozliczanie = false, UkladOkresow = false, JestKosztorys = false;
    std::string Okres;      // the current period's name
    std::string Poprzedni;  // the previous period's name
    bool JestPoprzedni = false;
};
struct TKolumnyNaglowka {
    std::vector<std::string> Linie;  // "width,title"
    int AutoSize = -1;
};
TKolumnyNaglowka KolumnyNaglowka(const TStanNaglowka& s);
// The first column the user may size in a header mode.
bool MoznaZmieniacKolumne(int trybNaglowka, int kolumna);

// ---- Header zones: 1 the default layout, 2 the settlement period chooser, 0 none.
struct TStrefyNaglowka {
    bool Rozliczanie = false, UkladOkresow = false;
    int Tryb = 2;
    int SzerokoscKolumn = 0;  // the columns' total width
    int Wysokosc = 36;
    bool WlasneSzerokosci = false;
    int SzerokoscKolumny0 = 0;
};
int StrefaNaglowka(const TStrefyNaglowka& s, int x, int y);
std::string PodpowiedzStrefy(int strefa);

// ---- Values panel.
// NumStr2 of the total, "### ### ###,##" when it overflowed, empty without an object.
std::string TekstWartosci(const TWartosci* w);
// The lefts of the six labels (caption, value for the position, the group, the estimate)
// spread over the room left of the composite elements button.
std::array<int, 6> UkladWartosci(int lewaTES, const std::array<int, 6>& szerokosci);

}  // namespace lurax
