/*
 * Cuts, joins, pads, trims and replaces text byte by byte, without regard to the locale. Most
 * routines return a new string; the joining, replacing and cutting ones change the caller's text
 * in place. WytnijDo is the base of the consuming readers: each call takes one field off the
 * front, so repeated calls walk through the text, while PoleNr and LiniaNr look a field up by
 * number and leave the text alone. Positions and field numbers given to or returned to callers
 * start at 1.
 */
#include "ext_Tekst.h"

#include <array>
#include <string>

namespace lurax {
namespace {

// Codes 0 to 32 count as blank. Without the cast, letters above 127 would be negative where char
// is signed and would be trimmed away.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Changes a to z only; accented letters stay as they are.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

// Builds a table indexed by byte value, so each later membership test is one lookup however long
// the set is.
std::array<bool, 256> SetOf(std::string_view set) {
    std::array<bool, 256> in{};
    for (char c : set) in[static_cast<unsigned char>(c)] = true;
    return in;
}

// The glue goes in only when both sides have text, so joining to an empty string leaves no stray
// separator. The result is built apart and moved in last, which lets `t` be a view into `text`
// itself.
void Join(std::string& text, std::string_view glue, std::string_view t, bool before) {
    const bool both = !text.empty() && !t.empty();
    std::string out;
    out.reserve(text.size() + glue.size() + t.size());
    if (before) {
        out.append(t);
        if (both) out.append(glue);
        out.append(text);
    } else {
        out.append(text);
        if (both) out.append(glue);
        out.append(t);
    }
    text = std::move(out);
}

}  // namespace

char PierwszyZnak(std::string_view text) { return text.empty() ? ' ' : text.front(); }

// Unlike PierwszyZnak, this also changes an empty variable, which then holds one blank.
char PierwszyZnakZmiennej(std::string& text) {
    if (text.empty()) text = " ";
    return text.front();
}

// Gives 0 for no match and for an empty `sub`; the last "a" of "banana" is at 6.
int LastPos(std::string_view sub, std::string_view text) {
    if (sub.empty()) return 0;
    const size_t p = text.rfind(sub);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// The result never exceeds `max` characters, dots included: "abcdefgh" cut to 6 gives "abc...".
// Below 3 there is no room for the dots and the text is cut plainly.
std::string SkrocTekst(std::string_view text, int max) {
    if (max <= 0) return {};
    if (text.size() <= static_cast<size_t>(max)) return std::string(text);
    if (max < 3) return std::string(text.substr(0, max));
    int n = max - 3;
    // Do not leave a dangling blank before the dots (n - 1 is 1-based, i.e. text[n - 2]).
    for (int step = 0; step < 2; ++step)
        if (n > 2 && text[n - 2] == ' ') --n;
    return std::string(text.substr(0, n)) + "...";
}

// The result has exactly `n` characters: a longer text is cut, a shorter one filled with blanks.
std::string PadRight(std::string_view text, int n) {
    if (n <= 0) return {};
    std::string out(text.substr(0, n));
    out.resize(n, ' ');
    return out;
}

// A text that is too long keeps its beginning, not its end: "12345" at width 3 gives "123".
std::string PadLeft(std::string_view text, int n) {
    if (n <= 0) return {};
    if (text.size() >= static_cast<size_t>(n)) return std::string(text.substr(0, n));
    return std::string(n - text.size(), ' ') + std::string(text);
}

std::string PowtorzTekst(std::string_view text, int n) {
    std::string out;
    if (n < 1) return out;
    out.reserve(text.size() * n);
    for (int i = 0; i < n; ++i) out.append(text);
    return out;
}

std::string UsunSpacje(std::string_view text) { return UsunZnak(text, ' '); }

std::string UsunZnak(std::string_view text, char ch) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ch) out += c;
    return out;
}

std::string ZamienZnak(std::string_view text, char a, char b) {
    std::string out(text);
    for (char& c : out)
        if (c == a) c = b;
    return out;
}

bool ZamienTekst(std::string& text, std::string_view old, std::string_view nowy, bool caseSensitive) {
    // An empty `old` would be found at the same place again and again, and the loop would not end.
    if (old.empty()) return false;
    // Upper-casing maps byte to byte, so offsets found in the copies fit the original text, from
    // which the unchanged pieces are taken with their case kept.
    const std::string upperText = caseSensitive ? std::string() : AsciiUpper(text);
    const std::string upperOld = caseSensitive ? std::string() : AsciiUpper(old);
    const std::string_view hay = caseSensitive ? std::string_view(text) : std::string_view(upperText);
    const std::string_view needle = caseSensitive ? old : std::string_view(upperOld);
    std::string out;
    size_t from = 0;
    bool replaced = false;
    for (size_t p = hay.find(needle); p != std::string_view::npos; p = hay.find(needle, from)) {
        out.append(text, from, p - from);
        out.append(nowy);
        // The search goes on behind the match in the original text, so inserted text is not
        // searched again: replacing "aa" by "a" in "aaaa" gives "aa".
        from = p + needle.size();
        replaced = true;
    }
    if (!replaced) return false;
    out.append(text, from, std::string::npos);
    text = std::move(out);
    return true;
}

// A CR LF pair becomes two blanks, so the length and all positions stay the same.
std::string CRLFNaSpacje(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

// The LF makes the mark and the CR is dropped: "a", CR, LF, "b" gives "a | b".
std::string CRLFNaKreske(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') out += " | ";
        else if (c != '\r') out += c;
    }
    return out;
}

// Here the CR stands for the line end and the LF is dropped, so the input needs a CR at every line
// end.
std::string CRLFNaLF(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r') out += '\n';
        else if (c != '\n') out += c;
    }
    return out;
}

