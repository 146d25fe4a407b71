/*
 * Checks the text helpers that cut, pad, join, replace and split strings. Positions, field numbers
 * and line numbers count from 1, and those outside the text give an empty result instead of an
 * error. Several helpers change the caller's string in place, so their tests check what is left in
 * the variable as well as the value returned. Most cases sit in tables whose input is streamed on
 * failure.
 */
#include "core/ext_Tekst.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lurax;

namespace {

TEST(Tekst, FirstCharacter) {
    EXPECT_EQ(PierwszyZnak("abc"), 'a');
    EXPECT_EQ(PierwszyZnak(""), ' ');
    std::string v;
    // An empty variable is not just read as a blank: the blank is also stored in it.
    EXPECT_EQ(PierwszyZnakZmiennej(v), ' ');
    EXPECT_EQ(v, " ");
    v = "x";
    EXPECT_EQ(PierwszyZnakZmiennej(v), 'x');
}

TEST(Tekst, LastPosFindsTheLastOccurrence) {
    // The text has 12 characters, as each escaped backslash counts once, and the last one is a
    // backslash. 0 means not found, which is also the answer for an empty pattern.
    EXPECT_EQ(LastPos("\\", "C:\\dane\\rob\\"), 12);
    EXPECT_EQ(LastPos("\\", "C:\\dane\\rob"), 8);
    EXPECT_EQ(LastPos("ab", "abxab"), 4);
    EXPECT_EQ(LastPos("q", "abc"), 0);
    EXPECT_EQ(LastPos("", "abc"), 0);
}

TEST(Tekst, SkrocTekstCutsBeforeTheDots) {
    // The limit includes the three dots, so 8 leaves five characters: "abcdefghij" becomes
    // "abcde...". For "abc de fgh" those five are "abc d", and the cut steps back over the lone d.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"abc de fgh", 8, "abc ..."}, {"abcdefghij", 8, "abcde..."},
        {"abcdefgh", 8, "abcdefgh"},                        // fits exactly
        {"ab   cdefgh", 8, "ab ..."},                       // steps back twice
        {"a   bcdefgh", 7, "a ..."},                        // at most twice, never below two characters
        {"abcdef", 3, "..."},         {"abcdef", 2, "ab"},  // no room for dots
        {"abcdef", 1, "a"},           {"abcdef", 0, ""},
        {"abcdef", -5, ""},           {"", 0, ""},
    };
    for (const auto& [text, max, out] : cases) EXPECT_EQ(SkrocTekst(text, max), out) << text << " " << max;
}

TEST(Tekst, PaddingAndRepeating) {
    EXPECT_EQ(PadRight("ab", 4), "ab  ");
    EXPECT_EQ(PadRight("abcdef", 4), "abcd");
    EXPECT_EQ(PadLeft("ab", 4), "  ab");
    // Text that is too long keeps its beginning here as well: the result is abcd, not cdef.
    EXPECT_EQ(PadLeft("abcdef", 4), "abcd");
    EXPECT_EQ(PadLeft("ab", -1), "");
    EXPECT_EQ(PowtorzTekst("ab", 3), "ababab");
    EXPECT_EQ(PowtorzTekst("ab", 0), "");
    EXPECT_EQ(PowtorzTekst("ab", -2), "");
}

// The 1-based cut of the symbol readers: nothing outside the text, the rest where it ends
// early (a short key of a norm symbol).
TEST(Tekst, WycinekCutsFromAOneBasedPosition) {
    // "KNR2-01" has seven characters, so position 7 with count 5 yields just "1", and position 8
    // is already outside.
    struct {
        int pos, count;
        const char* expected;
    } const cases[] = {{1, 4, "KNR2"}, {6, 2, "01"}, {7, 5, "1"}, {8, 1, ""},
                       {0, 2, ""},     {-3, 2, ""},  {2, 0, ""},  {2, -1, ""}};
    for (const auto& c : cases) EXPECT_EQ(Wycinek("KNR2-01", c.pos, c.count), c.expected) << c.pos << "," << c.count;
}

