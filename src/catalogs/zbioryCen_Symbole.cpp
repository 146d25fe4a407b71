// Price-level symbols: kind, period, source and the default names of levels.
#include "catalogs/zbioryCen_Symbole.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Kody.h"
#include "core/ext_Zaokr.h"

#include <array>
#include <cctype>

namespace lurax {

namespace {

// Classifies price-level symbols and derives names and sort keys from them, keeping no state. The
// predicates combine three tests by position: the first two letters, the period in characters 3 to
// 5 and the 6th character. RodzajPozCen turns the letters into a kind number, and
// DomyslnaNazwaPozCen uses that number to pick the words of a name before it adds the period and
// the source.
bool Cyfra(char c) { return c >= '0' && c <= '9'; }

// The 6th character, or 0 when the symbol is not exactly 6 long.
char Koncowka(std::string_view s) { return s.size() == 6 ? s[5] : '\0'; }

bool Rodzaj(std::string_view s, const char* litery) { return s.size() >= 2 && s.substr(0, 2) == litery; }

std::string NazwaRodzaju(int rodzaj, char wariant) {
    switch (rodzaj) {
        case kPozRO: return "Stawki robocizny";
        case kPozNA: return "Stawki narzutów"_cp;
        case kPozCR:
            switch (wariant) {
                case 'I': return "Cennik robót ministerialny"_cp;
                case 'S': return "Cennik robót scalonych"_cp;
                default: return "Cennik robót tradycyjny"_cp;
            }
        case kPozMA: return "Ceny materiałów"_cp;
        case kPozSP: return "Ceny sprzętu"_cp;
        default: return "Koszty jednoraz.";
    }
}

std::string TekstZrodla(char zrodlo) {
    switch (zrodlo) {
        case 'M': return " MRRiB";
        case 'R': return " SEKOCENBUD";
        case 'S': return " QUANBEL";
        default: return {};
    }
}

}  // namespace

int RodzajPozCen(std::string_view symbol) {
    const std::string litery = AnsiUpperCase(symbol.substr(0, std::min<std::size_t>(2, symbol.size())));
    // The position in kLiteryPozCen is the kind number, so the array and the kPoz constants must
    // keep the same order; "ma052M" is compared as "MA" and gives 3.
    for (std::size_t i = 0; i < kLiteryPozCen.size(); ++i)
        if (litery == kLiteryPozCen[i]) return static_cast<int>(i);
    throw Exception("RodzajPozCen - Nieprawidłowy symbol ("_cp + litery + ")");
}

bool SymbolZOkresem(std::string_view s) {
    // The length test comes first and keeps the three reads inside the string. "MA052M" passes,
    // "MA000W" fails on its quarter 0.
    return s.size() >= 5 && Cyfra(s[2]) && Cyfra(s[3]) && s[4] >= '1' && s[4] <= '4';
}

bool SymbolZeZrodlem(std::string_view s, char zrodlo) { return s.size() == 6 && s[5] == zrodlo; }

bool CennikZKZ(std::string_view s) {
    return Rodzaj(s, "MZ") || (Rodzaj(s, "MA") && SymbolZOkresem(s) && Koncowka(s) == 'M');
}

bool CennikMinisterialny(std::string_view s) {
    const bool mOkres = SymbolZOkresem(s) && Koncowka(s) == 'M';
    // The works list is recognised by its variant letter alone, while MA and SP need a period as
    // well.
    return (Rodzaj(s, "MA") && mOkres) || (Rodzaj(s, "SP") && mOkres) || (Rodzaj(s, "CR") && Koncowka(s) == 'I');
}

bool CennikScalony(std::string_view s) { return Rodzaj(s, "CR") && Koncowka(s) == 'S'; }

bool CennikTS(std::string_view s) {
    if (!SymbolZOkresem(s)) return false;
    if (Rodzaj(s, "CR")) return Koncowka(s) == 'T' || Koncowka(s) == 'S';
    return Koncowka(s) == 'S';
}

bool CennikZrodlaR(std::string_view s) { return SymbolZOkresem(s) && Koncowka(s) == 'R'; }

std::string DomyslnaNazwaPozCen(std::string_view symbol) {
    auto blad = [&] {
        return Exception("DomyslnaNazwaPozCen - Nieprawidłowy symbol ("_cp + std::string(symbol) + ")");
    };
    // The code below reads up to symbol[5], so the length is checked before anything else.
    if (symbol.size() < 6) throw blad();
    const int rodzaj = RodzajPozCen(symbol);
    const char szosty = symbol[5];
    if (rodzaj == kPozCR && szosty != 'I' && szosty != 'S' && szosty != 'T') throw blad();
    const std::string nazwa = NazwaRodzaju(rodzaj, szosty);
    const std::string_view kod = symbol.substr(2, 4);
    // Without a valid period the four characters are quoted as they stand: "MA000W" ends in "000W"
    // between quotes.
    if (!Cyfra(symbol[2]) || !Cyfra(symbol[3]) || symbol[4] < '1' || symbol[4] > '4')
        return nazwa + " \"" + std::string(kod) + "\"";
    // A tens digit of 9 means 19xx, any other 20xx: "98" gives 1998, "05" gives 2005.
    const std::string rok = (symbol[2] == '9' ? "19" : "20") + std::string(symbol.substr(2, 2));
    static const char* const kwartaly[] = {"I", "II", "III", "IV"};
    // In a CR symbol the 6th letter is the variant NazwaRodzaju has already used, so it must not
    // be read as a source too.
    const std::string zrodlo = rodzaj == kPozCR ? std::string() : TekstZrodla(szosty);
    return nazwa + " " + kwartaly[symbol[4] - '1'] + " kw " + rok + zrodlo;
}

std::string KluczSortowaniaPozCen(std::string_view kod) {
    // The leading digit forms the groups: "000W" becomes "0000W", "984R" becomes "1984R" and
    // "052M" becomes "2052M".
    if (kod.substr(0, std::min<std::size_t>(3, kod.size())) == "000") return "0" + std::string(kod);
    if (!kod.empty() && kod[0] == '9') return "1" + std::string(kod);
    return "2" + std::string(kod);
}

Extended ZaokraglijDoTrzechCyfr(Extended x) {
    Extended krok = 0.01L;
    // The step follows the size of the unrounded value: 1234 takes step 10 and gives 1230.
    if (x >= 10000) krok = 100;
    else if (x >= 1000) krok = 10;
    else if (x >= 100) krok = 1;
    else if (x >= 10) krok = 0.1L;
    ZaokraglijDo(x, krok);
    return x;
}

}  // namespace lurax
