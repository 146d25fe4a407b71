#include "ui/edit/MaskEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace lurax {
namespace {

std::string U8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 128 ? char(c) : '?';
    return out;
}

std::u16string MaskaU16(std::string_view s) { return std::u16string(s.begin(), s.end()); }

// Types `keys` from `caret`: "<" is Backspace, "~" is Delete, every other character is typed.
TMaskEngine Typed(const char* mask, const char* keys, int caret = -1) {
    TMaskEngine m(mask);
    m.SetCursor(caret < 0 ? std::max(m.FirstEditPos(), 0) : caret);
    for (const char* k = keys; *k; ++k) {
        if (*k == '<') m.Backspace();
        else if (*k == '~') m.DeleteKey();
        else m.Input(char16_t(*k));
    }
    return m;
}

struct TypingCase {
    const char* mask;
    const char* keys;
    int caret;
    const char* editText;
    const char* text;
    int caretAfter;
};

TEST(MaskEngine, TypingOverwritesSkipsLiteralsAndRefusesWhatDoesNotFit) {
    const TypingCase cases[] = {
        // Norm symbols: any first character, digits after it, the dashes skipped by the caret.
        {"c999-99-99-99-99;1;_", "k123", -1, "k123-__-__-__-__", "k123-  -  -  -  ", 5},
        {"c999-99-99-99-99;1;_", "K1234567890", -1, "K123-45-67-89-0_", "K123-45-67-89-0 ", 15},
        {"c999-99-99-99-99;1;_", "K12x3", -1, "K123-__-__-__-__", "K123-  -  -  -  ", 5},  // x refused
        // A literal typed where the caret stands on it moves past it.
        {"\\A\\3\\0\\0\\-99-99-99-99;1;_", "12345678", -1, "A300-12-34-56-78", "A300-12-34-56-78", 16},
        {"\\A\\3\\0\\0\\-99-99-99-99;1;_", "A1", 0, "A300-1_-__-__-__", "A300-1 -  -  -  ", 6},
        // A fixed prefix of two literals: typed whole, each letter passes its own literal.
        {">M\\Aaaaa;1;_", "MA241m", 0, "MA241M", "MA241M", 6},
        {">M\\Aaaaa;1;_", "241m", 0, "MA241M", "MA241M", 6},
        // The number layout: sign literal, optional digits, one required digit, the comma.
        {" 99990,00;1;_", "12,5", 4, " ___12,5_", "    12,5 ", 8},
        {"-99990,00;1;_", "7", 5, "-____7,__", "-    7,  ", 7},
        {"#90;1;_", "-5", -1, "-5_", "-5 ", 2},
        {"#90;1;_", "a+", -1, "+__", "+  ", 1},
        // Without saved literals Text holds only the editable positions.
        {"99999 9999;0;_", "123456789", -1, "12345 6789", "123456789", 10},
        {"999-99-999", "12345678", -1, "123-45-678", "123-45-678", 10},
        {"cc99999c;0;_", "AB12345C", -1, "AB12345C", "AB12345C", 8},
        // Case shifts; letters only where letters go.
        {">LL<ll;1;_", "abCD", -1, "ABcd", "ABcd", 4},
        {"LA;1;_", "1z9", -1, "z9", "z9", 2},
        // Backspace and Delete leave blanks and never shift the rest.
        {"999-99-999", "12345<<", -1, "123-__-___", "123-  -   ", 4},
        {"999-99-999", "12345", -1, "123-45-___", "123-45-   ", 7},
        {"999-99-999", "~~", 0, "___-__-___", "   -  -   ", 0},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " <- " + c.keys);
        const TMaskEngine m = Typed(c.mask, c.keys, c.caret);
        EXPECT_EQ(U8(m.EditText()), c.editText);
        EXPECT_EQ(U8(m.Text()), c.text);
        EXPECT_EQ(m.SelStart(), c.caretAfter);
    }
}

TEST(MaskEngine, DeleteAndBackspaceAtTheCaret) {
    TMaskEngine m("999-99-999");
    m.SetEditText(u"123-45-678");
    m.SetCursor(3);  // on the literal: Delete blanks the next editable position
    EXPECT_TRUE(m.DeleteKey());
    EXPECT_EQ(U8(m.EditText()), "123-_5-678");
    EXPECT_EQ(m.SelStart(), 3);
    m.SetCursor(4);  // Backspace over the literal blanks the digit before it
    EXPECT_TRUE(m.Backspace());
    EXPECT_EQ(U8(m.EditText()), "12_-_5-678");
    EXPECT_EQ(m.SelStart(), 2);
    m.SetSel(5, 4);  // a selection is cleared as a whole, literals kept
    EXPECT_TRUE(m.DeleteKey());
    EXPECT_EQ(U8(m.EditText()), "12_-__-__8");
}

