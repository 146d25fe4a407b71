// The works price list's symbol rules, its two price columns, base texts and block entries.
#include "prices/CenCennikRob.h"

#include "core/units/zbiorJednos.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"

#include <algorithm>
#include <cctype>

namespace lurax {

namespace {

// Compares plain ASCII ranges, so the answer does not depend on the locale and holds for bytes
// above 127 too, which are neither digits nor capitals here.
bool Cyfra(char c) { return c >= '0' && c <= '9'; }
bool CyfraLubWielka(char c) { return Cyfra(c) || (c >= 'A' && c <= 'Z'); }

}  // namespace

// Works on lengths alone, so the shown form with dashes and the key form with blanks give the same
// level. "ABCD-01-" becomes "ABCD 01 ", loses its last blank and, with 7 characters left, counts
// as a chapter.
int RodzajSymbolu(const std::string& symbol) {
    std::string s = symbol;
    std::replace(s.begin(), s.end(), '-', ' ');
    while (!s.empty() && s.back() == ' ') s.pop_back();
    const std::size_t n = s.size();
    if (n == 7 || n == 8) return kCRRozdzialy;
    // The 16th character has index 15, which exists because the length is tested first. This test
    // must stay ahead of the next one, which takes every remaining text of 16 or 17 characters as
    // a norm.
    if ((n == 16 || n == 17) && !Cyfra(s[15])) return kCRTablice;
    if (n == 15 || n == 16 || n == 17) return kCRNormy;
    return kCRKatalogi;
}

// The deepest part that is not blank decides the form, so the tests run from War2 upwards. Trim
// serves the tests only; the parts go out in their stored width. With Kat "K123", Roz "01", Tab
// "0203", War1 "04" and a blank War2 the text is "K123-01-0203-..-04." followed by Plus, the dots
// standing in place of Kol.
std::string TekstSymboluCR(const TCzesciNormy& s) {
    if (!Trim(s.War2).empty()) return s.Kat + "-" + s.Roz + "-" + s.Tab + "-" + s.Kol + "-" + s.War1 + s.War2 + s.Plus;
    if (!Trim(s.War1).empty()) return s.Kat + "-" + s.Roz + "-" + s.Tab + "-..-" + s.War1 + "." + s.Plus;
    if (!Trim(s.Tab).empty()) return s.Kat + "-" + s.Roz + "-" + s.Tab + s.Plus;
    if (!Trim(s.Roz).empty()) return s.Kat + "-" + s.Roz + s.Plus;
    return s.Kat + s.Plus;
}

bool PoziomCRPoprawny(const std::string& symbol, int kolumna) {
    // The length is settled first, because the reads of positions 2 to 5 below rely on it.
    if (symbol.size() != 6 || symbol.compare(0, 2, "CR") != 0) return false;
    for (int i = 2; i < 5; ++i)
        if (!CyfraLubWielka(symbol[static_cast<std::size_t>(i)])) return false;
    const char k = symbol[5];
    return kolumna == kKolumnaScalona ? k == 'S' : (k == 'T' || k == 'I');
}

bool TKolumnyCR::UstawPoziom(int kolumna, const std::string& symbol) {
    const std::string s = Trim(symbol);
    // Returns before either column or the investor flag is touched.
    if (s == "KOSZT") return false;
    const bool scalona = kolumna == kKolumnaScalona;
    // "BRAK" and a symbol of the wrong form both become the empty string, which is how a
    // switched-off column is stored.
    const std::string nowy = s != "BRAK" && PoziomCRPoprawny(s, kolumna) ? s : std::string();
    if (scalona) {
        if (scalona_ == nowy) return false;
        scalona_ = nowy;
        return true;
    }
    const bool inw = !nowy.empty() && nowy.back() == 'I';
    if (zwykla_ == nowy && (nowy.empty() || inwestorska_ == inw)) return false;
    zwykla_ = nowy;
    // Switching the column off leaves the flag as it was: after "CR123I" and then "BRAK" the level
    // is empty, but Inwestorska() still answers true.
    if (!nowy.empty()) inwestorska_ = inw;
    return true;
}

std::string TKolumnyCR::Podpis(int kolumna) const {
    const std::string s = Poziom(kolumna);
    return s.empty() ? std::string("BRAK") : s;
}

// The padding lets a short symbol match the 4-character codes of the catalogue lists: "AB" gives
// "AB" and two blanks, an empty symbol four blanks.
std::string KodKatalogu(const std::string& symbol) {
    std::string k = symbol.substr(0, std::min<std::size_t>(4, symbol.size()));
    if (k.size() < 4) k.append(4 - k.size(), ' ');
    return k;
}

bool CenaWKolumnie(const std::string& symbol, int kolumna, const std::vector<std::string>& katalogiBezCen) {
    if (RodzajSymbolu(symbol) != kCRNormy) return false;
    const bool a = !symbol.empty() && (symbol[0] == 'A' || symbol[0] == 'a');
    if (a != (kolumna == kKolumnaScalona)) return false;
    // The binary search needs the list in ascending std::string order; in an unsorted list a code
    // could be missed and its catalogue would then show prices.
    return !std::binary_search(katalogiBezCen.begin(), katalogiBezCen.end(), KodKatalogu(symbol));
}

// Unlike CenaWKolumnie it does not look at the symbol's level. For a norm the two answers are
// opposites, while a chapter of a priced catalogue is not excluded here and still gets no price
// there.
bool KatalogWykluczony(const std::string& symbol, int kolumna, const std::vector<std::string>& katalogiBezCen) {
    const bool a = !symbol.empty() && (symbol[0] == 'A' || symbol[0] == 'a');
    if (a != (kolumna == kKolumnaScalona)) return true;
    return std::binary_search(katalogiBezCen.begin(), katalogiBezCen.end(), KodKatalogu(symbol));
}

std::string CenaWJednostce(const std::string& tekst, Extended cena, const std::string& jmNormy,
                           const std::string& jmPokazana) {
    if (Trim(jmNormy) == Trim(jmPokazana)) return tekst;
    try {
        // Only unit errors are turned into the "?" text; an exception of another type passes on to
        // the caller.
        return FixStr2(PrzeliczJednostke(Trim(jmNormy), Trim(jmPokazana), true, cena));
    } catch (const EJednosError&) {
        return tekst + "?";
    }
}

long long OdCzegoZTekstu(const std::string& tekst) {
    long long n = 0;
    // Only capitals count, so the "od" in front adds nothing: "od R+S" gives 1 + 8 = 9. The bits
    // are joined with OR, so a repeated letter does not change the number.
    for (const auto& [litera, bit] : {std::pair{'R', kOdR}, {'M', kOdM}, {'T', kOdKz}, {'S', kOdS}, {'K', kOdKo}})
        if (tekst.find(litera) != std::string::npos) n |= bit;
    return n;
}

std::string TekstOdCzego(long long liczba, int maska) {
    return OpisOdCzego(static_cast<TOdCzego>(OdCzegoZLiczby(liczba) & maska), false);
}

// Each SZ value is a share added to 1, so 0 leaves the rate as it is. With SZG_01 20, SZ_A 0.1,
// SZ_B 0.5 and SZ_C 0 the rate is 1.1 x 20 x 1.5 x 1 = 33.
Extended StawkaGrupy(const TGrupaRO& g) { return (g.SZ_A + 1) * g.SZG_01 * (g.SZ_B + 1) * (g.SZ_C + 1); }

// Every field except Klucz is written on both paths, so an entry that is computed again keeps
// nothing of its earlier groups.
void LiczWpisBloku(TWpisBloku& w, char typ, const std::optional<TGrupaRO>& ro, const std::optional<TGrupaNA>& na) {
    w.Stawka = ro ? StawkaGrupy(*ro) : 0;
    if (!na) {
        w.Kz = w.Ko = w.Z = 0;
        w.OdKo = w.OdZ = 0;
        return;
    }
    w.Kz = na->GC_T;
    w.Ko = na->GC_KO;
    w.Z = na->GC_Z;
    if (typ == 'I') {
        // 9 is R 1 + S 8, and 27 is R 1 + M 2 + S 8 + Ko 16; the group's own OD_K and OD_Z are not
        // read for this type.
        w.OdKo = OdCzegoZLiczby(9);
        w.OdZ = OdCzegoZLiczby(27);
    } else {
        // The mask 15 drops bit 16, so Ko can never be part of its own base; the mask 31 below
        // keeps that bit for Z.
        w.OdKo = static_cast<TOdCzego>(OdCzegoZLiczby(na->OD_K) & 15);
        w.OdZ = static_cast<TOdCzego>(OdCzegoZLiczby(na->OD_Z) & 31);
    }
}

// Keys that agree in their first three characters share one entry. The reference stays valid while
// other entries are added, since a std::map does not move its elements, and ends with Wyczysc.
TWpisBloku& TBufor::Wpis(const std::string& klucz) {
    const std::string k = klucz.substr(0, std::min<std::size_t>(3, klucz.size()));
    TWpisBloku& w = wpisy_[k];
    w.Klucz = k;
    return w;
}

// Cuts the key as Wpis does but adds nothing, so a lookup does not change Count(). The pointer is
// valid until Wyczysc.
const TWpisBloku* TBufor::Znajdz(const std::string& klucz) const {
    auto it = wpisy_.find(klucz.substr(0, std::min<std::size_t>(3, klucz.size())));
    return it == wpisy_.end() ? nullptr : &it->second;
}

namespace {
struct TWlasneRobot {
    std::string cr2, cr2s, ro = "?", na = "?";
};
// A local static is built at the first call, so the values exist before UstawieniaRobot takes
// their addresses, whatever the start-up order of other source files.
TWlasneRobot& WlasneRobot() {
    static TWlasneRobot w;
    return w;
}
}  // namespace

TUstawieniaRobot& UstawieniaRobot() {
    static TUstawieniaRobot u{&WlasneRobot().cr2, &WlasneRobot().cr2s, &WlasneRobot().ro, &WlasneRobot().na};
    return u;
}

// The own values are assigned in place, so their addresses stay the same. The pointers are then
// turned back to them; settings installed from elsewhere are only let go, not changed.
void ResetUstawienRobot() {
    WlasneRobot() = TWlasneRobot{};
    UstawieniaRobot() = TUstawieniaRobot{&WlasneRobot().cr2, &WlasneRobot().cr2s, &WlasneRobot().ro, &WlasneRobot().na};
}

}  // namespace lurax