TEST(Tekst, CharacterRemovalAndReplacement) {
    EXPECT_EQ(UsunSpacje(" a b  c "), "abc");
    EXPECT_EQ(UsunZnak("a-b-c", '-'), "abc");
    EXPECT_EQ(ZamienZnak("a-b-c", '-', '+'), "a+b+c");
    // Each CR and each LF becomes its own blank, so the pair leaves two. In CRLFNaKreske the pair
    // counts as one break and gives a single bar.
    EXPECT_EQ(CRLFNaSpacje("a\r\nb\nc\r"), "a  b c ");
    EXPECT_EQ(CRLFNaKreske("a\r\nb\nc"), "a | b | c");
    // Each CR becomes an LF and the LFs of the input are dropped, which is why b and c run
    // together.
    EXPECT_EQ(CRLFNaLF("a\r\nb\nc\rd"), "a\nbc\nd");
    // The CR LF pair and the lone LF each give one CR, but LF followed by CR counts as two breaks.
    EXPECT_EQ(CRLFNaCR("a\r\nb\nc\rd\n\r"), "a\rb\rc\rd\r\r");
}

TEST(Tekst, ZamienTekstNeverRescansWhatItInserted) {
    struct Case {
        const char* text;
        const char* old;
        const char* nowy;
        bool caseSensitive;
        const char* out;
        bool replaced;
    };
    // In the last row each x turns into xyx and the y stays, giving xyx, y, xyx. An empty search
    // text matches nothing and reports false.
    const Case cases[] = {
        {"aaa", "a", "aa", true, "aaaaaa", true},
        {"Ala ma kota", "MA", "miała", false, "Ala miała kota", true},
        {"Ala ma kota", "MA", "miała", true, "Ala ma kota", false},
        {"abcabc", "bc", "", true, "aa", true},
        {"abc", "", "x", true, "abc", false},
        {"xyx", "x", "xyx", false, "xyxyxyx", true},
    };
    for (const auto& c : cases) {
        std::string s = c.text;
        EXPECT_EQ(ZamienTekst(s, c.old, c.nowy, c.caseSensitive), c.replaced) << c.text;
        EXPECT_EQ(s, c.out) << c.text;
    }
}

TEST(Tekst, JoiningLeavesNoBlankAroundAnEmptyPart) {
    std::string s = "b";
    DolaczPrzed(s, "a");
    EXPECT_EQ(s, "a b");
    DolaczPo(s, "c");
    EXPECT_EQ(s, "a b c");
    DolaczPoPrzecinku(s, "d");
    EXPECT_EQ(s, "a b c, d");
    // Empty parts add neither blank nor comma, so only the x remains after three calls.
    std::string e;
    DolaczPrzed(e, "");
    DolaczPo(e, "x");
    DolaczPoPrzecinku(e, "");
    EXPECT_EQ(e, "x");
    DolaczPo(e, e);  // the variable itself as the added text
    EXPECT_EQ(e, "x x");
}

TEST(Tekst, PolaczTekstyShortensItemsButTheLast) {
    const std::vector<std::string> items = {"pierwszy", "", "trzeci tekst", "ostatni tekst"};
    // Items before the last are cut to 7 characters with their dots: "pierwszy" has 8 and becomes
    // "pier...". The empty item is replaced by the dash, and the last item is bound only by the
    // total of 80.
    EXPECT_EQ(PolaczTeksty(items, "; ", "-", 7, 80), "pier...; -; trze...; ostatni tekst");
    // The total of 20 also includes three dots: the first 17 characters end in "trze.", and the
    // dots added after them make four.
    EXPECT_EQ(PolaczTeksty(items, "; ", "-", 7, 20), "pier...; -; trze....");
    EXPECT_EQ(PolaczTeksty(std::vector<std::string>{}, ",", "-", 5, 5), "");
    EXPECT_EQ(PolaczTeksty(std::vector<std::string>{"", ""}, ",", "?", 5, 5), "?,?");
}

