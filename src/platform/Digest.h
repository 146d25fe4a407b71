// Base64 and MD5, shared by the online client and the reference service (both speak the
// same wire format). Stateless: any thread.
#pragma once

#include <string>
#include <string_view>

namespace lurax {

// Standard Base64 with "=" padding and no line breaks.
std::string Base64Encode(std::string_view bytes);
// False on a character outside the alphabet ("=" padding is skipped); `bytes` then holds
// what was decoded before it.
bool Base64Decode(std::string_view text, std::string& bytes);

// The 32 upper-case hexadecimal digits of the MD5 digest of the bytes.
std::string MD5Hex(std::string_view bytes);

}  // namespace lurax
