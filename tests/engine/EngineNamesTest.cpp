/*
 * Pins down the small functions that turn stored kinds, markers, component sets and quantities
 * into letters, symbols and display texts, and some of them back again. Part of them return their
 * result, while others write into a string passed in and leave it alone for certain unknown
 * values, so some expectations repeat the previous text. Texts with Polish letters pass through
 * _cp before they are compared.
 */
#include "engine/Wermat2_Ext.h"

#include "core/CpLiteral.h"

#include <gtest/gtest.h>

using namespace lurax;

// The value 3 writes a text and the unknown 5 leaves it in place, so the second expectation
// repeats the first. Clearing the argument on unknown input would break this.
TEST(EngineNames, KindsAndPrintTypesLeaveTextForUnknownValues) {
    std::string t = "x";
    NazwaTypuKosztorysu(3, t);
    EXPECT_EQ(t, "Tradycyjny bez KZ");
    NazwaTypuKosztorysu(5, t);
    EXPECT_EQ(t, "Tradycyjny bez KZ");
    NazwaTypuKalkulacji(0, t);
    EXPECT_EQ(t, "Pełny"_cp);
    NazwaTypuKalkulacji(-1, t);
    EXPECT_EQ(t, "Pełny"_cp);
}

TEST(EngineNames, PrintoutElements) {
    EXPECT_EQ(NazwaElementuWydruku(3, true), "Kosztorys ślepy"_cp);
    EXPECT_EQ(NazwaElementuWydruku(3, false), "Kalkulacja");
    EXPECT_EQ(NazwaElementuWydruku(2, true), "Spis działów"_cp);
    EXPECT_EQ(NazwaElementuWydruku(1, true), "Strona tytułowa"_cp);
    EXPECT_EQ(NazwaElementuWydruku(11, false), "Załącznik 3"_cp);
    EXPECT_EQ(NazwaElementuWydruku(12, false), "");
    EXPECT_EQ(NazwaElementuWydruku(0, true), "");
}

TEST(EngineNames, KindLettersBothWays) {
    EXPECT_EQ(ZnakTypu(0), ' ');
    EXPECT_EQ(ZnakTypu(2 | 0x80), 'M');  // only the low 7 bits carry the kind
    // A kind without a letter gives NUL, not the blank of kind 0, so the two can be told apart.
    EXPECT_EQ(ZnakTypu(3), '\0');
    // Three letters fold into one kind, so the kind alone cannot give back the letter.
    for (char c : std::string("JSZ")) EXPECT_EQ(TypZeZnaku(c), kTypSprzet);
    EXPECT_EQ(TypZeZnaku('M'), kTypMaterial);
    EXPECT_EQ(TypZeZnaku('R'), kTypRobocizna);
    // A blank letter alone means a norm; here the symbol refines it, "A3001-0101" to kTypWykop and
    // "A0102" to kTypScalona.
    EXPECT_EQ(TypZeZnakuISymbolu(' ', "A3001-0101"), kTypWykop);
    EXPECT_EQ(TypZeZnakuISymbolu(' ', "A0102"), kTypScalona);
    EXPECT_EQ(TypZeZnakuISymbolu(' ', "KNR 2-02"), kTypNorma);
    EXPECT_EQ(TypZeZnaku(' '), kTypNorma);
}

TEST(EngineNames, MarkersRoundTrip) {
    for (int m = 0; m <= 4; ++m) EXPECT_EQ(WMZeZnaku(ZnakWM(m)), m);
    EXPECT_EQ(ZnakWM(5), ' ');
    EXPECT_EQ(ZnakMatInw(true), '$');
    EXPECT_EQ(ZnakZamrozona(false), ' ');
    std::string t;
    OpisTypuMaterPom(2, t);
    EXPECT_EQ(t, "%M");
    OpisTypuMaterPom(7, t);
    EXPECT_EQ(t, "");
}

TEST(EngineNames, ComponentSetTexts) {
    // The set is a bit mask: 5 = 1 + 4 names two components joined by "+", and 63, with the six
    // low bits set, has a text of its own.
    EXPECT_EQ(OpisOdCzego(5, false), "od R+T");
    EXPECT_EQ(OpisOdCzego(63, true), "OD CAŁOŚCI"_cp);
    EXPECT_EQ(OpisOdCzego(63, false), "od całości"_cp);
    EXPECT_EQ(OpisOdCzego(0, false), "");
    EXPECT_EQ(OpisOdCzego(kOdS | kOdKo | kOdZ, true), "OD S+Ko+Z");
    // 64 + 9 = 73 loses the bit above the six components and leaves 9.
    EXPECT_EQ(OdCzegoZLiczby(64 + 9), 9);
    EXPECT_EQ(OdCzegoZFlag(true, false, true, false, false, true), kOdR | kOdKz | kOdZ);
}

