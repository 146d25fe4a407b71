// Feeds arbitrary bytes to the first-generation import as an estimate table: the bytes are
// the ".dbf" file, read as the conversion reads it into a fresh estimate. Every outcome but a
// crash, a sanitizer report or a huge allocation is fine; tests/data/regress/wermat1/ holds
// the seed and the kept inputs, which the legacy import's tests replay.
#include "engine/Wermat2.h"
#include "exchange/legacy/Wermat1.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "lurax-fuzz-wermat1-XXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Under a valid estimate symbol: another one is refused before the table is opened.
    std::ofstream(Folder() / "ABC01001.DBF", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        lurax::TWermat2 k("ABC01001");
        lurax::CzytajWermat1(Folder().string(), "ABC01001", k);
    } catch (const std::exception&) {}
    return 0;
}
