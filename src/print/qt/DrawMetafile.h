// One printout page onto a printer's page: stretched into a rectangle of device units, in
// colour or in black and white, drawn directly or through bitmaps in horizontal bands for
// printers that mishandle drawing commands.
//
// Black and white forces the colours of each drawing operation while the page plays: text
// black except text of exactly RGB(221,221,221), which keeps its grey; pens black; brushes and
// backgrounds white; nothing is smoothed, so only those colours reach the paper.
//
// Main (GUI) thread only.
#pragma once

#include "print/Obraz.h"

#include <QRect>

class QPainter;

namespace lurax {

void RysujStroneNaDrukarce(QPainter& p, const QRect& r, const TObraz& strona, bool czarnoBialo, bool bitmapa);
void RysujMetaplik(QPainter& p, const QRect& r, const TObraz& strona, bool czarnoBialo);
void OdtworzCzarnoBialo(QPainter& p, const QRect& r, const TObraz& strona);

// The bands of bitmap mode: one twentieth of the target's height each, the last one cut at
// the target's bottom.
int WysokoscPaska(int wysokosc);

}  // namespace lurax
