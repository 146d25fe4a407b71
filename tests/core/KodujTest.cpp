/*
 * Encodes texts into hex digits under a key and decodes them again, over several lengths, keys and
 * minimum sizes. Encoding pads with random digits, so two results for one text differ and only
 * decoding can be compared with the original. The XOR step and the hex helpers are also tested
 * alone, and damaged input must end in one common message.
 */
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Koduj.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

TEST(Koduj, RoundTripsForAnyLengthAndKey) {
    // The explicit length 3 keeps the leading zero byte, which would otherwise end the literal at
    // once.
    const std::string texts[] = {"", "a", "hasło"_cp, std::string(300, 'x'), std::string("\0\xff\x01", 3)};
    for (const std::string key : {"", "jan.kowalski", "K"}) {
        for (const auto& text : texts) {
            for (int minimum : {0, 40, 2 * 20 + 8}) {
                const std::string coded = ZakodujTekst(text, key, minimum);
                EXPECT_GE(coded.size(), static_cast<size_t>(minimum));
                EXPECT_EQ(coded.find_first_not_of("0123456789ABCDEF"), std::string::npos);
                EXPECT_EQ(OdkodujTekst(coded, key), text) << "key " << key << " len " << text.size();
            }
        }
    }
}

TEST(Koduj, PaddingIsRandomAndHidesTheLength) {
    const std::string a = ZakodujTekst("tajne", "user", 48), b = ZakodujTekst("tajne", "user", 48);
    EXPECT_EQ(a.size(), 48u);
    EXPECT_NE(a, b);                              // 30 random digits each
    // At two digits a byte, the 5 letters take 10 digits; with the 8-digit prefix that makes 18,
    // leaving 48 - 18 = 30 for padding.
    EXPECT_EQ(a.substr(0, 18), b.substr(0, 18));  // prefix and password scramble alike
    EXPECT_EQ(OdkodujTekst(b, "user"), "tajne");
}

TEST(Koduj, XorIsItsOwnInverseAndEmptyKeyIsTheDefault) {
    std::string s = "Ala ma kota";
    KodujXor(s, "klucz");
    EXPECT_NE(s, "Ala ma kota");
    KodujXor(s, "klucz");
    EXPECT_EQ(s, "Ala ma kota");

    std::string viaEmpty = "x", viaDefault = "x";
    KodujXor(viaEmpty, "");
    KodujXor(viaDefault, kKluczKodowaniaDomyslny);
    EXPECT_EQ(viaEmpty, viaDefault);

    // The default key is shared state, so it is put back below before other tests can meet it.
    SetDomyslnyKluczKodowania("INNYKLUCZ1");  // the setting overrides the historical value
    std::string viaSetting = "x";
    KodujXor(viaSetting, "");
    EXPECT_NE(viaSetting, viaDefault);
    SetDomyslnyKluczKodowania("");
    EXPECT_EQ(DomyslnyKluczKodowania(), kKluczKodowaniaDomyslny);
}

TEST(Koduj, HexHelpers) {
    EXPECT_EQ(TekstNaHex(std::string("\x00\x1f\xff", 3)), "001FFF");
    EXPECT_EQ(HexNaTekst("001fFF"), std::string("\x00\x1f\xff", 3));
    EXPECT_THROW(HexNaTekst("ABC"), EAbort);
    EXPECT_THROW(HexNaTekst("AG"), EConvertError);
}

TEST(Koduj, BadCodedTextsGiveTheOneMessage) {
    const std::string good = ZakodujTekst("sekret", "anna", 0);
    // In order: an odd number of digits, digits that are not hex, two texts too short, and a good
    // text cut from at least 20 digits to 12.
    const std::string bad[] = {good.substr(1), "ZZ" + good.substr(2), "00", "",
                               ZakodujTekst("sekret", "anna", 0).substr(0, 12)};
    for (const auto& coded : bad) {
        try {
            OdkodujTekst(coded, "anna");
            ADD_FAILURE() << coded;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Błąd w zakodowanym tekście !"_cp);
        }
    }
    // Another key: a wrong text or the message, never a crash.
    for (const std::string key : {"ewa", "", "bardzo-dlugi-klucz-innej-osoby"}) {
        try {
            EXPECT_NE(OdkodujTekst(good, key), "sekret");
        } catch (const Exception&) {}
    }
}

}  // namespace
}  // namespace lurax
