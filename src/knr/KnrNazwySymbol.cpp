/*
 * Converts norm symbols between the text a user types and the stored text, and tracks the service
 * level. A typed symbol is sorted by its length into catalogue, chapter, table or norm, and that
 * level decides how much of it is kept and where dots fill the open places. The service level
 * feeds back into this, since below 1 the stored symbol gets a "+".
 */
#include "knr/KnrNazwySymbol.h"

#include <cctype>

namespace lurax {

namespace {

bool Digit(const std::string& s, std::size_t pos1) {
    return pos1 >= 1 && pos1 <= s.size() && std::isdigit(static_cast<unsigned char>(s[pos1 - 1]));
}

}  // namespace

// Dashes turn into blanks and the tail is cut, so unfilled parts don't count: "A001-  -" has
// length 4. The second length in each pair leaves room for the "+" mark, as in "A001+".
int PoziomSymbolu(const std::string& symbol) {
    std::string s = symbol;
    for (char& c : s)
        if (c == '-') c = ' ';
    while (!s.empty() && s.back() == ' ') s.pop_back();
    switch (s.size()) {
        case 4:
        case 5: return kNazwyKatalog;
        case 7:
        case 8: return kNazwyRozdzial;
        case 15: return kNazwyTablica;
        case 16:
        // Place 16 holds the second variant; a table has a dot or blank there, a norm a digit.
        case 17: return Digit(s, 16) ? kNazwyNorma : kNazwyTablica;
        default: return kNazwyNorma;
    }
}

std::string TekstKolumnySymbolu(const TSymbolNazwy& s) {
    std::string text = s.Kat;
    if (!s.Roz.empty()) text += "-" + s.Roz;
    if (!s.Tab.empty()) text += "-" + s.Tab;
    if (!s.Kol.empty()) {
        text += "-" + s.Kol + "-" + (s.WarT.empty() ? " " : s.WarT) + (s.WarK.empty() ? "." : s.WarK);
    } else if (!s.WarT.empty()) {
        text += "-..-" + s.WarT + ".";
    }
    return text + s.Plus;
}

std::string SymbolDoEdycji(std::string value) {
    for (char& c : value)
        if (c == '.') c = ' ';
    return value;
}

std::optional<std::string> NormalizujSymbolNazwy(const std::string& value, int serviceLevel) {
    if (value.empty() || (value.size() > 1 && value[1] == ' ')) return std::nullopt;
    std::string v = value;
    if (v.size() < 17) v.append(17 - v.size(), ' ');
    std::string out;
    switch (PoziomSymbolu(value)) {
        case kNazwyKatalog: out = v.substr(0, 4); break;
        case kNazwyRozdzial: out = v.substr(0, 7); break;
        // An open column is dotted: "A001-01-02-  -1" becomes "A001-01-02-..-1.", the form the
        // symbol column shows. v is padded to 17, so v[14] exists.
        case kNazwyTablica: out = Digit(v, 13) ? v.substr(0, 15) + "." : v.substr(0, 10) + "-..-" + v[14] + "."; break;
        default: out = v.substr(0, 16); break;  // the 17th place is the own-record mark
    }
    if (serviceLevel < 1) out += "+";
    return out;
}

int TChordySerwisowe::Klawisz(TKlawisz key) {
    bool afterPrefix = prefix_;
    prefix_ = key == PrefiksChord;
    if (key != KluczChord) return 0;
    // Dropping level 1 to 0 first lets the toggle below go up to 2 instead of switching off. From
    // level 2 the key chord leads to 0 with or without the prefix.
    if (afterPrefix && level_ < 2) level_ = 0;
    level_ = level_ != 0 ? 0 : (afterPrefix ? 2 : 1);
    return level_ == 2 ? 2 : 1;
}

std::string TChordySerwisowe::Etykieta() const {
    if (level_ == 2) return "TOP SECRET";
    return level_ == 1 ? kNazwaChordu : "";
}

}  // namespace lurax