TEST(MaskEngine, EditablePositionsAndCaretMoves) {
    TMaskEngine m("\\A\\3\\0\\0\\-99-99-99-99;1;_");
    EXPECT_EQ(m.MaxLength(), 16);
    EXPECT_EQ(m.FirstEditPos(), 5);
    EXPECT_EQ(m.LastEditPos(), 15);
    EXPECT_EQ(m.NextEditPos(7), 8);
    EXPECT_EQ(m.PrevEditPos(7), 6);
    EXPECT_EQ(m.PrevEditPos(4), -1);
    m.SetCursor(6);
    m.CaretRight();
    EXPECT_EQ(m.SelStart(), 8);
    m.CaretLeft();
    EXPECT_EQ(m.SelStart(), 6);
    m.SetCursor(15);
    m.CaretRight();  // past the last editable position
    EXPECT_EQ(m.SelStart(), 16);
    m.SetCursor(5);
    m.CaretLeft();  // nothing editable before: stays
    EXPECT_EQ(m.SelStart(), 5);

    EXPECT_FALSE(TMaskEngine("").IsMasked());
    EXPECT_FALSE(TMaskEngine(";1;_").IsMasked());
    TMaskEngine blanks("99;1;*");
    EXPECT_EQ(U8(blanks.EditText()), "**");
    EXPECT_FALSE(TMaskEngine("99;0").SaveLiterals());
}

TEST(MaskEngine, ValidateGivesTheFirstBadPosition) {
    struct Case {
        const char* mask;
        const char* editText;
        int bad;
    };
    const Case cases[] = {
        {"c999-99-99-99-99;1;_", "________________", -1},  // all optional
        {" 99990,00;1;_", " ___12,50", -1},
        {" 99990,00;1;_", " ___12,5_", 8},   // a required decimal left blank
        {" 99990,00;1;_", " _____,00", 5},   // the required units digit
        {"-99990,00;1;_", "-1_3_0,00", -1},  // optional digits may hold blanks
        {"999-99-999", "12a-45-678", 2},     // a character of the wrong kind
        {"LL;1;_", "A_", 1},
        {"CC;1;_", "A ", 1},  // a space is a blank: refused where required
        {"\\A\\3\\0\\0\\-99-99-99-99;1;_", "A300-12-34-56-78", -1},
        {"99999 9999;0;_", "12345 6789", -1},
        {"cc99999c;0;_", "AB12x45C", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " / " + c.editText);
        TMaskEngine m(c.mask);
        m.SetEditText(MaskaU16(c.editText));
        EXPECT_EQ(m.Validate(), c.bad);
    }
}

TEST(MaskEngine, PasteGoesThroughTheMaskAndTextSettersKeepLiterals) {
    TMaskEngine m("999-99-999");
    EXPECT_TRUE(m.Paste(u"12a3-4\n56789"));
    EXPECT_EQ(U8(m.EditText()), "123-45-678");
    EXPECT_EQ(m.SelStart(), 10);

    TMaskEngine noLiterals("99999 9999;0;_");
    noLiterals.SetText(u"12345678");
    EXPECT_EQ(U8(noLiterals.EditText()), "12345 678_");
    EXPECT_EQ(U8(noLiterals.Text()), "12345678 ");

    TMaskEngine literals("999-99-999");
    literals.SetText(u"1x3 45 6");  // literal positions keep the mask's literals
    EXPECT_EQ(U8(literals.EditText()), "1x3-45-6__");
    EXPECT_EQ(literals.Validate(), 1);

    // Another literal at the same place keeps what was typed (the number's sign).
    TMaskEngine sign(" 99990,00;1;_");
    sign.SetEditText(u" ___12,50");
    sign.SetMaskKeepText("-99990,00;1;_");
    EXPECT_EQ(U8(sign.EditText()), "-___12,50");
}

TEST(MaskEngine, PolishLettersAndCase) {
    EXPECT_TRUE(MaskIsLetter(u'ż'));
    EXPECT_TRUE(MaskIsLetter(u'Ł'));
    EXPECT_FALSE(MaskIsLetter(u'×'));
    EXPECT_FALSE(MaskIsLetter(u'5'));
    const std::u16string lower = u"ąćęłńóśźżé", upper = u"ĄĆĘŁŃÓŚŹŻÉ";
    for (size_t i = 0; i < lower.size(); ++i) {
        EXPECT_EQ(MaskUpper(lower[i]), upper[i]) << i;
        EXPECT_EQ(MaskLower(upper[i]), lower[i]) << i;
    }
    TMaskEngine m(">LLL;1;_");
    m.Input(u'ż');
    m.Input(u'ó');
    m.Input(u'ł');
    EXPECT_EQ(m.EditText(), u"ŻÓŁ");
}

}  // namespace
}  // namespace lurax
