// Helpers of the exchange tests: ATH text from UTF-8 lines, a temporary folder, whole files.
#pragma once

#include "exchange/ath/uKosztorysATH.h"
#include "platform/CodePage.h"
#include "support/TempDir.h"

#include <fstream>
#include <sstream>
#include <string>

namespace lurax::testing {

// The lines (UTF-8, one per "\n") as a cp1250 file text with CR LF.
inline std::string TekstATH(std::string_view utf8) {
    std::string t;
    for (const char c : FromUtf8(utf8)) {
        if (c == '\n') t += "\r\n";
        else t += c;
    }
    return t;
}

inline void Czytaj(TPlikATH& f, std::string_view utf8) { f.WczytajTekst("plik", TekstATH(utf8)); }

inline std::string Plik(const std::string& sciezka) {
    std::ifstream in(sciezka, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void Zapisz(const std::string& sciezka, const std::string& tresc) {
    std::ofstream(sciezka, std::ios::binary) << tresc;
}

inline std::string Fixture(const std::string& nazwa) { return std::string(LURAX_FIXTURES_DIR) + "/ath/" + nazwa; }

// A fresh folder, removed with what it holds.
using TFolder = lurax::test::TempDir;

}  // namespace lurax::testing
