// Pictures kept in tests/data/regress/emf/: a header or record size of 2^31 - 1, below zero
// or beyond the picture, a polygon with more points than its record holds, a blit whose
// bitmap claims more bits or pixels than there are. Each is refused by the check or read
// without the records it cannot play, within a few megabytes; the seeds read whole.
#include "print/Emf.h"
#include "print/Obraz.h"
#include "support/LimitPamieci.h"
#include "support/Regres.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace lurax {
namespace {

namespace fs = std::filesystem;
using testing::WPotomkuZLimitem;
using testing::WynikPotomka;

// 0 read, 1 refused by the check.
int CzytajRegres(const std::string& b) {
    if (!SprawdzEmf(b)) return 1;
    CzytajEmf(b);
    return 0;
}

TEST(EmfRegress, KeptPicturesAreRefusedOrReadWithinAFewMegabytes) {
    const std::vector<fs::path> pliki = test::PlikiRegresji("emf");
    ASSERT_GE(pliki.size(), 2u) << "no kept inputs";
    for (const fs::path& plik : pliki) {
        SCOPED_TRACE(plik.filename().string());
        const std::string b = TrescPliku(plik);
        const bool seed = plik.filename().string().starts_with("seed-");
        if (seed) {
            ASSERT_EQ(CzytajRegres(b), 0);
            EXPECT_FALSE(CzytajEmf(b)->Elementy().empty());
        } else {
            CzytajRegres(b);
        }
        if (testing::kPodSanityzerem) continue;  // a sanitizer's shadow memory leaves no limit to test
        const WynikPotomka w = WPotomkuZLimitem([&] { return CzytajRegres(b); }, std::int64_t{512} << 20, 20);
        EXPECT_TRUE(w.Kod == 0 || w.Kod == 1) << "signal " << w.Sygnal;
        EXPECT_LT(w.PrzyrostKB, 16 * 1024);
    }
}

}  // namespace
}  // namespace lurax
