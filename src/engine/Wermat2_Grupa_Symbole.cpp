// Symbols of groups: proposing a free symbol for a new group, the one-step increments
// (Roman numerals by the real rules, alphanumeric with carries) and Roman values.
#include "engine/Wermat2_Grupa.h"

#include "engine/Wermat2.h"
#include "core/ext_Tekst.h"

#include <cctype>
#include <unordered_set>

namespace lurax {
namespace {

int WartoscLitery(char c) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'I': return 1;
        case 'V': return 5;
        case 'X': return 10;
        case 'L': return 50;
        case 'C': return 100;
        case 'D': return 500;
        case 'M': return 1000;
        default: return 0;
    }
}

// True for an empty text; NastepnaRzymska turns that away by its value of 0.
bool WszystkieMale(std::string_view t) {
    for (char c : t)
        if (!std::islower(static_cast<unsigned char>(c))) return false;
    return true;
}

bool WszystkieWielkie(std::string_view t) {
    for (char c : t)
        if (!std::isupper(static_cast<unsigned char>(c))) return false;
    return true;
}

// The Roman increment, when the text is a well-formed numeral in one case.
bool NastepnaRzymska(std::string& tekst) {
    const bool male = WszystkieMale(tekst);
    if (!male && !WszystkieWielkie(tekst)) return false;
    const int n = RzymskaNaLiczbe(tekst);
    // Writing the value back proves the form: IIII counts as 4 but is written IV, so it is
    // refused, while IX passes and becomes X.
    if (n <= 0 || LiczbaNaRzymska(n, male) != tekst) return false;
    tekst = LiczbaNaRzymska(n + 1, male);
    return true;
}

}  // namespace

bool ZnakiRzymskie(std::string_view tekst) {
    for (char c : tekst)
        if (WartoscLitery(c) == 0) return false;
    return true;
}

// A letter smaller than the next one is subtracted: XIV is 10 - 1 + 5 = 14. Order is not checked
// here, so IIII gives 4.
int RzymskaNaLiczbe(std::string_view tekst) {
    long wynik = 0;
    for (size_t i = 0; i < tekst.size(); ++i) {
        const int v = WartoscLitery(tekst[i]);
        if (v == 0) return 0;
        const int nast = i + 1 < tekst.size() ? WartoscLitery(tekst[i + 1]) : 0;
        wynik += v < nast ? -v : v;
        // The cap keeps the sum within int, also after the caller adds 1.
        if (wynik > 1000000000L) return 0;
    }
    return wynik > 0 ? static_cast<int>(wynik) : 0;
}

// Takes the largest step that still fits, so the table must stay in descending order: 1994 becomes
// M, CM, XC, IV. An `n` below 1 gives an empty text.
std::string LiczbaNaRzymska(int n, bool male) {
    static const struct {
        int v;
        const char* s;
    } kStopnie[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                    {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string s;
    for (const auto& st : kStopnie)
        while (n >= st.v) {
            s += st.s;
            n -= st.v;
        }
    if (male)
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Works from the right and stops at the first character that can rise: AZ9 becomes BA0. Other
// characters are left alone and the carry passes over them, so 1-9 becomes 2-0.
void NastepnyAlfanumeryczny(std::string& tekst) {
    for (size_t i = tekst.size(); i-- > 0;) {
        char& c = tekst[i];
        if ((c >= '0' && c <= '8') || (c >= 'A' && c <= 'Y') || (c >= 'a' && c <= 'y')) {
            ++c;
            return;
        }
        if (c == '9') c = '0';
        else if (c == 'Z') c = 'A';
        else if (c == 'z') c = 'a';
    }
    // The carry left the first character.
    if (tekst.empty()) return;
    // The added character follows the kind of the first: 99 has become 00 and ends as 100, Z9 ends
    // as AA0.
    switch (tekst[0]) {
        case '0': tekst.insert(0, 1, '1'); break;
        case 'A': tekst.insert(0, 1, 'A'); break;
        case 'a': tekst.insert(0, 1, 'a'); break;
        default: break;
    }
}

bool NastepnySymbolGrupy(std::string& tekst, bool& rzymskie) {
    const std::string przed = tekst;
    if (tekst.empty()) {
        tekst.assign(1, '1');
        rzymskie = false;
        return true;
    }
    // Roman letters that form no numeral fall through: IIII becomes IIIJ, and the series stays off
    // for the following steps.
    if (rzymskie && ZnakiRzymskie(tekst) && NastepnaRzymska(tekst)) return tekst != przed;
    NastepnyAlfanumeryczny(tekst);
    rzymskie = false;
    return tekst != przed;
}

std::string TGrupa::NowySymbol(bool jakoPodgrupa, bool zPrefiksem) {
    TGrupyRO* rodzenstwo;
    std::string prefiks, tekst;
    if (jakoPodgrupa) {
        rodzenstwo = &getPodGrupy(0);
        prefiks = getSymbolPelny() + ".";
    } else {
        rodzenstwo = fNadrzedna ? &fNadrzedna->getPodGrupy(0) : &fKosztorys.getGrupyGlowne();
        if (fNadrzedna) prefiks = fNadrzedna->getSymbolPelny() + ".";
        tekst = fSymbol;
    }
    std::unordered_set<std::string> zajete;
    bool rzymskie = true;
    for (int i = 1; i <= rodzenstwo->GetCount(); ++i) {
        const std::string& s = rodzenstwo->Grupa(i)->Symbol();
        zajete.insert(s);
        // One sibling with another kind of symbol rules out Roman counting: among A, B and C, the
        // step from C gives D, not CI.
        if (!ZnakiRzymskie(DuzeAscii(s))) rzymskie = false;
    }
    // The search starts at the first sibling's symbol: with 1, 2 and 3 taken it reaches 4. With no
    // siblings the text stays empty and becomes 1.
    if (tekst.empty() && rodzenstwo->GetCount() > 0) tekst = rodzenstwo->Grupa(1)->Symbol();
    // Ends at a free symbol, or when a step no longer changes the text.
    while (NastepnySymbolGrupy(tekst, rzymskie) && zajete.count(tekst)) {}
    return zPrefiksem ? prefiks + tekst : tekst;
}

}  // namespace lurax
