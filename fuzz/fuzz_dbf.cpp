// Feeds arbitrary bytes to our dBASE engine as a table with its memo and production index
// (see DbfInput.h). Every outcome but a crash, a sanitizer report or a huge allocation is
// fine; a crasher found here goes into tests/data/regress/dbf/, which the table tests replay.
#include "DbfInput.h"

#include <cstdlib>
#include <exception>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "lurax-fuzz-dbf-XXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        lurax::fuzz::ReadDbfInput(data, size, Folder());
    } catch (const std::exception&) {}
    return 0;
}
