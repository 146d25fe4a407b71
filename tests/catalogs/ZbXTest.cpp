// The shared norm routines, the extended modes of the norm names and the pure parts of the
// ATH symbol mapping (spelling rewrites, ranges, mapping of own values).
#include "catalogs/zbNazNorm2.h"
#include "catalogs/zbWyk.h"
#include "catalogs/zb_x.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// Compares tables of inputs with expected results, using plain tests without the service fixture.
// It covers rounding, symbol forms and letter coding, then the mode changes of TZbNazNorm. The ATH
// checks take the mapping in pieces: PoprawPisownie normalises a spelling, PasujeZakres finds the
// offset of a value in a range, and Mapuj turns such an offset into a value of another range.
// TZbNazNorm keeps state between mode changes, so the order of calls matters there.
TEST(ZbXTest, RoundingWithTheMargin) {
    struct {
        Extended value, step, expected;
    } cases[] = {
        {1.005L, 0.01L, 1.01L},  // the binary error of a decimal half still rounds up
        {2.5L, 1, 3},           {-2.5L, 1, -3},  {2.49L, 1, 2},
        {-2.49L, 1, -2},        {7.3L, 0, 7.3L},  // no step: nothing to round to (and no division by zero)
        {1234, 50, 1250},
    };
    // Halves go away from zero, so -2.5 with step 1 becomes -3. With step 50 the value 1234 is
    // 24.68 steps, which rounds to 25 steps, or 1250.
    for (const auto& c : cases) {
        Extended v = c.value;
        ZaokraglijX(v, c.step);
        EXPECT_TRUE(RowneX(v, c.expected)) << static_cast<double>(c.value) << " / " << static_cast<double>(c.step);
    }
    struct {
        Extended x, expected;
    } sizes[] = {{1234.5L, 1230}, {9.999L, 10}, {56.78L, 56.8L}, {123.4L, 123}, {12345, 12300}, {0.004L, 0}};
    // Larger values keep three significant digits, as in 1234.5 to 1230 and 56.78 to 56.8, but
    // 0.004 drops to 0 instead of keeping its digit.
    for (const auto& c : sizes) EXPECT_TRUE(RowneX(ZaokraglijWielkosc(c.x), c.expected)) << static_cast<double>(c.x);

    // The tolerance near 1 lies between 9e-7 and 2e-6, wide enough to absorb binary noise in the
    // comparisons above.
    EXPECT_TRUE(RowneX(1, 1 + 9e-7L));
    EXPECT_FALSE(RowneX(1, 1 + 2e-6L));
    Extended sum = 1.5L;
    DodajX(sum, 2.25L);
    EXPECT_EQ(sum, 3.75L);
}

TEST(ZbXTest, SymbolFormsAndTexts) {
    // The key moves the eleventh character in front of the ninth and tenth: 02010501, 03, a
    // becomes 02010501, a, 03. Without an eleventh character the key stops after the first eight,
    // so the next two inputs give the same result.
    EXPECT_EQ(SymbolNaKluczX("0201050103a"), "02010501a03");
    EXPECT_EQ(SymbolNaKluczX("0201050103"), "02010501");
    EXPECT_EQ(SymbolNaKluczX("020105010"), "02010501");
    // Whatever follows the eleventh character stays at the end and trailing blanks go: 02010501,
    // 1, 03, 0+.
    EXPECT_EQ(SymbolNaKluczX("020105010310+  "), "020105011030+");
    EXPECT_EQ(SymbolZKreskamiX("020201030100+"), "0202-01-03-01-00+");
    EXPECT_EQ(SymbolBezKresekX("0202-01-03-01-00+"), "020201030100+");

    // Empty text yields a blank, so a caller can test the first character without checking the
    // length.
    EXPECT_EQ(PierwszyZnakX(""), ' ');
    EXPECT_EQ(PierwszyZnakX("KNR"), 'K');
    EXPECT_EQ(DopelnijX("ab", 4), "ab  ");
    EXPECT_EQ(DopelnijX("abcdef", 4), "abcd");
    EXPECT_EQ(ZamienZnakX("a.b.c", '.', '-'), "a-b-c");
    // The two tables pair up by position, a with x and b with y; a character missing from the
    // first table, here c, passes unchanged.
    EXPECT_EQ(ZamienZnakiTabela("abcab", "ab", "xy"), "xycxy");
}

TEST(ZbXTest, LetterCodeIsTheProgramsOwn) {
    const std::string letters = "ąćęłńóśźżĄĆĘŁŃÓŚŹŻÝřŮ"_cp;
    const std::string coded = NaKodLiter(letters + " Zwykły tekst 12"_cp);
    EXPECT_EQ(coded, NaKodWewn(letters + " Zwykły tekst 12"_cp));
    // Only the accented prefix is compared, so a coding that left these letters alone would fail
    // here even though the round trip below would still succeed.
    EXPECT_NE(coded.substr(0, letters.size()), letters);
    EXPECT_EQ(ZKoduWewn(coded), letters + " Zwykły tekst 12"_cp);
}

