// Rounding, comparison, symbol forms and letter-code substitution of the norm data sets.
#include "catalogs/zb_x.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"

#include <cmath>

namespace lurax {

// Rounds in place to the nearest multiple of step, halves going away from zero: 2.345 with step
// 0.01 gives a quotient of 234.5, so whole becomes 235 and value 2.35.
void ZaokraglijX(Extended& value, Extended step) {
    // A zero step would divide by zero; there is nothing to round to.
    if (step == 0) return;
    const Extended q = value / step;
    Extended whole = std::trunc(q);
    const Extended fraction = q - whole;
    // The 1e-6 margin lets a quotient that arithmetic error left just under a half still round
    // outward.
    if (fraction > 0.5L - 1e-6L) whole += 1;
    else if (fraction < -0.5L + 1e-6L) whole -= 1;
    value = step * whole;
}

Extended ZaokraglijWielkosc(Extended x) {
    Extended step = 100;
    // The step grows with the size of x, keeping about three significant digits: 12.34 becomes
    // 12.3 and 1234 becomes 1230.
    if (x < 10) step = 0.01L;
    else if (x < 100) step = 0.1L;
    else if (x < 1000) step = 1;
    else if (x < 10000) step = 10;
    ZaokraglijX(x, step);
    return x;
}

// The tolerance is absolute, whatever the size of the operands.
bool RowneX(Extended a, Extended b) { return std::fabs(a - b) < 1e-6L; }

void DodajX(Extended& value, Extended x) { value += x; }

namespace {

constexpr std::string_view kLitery = "ąćęłńóśźżĄĆĘŁŃÓŚŹŻÝřŮ"_cpv;

}  // namespace

std::string NaKodLiter(std::string_view text) {
    // The second table is the letter-code conversion's own, so both ways stay one table.
    static const std::string kKod = NaKodWewn(kLitery);
    return ZamienZnakiTabela(text, kLitery, kKod);
}

std::string SymbolZKreskamiX(std::string_view text) { return SymbNormyZKreskami(text); }

std::string SymbolBezKresekX(std::string_view text) { return SymbNormyBezKresek(text); }

std::string SymbolNaKluczX(std::string_view text) {
    const std::string s = TrimRight(text);
    std::string key = s.substr(0, 8);
    // Moves the eleventh character ahead of the ninth and tenth: "ABCDEFGH12X34" gives
    // "ABCDEFGHX1234". The length test also keeps substr(11, 2) in range; at length 11 it is
    // empty.
    if (s.size() > 10) key += s.substr(10, 1) + s.substr(8, 2) + s.substr(11, 2);
    return key;
}

char RodzajSrodkaWS(std::string_view ws) {
    switch (PierwszyZnakX(ws)) {
        case 'A': return 'R';
        case 'B':
        case 'D':
        case 'E': return 'M';
        case 'F': return 'S';
        default: return ' ';
    }
}

// Not a full inverse of RodzajSrodkaWS: 'D' and 'E' come back as "B". Other kinds give nullptr, so
// check before making a string.
const char* LiteraWS(char rodzaj) { return rodzaj == 'M' ? "B" : rodzaj == 'R' ? "A" : rodzaj == 'S' ? "F" : nullptr; }

char PierwszyZnakX(std::string_view text) { return text.empty() ? ' ' : text[0]; }

std::string DopelnijX(std::string_view text, int n) { return PadRight(text, n); }

std::string ZamienZnakiTabela(std::string_view text, std::string_view from, std::string_view to) {
    return ZamienZnaki(text, from, to);
}

std::string ZamienZnakX(std::string_view text, char a, char b) { return ZamienZnak(text, a, b); }

}  // namespace lurax
