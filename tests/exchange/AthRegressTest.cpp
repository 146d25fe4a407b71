// ATH inputs kept in tests/data/regress/ath/: the fixture with one field lying (a section
// number of 2^31 - 1 or below zero, a use of a resource beyond the file's, counts of trips
// and scaffolds out of range, a number beyond any real, a file cut inside a section). Each
// goes the fuzzer's way: read, written, read again, imported and calculated, ending in an
// import or in the reader's error, within a few megabytes.
#include "engine/Wermat2.h"
#include "exchange/ath/uKosztorysATH.h"
#include "support/LimitPamieci.h"
#include "support/Regres.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace lurax::testing {
namespace {

namespace fs = std::filesystem;

// The fuzzer's chain; true when the estimate was made.
bool Importuj(const fs::path& plik) {
    const std::string tekst = TrescPliku(plik);
    try {
        TPlikATH f;
        f.WczytajTekst("regres", tekst);
        TPlikATH g;
        g.WczytajTekst("regres", f.Tekst());
        TWermat2 k;
        g.DoKosztorysu(k);
        k.Przelicz();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

TEST(AthRegress, KeptInputsImportOrFailCleanlyWithinAFewMegabytes) {
    const std::vector<fs::path> pliki = lurax::test::PlikiRegresji("ath");
    ASSERT_GE(pliki.size(), 2u) << "no kept inputs";
    for (const fs::path& plik : pliki) {
        SCOPED_TRACE(plik.filename().string());
        if (plik.filename().string().starts_with("seed-")) EXPECT_TRUE(Importuj(plik));
        else Importuj(plik);
        if (kPodSanityzerem) continue;  // a sanitizer's shadow memory leaves no limit to test
        const WynikPotomka w = WPotomkuZLimitem([&] { return Importuj(plik) ? 0 : 1; }, std::int64_t{512} << 20, 20);
        EXPECT_TRUE(w.Kod == 0 || w.Kod == 1) << "signal " << w.Sygnal;
        EXPECT_LT(w.PrzyrostKB, 16 * 1024);
    }
}

}  // namespace
}  // namespace lurax::testing
