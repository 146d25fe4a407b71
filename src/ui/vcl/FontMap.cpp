/*
 * Turns a face name and a pixel height into a ready QFont by choosing one of three fixed family
 * lists: monospaced, serif or sans-serif. Names are compared whole and without regard to case, so
 * a name that matches no entry gets the sans-serif list.
 */
#include "ui/vcl/FontMap.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace lurax {
namespace {

std::string Upper(std::string_view s) {
    std::string u(s);
    // The lambda takes unsigned char because std::toupper is undefined for the negative values
    // that bytes above 0x7F have where char is signed.
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return std::toupper(c); });
    return u;
}

}  // namespace

bool IsSymbolFace(std::string_view face) {
    const std::string f = Upper(face);
    return f == "SYMBOL" || f == "MARLETT" || f == "WINGDINGS";
}

QStringList MapFontFamilies(std::string_view face) {
    const std::string f = Upper(face);
    if (f == "COURIER NEW" || f == "COURIER" || f == "LUCIDA CONSOLE" || f == "FIXEDSYS")
        return {"Liberation Mono", "DejaVu Sans Mono"};
    if (f == "TIMES NEW ROMAN" || f == "TIMES" || f == "GEORGIA") return {"Liberation Serif", "DejaVu Serif"};
    // Arial, Tahoma, MS Sans Serif, Small Fonts, Verdana and symbol faces (whose glyphs are
    // replaced by Unicode characters drawn in a text face).
    return {"Liberation Sans", "DejaVu Sans"};
}

QFont VclFont(std::string_view face, int pixelHeight, unsigned style) {
    QFont font;
    font.setFamilies(MapFontFamilies(face));
    // Qt rejects a pixel size of zero or less, so a height of 0 or -11 becomes 1.
    font.setPixelSize(std::max(1, pixelHeight));
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
    font.setStyleStrategy(QFont::PreferDefault);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace lurax
