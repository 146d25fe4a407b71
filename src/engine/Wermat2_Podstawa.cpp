// Free routines of the estimate unit: item bases, blind texts, stored item references and
// the price look-ups in the window's price lists.
#include "engine/Wermat2.h"

#include "core/units/zbiorJednos.h"
#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Srodki.h"

#include <cctype>

namespace lurax {
namespace {

// The length is checked first, so a text that is too short gives false and the loop stays within
// it.
bool Cyfry(std::string_view s, size_t od, size_t ile) {
    if (s.size() < od + ile) return false;
    for (size_t i = od; i < od + ile; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

bool KoniecPlus(char c) { return c == ' ' || c == '+'; }

// 17 characters in the display form of a norm symbol (positions 1-based):
// 2-4 digits, 5 "-", 6-7, 8 "-", 9-10, 11 "-", 12-13, 14 "-", 15-16 digits, 17 blank or "+".
bool SymbolNormyZKreskami(std::string_view s) {
    return s.size() == 17 && Cyfry(s, 1, 3) && s[4] == '-' && Cyfry(s, 5, 2) && s[7] == '-' && Cyfry(s, 8, 2) &&
           s[10] == '-' && Cyfry(s, 11, 2) && s[13] == '-' && Cyfry(s, 14, 2) && KoniecPlus(s[16]);
}

// The length includes the closing marker: 6 means five digits and then a blank or "+".
bool SymbolCyfrowy(std::string_view s, size_t dlugosc) {
    return s.size() == dlugosc && Cyfry(s, 0, dlugosc - 1) && KoniecPlus(s[dlugosc - 1]);
}

// The comparison is exact, so the caller passes the word in capitals. All norm catalogues share
// the letter ' ', which makes ' ' a valid result; whether the word was recognised is told only by
// `znane`.
char LiteraSlowa(const std::string& slowo, bool& znane) {
    static const char* const kNormy[] = {"KNR", "KNNR", "KSNR", "ZKNR", "ZKNK", "KNP", "WKNR", "KNKB", "PKZ", "WPP"};
    static const std::pair<const char*, char> kInne[] = {{"SCAL", 'A'}, {"WYKOP", 'W'}, {"CEN", 'C'}, {"ROB", 'R'},
                                                         {"MAT", 'M'},  {"SPR", 'S'},   {"KJS", 'J'}, {"RUSZ", 'Z'}};
    znane = true;
    for (const char* n : kNormy)
        if (slowo == n) return ' ';
    for (const auto& [s, l] : kInne)
        if (slowo == s) return l;
    znane = false;
    return 0;
}

}  // namespace

// The reverse of LiteraSlowa for the lettered words. Norm catalogues share one letter, so their
// word can't be recovered from it, and any other letter gives a single blank.
std::string SlowoPodstawy(char litera) {
    switch (litera) {
        case 'A': return "SCAL";
        case 'C': return "CEN";
        case 'J': return "KJS";
        case 'M': return "MAT";
        case 'R': return "ROB";
        case 'S': return "SPR";
        case 'W': return "WYKOP";
        case 'Z': return "RUSZ";
        default: return " ";
    }
}

// A letter other than blank has a fixed word and the symbol is not looked at. For a blank letter
// the first four characters of the symbol select the catalogue; " 000" gives an empty text, and
// without a name function the answer is "KNR". A symbol shorter than four characters is passed on
// as it is.
void PodstawaPozycji(char litera, std::string_view symbol,
                     const std::function<std::string(std::string_view)>& nazwaKatalogu, std::string& tekst) {
    if (litera != ' ') {
        tekst = SlowoPodstawy(litera);
        return;
    }
    const std::string_view katalog = symbol.substr(0, 4);
    if (katalog == " 000") tekst.clear();
    else tekst = nazwaKatalogu ? nazwaKatalogu(katalog) : std::string("KNR");
}

// Splits a basis at its first blank into word and symbol. "KNR 202-01-02-03-04" gives letter ' '
// and symbol " 202-01-02-03-04". On failure it returns false with `litera` and `symbol` untouched,
// as both are written only after every check has passed.
bool RozbierzPodstawe(const std::string& tekst, char& litera, std::string& symbol) {
    const std::string t = Trim(tekst);
    const auto spacja = t.find(' ');
    if (spacja == std::string::npos) return false;
    std::string s = Trim(t.substr(spacja + 1));
    bool znane = false;
    const char l = LiteraSlowa(AnsiUpperCase(t.substr(0, spacja)), znane);
    if (!znane || s.empty()) return false;
    const bool norma = l == ' ' || l == 'A' || l == 'C';
    // Fifteen characters are the display form without its first position. The blank put in front,
    // with the end marker added below, makes the 17 characters that SymbolNormyZKreskami expects.
    if (norma && s.size() == 15) s = " " + s;
    // "999" of a labour basis is complete as it stands; every other symbol ends with its
    // blank or "+" marker.
    if (l != 'R' && s.back() != '+') s += ' ';
    bool dobry = false;
    switch (l) {
        case ' ':
        case 'A':
        case 'C': dobry = SymbolNormyZKreskami(s); break;
        case 'J':
        case 'S': dobry = SymbolCyfrowy(s, 6); break;
        case 'M': dobry = SymbolCyfrowy(s, 8); break;
        case 'R': dobry = s == "999"; break;
        // Scaffolding needs the prefix 48 as well as five digits: "48123" passes and "47123" does
        // not.
        case 'Z': dobry = SymbolCyfrowy(s, 6) && s.compare(0, 2, "48") == 0; break;
        default: break;
    }
    if (!dobry) return false;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    litera = l;
    symbol = s;
    return true;
}

// With the blind print option on, a fixed row of dots replaces the whole text, so its length does
// not show in the print.
void TekstSlepy(const std::string& tekst, const TWermat2& k, std::string& wynik) {
    wynik = k.ParamWydruku().getOpcja(TParamWydruku::kOpcjaSlepy) ? "........" : tekst;
}

void TekstSlepyKrotki(const std::string& tekst, const TWermat2& k, std::string& wynik) {
    wynik = k.ParamWydruku().getOpcja(TParamWydruku::kOpcjaSlepy) ? "....." : tekst;
}

// Writes the group's index and then the item's index within that group. A null item is a lone -1
// with no second number, and CzytajOdwolaniePozycji relies on this to stay in step with the
// stream.
void ZapiszOdwolaniePozycji(TStream& stream, const TPozycjaBaza* pozycja) {
    if (!pozycja) {
        BlkWriteInt(stream, -1);
        return;
    }
    TGrupaBaza* grupa = pozycja->GrupaBaza();
    BlkWriteInt(stream, grupa->KosztorysBaza().Grupy().IndexOf(grupa));
    BlkWriteInt(stream, grupa->ListaPozycji().IndexOf(pozycja));
}

// The indexes are resolved at once against `kosztorys`, so its groups and items must already be in
// place. `pozycja` is null after a -1 and also when the look-up throws.
void CzytajOdwolaniePozycji(TStream& stream, TWermat2& kosztorys, TPozycjaBaza*& pozycja) {
    pozycja = nullptr;
    const std::int32_t nrGrupy = BlkGetInt(stream);
    if (nrGrupy == -1) return;
    const std::int32_t nrPozycji = BlkGetInt(stream);
    try {
        pozycja = kosztorys.Grupy().GrupaBaza(nrGrupy)->ListaPozycji().PozycjaBaza(nrPozycji);
    } catch (const EWermatError& e) {
        // A bad index means damaged data, so the look-up's error is raised again as a read error
        // with its message kept in the brackets.
        throw EWermatReadError("Nieprawidłowe dane\r("_cp + e.Message() + ")");
    }
}

// ---- Price look-ups

void IZbiorWermata::UstawCene(std::string_view symbol, Extended cena) {
    (void)cena;
    throw EWermatError("Ten zbiór nie przyjmuje cen ("_cp + std::string(symbol) + ")");
}

// A result of 0 stands for no price: a symbol without an index, a missing or inactive price list,
// or a symbol the list does not hold. `zKZ` can become true only for a material found in the list.
Extended CenaZCennikaZb(std::uint8_t typ, const std::string& symbol, const std::string& jm, bool* zKZ,
                        IZbiorWermata* katalogMat, IZbiorWermata* cennik) {
    if (zKZ) *zKZ = false;
    if (SymbolBezIndeksu(typ, symbol, true) || !cennik || !cennik->Aktywny()) return 0;
    Extended cena = 0;
    if (!cennik->Cena(symbol, cena)) return 0;
    // The top bit of the type is masked off, so types that differ only in it count as the same
    // kind.
    if ((typ & 0x7F) == kTypMaterial) {
        if (cena != 0 && katalogMat && katalogMat->Aktywny()) {
            const std::string jmKatalogu = katalogMat->Jednostka(symbol);
            // The price is taken as one per the catalogue's unit and converted to `jm`. Without an
            // active catalogue, or when it gives no unit, the price stays as found. A failed
            // conversion is not caught here, unlike in PrzeliczCene.
            if (!jmKatalogu.empty() && jmKatalogu != jm) cena = PrzeliczJednostke(jmKatalogu, jm, true, cena);
        }
        if (zKZ) *zKZ = cennik->CennikZKZ();
    }
    return cena;
}

Extended TWermat2::CenaZCennika(std::uint8_t typ, const std::string& symbol, bool& zKZ, IZbiorWermata* cennikMT,
                                IZbiorWermata* cennikMI, IZbiorWermata* cennikST, IZbiorWermata* cennikSI,
                                IZbiorWermata* katalogMat, const std::string& jm) const {
    zKZ = false;
    switch (typ & 0x7F) {
        case kTypRobocizna: return getPoziomyCen().getStawka(TPoziomyCen::kStawkaR);
        case kTypSprzet: return CenaZCennikaZb(typ, symbol, jm, &zKZ, katalogMat, JestT() ? cennikST : cennikSI);
        default: return CenaZCennikaZb(typ, symbol, jm, &zKZ, katalogMat, JestT() ? cennikMT : cennikMI);
    }
}

// A resource that can't be found is an error, while one that is found but has no price entry gives
// 0.
Extended TWermat2::CenaZWermata(std::uint8_t typ, const std::string& symbol, bool& zKZ, const std::string& jm,
                                const std::string& nazwa) {
    zKZ = false;
    TSrodek* s = fSrodki->Znajdz(typ, symbol, jm, nazwa);
    // A material may be held in another unit, so the second search drops the unit; the conversion
    // at the end then brings the price to `jm`.
    if (!s && (typ & 0x7F) == kTypMaterial) s = fSrodki->Znajdz(typ, symbol, "", nazwa);
    if (!s) {
        const std::string rodzaj(1, ZnakTypu(typ));
        throw EWermatError(std::string("TWermat2.CenaZWermata - Nie znaleziono w Wermatu takiego środka\r("_cpv) +
                           rodzaj + " " + symbol + " - " + nazwa + " - " + jm + ")");
    }
    Extended cena = 0;
    if (JestT()) {
        if (s->CenyT().GetCount() > 0) cena = s->CenyT().GetItem(1)->Cena();
    } else if (s->CenyI().GetCount() > 0) {
        const TSrCenaI& c = *s->CenyI().GetItem(1);
        zKZ = c.WliczoneKZ();
        // getCena gets the same flag that is returned in `zKZ`, so the price and the flag agree.
        cena = c.getCena(zKZ);
    }
    if ((typ & 0x7F) == kTypMaterial && s->SJM() != jm) cena = PrzeliczJednostke(s->SJM(), jm, true, cena);
    return cena;
}

}  // namespace lurax
