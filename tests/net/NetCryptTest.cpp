// The login cipher: key checks, block cutting, exact arithmetic and the round trip through
// the private exponent (as the service deciphers).
#include "net/netcrypt.h"

#include "core/Exceptions.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// Builds key texts by hand and runs TNetCrypt through key loading, enciphering and deciphering. A
// client object holds the public exponent and a service object the private one, so what one
// enciphers the other must restore. Mode selects the path: 1 is the block cipher, while the
// default and 2 give plain Base64 layers. SetKey comes before any use of the cipher, and the
// constants here belong together: changing one invalidates the literal key and the expected
// numbers below.
constexpr std::uint64_t kModulus = 72369013;
constexpr std::uint64_t kPublic = 65537;
constexpr std::uint64_t kPrivate = 8105473;

// The second field carries modulus plus exponent, not the exponent itself: 72369013 + 65537 =
// 72434550. The digest covers everything before it, marker included, so a key made with "pr" has a
// correct digest and fails on its marker alone.
std::string KeyText(std::uint64_t modulus, std::uint64_t exponent, const char* marker = "pu",
                    bool lowerDigest = false) {
    const std::string head = std::to_string(modulus) + ";" + std::to_string(modulus + exponent) + ";" + marker;
    std::string digest = MD5Hex(head);
    if (lowerDigest)
        for (char& c : digest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return Base64Encode(head + ";" + digest);
}

std::string Message(const Exception& e) { return e.Message(); }

TEST(NetCryptTest, KeyTextIsCheckedByMarkerAndDigest) {
    TNetCrypt crypt;
    EXPECT_NO_THROW(crypt.SetKey(kNetDefaultPublicKey));
    EXPECT_EQ(KeyModulus(kNetDefaultPublicKey), static_cast<std::int64_t>(kModulus));
    EXPECT_EQ(KeyExponent(kNetDefaultPublicKey), static_cast<std::int64_t>(kPublic));
    EXPECT_NO_THROW(crypt.SetKey(KeyText(kModulus, kPublic, "pu", true)));  // digest case ignored

    struct Case {
        std::string key;
        const char* message;
    } cases[] = {
        {KeyText(kModulus, kPublic, "pr"), "Wrong public key"},
        {Base64Encode("72369013;72434550;pu;00000000000000000000000000000000"), "Wrong public key"},
        {"not base64!", "Wrong public key encryption"},
    };
    for (const auto& c : cases) {
        try {
            crypt.SetKey(c.key);
            ADD_FAILURE() << c.key;
        } catch (const Exception& e) {
            EXPECT_EQ(Message(e), c.message) << c.key;
        }
    }
    // The key still held is the last accepted one, returned with its digest in lower case as it
    // was given.
    EXPECT_EQ(crypt.Key(), KeyText(kModulus, kPublic, "pu", true));  // a refused key changes nothing
}

TEST(NetCryptTest, BlocksOfThreeCharactersRoundTripThroughThePrivateExponent) {
    TNetCrypt client, service;
    client.Mode = service.Mode = 1;
    client.SetKey(KeyText(kModulus, kPublic));
    service.SetKey(KeyText(kModulus, kPrivate));

    // Four characters: two blocks, the second of one character.
    const std::string numbers = Base64DecodeChecked(client.Encrypt("abcd"));
    // Must stop the test on failure: without a space, find gives npos, adding 1 wraps to 0 and the
    // next line would compare the whole text.
    ASSERT_EQ(std::count(numbers.begin(), numbers.end(), ' '), 1) << numbers;
    EXPECT_EQ(numbers.substr(numbers.find(' ') + 1), std::to_string(ModPow(1681, kPublic, kModulus)));  // "d" = 68

    for (const std::string& text : std::vector<std::string>{
             "a", "ab", "abc", "YWI6Yw==", "[STEP]:stopauth;12;ABCDEF;Jan Kowalski", std::string(3003, 'Z')}) {
        EXPECT_EQ(service.Decrypt(client.Encrypt(text)), text);
        EXPECT_EQ(client.Decrypt(service.Encrypt(text)), text);
    }
    // The working store holds 1001 blocks: longer cipher texts are refused.
    EXPECT_EQ(service.Decrypt(client.Encrypt(std::string(3006, 'Z'))), "");
}

TEST(NetCryptTest, BadCipherTextsDecipherToNothing) {
    TNetCrypt crypt;
    crypt.Mode = 1;
    crypt.SetKey(kNetDefaultPublicKey);
    EXPECT_EQ(crypt.Decrypt("MTIz*NDU="), "");
    EXPECT_EQ(crypt.Decrypt(Base64Encode("12x 34")), "");
    EXPECT_THROW(Base64DecodeChecked("ab$c"), Exception);
    // The first empty piece ends the list.
    const std::string one = Base64DecodeChecked(crypt.Encrypt("abc"));
    // The public exponent cannot undo itself, so the two decipherings are compared with each other
    // instead of with "abc".
    EXPECT_EQ(crypt.Decrypt(Base64Encode(one + "  " + one)), crypt.Decrypt(Base64Encode(one)));
}

TEST(NetCryptTest, OtherModesAreBase64) {
    TNetCrypt crypt;
    EXPECT_EQ(crypt.Encrypt("ab:c"), Base64Encode("YWI6Yw=="));
    EXPECT_EQ(crypt.Decrypt(Base64Encode("YWI6Yw==")), "ab:c");
    crypt.Mode = 2;
    EXPECT_EQ(crypt.Encrypt("ab:c"), "YWI6Yw==");
    EXPECT_EQ(crypt.Decrypt("YWI6Yw=="), "ab:c");
}

TEST(NetCryptTest, ArithmeticIsExactBeyondDoublePrecision) {
    EXPECT_EQ(ModPowText(19999991, kPublic, kModulus), "48132366");
    // Residues reach 4294967290, whose square is far above 2^53 yet still just below 2^64.
    EXPECT_EQ(ModPowText(123456789, 65537, 4294967291ULL), "3923696565");
}

}  // namespace
}  // namespace lurax
