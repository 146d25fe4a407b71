/*
 * Checks the character tables that turn cp1250 text into an internal code, Mazovia bytes into
 * cp1250 and cp1250 into cp852, then letter case and Polish ordering built on cp1250. Expected
 * values are raw bytes, or UTF-8 obtained by converting the result back. The two constants below
 * feed several tests, and their character order matters because results are compared position by
 * position.
 */
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace lurax;

namespace {

const std::string kPolskie = "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"_cp;
const std::string kSpecjalne = "ÝřŮ"_cp;

TEST(KodWewn, PolishLettersTakeTheirCp1257Positions) {
    const std::string wewn = NaKodWewn(kPolskie);
    // Nine small letters come first, then their capitals in the same order, each 0x20 lower: ą is
    // E0 and Ą is C0.
    EXPECT_EQ(wewn, "\xE0\xE3\xE6\xF9\xF1\xF3\xFA\xEA\xFD\xC0\xC3\xC6\xD9\xD1\xD3\xDA\xCA\xDD");
    EXPECT_EQ(ToUtf8(wewn, CodePage::Cp1257), "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    // In cp1250 the byte B3 is ł, but in the internal code it stands for Ů, so text in one code
    // must not be read as the other.
    EXPECT_EQ(NaKodWewn(kSpecjalne), "\xB8\xB2\xB3");
    EXPECT_EQ(NaKodWewn2(kPolskie + kSpecjalne), wewn + "\xB8\xB2\xB3");
}

TEST(KodWewn, EveryTextOfTheTwentyOneCharactersAndAsciiComesBack) {
    std::vector<std::string> alphabet;
    for (char c : kPolskie + kSpecjalne) alphabet.emplace_back(1, c);
    for (int b = 0; b < 128; ++b) alphabet.emplace_back(1, static_cast<char>(b));
    // Every character alone and every pair, so that no two characters share a code.
    for (const auto& a : alphabet) {
        EXPECT_EQ(ZKoduWewn(NaKodWewn(a)), a) << int(static_cast<unsigned char>(a[0]));
        // The alphabet has 21 + 128 = 149 entries, giving 22201 pairs. ASSERT ends the test at the
        // first bad pair instead of reporting thousands.
        for (const auto& b : alphabet) ASSERT_EQ(ZKoduWewn2(NaKodWewn(a + b)), a + b);
    }
    for (int b = 0; b < 128; ++b) {
        const std::string ascii(1, static_cast<char>(b));
        EXPECT_EQ(NaKodWewn(ascii), ascii);
        EXPECT_EQ(ZKoduWewn(ascii), ascii);
    }
}

TEST(KodWewn, ExportSpellsOutTheSpecialCharacters) {
    // On export ř becomes 2, Ů becomes 3 and Ý becomes the two letters fi, so the text can grow:
    // Ýnał turns into finał.
    EXPECT_EQ(ZKoduWewnEksport(NaKodWewn("mř i mŮ, Ýnał"_cp)), "m2 i m3, finał"_cp);
    EXPECT_EQ(ZKoduWewnEksport(NaKodWewn(kPolskie)), kPolskie);
}

TEST(ZamienZnaki, TheFirstOccurrenceInTheSourceSetWins) {
    // The letter a stands at positions 0 and 2 of the source set; position 0 decides, giving x and
    // not z. The letter c is not in the set and stays.
    EXPECT_EQ(ZamienZnaki("abca", "aba", "xyz"), "xycx");
    EXPECT_EQ(ZamienZnaki("ab", "ab", "ba"), "ba");  // every character is replaced once
    EXPECT_EQ(ZamienZnaki("abc", "", ""), "abc");
}

TEST(MazoviaNaWin, EachListedByteBecomesItsLetter) {
    const std::pair<unsigned char, const char*> cases[] = {
        {0x86, "ą"}, {0x8D, "ć"}, {0x91, "ę"}, {0x92, "ł"}, {0xA4, "ń"}, {0xA2, "ó"}, {0x9E, "ś"},
        {0xA6, "ź"}, {0xA7, "ż"}, {0x8F, "Ą"}, {0x95, "Ć"}, {0x90, "Ę"}, {0x9C, "Ł"}, {0xA5, "Ń"},
        {0xA3, "Ó"}, {0x98, "Ś"}, {0xA0, "Ź"}, {0xA1, "Ż"}, {0xED, "Ý"}, {0xFD, "ř"}, {0xD9, "Ů"},
    };
    for (const auto& [byte, letter] : cases)
        EXPECT_EQ(ToUtf8(MazoviaNaWin(std::string(1, static_cast<char>(byte)))), letter) << int(byte);
    // Bytes outside the table, here 80 and FF, pass through unchanged.
    EXPECT_EQ(MazoviaNaWin("Ala ma kota\x80\xFF"), "Ala ma kota\x80\xFF");
}

TEST(TekstNaOem, PolishTextGoesToCodePage852) {
    const std::string oem = TekstNaOem("Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ"_cp);
    EXPECT_EQ(ToUtf8(oem, CodePage::Cp852), "Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ");
    // The euro sign has no place in cp852, so the replacement character appears.
    EXPECT_EQ(TekstNaOem("cena 5 €"_cp), "cena 5 ?");
}

TEST(AnsiCase, LettersOfCp1250ChangeCaseInPairs) {
    const std::pair<const char*, const char*> pairs[] = {
        {"ą", "Ą"}, {"ć", "Ć"}, {"ę", "Ę"}, {"ł", "Ł"}, {"ń", "Ń"}, {"ó", "Ó"}, {"ś", "Ś"}, {"ź", "Ź"}, {"ż", "Ż"},
        {"é", "É"}, {"š", "Š"}, {"ť", "Ť"}, {"ľ", "Ľ"}, {"ş", "Ş"}, {"ř", "Ř"}, {"ů", "Ů"}, {"a", "A"}, {"z", "Z"},
    };
    for (const auto& [lower, upper] : pairs) {
        // Each of these letters is one byte in cp1250, so the first char of the converted string
        // is the whole letter.
        const char l = FromUtf8(lower)[0], u = FromUtf8(upper)[0];
        EXPECT_EQ(AnsiUpCase(l), u) << lower;
        EXPECT_EQ(AnsiLowCase(u), l) << upper;
    }
    // These have no partner of the other case in cp1250, so both functions must return them as
    // they are.
    for (const char* same : {"ß", "µ", "1", "€", "§", " "}) {
        const char c = FromUtf8(same)[0];
        EXPECT_EQ(AnsiUpCase(c), c) << same;
        EXPECT_EQ(AnsiLowCase(c), c) << same;
    }
    EXPECT_EQ(AnsiUpCase('\0'), '\0');
    EXPECT_EQ(AnsiUpperCase("Zażółć gęślą jaźń 12"_cp), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ 12"_cp);
    EXPECT_EQ(AnsiLowerCase("ZAŻÓŁĆ GĘŚLĄ JAŹŃ 12"_cp), "zażółć gęślą jaźń 12"_cp);
}

TEST(AnsiCase, EveryByteRoundTripsThroughItsCase) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // Only bytes that change are tested. Coming back to the same byte proves that no two small
        // letters share a capital.
        if (AnsiUpCase(c) != c) {
            EXPECT_EQ(AnsiLowCase(AnsiUpCase(c)), c) << b;
        }
        if (AnsiLowCase(c) != c) {
            EXPECT_EQ(AnsiUpCase(AnsiLowCase(c)), c) << b;
        }
    }
}

TEST(AnsiCompareText, SortsInPolishOrderIgnoringCase) {
    std::vector<std::string> words;
    for (const char* w : {"Żaba", "zebra", "źle", "ćma", "Cebula", "ąb", "Ab", "b", "1", "łoś", "Lis", "mak"})
        words.push_back(FromUtf8(w));
    // A plain byte comparison would fail here: in cp1250 the Polish letters lie above z, so ąb
    // would land after zebra instead of between Ab and b.
    std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return AnsiCompareText(a, b) < 0; });
    std::vector<std::string> sorted;
    for (const auto& w : words) sorted.push_back(ToUtf8(w));
    EXPECT_EQ(sorted, (std::vector<std::string>{"1", "Ab", "ąb", "b", "Cebula", "ćma", "Lis", "łoś", "mak", "zebra",
                                                "źle", "Żaba"}));
    // A text that is the beginning of another sorts first, but the first differing letter
    // outweighs length: b comes after ABC.
    EXPECT_LT(AnsiCompareText("ab", "abc"), 0);
    EXPECT_GT(AnsiCompareText("b", "ABC"), 0);
    EXPECT_TRUE(AnsiSameText("ŁÓDŹ"_cp, "łódź"_cp));
    EXPECT_FALSE(AnsiSameText("a", "ą"_cp));
    EXPECT_FALSE(AnsiSameText("a", "a "));
}

TEST(AnsiCompareStr, CaseBreaksTiesOnly) {
    EXPECT_LT(AnsiCompareStr("m", "M"), 0);
    // Letters and length are weighed before case: M precedes ma because it is shorter, although m
    // alone precedes M.
    EXPECT_LT(AnsiCompareStr("M", "ma"), 0);
    EXPECT_LT(AnsiCompareStr("Ma", "n"), 0);
    EXPECT_LT(AnsiCompareStr("ą"_cp, "Ą"_cp), 0);
    EXPECT_LT(AnsiCompareStr("Ą"_cp, "b"), 0);
    EXPECT_EQ(AnsiCompareStr("M3", "M3"), 0);
}

}  // namespace
