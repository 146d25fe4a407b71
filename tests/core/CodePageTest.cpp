/*
 * Converts text between UTF-8 and three single-byte code pages and compares the bytes. A round
 * trip alone would also pass with a wrong but reversible table, so fixed hex strings pin the
 * letters' positions. The last test covers the literal suffixes, whose cp1250 result ToUtf8 reads
 * back.
 */
#include "core/CpLiteral.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace lurax;

TEST(CodePage, EveryByteSurvivesARoundTripThroughUtf8) {
    for (auto cp : {CodePage::Cp1250, CodePage::Cp1257, CodePage::Cp852}) {
        std::string all;
        for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
        EXPECT_EQ(FromUtf8(ToUtf8(all, cp), cp), all);
    }
}

TEST(CodePage, PolishLettersSitWhereEachCodePagePutsThem) {
    // ą ł ż Ś in cp1250, cp852 and cp1257
    EXPECT_EQ(FromUtf8("ąłżŚ", CodePage::Cp1250), "\xB9\xB3\xBF\x8C");
    EXPECT_EQ(FromUtf8("ąłżŚ", CodePage::Cp852), "\xA5\x88\xBE\x97");
    EXPECT_EQ(FromUtf8("ąłżŚ", CodePage::Cp1257), "\xE0\xF9\xFD\xDA");
    EXPECT_EQ(Recode("\xB9\xB3\xBF\x8C", CodePage::Cp1250, CodePage::Cp852), "\xA5\x88\xBE\x97");
}

TEST(CodePage, MissingCharactersAndBrokenUtf8BecomeTheReplacement) {
    EXPECT_EQ(FromUtf8("a€b", CodePage::Cp852), "a?b");
    EXPECT_EQ(FromUtf8("a\xC5", CodePage::Cp1250), "a?");
    EXPECT_EQ(FromUtf8("\xFF"
                       "x",
                       CodePage::Cp1250, '_'),
              "_x");
}

TEST(CpLiteral, PolishLiteralsBecomeCp1250AtCompileTime) {
    // The literal is split because d is a hex digit: joined, \xB9d would be one escape too large
    // for a char.
    static_assert("Błąd"_cpv == std::string_view("B\xB3\xB9"
                                                 "d"));
    std::string s = "Zbyt dużo uruchomionych kopii programu"_cp;
    EXPECT_EQ(ToUtf8(s), "Zbyt dużo uruchomionych kopii programu");
    EXPECT_EQ(""_cp, "");
}
