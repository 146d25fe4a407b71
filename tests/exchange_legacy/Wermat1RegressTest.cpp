// First-generation estimate tables kept in tests/data/regress/wermat1/: a table the tests
// write, and the same table with one header field lying (a record count of 2^31 - 1, of
// 2^32 - 1 or one beyond the file, a header or record length beyond it, a field wider than
// its record, a file cut inside a record). Each is converted as the fuzzer converts it:
// the conversion ends in an estimate or in an error, within a few megabytes.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pliki.h"
#include "exchange/legacy/Wermat1.h"
#include "support/LimitPamieci.h"
#include "support/Regres.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace lurax {
namespace {

namespace fs = std::filesystem;

class Wermat1Regress : public ::testing::Test {
protected:
    // 0 converted, 1 refused with an error.
    int Konwertuj(const fs::path& plik) {
        fs::copy_file(plik, dir / "ABC01001.DBF", fs::copy_options::overwrite_existing);
        try {
            TWermat2 k("ABC01001");
            CzytajWermat1(dir.Path(), "ABC01001", k);
            return 0;
        } catch (const Exception&) {
            return 1;
        }
    }
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    TMagazynWPamieci magazyn;
    TZakresMagazynu zakres{magazyn};
};

TEST_F(Wermat1Regress, KeptTablesConvertOrFailCleanlyWithinAFewMegabytes) {
    const std::vector<fs::path> pliki = test::PlikiRegresji("wermat1");
    ASSERT_GE(pliki.size(), 2u) << "no kept inputs";
    for (const fs::path& plik : pliki) {
        SCOPED_TRACE(plik.filename().string());
        const int wynik = Konwertuj(plik);
        if (plik.filename().string().starts_with("seed-")) {
            EXPECT_EQ(wynik, 0);
        }
        if (testing::kPodSanityzerem) continue;  // a sanitizer's shadow memory leaves no limit to test
        const testing::WynikPotomka w =
            testing::WPotomkuZLimitem([&] { return Konwertuj(plik); }, std::int64_t{512} << 20, 20);
        EXPECT_TRUE(w.Kod == 0 || w.Kod == 1) << "signal " << w.Sygnal;
        EXPECT_LT(w.PrzyrostKB, 16 * 1024);
    }
}

}  // namespace
}  // namespace lurax
