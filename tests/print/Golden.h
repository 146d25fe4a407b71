// Golden text files of printout dumps. A mismatch writes the actual text next to the build's
// test outputs and reports the first differing line; LURAX_UPDATE_GOLDEN=1 rewrites the
// golden file on purpose (refused when CI is set).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lurax::testing {

// Binary mode keeps the line ends as they are on disk. A file that is missing or cannot be opened
// gives an empty string, so a golden file not yet created shows up as a mismatch.
inline std::string CzytajPlik(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The directories are made first because ofstream does not create them. An existing file is
// replaced.
inline void ZapiszPlik(const std::filesystem::path& p, const std::string& tresc) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << tresc;
}

inline ::testing::AssertionResult ZgodnyZWzorcem(const std::string& nazwa, const std::string& aktualny) {
    const std::filesystem::path wzorzec = std::filesystem::path(LURAX_GOLDEN_DIR) / nazwa;
    // Only the exact value "1" rewrites; with anything else, such as "0", the texts are compared
    // as usual.
    if (const char* u = std::getenv("LURAX_UPDATE_GOLDEN"); u && std::string(u) == "1") {
        if (std::getenv("CI")) return ::testing::AssertionFailure() << "golden files are not rewritten under CI";
        ZapiszPlik(wzorzec, aktualny);
        return ::testing::AssertionSuccess();
    }
    const std::string oczekiwany = CzytajPlik(wzorzec);
    if (oczekiwany == aktualny) return ::testing::AssertionSuccess();
    const std::filesystem::path wynik = std::filesystem::path(LURAX_TEST_OUT_DIR) / nazwa;
    ZapiszPlik(wynik, aktualny);
    std::istringstream a(oczekiwany), b(aktualny);
    std::string la, lb;
    int nr = 1;
    while (true) {
        const bool ma = static_cast<bool>(std::getline(a, la)), mb = static_cast<bool>(std::getline(b, lb));
        if (!ma && !mb) break;
        if (!ma || !mb || la != lb)
            return ::testing::AssertionFailure() << nazwa << " differs at line " << nr << "\n  golden: " << (ma ? la : "<end>")
                                                 << "\n  actual: " << (mb ? lb : "<end>") << "\n  actual text written to "
                                                 << wynik.string();
        ++nr;
    }
    // Reached when the texts differ but every line matches, as with "a\n" and "a", because getline
    // drops the final newline. A "\r" stays in the line and is reported above.
    return ::testing::AssertionFailure() << nazwa << " differs (line ends)";
}

}  // namespace lurax::testing
