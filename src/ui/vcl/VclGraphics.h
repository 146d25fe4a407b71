// Small drawing routines of the classic look: 3-D frames and edges, and the grey picture
// of a disabled control. Main (GUI) thread only (they paint with QPainter on widgets and
// pixmaps).
#pragma once

#include "ui/vcl/VclTypes.h"

#include <QImage>
#include <QRect>

class QPainter;

namespace lurax {

// A frame `width` pixels wide: top and left lines in `topLeft`, bottom and right in
// `bottomRight`; `rect` shrinks by the width on every side.
void Frame3D(QPainter& p, QRect& rect, TColor topLeft, TColor bottomRight, int width);

// Edges in the manner of the system's edge routine.
enum TEdgeFlag : unsigned { edRaisedOuter = 1, edSunkenOuter = 2, edRaisedInner = 4, edSunkenInner = 8 };
void DrawEdge3D(QPainter& p, QRect rect, unsigned edges, bool soft);

// The grey look of a disabled picture: a picture of the same size filled with `colorD`, in
// which every pixel of `colorA` or `colorB` in the source is drawn in `colorC`.
QImage MakeDisabledBitmap(const QImage& source, TColor colorA, TColor colorB, TColor colorC, TColor colorD);

}  // namespace lurax
