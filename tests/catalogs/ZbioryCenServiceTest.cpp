// The level lists filled from the online names table of the reference service.
#include "catalogs/zbCen.h"
#include "catalogs/zbioryCen.h"
#include "catalogs/zbioryCen_Symbole.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "support/TempDir.h"

#include "ZbServiceFixture.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// Fills price level lists from the service's names table and from files in a temporary directory,
// then compares their entries as text. Wczytaj builds a list from the table, whereas Przeszukaj
// collects the levels on disk and WczytajNazwy then names them. KatalogCen is pointed at the
// temporary directory before each test, and the program state is reset afterwards.
class ZbioryCenServiceTest : public test::ZbServiceFixture {
protected:
    void SetUp() override {
        ZbServiceFixture::SetUp();
        KatalogCen = dir.Path() + "/";
    }
    void TearDown() override {
        ZbServiceFixture::TearDown();
        ResetProgramState();
    }

    // Pozycja counts from 1, hence the loop bounds. Flags appear only when they deviate, so a
    // plain "SP0000|Pusty" means present and without a file date.
    static std::vector<std::string> Wpisy(const TListaPozCen& l) {
        std::vector<std::string> out;
        for (int i = 1; i <= l.Count(); ++i) {
            const TPlikPozCen& p = *l.Pozycja(i);
            out.push_back(p.Symbol + "|" + p.Nazwa + (p.Obecny ? "" : "|nieobecny") + (p.DataPliku ? "|data" : ""));
        }
        return out;
    }

    test::TServiceProcess service;
    // As a member, the directory outlives TearDown and still exists while the base class cleans
    // up.
    test::TempDir dir;
};

TEST_F(ZbioryCenServiceTest, ListFromTheNamesTable) {
    TListaPozCen ma(3);
    ma.Wczytaj(nullptr);
    EXPECT_EQ(Wpisy(ma), (std::vector<std::string>{"MA0000|Pusty", "MA000W|Własny"_cp,
                                                   "MA241M|Ceny materiałów I kw 2024 (próbne, inwestor)"_cp,
                                                   "MA241R|Ceny materiałów I kw 2024 (próbne)"_cp}));
    // Symbol counts from 0, unlike Pozycja: index 2 is the third entry.
    EXPECT_EQ(ma.Symbol(2), "MA241M");

    // A filled list is not read again; its entries only lose their mark.
    const long long q = Queries();
    ma.Wczytaj(nullptr);
    EXPECT_EQ(Queries(), q);
    EXPECT_EQ(ma.Count(), 4);
    EXPECT_FALSE(ma.Pozycja(1)->Obecny);

    // The caller's data set is switched to the list's kind and stays usable.
    TZbNazwyPC nazwy;
    // Opening in mode 0 first ensures that the mode 4 seen at the end comes from Wczytaj.
    nazwy.UstawTryb(0);
    nazwy.Open();
    TListaPozCen sp(4);
    sp.Wczytaj(&nazwy);
    EXPECT_EQ(Wpisy(sp), (std::vector<std::string>{"SP0000|Pusty", "SP000W|Własny"_cp,
                                                   "SP241R|Ceny sprzętu I kw 2024 (próbne)"_cp}));
    EXPECT_TRUE(nazwy.Active());
    EXPECT_EQ(nazwy.Tryb(), 4);
}

TEST_F(ZbioryCenServiceTest, NamesForTheLevelsFoundOnDisk) {
    UtworzPlikPozCen("MA241R", true);
    UtworzPlikPozCen("MA052M", true);
    TListaPozCen ma(3);
    ma.Przeszukaj();
    // This names the entries Przeszukaj found and adds none from the table, so MA0000 stays out.
    // MA052M has no name there and gets forty dots.
    ma.WczytajNazwy(nullptr);
    EXPECT_EQ(Wpisy(ma), (std::vector<std::string>{"MA052M|" + std::string(40, '.') + "|data",
                                                   "MA241R|Ceny materiałów I kw 2024 (próbne)|data"_cp}));
}

TEST_F(ZbioryCenServiceTest, UnknownLevels) {
    EXPECT_FALSE(NieznanyPoziomCen("MA241R"));
    EXPECT_FALSE(NieznanyPoziomCen("SP000W"));
    EXPECT_TRUE(NieznanyPoziomCen("MA999M"));
    EXPECT_TRUE(NieznanyPoziomCen("CR241S"));
    // The test never loads this shared list itself, yet it has entries by now.
    EXPECT_GT(ListaPozCen(kPozMA).Count(), 0);
    // An unknown level of a known kind returns true, but an unknown kind prefix throws, so callers
    // must handle both.
    EXPECT_THROW(NieznanyPoziomCen("XX0000"), Exception);
}

}  // namespace
}  // namespace lurax