// A CR LF pair, a lone CR and a lone LF each give one CR; for a pair the index skips the LF.
std::string CRLFNaCR(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += c == '\n' ? '\r' : c;
    }
    return out;
}

void DolaczPrzed(std::string& text, std::string_view t) { Join(text, " ", t, true); }
void DolaczPo(std::string& text, std::string_view t) { Join(text, " ", t, false); }
void DolaczPoPrzecinku(std::string& text, std::string_view t) { Join(text, ", ", t, false); }

// The last item is spared `itemMax` and is shortened only by the limit on the whole. Items "a", ""
// and "c" with ", " and the placeholder "-" give "a, -, c". No separator is written while the
// result is still empty, so leading empty items with an empty placeholder leave no trace.
std::string PolaczTeksty(std::span<const std::string> items, std::string_view separator, std::string_view placeholder,
                         int itemMax, int totalMax) {
    std::string result;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!result.empty()) result.append(separator);
        if (items[i].empty()) result.append(placeholder);
        else if (i + 1 < items.size()) result.append(SkrocTekst(items[i], itemMax));
        else result.append(items[i]);
    }
    return SkrocTekst(result, totalMax);
}

bool ZnakiWZbiorze(std::string_view text, std::string_view set) {
    const auto in = SetOf(set);
    for (char c : text)
        if (!in[static_cast<unsigned char>(c)]) return false;
    return true;
}

// Not the opposite of ZnakiWZbiorze: for "a1" and a set of digits both are false, and for an empty
// text both are true.
bool ZnakiPozaZbiorem(std::string_view text, std::string_view set) {
    const auto in = SetOf(set);
    for (char c : text)
        if (in[static_cast<unsigned char>(c)]) return false;
    return true;
}

// Takes "a" off "a;b;c" and leaves "b;c". Without a separator in the text, or with an empty one,
// the whole text becomes the part and `text` ends empty. The two strings must be different
// objects.
void WytnijDo(std::string& text, std::string_view separator, std::string& part) {
    const size_t p = separator.empty() ? std::string::npos : text.find(separator);
    if (p == std::string::npos) {
        part = std::move(text);
        // A moved-from string has an unspecified value, so it is emptied explicitly.
        text.clear();
        return;
    }
    part = text.substr(0, p);
    text.erase(0, p + separator.size());
}

std::string WytnijDo(std::string& text, std::string_view separator) {
    std::string part;
    WytnijDo(text, separator, part);
    return part;
}

// False means an empty field, not necessarily the end: on "a;;b" the second call returns false
// while "b" is still waiting in `text`.
bool WytnijPole(std::string& text, std::string_view separator, std::string& part) {
    WytnijDo(text, separator, part);
    return !part.empty();
}

// Leading blanks and control characters go first, so several blanks between words give no empty
// word, and false means that no word is left. A word ends only at a blank; a tab inside stays part
// of it.
bool NastepneSlowo(std::string& text, std::string& word) {
    size_t i = 0;
    while (i < text.size() && IsBlankOrControl(text[i])) ++i;
    text.erase(0, i);
    return WytnijPole(text, " ", word);
}

// A field number past the last gives an empty text, just as an empty field does. With an empty
// separator the whole text is field 1.
std::string PoleNr(std::string_view text, std::string_view separator, int n) {
    if (n < 1 || separator.empty()) return n == 1 ? std::string(text) : std::string();
    size_t start = 0;
    for (int field = 1; field < n; ++field) {
        const size_t p = text.find(separator, start);
        if (p == std::string_view::npos) return {};
        start = p + separator.size();
    }
    const size_t end = text.find(separator, start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string PoleNr(std::string_view text, char separator, int n) {
    return PoleNr(text, std::string_view(&separator, 1), n);
}

std::string LiniaNr(int n, std::string_view text) {
    if (n < 1) return {};
    size_t start = 0;
    for (int line = 1; line < n; ++line) {
        const size_t p = text.find_first_of("\r\n", start);
        if (p == std::string_view::npos) return {};
        // A CR LF pair is stepped over as one break; otherwise an empty line would be counted
        // between the two characters.
        start = p + (text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n' ? 2 : 1);
    }
    const size_t end = text.find_first_of("\r\n", start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string TrimLeft(std::string_view text) {
    size_t b = 0;
    while (b < text.size() && IsBlankOrControl(text[b])) ++b;
    return std::string(text.substr(b));
}

std::string TrimRight(std::string_view text) {
    size_t e = text.size();
    while (e > 0 && IsBlankOrControl(text[e - 1])) --e;
    return std::string(text.substr(0, e));
}

std::string Trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlankOrControl(text[b])) ++b;
    while (e > b && IsBlankOrControl(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

std::string Wycinek(std::string_view text, int pos, int count) {
    // The position is checked first because substr throws when it starts past the end; a count
    // that reaches too far is simply cut.
    if (pos < 1 || count <= 0 || pos > static_cast<int>(text.size())) return {};
    return std::string(text.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count)));
}

std::string DuzeAscii(std::string_view text) { return AsciiUpper(text); }

std::string MaleAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Strips blanks only; tabs and line ends stay, unlike in TrimRight.
std::string BezSpacjiNaKoncu(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

std::string BezSpacjiWokol(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return BezSpacjiNaKoncu(text);
}

// Strips blanks, tabs, CR and LF, but keeps other control characters that Trim would remove.
std::string BezBialychWokol(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// An empty folder stays empty, since a lone "/" would mean the root.
std::string FolderZUkosnikiem(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace lurax
