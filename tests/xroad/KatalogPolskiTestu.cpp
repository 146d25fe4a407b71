// Every run of the program in this suite lives under a folder whose path has Polish letters
// and a space: its home, its data and configuration folders and the temporary folders all lie
// below it, so a path that passes through another code page on its way to the disk fails a
// road. Set before any test makes its folders (at load time); the suite's processes inherit it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace lurax::test {
namespace {

constexpr const char* kKatalogPolski = "Kosztorysy Łódź żółć";

bool UstawKatalogPolski() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path baza = fs::temp_directory_path(ec);
    if (ec) baza = "/tmp";
    if (baza.filename().string() != kKatalogPolski) baza /= fs::u8path(kKatalogPolski);
    fs::create_directories(baza, ec);
    if (ec || !fs::is_directory(baza, ec)) return false;
    return setenv("TMPDIR", baza.c_str(), 1) == 0;
}

[[maybe_unused]] const bool katalogPolskiUstawiony = UstawKatalogPolski();

}  // namespace
}  // namespace lurax::test
