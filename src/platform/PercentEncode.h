// Percent-encoding of bytes (RFC 3986 style, upper-case hex): every byte for which `keep`
// answers false becomes "%XX". Used for request values, trash records and folder names made
// from user names. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace lurax::platform {

using TKeepByte = bool (*)(unsigned char);

// The unreserved characters: letters, digits, "-", ".", "_", "~".
bool Unreserved(unsigned char c);

std::string PercentEncode(std::string_view text, TKeepByte keep = Unreserved);

}  // namespace lurax::platform