TEST(EngineNames, NormalisedSymbols) {
    // Each kind has its own width: 8 for materials, 6 for equipment, 17 for norms, and labour
    // becomes "999". Leading blanks go and the rest is padded, so "  123" becomes "123" plus five
    // blanks. Kinds 3 and 7 pass through untouched.
    struct Case {
        int typ;
        const char* wejscie;
        const char* wynik;
        bool pelny;
    } cases[] = {
        {kTypMaterial, "  123", "123     ", true},
        {kTypMaterial, "", "        ", false},
        {kTypMaterial, "1234567+", "1234567+", true},
        {kTypMaterial, "12345678X", "1234567 ", true},  // cut; last position blank unless "+"
        {kTypSprzet, " 4801", "4801  ", true},
        {kTypSprzet, "12345+", "12345+", true},
        {kTypRobocizna, "abc", "999", true},
        {kTypNorma, "KNR 2-02", "KNR 2-02         ", false},
        {kTypNorma, "KNR-0202-0101-01", "KNR-0202-0101-01 ", true},
        {3, "  x", "  x", true},
        {7, "", "", true},
    };
    for (const auto& c : cases) {
        std::string s = c.wejscie;
        EXPECT_EQ(NormalizujSymbol(c.typ, s), c.pelny) << c.wejscie;
        EXPECT_EQ(s, c.wynik) << c.wejscie;
    }
}

TEST(EngineNames, SymbolsWithoutIndex) {
    // The last argument narrows the rule: "0000099 " counts as having no index only when it is
    // false, but an all-zero or too short number counts with true as well.
    EXPECT_TRUE(SymbolBezIndeksu(kTypMaterial, "0000099 ", false));
    EXPECT_FALSE(SymbolBezIndeksu(kTypMaterial, "0000099 ", true));
    EXPECT_TRUE(SymbolBezIndeksu(kTypMaterial, "0000000 ", true));
    EXPECT_TRUE(SymbolBezIndeksu(kTypMaterial, "123456  ", true));
    EXPECT_FALSE(SymbolBezIndeksu(kTypMaterial, "1234567 ", false));
    EXPECT_TRUE(SymbolBezIndeksu(kTypSprzet, "00099 ", false));
    EXPECT_FALSE(SymbolBezIndeksu(kTypSprzet, "00099 ", true));
    EXPECT_TRUE(SymbolBezIndeksu(kTypSprzet, "1234  ", true));
    EXPECT_FALSE(SymbolBezIndeksu(kTypRobocizna, "", true));
    EXPECT_TRUE(JestSymbolemRusztowania(kTypSprzet, "48011 "));
    EXPECT_FALSE(JestSymbolemRusztowania(kTypMaterial, "48011   "));
}

TEST(EngineNames, SeverityAndMissingMarker) {
    EXPECT_EQ(KategoriaBledu(2), 4);
    for (int k : {3, 7, 13, 23, 25}) EXPECT_EQ(KategoriaBledu(k), 3);
    EXPECT_EQ(KategoriaBledu(6), 2);
    EXPECT_EQ(KategoriaBledu(8), 2);
    EXPECT_EQ(KategoriaBledu(1), 1);
    EXPECT_EQ(KategoriaBledu(99), 1);
    // The literal is split because a hex escape takes as many hex digits as follow, and the "Ce"
    // of "Cement" would be read as part of it.
    EXPECT_TRUE(
        BrakWZbiorze("\x01"
                     "Cement"));
    EXPECT_FALSE(BrakWZbiorze(""));
    EXPECT_EQ(UsunZnacznikBraku("\x01"
                                "Cement"),
              "Cement");
    EXPECT_EQ(UsunZnacznikBraku("Cement"), "Cement");
}

TEST(EngineNames, ErrorClasses) {
    EXPECT_THROW(throw EWermatReadError("Plik jest uszkodzony !"), EReadError);
    EXPECT_THROW(throw EWermatError("x"), Exception);
}

TEST(EngineNames, QuantityAndPriceTextsByUnitType) {
    std::string t = "x";
    TekstIlosciJM(0, t, 1.23456L);
    EXPECT_EQ(t, "1,235");
    TekstIlosciJM(1, t, 1.23456L);
    EXPECT_EQ(t, "1,23456");
    TekstCenyJM(0, t, 2.5L);
    EXPECT_EQ(t, "2,50");
    TekstCenyJM(1, t, 2.5L);
    EXPECT_EQ(t, "2,5000");
    // Unit type 2 is unknown here, so the text of the previous call stays.
    TekstCenyJM(2, t, 9.0L);
    EXPECT_EQ(t, "2,5000");
}
