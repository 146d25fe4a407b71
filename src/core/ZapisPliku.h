// Saving a file the user keeps without ever losing the old one: the content goes to a
// temporary name in the same folder, is flushed, and only then renamed over the file.
// Any thread; the writer callback runs on the caller's thread.
#pragma once

#include "core/Classes.h"

#include <functional>
#include <string>
#include <string_view>

namespace lurax {

// Writes through `zapis` into a temporary file beside `plik`, flushes it and renames it over
// `plik`. A failure (raised by the writer, the disk or the rename) removes the temporary file
// and leaves `plik` as it was; file errors raise EFCreateError / EWriteError.
void ZapiszPrzezTymczasowy(const std::string& plik, const std::function<void(TStream&)>& zapis);
void ZapiszPrzezTymczasowy(const std::string& plik, std::string_view tresc);

}  // namespace lurax
