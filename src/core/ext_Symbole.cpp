/*
 * Checks estimate symbols and converts estimate and norm symbols between their dashed, plain and
 * key forms. The private helpers take 1-based positions and accept ones past the end, so a
 * half-typed symbol goes through the same steps as a full one. Matching a norm symbol chains the
 * steps: dashes out, key order built, then a prefix comparison.
 */
#include "ext_Symbole.h"

#include "CpLiteral.h"
#include "ProgramState.h"
#include "ext_Tekst.h"

#include <algorithm>

namespace lurax {
namespace {

constexpr int kDlugoscSymbolu = 8;

// Inserts `what` before the 1-based position, appending when the position lies past the end.
void Insert(std::string& s, int pos, char what) {
    const size_t at = std::min(static_cast<size_t>(std::max(pos, 1) - 1), s.size());
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), what);
}

// Deletes the character at the 1-based position; nothing when there is none.
void Delete(std::string& s, int pos) {
    if (pos >= 1 && static_cast<size_t>(pos) <= s.size()) s.erase(static_cast<size_t>(pos) - 1, 1);
}

// Up to `count` characters from the 1-based position; nothing past the end.
std::string_view Copy(std::string_view s, int pos, int count) {
    if (pos < 1 || static_cast<size_t>(pos) > s.size()) return {};
    return s.substr(static_cast<size_t>(pos) - 1, static_cast<size_t>(count));
}

int Length(std::string_view s) { return static_cast<int>(s.size()); }

}  // namespace

bool SymbKosPoprawny(std::string_view text) {
    if (text.size() != kDlugoscSymbolu) return false;
    for (int pos = 1; pos <= kDlugoscSymbolu; ++pos) {
        char c = text[pos - 1];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const bool digit = c >= '0' && c <= '9';
        const bool letterAllowed = c >= 'A' && c <= 'Z' && (pos <= SymbKos1 || pos == kDlugoscSymbolu);
        if (!digit && !letterAllowed) return false;
    }
    return true;
}

std::string SymbKosMaska() {
    // With part lengths 3 and 2 the third part is 3 long, which gives two digit places and the
    // closing "a". The clamps to 0 matter because a negative count would turn into a huge string
    // length.
    const int third = kDlugoscSymbolu - SymbKos1 - SymbKos2;
    return ">" + std::string(std::max(SymbKos1, 0), 'a') + "-" + std::string(std::max(SymbKos2, 0), '9') + "-" +
           std::string(std::max(third - 1, 0), '9') + "a";
}

std::string MaskaSymbolu() { return SymbKosMaska(); }

std::string OdmowaCyfrySymbolu() { return "Na tym miejscu symbolu można wpisać tylko cyfrę"_cp; }

std::string SymbKosZKreskami(std::string_view text) {
    std::string s(text);
    // The later dash goes in first, so that it does not shift the place of the earlier one.
    if (Length(s) > SymbKos1 + SymbKos2) Insert(s, SymbKos1 + SymbKos2 + 1, '-');
    if (Length(s) > SymbKos1) Insert(s, SymbKos1 + 1, '-');
    return s;
}

std::string SymbKosBezKresek(std::string_view text) {
    std::string s(text);
    Delete(s, SymbKos1 + 1);
    Delete(s, SymbKos1 + SymbKos2 + 1);
    return s;
}

std::string SymbNormyZKreskami(std::string_view text) {
    std::string s(text);
    // Descending order keeps the smaller positions valid while the text grows.
    for (int pos : {11, 9, 7, 5})
        if (Length(s) > pos - 1) Insert(s, pos, '-');
    return s;
}

std::string SymbNormyBezKresek(std::string_view text) {
    std::string s(text);
    // Each deletion moves the next dash one place left, so the dashes at 5, 8, 11 and 14 are met
    // at 5, 7, 9 and 11.
    for (int pos : {5, 7, 9, 11}) Delete(s, pos);
    return s;
}

std::string SymbNormyKropki(std::string_view text) {
    std::string s(text);
    if (s.size() == 15) {
        s += '.';
    } else if (s.size() > 15 && s[11] == ' ' && s[14] != ' ') {
        s[11] = '.';
        s[12] = '.';
        s[15] = '.';
    }
    return s;
}

std::string SymbNormyNaKlucz(std::string_view text) {
    std::string t = TrimRight(text);
    std::string key(Copy(t, 1, 8));
    if (t.size() < 10) return key;
    // A symbol that ends after KOL gets WAR1 "0": "0202010103" becomes the key "02020101003".
    if (t.size() == 10) t += '0';
    key += Copy(t, 11, 1);
    key += Copy(t, 9, 2);
    key += Copy(t, 12, 2);
    return key;
}

bool SymbNormyPasuje(std::string_view symbol, std::string_view pattern) {
    const std::string key = SymbNormyNaKlucz(SymbNormyBezKresek(symbol));
    // WAR1 stands before KOL in the key, so a blank KOL ends up last and is trimmed off:
    // "0202-01-01-  -5" gives "020201015" and matches any column. An empty pattern matches every
    // symbol.
    const std::string prefix = TrimRight(SymbNormyNaKlucz(SymbNormyBezKresek(pattern)));
    return key.starts_with(prefix);
}

}  // namespace lurax
