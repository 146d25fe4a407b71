// Level rules of the composite elements window.
#include "knr/KnrNScalPoziom.h"

#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace lurax {

namespace {

// Positions p..p+n-1 (1-based) of a text, blanks where it is short.
std::string Wytnij(const std::string& s, std::size_t p, std::size_t n) {
    // substr throws when it starts past the end, so a short text takes the empty branch and resize
    // fills it with blanks.
    std::string w = p - 1 < s.size() ? s.substr(p - 1, n) : std::string();
    w.resize(n, ' ');
    return w;
}

// A part kept only when it has its full width after trimming.
std::string Czesc(const std::string& s, std::size_t p, std::size_t n) {
    // A half-filled part counts as missing: "1 " trims to one character instead of two and gives
    // an empty string.
    const std::string c = Trim(Wytnij(s, p, n));
    return c.size() == n ? c : std::string();
}

bool Cyfra(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string KluczNScal(const std::string& symbol) {
    return TrimRight(SymbNormyNaKlucz(SymbNormyBezKresek(PadRight(symbol, 17))));
}

std::string SymbolNScal(const std::string& klucz) {
    const std::string k = PadRight(klucz, 13);
    // Key order KAT ROZ TAB WAR1 KOL WAR2 PLUS.
    return k.substr(0, 4) + "-" + k.substr(4, 2) + "-" + k.substr(6, 2) + "-" + k.substr(9, 2) + "-" + k.substr(8, 1) +
           k.substr(11, 2);
}

std::string SymbolOdwolania(const std::string& symb) { return PadRight(SymbNormyZKreskami(PadRight(symb, 13)), 17); }

TPoziomNScal KorygujPoziom(int poziom, const std::string& symbol, const std::string& lp1, const std::string& lp2,
                           const std::string& lp3, bool wykopy) {
    std::string s = PadRight(symbol, 17);
    std::string kat = Czesc(s, 1, 4);
    const std::string roz = Czesc(s, 6, 2), tab = Czesc(s, 9, 2), kol = Czesc(s, 12, 2);
    const std::string w1 = Trim(Wytnij(s, 15, 1)), w2 = Trim(Wytnij(s, 16, 1)), plus = Trim(Wytnij(s, 17, 1));
    if (wykopy) {
        kat = "A300";
        // The prefixes below are cut from s, so it has to change together with kat.
        s.replace(0, 4, kat);
        if (poziom < kNScRozdzialy) poziom = kNScRozdzialy;
    }
    // The first missing part sets the cap, and min never raises the level: 30000 with a catalogue
    // but no chapter becomes 10001. The unary plus makes the enumerator an int, as min needs two
    // arguments of one type.
    if (kat.empty()) poziom = std::min(poziom, +kNScKatalogi);
    else if (roz.empty()) poziom = std::min(poziom, +kNScRozdzialy);
    else if (tab.empty() || w1.empty()) poziom = std::min(poziom, +kNScTablice);
    else if (kol.empty() || w2.empty()) poziom = std::min(poziom, +kNScElementyTablicy);
    // Checked from the outermost number inwards, so a gap drops what lies beneath it: 30003 with
    // lp1 and lp3 but no lp2 ends at 30001.
    if (poziom >= kNScPoz1 && Trim(lp1).empty()) poziom = kNScElement;
    if (poziom > kNScPoz1 && Trim(lp2).empty()) poziom = kNScPoz1;
    if (poziom > kNScPoz2 && Trim(lp3).empty()) poziom = kNScPoz2;

    TPoziomNScal w;
    w.Poziom = poziom;
    const std::string pelny = kat + "-" + roz + "-" + tab + "-" + kol + "-" + w1 + w2 + plus;
    switch (poziom) {
        case kNScKatalogi: w.Prefiks = s.substr(0, 4); break;
        case kNScRozdzialy: w.Prefiks = s.substr(0, 7); break;
        // With a variant the column is written as dots: "A001-01-01-01-00+" gives
        // "A001-01-01-..-0".
        case kNScTablice: w.Prefiks = w1.empty() ? s.substr(0, 10) : s.substr(0, 11) + ".." + s.substr(13, 2); break;
        default: w.Prefiks = TrimRight(w2.empty() ? s.substr(0, 13) : s); break;
    }
    // Symbol holds the parts above the list, while Prefiks reaches on to the row in it: at 10001
    // they are "A001" and "A001-01".
    switch (poziom) {
        case kNScKatalogi: break;
        case kNScRozdzialy: w.Symbol = kat; break;
        case kNScTablice: w.Symbol = kat + "-" + roz; break;
        case kNScElementyTablicy: w.Symbol = kat + "-" + roz + "-" + tab + "-  -" + w1; break;
        default: w.Symbol = pelny; break;
    }
    w.Symbol = PadRight(w.Symbol, 17);
    if (poziom >= kNScPoz1) w.LP1 = Trim(lp1);
    if (poziom >= kNScPoz2) w.LP2 = Trim(lp2);
    if (poziom >= kNScPoz3) w.LP3 = Trim(lp3);
    return w;
}

// Spelled out because the list levels have gaps; the default serves the item levels, 30003 to
// 30002 and so on to 30000.
int PoziomWyzej(int poziom, bool wykopy) {
    switch (poziom) {
        case kNScKatalogi: return kNScKatalogi;
        case kNScRozdzialy: return wykopy ? kNScRozdzialy : kNScKatalogi;
        case kNScTablice: return kNScRozdzialy;
        case kNScElementyTablicy: return kNScTablice;
        case kNScElement: return kNScElementyTablicy;
        default: return poziom - 1;
    }
}

int PoziomNizej(int poziom) {
    switch (poziom) {
        case kNScKatalogi: return kNScRozdzialy;
        case kNScRozdzialy: return kNScTablice;
        case kNScTablice: return kNScElementyTablicy;
        case kNScElementyTablicy: return kNScElement;
        default: return std::min(poziom + 1, +kNScPoz3);
    }
}

bool JestWykopem(const std::string& symbol) { return symbol.starts_with("A300"); }

// Parts are read at fixed places and the first fault found is returned; the padding lets a short
// symbol fail a check instead of being read past its end.
std::string BladSymboluWykopu(const std::string& symbol) {
    const std::string s = PadRight(symbol, 17);
    const std::string roz = s.substr(5, 2), kol = s.substr(11, 2);
    if (roz != "00" && roz != "10" && roz != "20") return "ROZ: 00/10/20";
    if (s[8] != '0' || s[9] < '1' || s[9] > '8') return "TAB: 01..08";
    if (s[14] != '0' && s[14] != '1') return "WAR1: 0/1";
    if (s[15] < '0' || s[15] > '3') return "WAR2: 0..3";
    // Column 00 and chapter 00 go together, both or neither: chapter 10 with column 00 is a fault.
    if ((roz == "00") != (kol == "00")) return "KOL";
    return {};
}

// "B009" gives "B010" and an empty number "A001"; the modulo holds the count to three digits, so
// "A999" gives "A000".
std::string NastepnyNumer(const std::string& lp) {
    const std::string t = Trim(lp);
    const char litera = t.empty() ? 'A' : t[0];
    int n = 0;
    for (std::size_t i = 1; i < t.size() && i < 4; ++i)
        if (Cyfra(t[i])) n = n * 10 + (t[i] - '0');
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%03d", litera, (n + 1) % 1000);
    return buf;
}

// Place 0 is read as the letter and the next three as digits: "b7" gives "B007", and a first
// character that is no letter becomes A. On false, wynik is left as it was.
bool NormalizujNumer(const std::string& tekst, std::string& wynik) {
    const std::string t = PadRight(Trim(tekst), 4);
    int n = 0;
    bool cyfry = false;
    for (std::size_t i = 1; i < 4; ++i) {
        // Blanks and underscores are skipped, not counted as zeros: "A1_2" gives "A012".
        if (t[i] == ' ' || t[i] == '_') continue;
        if (!Cyfra(t[i])) return false;
        n = n * 10 + (t[i] - '0');
        cyfry = true;
    }
    if (!cyfry || n == 0) return false;
    const char litera = std::isalpha(static_cast<unsigned char>(t[0])) ? static_cast<char>(std::toupper(t[0])) : 'A';
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%03d", litera, n);
    wynik = buf;
    return true;
}

}  // namespace lurax
