#include "ui/HintKeys.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace lurax {
namespace {

struct TNazwaKlawisza {
    std::string_view tekst, klawisz;
};

// The spellings the hint texts use; a word in another case is text ("tab." is a table).
constexpr std::array<TNazwaKlawisza, 26> kNazwyKlawiszy = {{
    {"Enter", "Return"},
    {"ENTER", "Return"},
    {"Escape", "Escape"},
    {"ESCAPE", "Escape"},
    {"Esc", "Escape"},
    {"ESC", "Escape"},
    {"Tab", "Tab"},
    {"TAB", "Tab"},
    {"Insert", "Insert"},
    {"INSERT", "Insert"},
    {"Ins", "Insert"},
    {"INS", "Insert"},
    {"Delete", "Delete"},
    {"DELETE", "Delete"},
    {"Del", "Delete"},
    {"DEL", "Delete"},
    {"Spacja", "space"},
    {"SPACJA", "space"},
    {"Backspace", "BackSpace"},
    {"BackSpace", "BackSpace"},
    {"Home", "Home"},
    {"End", "End"},
    {"PgUp", "Prior"},
    {"PgDn", "Next"},
    {"Space", "space"},
    {"SPACE", "space"},
}};

constexpr std::array<TNazwaKlawisza, 6> kModyfikatory = {{
    {"Ctrl", "ctrl"},
    {"CTRL", "ctrl"},
    {"Shift", "shift"},
    {"SHIFT", "shift"},
    {"Alt", "alt"},
    {"ALT", "alt"},
}};

// Letters of the code page's upper half count as letters: "Delí" is no key.
bool ZnakSlowa(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalnum(u) || c == '_';
}

bool KoniecSlowa(std::string_view t, std::size_t i) { return i >= t.size() || !ZnakSlowa(t[i]); }

// A name of a key that stands whole at `i`: its X spelling and length, else empty.
std::string_view NazwaW(std::string_view t, std::size_t i, std::size_t& dlugosc) {
    // F1 .. F12.
    if (t[i] == 'F' && i + 1 < t.size() && std::isdigit(static_cast<unsigned char>(t[i + 1]))) {
        std::size_t j = i + 1;
        while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j])) && j - i <= 2) ++j;
        const int n = std::stoi(std::string(t.substr(i + 1, j - i - 1)));
        if (n >= 1 && n <= 12 && KoniecSlowa(t, j)) {
            dlugosc = j - i;
            static const std::array<std::string, 13> f = {"",   "F1", "F2", "F3",  "F4",  "F5", "F6",
                                                          "F7", "F8", "F9", "F10", "F11", "F12"};
            return f[static_cast<std::size_t>(n)];
        }
        return {};
    }
    for (const TNazwaKlawisza& k : kNazwyKlawiszy)
        if (t.substr(i, k.tekst.size()) == k.tekst && KoniecSlowa(t, i + k.tekst.size())) {
            dlugosc = k.tekst.size();
            return k.klawisz;
        }
    return {};
}

// A modifier followed by "+" at `i`: its X spelling and length with the "+", else empty.
std::string_view ModyfikatorW(std::string_view t, std::size_t i, std::size_t& dlugosc) {
    for (const TNazwaKlawisza& m : kModyfikatory)
        if (t.substr(i, m.tekst.size()) == m.tekst && i + m.tekst.size() < t.size() && t[i + m.tekst.size()] == '+') {
            dlugosc = m.tekst.size() + 1;
            return m.klawisz;
        }
    return {};
}

void Dodaj(std::vector<std::string>& klawisze, const std::string& k) {
    if (std::find(klawisze.begin(), klawisze.end(), k) == klawisze.end()) klawisze.push_back(k);
}

}  // namespace

std::vector<std::string> KlawiszeWTekscie(std::string_view t) {
    std::vector<std::string> klawisze;
    constexpr std::string_view kZShiftem = "(Shift) ";
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (i > 0 && ZnakSlowa(t[i - 1])) continue;
        // "(Shift) F7": the key with and without Shift.
        bool zShiftem = false;
        std::size_t j = i;
        if (t.substr(i, kZShiftem.size()) == kZShiftem) {
            zShiftem = true;
            j += kZShiftem.size();
        }
        std::string modyfikatory;
        std::size_t d = 0;
        for (std::string_view m; !(m = ModyfikatorW(t, j, d)).empty(); j += d) modyfikatory += std::string(m) + "+";
        if (j >= t.size()) break;
        std::string_view nazwa = NazwaW(t, j, d);
        // After a modifier a letter or digit is a key of its own ("Ctrl+S", "Alt+D").
        std::string litera;
        if (nazwa.empty() && !modyfikatory.empty() && std::isalnum(static_cast<unsigned char>(t[j])) &&
            KoniecSlowa(t, j + 1)) {
            litera = std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(t[j]))));
            nazwa = litera;
            d = 1;
        }
        if (nazwa.empty()) continue;
        if (zShiftem) Dodaj(klawisze, std::string(nazwa));
        Dodaj(klawisze, (zShiftem ? "shift+" : "") + modyfikatory + std::string(nazwa));
        i = j + d - 1;
    }
    return klawisze;
}

}  // namespace lurax