TEST(Tekst, CharacterSets) {
    EXPECT_TRUE(ZnakiWZbiorze("12,5", "0123456789,"));
    EXPECT_FALSE(ZnakiWZbiorze("12.5", "0123456789,"));
    EXPECT_TRUE(ZnakiWZbiorze("", "0"));
    EXPECT_TRUE(ZnakiPozaZbiorem("abc", "xyz"));
    EXPECT_FALSE(ZnakiPozaZbiorem("abx", "xyz"));
    EXPECT_TRUE(ZnakiPozaZbiorem("", "xyz"));
    EXPECT_TRUE(ZnakiWZbiorze("\xB9\xB3", "\xB9\xB3"));  // bytes above 127 count too
}

TEST(Tekst, WytnijDoCutsUpToTheSeparator) {
    struct Case {
        const char* text;
        const char* sep;
        const char* part;
        const char* rest;
    };
    const Case cases[] = {
        {"ab::cd", "::", "ab", "cd"}, {"abcd", "::", "abcd", ""}, {"::cd", "::", "", "cd"},
        {"ab::", "::", "ab", ""},     {"a;b;c", ";", "a", "b;c"}, {"abc", "", "abc", ""},
    };
    for (const auto& c : cases) {
        // The old content proves that the part is overwritten even when the result is empty, as
        // for "::cd". Without a separator in the text, or with an empty one, the whole text moves
        // into the part.
        std::string text = c.text, part = "old";
        WytnijDo(text, c.sep, part);
        EXPECT_EQ(part, c.part) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
    std::string text = "x|y";
    EXPECT_EQ(WytnijDo(text, "|"), "x");
    std::string part;
    // Only "y" is left now. A last field without a separator still counts, and the call after it
    // fails because the text is used up.
    EXPECT_TRUE(WytnijPole(text, "|", part));
    EXPECT_FALSE(WytnijPole(text, "|", part));
}

TEST(Tekst, NastepneSlowoWalksTheWords) {
    std::string text = " \t jeden  dwa\r\ntrzy ";
    std::string word;
    // Each call removes the word it returns from the front of the text, and the loop ends when
    // none is left.
    std::vector<std::string> words;
    while (NastepneSlowo(text, word)) words.push_back(word);
    // Blanks and tabs separate words but line breaks do not, so the CR LF stays inside the second
    // word.
    EXPECT_EQ(words, (std::vector<std::string>{"jeden", "dwa\r\ntrzy"}));
    EXPECT_EQ(text, "");
}

TEST(Tekst, PoleNrPicksAField) {
    // Two separators in a row enclose an empty field, so in "a||c" the c is field 3. Field 0 and
    // fields past the end are empty.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"a|b|c", 1, "a"}, {"a|b|c", 2, "b"}, {"a|b|c", 3, "c"}, {"a|b|c", 4, ""},  {"a|b|c", 0, ""},
        {"a||c", 2, ""},   {"a||c", 3, "c"},  {"", 1, ""},       {"abc", 1, "abc"}, {"a|", 2, ""},
    };
    for (const auto& [text, n, out] : cases) EXPECT_EQ(PoleNr(text, '|', n), out) << text << " " << n;
    EXPECT_EQ(PoleNr("a::b::c", "::", 2), "b");
}

TEST(Tekst, LiniaNrKnowsEveryLineBreak) {
    const std::tuple<int, const char*, const char*> cases[] = {
        {3, "a\r\nb\rc", "c"}, {1, "a\r\nb\rc", "a"}, {2, "a\r\nb\rc", "b"}, {4, "a\r\nb\rc", ""},
        {2, "a\n\nb", ""},     {3, "a\n\nb", "b"},    {2, "a\n\rb", ""},     {3, "a\n\rb", "b"},
        {2, "a\r\n", ""},      {3, "a\r\n", ""},      {1, "", ""},           {0, "a", ""},
    };
    for (const auto& [n, text, out] : cases) EXPECT_EQ(LiniaNr(n, text), out) << n << " " << text;
}

TEST(Tekst, TrimRemovesBlanksAndControlCharacters) {
    EXPECT_EQ(Trim(" \t\r\na b\x01 "), "a b");
    EXPECT_EQ(TrimLeft(" \ta "), "a ");
    EXPECT_EQ(TrimRight(" a \n"), " a");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("\xB9 "), "\xB9");  // letters above 127 are not blanks
}

}  // namespace
