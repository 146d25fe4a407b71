/*
 * Translates text written for a symbol face into Unicode characters that an ordinary text face can
 * draw. SymbolFaceOf picks the face once from its name, then SymbolText sends each byte through
 * SymbolGlyph, which looks it up in that face's table. Bytes without an entry, and all bytes of
 * other faces, are read as CP1250, so the result has one code point for each input byte.
 */
#include "ui/vcl/SymbolGlyphs.h"

#include "platform/CodePage.h"
#include "ui/vcl/FontMap.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace lurax {
namespace {

// The byte is unsigned so that codes such as 0xB7 compare equal to the unsigned bytes passed to
// Find.
struct Pair {
    unsigned char c;
    char32_t u;
};

// Greek letters and the mathematical signs and arrows of the Symbol face.
constexpr Pair kSymbol[] = {
    {'a', U'α'},  {'b', U'β'},  {'c', U'χ'},  {'d', U'δ'},  {'e', U'ε'},  {'f', U'φ'},  {'g', U'γ'},  {'h', U'η'},
    {'i', U'ι'},  {'k', U'κ'},  {'l', U'λ'},  {'m', U'μ'},  {'n', U'ν'},  {'o', U'ο'},  {'p', U'π'},  {'q', U'θ'},
    {'r', U'ρ'},  {'s', U'σ'},  {'t', U'τ'},  {'u', U'υ'},  {'w', U'ω'},  {'x', U'ξ'},  {'y', U'ψ'},  {'z', U'ζ'},
    {'D', U'Δ'},  {'F', U'Φ'},  {'G', U'Γ'},  {'L', U'Λ'},  {'P', U'Π'},  {'S', U'Σ'},  {'W', U'Ω'},  {'Q', U'Θ'},
    {'Y', U'Ψ'},  {0xA3, U'≤'}, {0xB3, U'≥'}, {0xB9, U'≠'}, {0xB1, U'±'}, {0xB4, U'×'}, {0xB8, U'÷'}, {0xB7, U'•'},
    {0xB0, U'°'}, {0xD6, U'√'}, {0xA5, U'∞'}, {0xBB, U'≈'}, {0xAB, U'↔'}, {0xAC, U'←'}, {0xAD, U'↑'}, {0xAE, U'→'},
    {0xAF, U'↓'}, {0xDB, U'⇔'}, {0xDC, U'⇐'}, {0xDD, U'⇑'}, {0xDE, U'⇒'}, {0xDF, U'⇓'},
};

// The caption-button pictures and small marks of the Marlett face.
constexpr Pair kMarlett[] = {
    {'0', U'▁'}, {'1', U'□'}, {'2', U'❐'}, {'r', U'✕'}, {'s', U'?'}, {'3', U'◂'}, {'4', U'▸'},
    {'5', U'▴'}, {'6', U'▾'}, {'7', U'◂'}, {'8', U'▸'}, {'a', U'✓'}, {'b', U'•'}, {'h', U'●'},
    {'i', U'○'}, {'n', U'●'}, {'t', U'▾'}, {'u', U'▴'}, {'v', U'✕'}, {'x', U'✕'}, {'y', U'•'},
};

// The marks, pointing hands and arrows of the Wingdings face.
constexpr Pair kWingdings[] = {
    {'J', U'☺'},  {'L', U'☹'},  {'N', U'☠'},  {'l', U'●'},  {'m', U'❍'},  {'n', U'■'},  {'o', U'□'},
    {'q', U'❑'},  {'u', U'◆'},  {'v', U'❖'},  {0x9F, U'•'}, {0xA1, U'○'}, {0xA7, U'▪'}, {0xA8, U'◻'},
    {0xD5, U'⌫'}, {0xD8, U'➢'}, {0xDF, U'←'}, {0xE0, U'→'}, {0xE1, U'↑'}, {0xE2, U'↓'}, {0xE7, U'⬅'},
    {0xE8, U'➔'}, {0xE9, U'⬆'}, {0xEA, U'⬇'}, {0xEF, U'⇦'}, {0xF0, U'⇨'}, {0xF1, U'⇧'}, {0xF2, U'⇩'},
    {0xFB, U'✗'}, {0xFC, U'✓'}, {0xFD, U'☒'}, {0xFE, U'☑'}, {0x46, U'☞'}, {0x45, U'☜'}, {0x3F, U'✍'},
    {0x21, U'✏'}, {0x22, U'✂'}, {0x28, U'☎'}, {0x2A, U'✉'}, {0x36, U'⌛'}, {0x37, U'⌨'},
};

// The table size is deduced from the array, so entries can be added without a count to update. The
// first match wins. For example, 'a' in the Symbol table gives α, while 'j' has no entry there and
// goes through the code page.
template <size_t N>
char32_t Find(const Pair (&table)[N], unsigned char c) {
    for (const Pair& p : table)
        if (p.c == c) return p.u;
    return ToUnicode(CodePage::Cp1250, c);
}

}  // namespace

// The whole name has to match, in any case: "wingdings" is recognised, "Wingdings 2" gives None.
// IsSymbolFace tests the same three names, so a face added to one belongs in the other.
TSymbolFace SymbolFaceOf(std::string_view face) {
    std::string f(face);
    std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return std::toupper(c); });
    if (f == "SYMBOL") return TSymbolFace::Symbol;
    if (f == "MARLETT") return TSymbolFace::Marlett;
    if (f == "WINGDINGS") return TSymbolFace::Wingdings;
    return TSymbolFace::None;
}

// The same byte means different pictures by face: 0xDF is ⇓ in Symbol and ← in Wingdings, so the
// face must be known before a byte is translated.
char32_t SymbolGlyph(TSymbolFace face, unsigned char c) {
    switch (face) {
        case TSymbolFace::Symbol: return Find(kSymbol, c);
        case TSymbolFace::Marlett: return Find(kMarlett, c);
        case TSymbolFace::Wingdings: return Find(kWingdings, c);
        case TSymbolFace::None: break;
    }
    return ToUnicode(CodePage::Cp1250, c);
}

QString SymbolText(TSymbolFace face, std::string_view text) {
    QString out;
    // The loop variable is unsigned char so that a byte above 0x7F keeps its table value instead
    // of turning negative.
    for (unsigned char c : text) {
        const char32_t u = SymbolGlyph(face, c);
        // The length 1 is required, since u is a single code point with no terminating zero after
        // it.
        out.append(QString::fromUcs4(&u, 1));
    }
    return out;
}

}  // namespace lurax
