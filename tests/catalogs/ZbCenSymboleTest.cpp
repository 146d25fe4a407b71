// Price-level symbols: kinds, predicates, default names, sort keys and the three-digit
// rounding of prices.
#include "catalogs/zbioryCen_Symbole.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lurax {
namespace {

// Pins down how a price-level symbol is read: which predicates hold for it, what default name it
// gets, how its code sorts and how a price is rounded. The functions under test take plain values
// and the tests share no state, so they can run in any order. The first test goes through a table
// of TPrzypadek rows, whose flags stand in the same order as the predicate checks in its loop; the
// other tests compare results directly.
struct TPrzypadek {
    const char* symbol;
    bool okres, pusty, wlasny, zkz, ministerialny, scalony, ts, zrodloR;
};

TEST(ZbCenSymbole, Predicates) {
    // Neighbouring rows differ in one part of the symbol, which shows what a predicate depends on.
    // CR053S counts as CennikScalony but MA241S does not, so the final S is not enough without CR.
    // MA052M counts as CennikZKZ and SP052M does not, so there the first two letters decide.
    const TPrzypadek przypadki[] = {
        // symbol    okres  pusty  wlasny zkz    minis  scal   ts     R
        {"MA052M", true, false, false, true, true, false, false, false},
        {"SP991R", true, false, false, false, false, false, false, true},
        {"SP052M", true, false, false, false, true, false, false, false},
        {"CR053T", true, false, false, false, false, false, true, false},
        {"CR053S", true, false, false, false, false, true, true, false},
        {"CR053I", true, false, false, false, true, false, false, false},
        {"MA241S", true, false, false, false, false, false, true, false},
        {"MA0000", false, true, false, false, false, false, false, false},
        {"CR000T", false, true, false, false, false, false, false, false},
        {"MA000W", false, false, true, false, false, false, false, false},
        {"MZ0000", false, true, false, true, false, false, false, false},
        {"MA05AM", false, false, false, false, false, false, false, false},  // no readable period
        {"MA052", true, false, false, false, false, false, false, false},    // dated, no 6th letter
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.symbol);
        EXPECT_EQ(SymbolZOkresem(p.symbol), p.okres);
        EXPECT_EQ(PustyPoziomCen(p.symbol), p.pusty);
        EXPECT_EQ(CennikWlasny(p.symbol), p.wlasny);
        EXPECT_EQ(CennikZKZ(p.symbol), p.zkz);
        EXPECT_EQ(CennikMinisterialny(p.symbol), p.ministerialny);
        EXPECT_EQ(CennikScalony(p.symbol), p.scalony);
        EXPECT_EQ(CennikTS(p.symbol), p.ts);
        EXPECT_EQ(CennikZrodlaR(p.symbol), p.zrodloR);
    }
    EXPECT_TRUE(SymbolZeZrodlem("MA052M", 'M'));
    // The letter asked for is the last one of this seven-character symbol, yet the answer is
    // false: a match at the end is not enough.
    EXPECT_FALSE(SymbolZeZrodlem("MA052MX", 'X'));
}

TEST(ZbCenSymbole, KindsAndDefaultNames) {
    EXPECT_EQ(RodzajPozCen("ro241r"), kPozRO);
    EXPECT_EQ(RodzajPozCen("SJ0000"), kPozSJ);
    EXPECT_EQ(DomyslnaNazwaPozCen("MA052M"), "Ceny materiałów II kw 2005 MRRiB"_cp);
    EXPECT_EQ(DomyslnaNazwaPozCen("SP991R"), "Ceny sprzętu I kw 1999 SEKOCENBUD"_cp);
    EXPECT_EQ(DomyslnaNazwaPozCen("CR053T"), "Cennik robót tradycyjny III kw 2005"_cp);  // no source for CR
    EXPECT_EQ(DomyslnaNazwaPozCen("CR244S"), "Cennik robót scalonych IV kw 2024"_cp);
    EXPECT_EQ(DomyslnaNazwaPozCen("NA241X"), "Stawki narzutów I kw 2024"_cp);  // unknown source letter
    EXPECT_EQ(DomyslnaNazwaPozCen("MA0000"), "Ceny materiałów \"0000\""_cp);
    EXPECT_EQ(DomyslnaNazwaPozCen("SJ000W"), "Koszty jednoraz. \"000W\"");

    // Returns the message instead of asserting, so a call that does not throw shows up as "(no
    // error)" in the comparison. The explicit std::string is needed because both returns must
    // deduce the same type.
    auto blad = [](const char* symbol) {
        try {
            DomyslnaNazwaPozCen(symbol);
        } catch (const Exception& e) {
            return e.Message();
        }
        return std::string("(no error)");
    };
    EXPECT_EQ(blad("CR053X"), "DomyslnaNazwaPozCen - Nieprawidłowy symbol (CR053X)"_cp);
    EXPECT_EQ(blad("MA05"), "DomyslnaNazwaPozCen - Nieprawidłowy symbol (MA05)"_cp);
    // The kind is read first and raises its own error, which quotes just the two letters, in upper
    // case.
    EXPECT_EQ(blad("xx0000"), "RodzajPozCen - Nieprawidłowy symbol (XX)"_cp);
}

TEST(ZbCenSymbole, SortKeysPutSpecialLevelsFirstThenTheNineties) {
    std::vector<std::string> kody = {"052M", "991M", "000W", "0000", "241R"};
    std::sort(kody.begin(), kody.end(), [](const std::string& a, const std::string& b) {
        return KluczSortowaniaPozCen(a) < KluczSortowaniaPozCen(b);
    });
    // Sorting the bare codes as text would put 991M last; the keys move it ahead of 052M.
    EXPECT_EQ(kody, (std::vector<std::string>{"0000", "000W", "991M", "052M", "241R"}));
    EXPECT_EQ(KluczSortowaniaPozCen("000W"), "0000W");
}

TEST(ZbCenSymbole, RoundingToThreeDigits) {
    // The cases cover a carry (99999 becomes 100000), whole numbers that lose digits (12345
    // becomes 12300) and a negative value, which keeps two decimals instead of three digits:
    // -1234.567 gives -1234.57.
    const std::pair<Extended, Extended> przypadki[] = {
        {9.876L, 9.88L}, {12.345L, 12.3L}, {123.5L, 124},           {1234.5L, 1230},
        {12345, 12300},  {99999, 100000},  {-1234.567L, -1234.57L}, {0, 0},
    };
    for (const auto& [x, wynik] : przypadki)
        EXPECT_NEAR(static_cast<double>(ZaokraglijDoTrzechCyfr(x)), static_cast<double>(wynik), 1e-9)
            << static_cast<double>(x);
}

}  // namespace
}  // namespace lurax