// The level mode and the condition each extended mode sends (the blanks are the system's).
TEST(ZbXTest, ExtendedModesChooseLevelAndCondition) {
    struct {
        int mode, level;
        const char* condition;
    } cases[] = {
        {20005, 10000, "TYP_REKORDU IN ('K')"},
        {20014, 10001, "TYP_REKORDU IN ('R')  AND NORMAS='T'"},
        {20018, 10001, "TYP_REKORDU IN ('R') AND NORMA='T'"},
        {20008, 10005, "1=1"},
        {20009, 10000, "TYP_REKORDU IN ('K') AND NAZNORM2.SYMBOL LIKE 'A%'"},
        {20026, 10001, "TYP_REKORDU IN ('K','R') AND NAZNORM2.SYMBOL NOT LIKE 'A%'"},
        {20015, 10002, "TYP_REKORDU IN ('T','W') AND NORMAS='T'"},
        {20021, 10003, "TYP_REKORDU IN ('T') AND NORMA='T'"},
        {20013, 10000, "TYP_REKORDU IN ('K') AND NORMAS='T'"},
        {20016, 10004, "TYP_REKORDU IN ('L','O') AND NORMAS='T'"},
        {20024, 10006, "TYP_REKORDU IN ('L','O') AND NORMA='T'"},
        {20023, 10005, "TYP_REKORDU IN ('O') AND NORMA='T'"},
        {20012, 10005, "NAZNORM2.SYMBOL LIKE 'A%'"},
        {20020, -1, ""},  // a gap in the range: no level, no condition
    };
    for (const auto& c : cases) {
        // Each row gets a fresh object because ZmienTryb leaves its extended mode behind, and a
        // shared one could carry it into the next row.
        TZbNazNorm n;
        n.ZmienTryb(c.mode, "");
        EXPECT_EQ(n.ZbiorTryb(), c.level) << c.mode;
        EXPECT_EQ(n.TrybRozszerzony(), c.mode);
        EXPECT_EQ(n.IndexFilter(), c.condition) << c.mode;
        EXPECT_EQ(n.NazwaIndeksu(), "XSYMB");
    }
    // A plain level mode keeps the view group of the last extended one.
    TZbNazNorm n;
    n.ZmienTryb(20027, "");
    n.ZmienTryb(TZbNorm::kKolumny, "");
    EXPECT_EQ(n.TrybRozszerzony(), 20027);
    EXPECT_EQ(n.IndexFilter(), "NAZNORM2.SYMBOL NOT LIKE 'A%'");
}

TEST(ZbXTest, AthSpellingsOfCatalogues) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"KNNR 00-01 0101-01", "KNNR 1 0101-01"},    {"KNNR 00-12 0101-01", "KNNR 12 0101-01"},
        {"KNR 02-02 0101-01", "KNR 2-02 0101-01"},   {"KNR 0202-0101-01", "KNR 2-02 0101-01"},
        {"knr 0202-0101-01", "KNR 2-02 0101-01"},    {"KNR 1202-0101-01", "KNR 12-02 0101-01"},
        {"KNP NP04-0101-01", "KNP 04 0101-01"},      {"XYZ 0202-0101-01", "XYZ 0202-0101-01"},
        {"KNNR N001-0101-01", "KNNR 1 0101-01"},     {"KSNR S012-0101-01", "KSNR 12 0101-01"},
        {"  KNR 2-02 0101-01 ", "KNR 2-02 0101-01"},
    };
    // Leading zeros of the catalogue number go, and a four-digit KNR code is split before its last
    // two digits: 0202 becomes 2-02, 1202 becomes 12-02. KNP keeps its zero in 04, and an unknown
    // prefix such as XYZ leaves the text as it was.
    for (const auto& c : cases) EXPECT_EQ(TZbWykAth::PoprawPisownie(c.in), c.out) << c.in;
}

TEST(ZbXTest, AthRangesAndMapping) {
    int offset = -1;
    // The offset counts from zero at the start of the range: 117 - 101 = 16.
    EXPECT_TRUE(TZbWykAth::PasujeZakres("0101-0150", "0117", offset));
    EXPECT_EQ(offset, 16);
    EXPECT_FALSE(TZbWykAth::PasujeZakres("0101-0150", "0151", offset));
    EXPECT_TRUE(TZbWykAth::PasujeZakres("01-50", "1", offset));  // padded on the left
    EXPECT_EQ(offset, 0);
    // A pattern without a dash is a range of one value.
    EXPECT_TRUE(TZbWykAth::PasujeZakres("0101", "0101", offset));
    EXPECT_FALSE(TZbWykAth::PasujeZakres("0101", "0102", offset));
    offset = 7;
    EXPECT_TRUE(TZbWykAth::PasujeZakres("A-C", "B", offset));  // no numbers: offset unchanged
    EXPECT_EQ(offset, 7);

    // An empty target lets the source value through, and a single target value replaces it
    // whatever the offset.
    EXPECT_EQ(TZbWykAth::Mapuj("", "17", 5), "17");
    EXPECT_EQ(TZbWykAth::Mapuj("03", "17", 5), "03");
    // For a range the offset decides, not the source value: 1 + 16 gives 17, while offset 0 below
    // gives 01 for the same source.
    EXPECT_EQ(TZbWykAth::Mapuj("01-50", "17", 16), "17");
    EXPECT_EQ(TZbWykAth::Mapuj("01-50", "17", 0), "01");
    // The range holds ten values, so offset 12 counts as 2 and 1 + 2 gives 03.
    EXPECT_EQ(TZbWykAth::Mapuj("01-10", "17", 12), "03");  // wraps within the range
    // The result is padded to the width of the range bounds, and 16 is the offset found for 0117
    // above, so equal ranges map a value to itself.
    EXPECT_EQ(TZbWykAth::Mapuj("0101-0150", "0117", 16), "0117");
}

}  // namespace
}  // namespace lurax
