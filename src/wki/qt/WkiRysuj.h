// How the cells of an investment cost table look: the brush, font and text colour of a cell
// by its state and the row's level, the cell painted with its text, the position numbers with
// the tree lines and the expand box, and the hit test of that box. States: 0 a plain cell,
// 1 the selected cell, 2 and 3 the row editor's area and fields, 4 the sum row.
// Main (GUI) thread only.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <QRect>

class QPainter;

namespace lurax {

class TWkiKolumna;

// Colours are the program's $00BBGGRR values.
inline constexpr TColor kWkiPoziom0 = 0x0088FF88;
inline constexpr TColor kWkiPoziomy = 0x0088FFFF;
inline constexpr TColor kWkiZaznaczony = 0x00FF4040;
inline constexpr TColor kWkiRazem = 0x0044CCFF;
inline constexpr TColor kWkiTekstRazem = 0x00003366;
inline constexpr TColor kWkiWyliczonaZazn = 0x008888EE;
inline constexpr TColor kWkiWyliczona = 0x000000AA;
inline constexpr TColor kWkiLinie = 0x00808080;

// The brush (the painter's brush), text colour (its pen) and font of the bound cell; a
// one-shot background of the column replaces the brush and is used up.
void UstawKolory(TWkiKolumna& kolumna, QPainter& canvas, int stan);
// The background the cell gets in a state (no one-shot colour).
TColor KolorTla(TWkiKolumna& kolumna, int stan, TColor tloSiatki);
// Paints the bound cell into the rectangle.
void Rysuj(TWkiKolumna& kolumna, QPainter& canvas, QRect rect, int stan, TColor tloSiatki = 0xFFFFFF);
// 0, or for a point over the expand box of a position number: 1 the row has sub-rows, 2 not.
int PunktPrzycisku(TWkiKolumna& kolumna, int x, int y);

}  // namespace lurax
