// Fonts of the windows by face name and pixel height, as the windows name them. The faces of
// the original desktop are mapped to the metric-compatible free faces that the program
// carries as dependencies, so that widths and wrapping stay close and never depend on the
// fonts a desktop happens to have. Symbol faces map to a text face: their characters go
// through SymbolGlyphs. Main (GUI) thread only.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <QFont>
#include <QStringList>

#include <string_view>

namespace lurax {

enum TFontCharset : int {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
    BALTIC_CHARSET = 186,
    EASTEUROPE_CHARSET = 238
};
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// The families (first choice, then fallbacks) that stand for a face.
QStringList MapFontFamilies(std::string_view face);

// A font of the face with a character height of `pixelHeight` pixels (the windows give
// heights in pixels, never in points, so the look does not follow the screen's resolution).
QFont VclFont(std::string_view face, int pixelHeight, unsigned style = 0);

// True for the faces whose characters are pictures rather than letters.
bool IsSymbolFace(std::string_view face);

}  // namespace lurax
