// Feeds arbitrary bytes to the first-generation import as an estimate table: the bytes are
// the ".dbf" file, read as the conversion reads it into a fresh estimate. Every outcome but a
// crash, a sanitizer report or a huge allocation is fine.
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
    std::ofstream(Folder() / "F.dbf", std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        lurax::TWermat2 k("F");
        lurax::CzytajWermat1(Folder().string(), "F", k);
    } catch (const std::exception&) {
    }
    return 0;
}
