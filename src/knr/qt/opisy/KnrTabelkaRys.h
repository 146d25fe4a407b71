// Drawing and measuring description tables: one cell into the table editor's grid, the
// height of a row, and the whole table as the picture the description editor shows.
// Main (GUI) thread only (fonts and the clipboard).
#pragma once

#include "catalogs/KnrTabelka.h"

#include <QImage>

#include <string>

class QPainter;

namespace lurax {

// Cell backgrounds by kind: 0 plain, 1 header, 2 values column, 3 marked (red). BGR.
inline constexpr unsigned kTloKomorki[4] = {0xFFFBF0, 0xA6CAF0, 0xC0DCC0, 0x0000FF};

// Draws the cell's text into (left, top, its span width, height), or only measures it when
// `mierz`; returns the text's height.
int RysujKomorke(const TTabelka& t, int wiersz, int kol, bool mierz, int rodzaj, int top, int left, QPainter* canvas);
// The largest measured height of the row's cells that span one row, at least 10.
int WysokoscWiersza(const TTabelka& t, int wiersz);
// The width of a cell with its span (borders of the spanned columns included).
int SzerokoscKomorki(const TTabelka& t, int wiersz, int kol);
// The table's picture.
QImage ObrazTabelki(const TTabelka& t);
// The picture as an RTF picture group (PNG), sized as drawn at 96 dpi.
std::string RtfObrazuTabelki(const TTabelka& t);
// Puts the picture on the clipboard.
void NaSchowek(const TTabelka& t);

}  // namespace lurax
