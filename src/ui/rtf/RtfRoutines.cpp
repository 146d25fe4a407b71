// The routines on RTF text itself: plain text, font renaming, finding a group.
#include "ui/rtf/RtfRoutines.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace lurax {
namespace {

int Cyfra16(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ZnakSlowa(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// The position of the "}" that balances the "{" at `i`; npos when the text ends first.
std::size_t KoniecGrupy(std::string_view s, std::size_t i) {
    int glebokosc = 0;
    for (; i < s.size(); ++i) {
        if (s[i] == '\\') ++i;
        else if (s[i] == '{') ++glebokosc;
        else if (s[i] == '}' && --glebokosc == 0) return i;
    }
    return std::string_view::npos;
}

// The position after that "}" (the end of the text when none).
std::size_t ZaGrupa(std::string_view s, std::size_t i) {
    const std::size_t k = KoniecGrupy(s, i);
    return k == std::string_view::npos ? s.size() : k + 1;
}

// Groups whose contents are not text of the document: tables, pictures, field instructions,
// headers and the like. "{\*" marks any other such group.
bool GrupaCelu(std::string_view s, std::size_t i) {
    static constexpr std::array<std::string_view, 28> cele = {
        "fonttbl",    "colortbl",  "stylesheet",        "info",     "pict",    "object",  "objdata",  "fldinst",
        "header",     "headerl",   "headerr",           "headerf",  "footer",  "footerl", "footerr",  "footerf",
        "footnote",   "listtable", "listoverridetable", "revtbl",   "filetbl", "rsidtbl", "xmlnstbl", "generator",
        "nonshppict", "themedata", "latentstyles",      "datastore"};
    if (i + 2 >= s.size() || s[i + 1] != '\\') return false;
    if (s[i + 2] == '*') return true;
    std::size_t k = i + 2;
    while (k < s.size() && ((s[k] >= 'a' && s[k] <= 'z') || (s[k] >= 'A' && s[k] <= 'Z'))) ++k;
    const std::string_view slowo = s.substr(i + 2, k - i - 2);
    for (std::string_view c : cele)
        if (slowo == c) return true;
    return false;
}

// Where the name of a font table entry starts: after the control words and groups that
// follow the font's number at `j` (a "{\*\panose ...}" among them); npos when the entry ends.
std::size_t PoczatekNazwy(std::string_view g, std::size_t j) {
    while (j < g.size()) {
        const char c = g[j];
        if (c == '{') {
            j = ZaGrupa(g, j);
        } else if (c == '\\' && j + 1 < g.size() && ZnakSlowa(g[j + 1])) {
            for (++j; j < g.size() && ZnakSlowa(g[j]);) ++j;
            if (j < g.size() && g[j] == ' ') ++j;
        } else if (c == '\\') {
            j += 2;
        } else if (c == '}') {
            return std::string_view::npos;
        } else {
            return j;
        }
    }
    return std::string_view::npos;
}

// The ";" that ends an entry's name from `j` on; npos when the entry ends first.
std::size_t KoniecNazwy(std::string_view g, std::size_t j) {
    for (; j < g.size(); ++j) {
        if (g[j] == ';') return j;
        if (g[j] == '}' || g[j] == '{') return std::string_view::npos;
        if (g[j] == '\\') ++j;
    }
    return std::string_view::npos;
}

// The next "\fN" (a font's number, not "\fswiss" or "\fcharset") from `i` on.
std::size_t NastepnaCzcionka(std::string_view g, std::size_t i) {
    for (std::size_t p = g.find("\\f", i); p != std::string_view::npos; p = g.find("\\f", p + 2))
        if (p + 2 < g.size() && g[p + 2] >= '0' && g[p + 2] <= '9') return p;
    return std::string_view::npos;
}

// The fallback after "\uN": `n` characters, a "\'xx" escape counting as one; a brace or
// another control word ends it early. The position after it.
std::size_t ZaZastepczymi(std::string_view s, std::size_t i, int n) {
    for (; n > 0 && i < s.size(); --n) {
        if (s[i] == '{' || s[i] == '}') break;
        if (s[i] != '\\') {
            ++i;
        } else if (i + 3 < s.size() && s[i + 1] == '\'') {
            i += 4;
        } else {
            break;
        }
    }
    return i;
}

}  // namespace

// Formatting groups keep their text: our own writer puts every run of characters into a
// group of its own, so a reader that dropped nested groups whole would find no text at all in
// what the program saves. Groups of tables, pictures and the like are dropped whole. A letter
// written as "\uN" (RTF from newer editors) becomes its cp1250 byte; one the code page lacks
// keeps the writer's fallback (usually "?").
std::string RtfNaTekst(std::string_view Rtf) {
    std::string tekst;
    const std::size_t poczatek = Rtf.find('{');
    std::size_t i = poczatek == std::string_view::npos ? 0 : poczatek + 1;
    int glebokosc = 0;
    int zastepcze = 1;  // "\ucN": how many fallback characters follow a "\uN"
    while (i < Rtf.size()) {
        const char c = Rtf[i];
        if (c == '{') {
            if (GrupaCelu(Rtf, i)) {
                i = ZaGrupa(Rtf, i);
                continue;
            }
            ++glebokosc;
            ++i;
        } else if (c == '}') {
            if (glebokosc-- == 0) break;
            ++i;
        } else if (c != '\\') {
            tekst += c;
            ++i;
        } else if (i + 1 < Rtf.size() && (Rtf[i + 1] == '\\' || Rtf[i + 1] == '{' || Rtf[i + 1] == '}')) {
            tekst += Rtf[i + 1];
            i += 2;
        } else if (i + 3 < Rtf.size() && Rtf[i + 1] == '\'' && Cyfra16(Rtf[i + 2]) >= 0 && Cyfra16(Rtf[i + 3]) >= 0) {
            tekst += static_cast<char>(Cyfra16(Rtf[i + 2]) * 16 + Cyfra16(Rtf[i + 3]));
            i += 4;
        } else {
            const std::size_t slowo = ++i;
            while (i < Rtf.size() && ((Rtf[i] >= 'a' && Rtf[i] <= 'z') || (Rtf[i] >= 'A' && Rtf[i] <= 'Z'))) ++i;
            const std::string_view nazwa = Rtf.substr(slowo, i - slowo);
            const std::size_t liczba = i;
            if (i < Rtf.size() && Rtf[i] == '-') ++i;
            while (i < Rtf.size() && Rtf[i] >= '0' && Rtf[i] <= '9') ++i;
            // A control word ends with its number: a letter after it is text (the fallback
            // of "\u322l", say).
            const bool jestLiczba = i > liczba && Rtf[i - 1] != '-';
            const long n =
                jestLiczba ? std::strtol(std::string(Rtf.substr(liczba, std::min<std::size_t>(i - liczba, 12))).c_str(),
                                         nullptr, 10)
                           : 0;
            if (i < Rtf.size() && Rtf[i] == ' ') ++i;
            if (nazwa == "uc" && jestLiczba && n >= 0) zastepcze = static_cast<int>(n);
            if (nazwa != "u" || !jestLiczba) continue;
            const int znak = FromUnicode(CodePage::Cp1250, static_cast<char32_t>(n < 0 ? n + 65536 : n));
            if (znak < 0) continue;
            tekst += static_cast<char>(znak);
            i = ZaZastepczymi(Rtf, i, zastepcze);
        }
    }
    return tekst;
}

bool ZnajdzGrupeRtf(std::string_view Rtf, std::string_view Keyword, std::size_t& Start, std::size_t& End) {
    std::string szukany = "{";
    szukany += Keyword;
    Start = Rtf.find(szukany);
    if (Start == std::string_view::npos) return false;
    End = KoniecGrupy(Rtf, Start);
    return End != std::string_view::npos;
}

std::string RtfZmienCzcionke(std::string_view Rtf, std::string_view FontName) {
    std::size_t start = 0, koniec = 0;
    if (!ZnajdzGrupeRtf(Rtf, "\\fonttbl", start, koniec)) return std::string(Rtf);
    std::string grupa(Rtf.substr(start, koniec - start + 1));
    // Entries start after "{\fonttbl"; each name runs from the blank that ends the entry's
    // control words to its ";".
    for (std::size_t p = NastepnaCzcionka(grupa, 9); p != std::string::npos; p = NastepnaCzcionka(grupa, p)) {
        const std::size_t nazwa = PoczatekNazwy(grupa, p);
        const std::size_t srednik = nazwa == std::string::npos ? nazwa : KoniecNazwy(grupa, nazwa);
        if (srednik == std::string::npos) {
            p += 2;
            continue;
        }
        grupa.replace(nazwa, srednik - nazwa, FontName);
        p = nazwa + FontName.size() + 1;
    }
    std::string wynik(Rtf.substr(0, start));
    wynik += grupa;
    wynik += Rtf.substr(koniec + 1);
    return wynik;
}

}  // namespace lurax
