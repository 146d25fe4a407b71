// Colour values of the windows as Qt colours. The system colours get fixed classic values,
// so that the program looks the same on every desktop and in the tests.
// Main (GUI) thread only.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <QColor>

#include <cstdint>

class QPalette;

namespace lurax {

// The blue-green-red value of a colour, system colours resolved.
TColor ColorToRGB(TColor color);
QColor ToQColor(TColor color);
// A blue-green-red value as it stands (a file's or a printout's colour), its high byte ignored.
QColor BgrToQColor(std::uint32_t bgr);
TColor FromQColor(const QColor& color);

// A palette built from the fixed system colours (window = button face, base = window...).
QPalette FixedPalette();

}  // namespace lurax
