// The service's side of the login cipher: client messages are deciphered and answers
// enciphered with the private exponent, so that the client's public exponent undoes them.
// Block numbers are a marker digit, two digits per character (code minus the offset) and
// the marker again, three characters a block. Exact 64-bit arithmetic.
// The key pair is a setting of the service. Stateless apart from the key: any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lurax::service {

struct TCipherKey {
    std::uint64_t modulus = 72369013;
    std::uint64_t publicExponent = 65537;
    std::uint64_t privateExponent = 8105473;
};

// "m:e:d" (decimal); false when malformed or when e and d do not undo each other.
bool ParseCipherKey(const std::string& text, TCipherKey& key);

// Enciphers an answer text (characters with codes 32..131 only; others become "?").
std::string EncipherAnswer(const TCipherKey& key, const std::string& text);
// Deciphers a client's message; false when it is not a well-formed cipher text.
bool DecipherMessage(const TCipherKey& key, const std::string& cipherText, std::string& text);

}  // namespace lurax::service
