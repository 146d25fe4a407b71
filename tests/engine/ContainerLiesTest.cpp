// Damaged containers kept in tests/data/regress/container/: each "lie-*" file is the full
// test estimate with one offset of its frame lying (a block end or the tagged-section offset
// set to 2^31 - 1, to a negative number or to just beyond the end of the file). Every kept
// input is read plainly and tolerantly without harm; each lie is refused with a message,
// within a few megabytes of memory, in a child process under an address-space limit.
#include "ContainerFixture.h"

#include "support/LimitPamieci.h"
#include "support/Regres.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace lurax;
using namespace lurax::testing;

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Zachowane(const std::string& przedrostek = {}) {
    return lurax::test::PlikiRegresji("container", przedrostek);
}

// Every input kept from damage and from the fuzzer: read plainly and tolerantly, from memory
// (with the display flags) and from the file, it ends in a read or in the engine's error,
// and what a tolerant read kept writes again.
TEST(ContainerLies, KeptInputsReadWithoutHarm) {
    const std::vector<fs::path> pliki = Zachowane();
    ASSERT_FALSE(pliki.empty()) << "no kept inputs";
    for (const fs::path& plik : pliki) {
        SCOPED_TRACE(plik.filename().string());
        TMemoryStream pamiec;
        UstawBajty(pamiec, TrescPliku(plik));
        for (const bool tolerancyjnie : {false, true}) {
            TWermat2 k;
            k.CzytanieTolerancyjne = tolerancyjnie;
            try {
                Wczytaj(k, pamiec);
                TPamiecKontenera kopia;
                Zapisz(k, kopia);
            } catch (const Exception&) {}
            TWermat2 z;
            z.CzytanieTolerancyjne = tolerancyjnie;
            try {
                z.WczytajZPliku(plik.string(), true);
            } catch (const Exception&) {}
        }
    }
}

// The seed is whole: it reads without damage, so each lie made from it is the lie alone.
TEST(ContainerLies, SeedReadsWhole) {
    const std::vector<fs::path> seed = Zachowane("seed-");
    ASSERT_EQ(seed.size(), 1u);
    TWermat2 k;
    k.WczytajZPliku(seed[0].string(), true);
    EXPECT_FALSE(k.Uszkodzony);
    EXPECT_EQ(k.Grupy().GetCount(), 4);
}

// Each lie, read from its file as the program and the tools read it, is refused with a
// message (plainly an error, tolerantly the damaged flag), and the reader's resident memory
// grows by a few megabytes at most, with no more than 512 MB of address space to take.
TEST(ContainerLies, EachLieIsRefusedWithinAFewMegabytes) {
    if (kPodSanityzerem) GTEST_SKIP() << "a sanitizer's shadow memory leaves no address-space limit to test";
    const std::vector<fs::path> klamstwa = Zachowane("lie-");
    ASSERT_GE(klamstwa.size(), 30u);
    for (const fs::path& plik : klamstwa) {
        SCOPED_TRACE(plik.filename().string());
        const WynikPotomka w = WPotomkuZLimitem(
            [&] {
                TWermat2 k;
                try {
                    k.WczytajZPliku(plik.string(), true);
                    return 1;  // read without an error
                } catch (const Exception& e) {
                    if (e.Message().empty()) return 2;
                }
                TWermat2 t;
                t.CzytanieTolerancyjne = true;
                try {
                    t.WczytajZPliku(plik.string(), true);
                    return t.Uszkodzony ? 0 : 1;
                } catch (const Exception& e) {
                    return e.Message().empty() ? 2 : 0;
                }
            },
            std::int64_t{512} << 20, 20);
        EXPECT_EQ(w.Kod, 0) << "signal " << w.Sygnal;
        EXPECT_GE(w.PrzyrostKB, 0);
        EXPECT_LT(w.PrzyrostKB, 8 * 1024);
    }
}

}  // namespace
