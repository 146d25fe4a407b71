// The formula encoder: token bytes for each construct, and every error text.
#include "exchange/xls/EncodeFormula.h"
#include "support/Regres.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace lurax;

namespace {

// An encoder as the workbook writer sets it up: ";" between arguments, one sheet "Arkusz",
// unknown functions become external names 0, 1, ...
struct TEncoder {
    // The callbacks set in the constructor stay on this object, so every Encode of one TEncoder
    // sees the same names and sheets.
    TEncodeFormula e;
    // Holds each name in the order the encoder asked for it; its index is the number handed back.
    std::vector<std::string> externs;
    // The extern callback captures this, so a copied TEncoder would still add names to the list of
    // the one it was copied from. The tests use each one in place.
    TEncoder() {
        e.ArgSeparator = ';';
        e.OnExternFunction = [this](std::string_view n) {
            externs.emplace_back(n);
            return static_cast<int>(externs.size()) - 1;
        };
        e.OnDefinedName = [](std::string_view) { return -1; };
        // Sheet 2 comes back as the pair 02 00 02 00 in the Arkusz! cases, as first and last
        // sheet; -1 means unknown and ends in the "Unknown Sheet" error.
        e.OnSheetName = [](std::string_view n) { return n == "Arkusz" ? 2 : -1; };
    }
    // Gives the written bytes as upper-case hex pairs with one blank between them, the form used
    // in kCases. A negative result from Encode leaves the string empty, and an EFormulaError
    // passes through to the caller.
    std::string Hex(const std::string& formula, int capacity = 2058) {
        std::vector<std::uint8_t> buf(static_cast<size_t>(capacity));
        const int n = e.Encode(formula, buf.data(), capacity);
        std::string s;
        // Room for a blank, two digits and the closing zero.
        char b[4];
        for (int i = 0; i < n; ++i)
            std::snprintf(b, sizeof b, i ? " %02X" : "%02X", buf[static_cast<size_t>(i)]), s += b;
        return s;
    }
    // Turns the exception into its text, so a test can compare it. Only EFormulaError is caught;
    // any other exception fails the test.
    std::string Error(const std::string& formula, int capacity = 2058) {
        try {
            Hex(formula, capacity);
        } catch (const EFormulaError& x) {
            return x.Message();
        }
        return "(no error)";
    }
};

struct TCase {
    const char* formula;
    const char* tokens;
};

// Operands come before their operator, and numbers are stored low byte first. In a reference the
// top two bits of the row word mark a relative row (80) and a relative column (40): GZ16384 has
// row 16383 = 3FFF, with both bits FFFF, and column 207 = CF. Whole numbers up to 32767 take the
// short 1E token, 32768 already needs the eight-byte 1F. ROUND has a fixed number of arguments and
// gets 41 with its number; SUM gets 42 with the count first.
const TCase kCases[] = {
    {"1-2-3", "1E 01 00 1E 02 00 04 1E 03 00 04"},  // left to right: (1-2)-3
    {"2^3^2", "1E 02 00 1E 03 00 07 1E 02 00 07"},
    {"1+2*3", "1E 01 00 1E 02 00 1E 03 00 05 03"},
    {"(1+2)*3", "1E 01 00 1E 02 00 03 15 1E 03 00 05"},
    {"-2^2", "1E 02 00 13 1E 02 00 07"},  // the sign binds tighter than ^
    {"1+2=3", "1E 01 00 1E 02 00 03 1E 03 00 0B"},
    {"A1<>B1", "44 00 C0 00 44 00 C0 01 0E"},
    {"A1<=B1", "44 00 C0 00 44 00 C0 01 0A"},
    {"A1>=B1", "44 00 C0 00 44 00 C0 01 0C"},
    {"\"a\"&\"b\"", "17 01 61 17 01 62 08"},
    {"SUM(A1:B2;C3)", "25 00 C0 01 C0 00 01 44 02 C0 02 42 02 04 00"},
    {"ROUND(A1;2)", "44 00 C0 00 1E 02 00 41 1B 00"},
    {"round( A1 ;2)", "44 00 C0 00 1E 02 00 41 1B 00"},
    {"RAND()", "41 3F 00"},
    {"IF(A1>1;\"x\";\"y\")", "44 00 C0 00 1E 01 00 0D 17 01 78 17 01 79 42 03 01 00"},
    {"$A$1", "44 00 00 00"},
    {"A$1", "44 00 40 00"},
    {"$A1", "44 00 80 00"},
    {"GZ16384", "44 FF FF CF"},
    {"12,5", "1F 00 00 00 00 00 00 29 40"},
    {"32767", "1E FF 7F"},
    {"32768", "1F 00 00 00 00 00 00 E0 40"},
    {"1E3", "1E E8 03"},
    {"#N/A", "1C 2A"},
    {"#DIV/0!", "1C 07"},
    {"#NULL!", "1C 00"},
    {"true", "1D 01"},
    {"FALSE", "1D 00"},
    {"Arkusz!B2", "5A FF FF 00 00 00 00 00 00 00 00 02 00 02 00 01 C0 01"},
    {"Arkusz!A1:B2", "5B FF FF 00 00 00 00 00 00 00 00 02 00 02 00 00 C0 01 C0 00 01"},
    {"SZACUJ(1)", "39 01 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 1E 01 00 42 02 FF 00"},
    {"  ", ""},
};

}  // namespace

