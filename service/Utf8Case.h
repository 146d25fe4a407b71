// Polish-aware case mapping of UTF-8 text: the letters of the client's code page (Latin-1 and
// Latin Extended-A) change case, every other character and any malformed byte passes unchanged.
// The catalogue's statements call it as upper() and lower().
#pragma once

#include <string>

namespace lurax::service {

std::string Utf8Upper(const std::string& text);
std::string Utf8Lower(const std::string& text);

}  // namespace lurax::service
