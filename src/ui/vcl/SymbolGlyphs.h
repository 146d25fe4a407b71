// Characters of the symbol faces (Symbol, Marlett, Wingdings) as Unicode characters, so that
// texts written for those faces show the intended pictures in an ordinary font.
// Any thread.
#pragma once

#include <QString>

#include <string_view>

namespace lurax {

enum class TSymbolFace { None, Symbol, Marlett, Wingdings };

TSymbolFace SymbolFaceOf(std::string_view face);

// The Unicode character that stands for byte `c` of the face; a byte without a known
// picture stays itself (as its cp1250 character).
char32_t SymbolGlyph(TSymbolFace face, unsigned char c);

// A whole text of the face.
QString SymbolText(TSymbolFace face, std::string_view text);

}  // namespace lurax