TEST(FormulaEncoder, TokensForEachConstruct) {
    for (const TCase& c : kCases) {
        TEncoder enc;
        EXPECT_EQ(enc.Hex(c.formula), c.tokens) << c.formula;
    }
}

// The third call repeats the first name in lower case and is still reported again, so the encoder
// doesn't merge equal names; a callback that wants one entry per name has to look it up itself.
TEST(FormulaEncoder, ExternalFunctionsGetTheirListPosition) {
    TEncoder enc;
    enc.Hex("MOJA(1)+TWOJA(2;3)+moja(4)");
    EXPECT_EQ(enc.externs, (std::vector<std::string>{"MOJA", "TWOJA", "MOJA"}));  // names upper-cased
}

TEST(FormulaEncoder, ErrorTexts) {
    // The messages are compared whole, so changing even one letter of a text in the encoder fails
    // here. HA1 is refused although its column, 208, would fit the token's single byte: GZ is the
    // last column taken as a reference, and what lies beyond it is looked up as a name.
    const struct {
        const char* formula;
        const char* message;
    } kErrors[] = {
        {"\"abc", "Missing right quote"},
        {"X 1", "Invalid symbol \"X\" in formula \"X 1\""},
        {"Arkusz!X", "Invalid reference \"Arkusz!X\""},
        {"1+%", "Invalid character \"%\" in formula \"1+%\""},
        {"SUM(1", "Right paranthese is missing \"SUM(1\""},
        {"(1+2", "Right paranthese is missing \"(1+2\""},
        {"ROUND(A1)", "To few arguments to function \"ROUND\""},
        {"ROUND(A1;2;3)", "To many arguments to function \"ROUND\""},
        {"HA1", "Unknown Name \"HA1\" in function \"HA1\""},
        {"1,2,3", "Invalid number \"1,2,3\" in function \"1,2,3\""},
        {"#XYZ", "Unknown error value \"#XYZ\" in formula \"#XYZ\""},
        {"Inny!A1", "Unknown Sheet \"Inny\" in formula \"Inny!A1\""},
        {"ROUND(a1;2)", "Unknown Name \"a1\" in function \"ROUND(a1;2)\""},  // lower case is no reference
        {"A0+1", "Unknown Name \"A0\" in function \"A0+1\""},                // row 0 is no reference
        {"A16385", "Unknown Name \"A16385\" in function \"A16385\""},        // beyond the 14-bit row field
        {"1+", "Invalid symbol \"\" in formula \"1+\""},
    };
    for (const auto& c : kErrors) {
        TEncoder enc;
        EXPECT_EQ(enc.Error(c.formula), c.message) << c.formula;
    }
    // With the callback set, every unknown function is accepted as external, so this error can
    // only be reached without it.
    TEncoder noExterns;
    noExterns.e.OnExternFunction = nullptr;
    EXPECT_EQ(noExterns.Error("FOO(1)"), "Unknown function \"FOO\" in formula");
}

