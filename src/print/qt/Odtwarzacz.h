// Plays a recorded picture (a printout page or any picture on it) into a painter: the whole
// picture is stretched into the target rectangle. Text runs are drawn glyph by glyph at the
// positions measured at layout, so the page looks as it was laid out on screen, in PDF and on
// paper alike. Main (GUI) thread only.
#pragma once

#include "print/Obraz.h"

#include <QRectF>

class QPainter;

namespace lurax {

// `czarnoBialo` forces the colours of black-and-white printing (see DrawMetafile.h).
void OdtworzObraz(QPainter& p, const TObraz& obraz, const QRectF& cel, bool czarnoBialo = false);

}  // namespace lurax
