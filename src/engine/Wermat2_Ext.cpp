/*
 * Translates between the estimate model's small numeric codes and the letters, markers and names
 * shown for them, and tidies and classifies symbols. Conversions into a caller's string may leave
 * it untouched for an unknown code, so the caller's earlier content acts as the fallback there.
 * Symbol functions work with fixed widths padded by blanks, which is why lengths are measured
 * without the trailing ones.
 */
#include "engine/Wermat2_Ext.h"

#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"

#include <array>

namespace lurax {
namespace {

// Returns a view into the caller's characters, valid only while they are.
std::string_view ObetnijPrawe(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Cuts as well as pads: a text longer than `n` loses its tail.
void Dopasuj(std::string& s, size_t n) { s.resize(n, ' '); }

bool ZaczynaSie(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

void NazwaTypuKosztorysu(int typ, std::string& tekst) {
    static const std::array<std::string, 5> nazwy = {"Tradycyjny", "Ofertowy", "Inwestorski", "Tradycyjny bez KZ",
                                                     "Ofertowy bez KZ"};
    if (typ >= 0 && typ < 5) tekst = nazwy[typ];
}

void NazwaTypuKalkulacji(int typ, std::string& tekst) {
    static const std::array<std::string, 3> nazwy = {"Pełny"_cp, "Skrócony"_cp, "Uproszczony"};
    if (typ >= 0 && typ < 3) tekst = nazwy[typ];
}

char ZnakTypu(std::uint8_t typ) {
    // The top bit of the kind byte is masked off, so 0x82 gives "M" just as 2 does.
    switch (typ & 0x7F) {
        case kTypNorma: return ' ';
        case kTypRobocizna: return 'R';
        case kTypMaterial: return 'M';
        case kTypSprzet: return 'S';
        case kTypScalona: return 'A';
        case kTypWykop: return 'W';
        default: return '\0';
    }
}

std::uint8_t TypZeZnaku(char znak) { return TypZeZnakuISymbolu(znak, {}); }

std::uint8_t TypZeZnakuISymbolu(char znak, std::string_view symbol) {
    // A recognised letter wins over the symbol. Three letters mean equipment, so the way back
    // through `ZnakTypu` is not exact: "J" becomes kind 4, which is written "S".
    switch (znak) {
        case 'J':
        case 'S':
        case 'Z': return kTypSprzet;
        case 'M': return kTypMaterial;
        case 'R': return kTypRobocizna;
        case 'W': return kTypWykop;
        case 'A': return kTypScalona;
        default: break;
    }
    // Tested before the plain "A", which would match these symbols too.
    if (ZaczynaSie(symbol, "A300")) return kTypWykop;
    if (ZaczynaSie(symbol, "A")) return kTypScalona;
    return kTypNorma;
}

void OpisTypuMaterPom(int typ, std::string& tekst) { tekst = typ == 1 ? "%R" : typ == 2 ? "%M" : ""; }

char ZnakWM(int tryb) {
    switch (tryb) {
        case 1: return '@';
        case 2: return '%';
        case 3: return '#';
        case 4: return '$';
        default: return ' ';
    }
}

// Inverse of `ZnakWM`; a blank and any unknown character both give mode 0.
int WMZeZnaku(char znak) {
    switch (znak) {
        case '#': return 3;
        case '$': return 4;
        case '%': return 2;
        case '@': return 1;
        default: return 0;
    }
}

char ZnakMatInw(bool matInw) { return matInw ? '$' : ' '; }
char ZnakZamrozona(bool zamrozona) { return zamrozona ? 'C' : ' '; }

void OpisOdCzego(TOdCzego zbior, bool wielkie, std::string& tekst) {
    tekst.clear();
    // Handled first, since the loop below would spell 63 out letter by letter.
    if (zbior == kOdCalosci) {
        tekst = wielkie ? "OD CAŁOŚCI"_cp : "od całości"_cp;
        return;
    }
    static const char* const litery[6] = {"R", "M", "T", "S", "Ko", "Z"};
    for (int bit = 0; bit < 6; ++bit) {
        if (!(zbior & (1 << bit))) continue;
        // The still empty text marks the first component found. For 9 (R and S) bit 0 writes "od
        // R" and bit 3 adds "+S"; for 0 nothing is written.
        tekst += tekst.empty() ? (wielkie ? "OD " : "od ") : "+";
        tekst += litery[bit];
    }
}

std::string OpisOdCzego(TOdCzego zbior, bool wielkie) {
    std::string t;
    OpisOdCzego(zbior, wielkie, t);
    return t;
}

// Keeps the six component bits and drops the rest: 127 becomes 63, and 64 becomes the empty set.
TOdCzego OdCzegoZLiczby(long long liczba) { return static_cast<TOdCzego>(liczba & 63); }

TOdCzego OdCzegoZFlag(bool r, bool m, bool kz, bool s, bool ko, bool z) {
    return static_cast<TOdCzego>((r ? kOdR : 0) | (m ? kOdM : 0) | (kz ? kOdKz : 0) | (s ? kOdS : 0) |
                                 (ko ? kOdKo : 0) | (z ? kOdZ : 0));
}

void NazwaElementuWydruku(int n, bool przedmiar, std::string& tekst) {
    static const std::array<std::string, 11> nazwy = {
        "Strona tytułowa"_cp, "Tabela elem. scal.", "Kalkulacja",      "Przedmiar",      "Limit",
        "Zest. mat. inw.",    "Kalk. robocizny",    "Opis techniczny", "Załącznik 1"_cp, "Załącznik 2"_cp,
        "Załącznik 3"_cp};
    tekst.clear();
    if (n < 1 || n > 11) return;
    // Only elements 2 and 3 are renamed in bill-of-quantities mode; the others share one name for
    // both modes.
    if (przedmiar && n == 2) tekst = "Spis działów"_cp;
    else if (przedmiar && n == 3) tekst = "Kosztorys ślepy"_cp;
    else tekst = nazwy[n - 1];
}

std::string NazwaElementuWydruku(int n, bool przedmiar) {
    std::string t;
    NazwaElementuWydruku(n, przedmiar, t);
    return t;
}

void TekstIlosciJM(int typJM, std::string& tekst, Extended x) {
    if (typJM == 0) tekst = FixStr3(x);
    else if (typJM == 1) tekst = FixStr5(x);
}

void TekstCenyJM(int typJM, std::string& tekst, Extended x) {
    if (typJM == 0) tekst = FixStr2(x);
    else if (typJM == 1) tekst = FixStr4(x);
}

// Rewrites the symbol in place even when the result is false, so a caller needing the typed text
// must keep its own copy.
bool NormalizujSymbol(int typ, std::string& symbol) {
    switch (typ) {
        case kTypRobocizna: symbol = "999"; return true;
        case kTypMaterial:
        case kTypSprzet: {
            const size_t dl = typ == kTypMaterial ? 8 : 6;
            symbol.erase(
                0, symbol.find_first_not_of(' ') == std::string::npos ? symbol.size() : symbol.find_first_not_of(' '));
            // After leading blanks are gone the symbol is fitted to 8 characters for material or 6
            // for equipment. Material " 1234567" becomes "1234567 ", while "12345678" loses its 8
            // to the marker position; a text of blanks alone is reported incomplete.
            Dopasuj(symbol, dl);
            const bool pelny = !ObetnijPrawe(symbol).empty();
            // The last position is the user-record marker: "+" or a blank.
            if (pelny && symbol[dl - 1] != '+') symbol[dl - 1] = ' ';
            return pelny;
        }
        case kTypNorma:
        case kTypScalona:
        // Complete means 16 or 17 characters once trailing blanks are ignored; leading blanks are
        // kept and counted.
        case kTypWykop: Dopasuj(symbol, 17); return ObetnijPrawe(symbol).size() > 15;
        default: return true;
    }
}

bool SymbolBezIndeksu(int typ, std::string_view symbol, bool scisle) {
    // The comparison is by characters, which orders equal-width digit strings like numbers.
    // "0000099 " therefore counts as having no index in the loose check, but passes as indexed
    // when `scisle` is set.
    if (typ == kTypMaterial)
        return symbol == "0000000 " || ObetnijPrawe(symbol).size() < 7 || (!scisle && symbol < "0000100");
    // Same rule with equipment's five digits: fewer than 5 characters, all zeros, or, unless
    // strict, anything ordered before "00100".
    if (typ == kTypSprzet)
        return symbol == "00000 " || ObetnijPrawe(symbol).size() < 5 || (!scisle && symbol < "00100");
    return false;
}

bool JestSymbolemRusztowania(int typ, std::string_view symbol) { return typ == kTypSprzet && ZaczynaSie(symbol, "48"); }

int KategoriaBledu(int kod) {
    switch (kod) {
        case 2: return 4;
        case 3:
        case 7:
        case 13:
        case 23:
        case 25: return 3;
        case 6:
        case 8: return 2;
        // Every code not listed gets the lowest severity, so a new code that should weigh more
        // needs its own case.
        default: return 1;
    }
}

bool BrakWZbiorze(std::string_view tekst) { return !tekst.empty() && tekst[0] == kZnacznikBraku; }

std::string UsunZnacznikBraku(std::string_view tekst) {
    // Removes one marker at most and returns a copy independent of the argument.
    return std::string(BrakWZbiorze(tekst) ? tekst.substr(1) : tekst);
}

}  // namespace lurax