TEST(FormulaEncoder, ArgumentCountsFollowTheTable) {
    // One encoder serves all four formulas, so the last line also shows that an Encode that threw
    // doesn't disturb the next one.
    TEncoder enc;
    std::string args30 = "1";
    // Starts from one argument and adds 29, which makes 30, the most SUM takes here; the ";1"
    // added below is the 31st.
    for (int i = 1; i < 30; ++i) args30 += ";1";
    EXPECT_NE(enc.Hex("SUM(" + args30 + ")"), "");
    EXPECT_EQ(enc.Error("SUM(" + args30 + ";1)"), "To many arguments to function \"SUM\"");
    EXPECT_EQ(enc.Error("PI(1)"), "To many arguments to function \"PI\"");
    EXPECT_EQ(enc.Hex("PI()"), "41 13 00");
}

TEST(FormulaEncoder, StringsUpTo255Characters) {
    TEncoder enc;
    const std::string s255(255, 'x');
    // The length is a single byte, FF for 255, so a string of 256 can't be stored. For that one
    // any error text will do.
    EXPECT_EQ(enc.Hex("\"" + s255 + "\"").substr(0, 5), "17 FF");
    EXPECT_NE(enc.Error("\"" + s255 + "x\""), "(no error)");
}

TEST(FormulaEncoder, NeverWritesPastTheCapacity) {
    // The formula needs 3+3+1+3+1 = 11 bytes. Capacities 0 and 1 stop at the first number, 5 at
    // the second, 6 at the first plus and 8 at the third number.
    for (int capacity : {0, 1, 5, 6, 8}) {
        TEncoder enc;
        // Eight guard bytes follow the capacity; they also keep the pointer valid when the
        // capacity is 0.
        std::vector<std::uint8_t> buf(static_cast<size_t>(capacity) + 8, 0xAA);
        std::string message;
        try {
            enc.e.Encode("1+2+3", buf.data(), capacity);
        } catch (const EFormulaError& x) {
            message = x.Message();
        }
        EXPECT_EQ(message, "Formula buffer owerflow") << capacity;
        for (size_t i = static_cast<size_t>(capacity); i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xAA) << capacity;
    }
    TEncoder enc;
    // An exact fit must still pass.
    EXPECT_EQ(enc.Hex("1+2+3", 11), "1E 01 00 1E 02 00 03 1E 03 00 03");
    // A null buffer is answered with -1, not with an exception.
    EXPECT_EQ(enc.e.Encode("1", nullptr, 10), -1);
}

// The fuzzer's kept inputs: the first byte sets the capacity, the rest is the formula. Each may be
// refused with its error, but none writes past the capacity.
TEST(FormulaEncoder, KeptFuzzInputsStayWithinTheirCapacity) {
    const auto pliki = test::PlikiRegresji("formula");
    // Without any files the loop below would pass and check nothing.
    ASSERT_FALSE(pliki.empty());
    for (const auto& plik : pliki) {
        const std::string dane = TrescPliku(plik);
        ASSERT_FALSE(dane.empty()) << plik;
        // The cast keeps bytes from 80 up from turning negative where char is signed. The capacity
        // runs from 1 to 255*8+1 = 2041.
        const int capacity = static_cast<std::uint8_t>(dane[0]) * 8 + 1;
        TEncoder enc;
        std::vector<std::uint8_t> buf(static_cast<size_t>(capacity) + 16, 0xA5);
        try {
            const int n = enc.e.Encode(dane.substr(1), buf.data(), capacity);
            EXPECT_TRUE(n >= 0 && n <= capacity) << plik;
        } catch (const EFormulaError&) {}
        // Checked after a refusal too, since bytes may have been written before the error.
        for (size_t i = static_cast<size_t>(capacity); i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xA5) << plik;
    }
}
