// The materials list built from the reference service's catalogue (the service's rows and an
// own article): all articles of a branch with two priced columns, the progress scale, and a
// list of assortments written to PDF and read back.
#include "CenMatDrukFixture.h"

#include "prices/print/CenWydrukMater.h"
#include "print/qt/DrukQt.h"
#include "support/Golden.h"
#include "support/LinieWydruku.h"
#include "support/PdfWydruku.h"

namespace lurax {
namespace {

using testing::LinieWydruku;
using testing::Razem;

class CenWydrukMaterTest : public test::CenMatDrukFixture {
protected:
    // The columns are chosen before the set is handed to the printout; the shared pointer lets the
    // printout keep it after this function returns.
    std::shared_ptr<TZbMater> Zbior(const std::string& c1, const std::string& c2) {
        auto zb = std::make_shared<TZbMater>();
        zb->SetCennik(1, c1);
        zb->SetCennik(2, c2);
        return zb;
    }
    // It may run repeatedly on one printout, as the first test does with two kinds, so Przygotuj
    // has to start a new text each time. Left-over lines of the first run would bring 12,50 into
    // the second.
    static std::string Drukuj(TWydrukMater& w) {
        w.Dzis = EncodeDate(2026, 12, 13);
        w.UstawStyle();
        w.Przygotuj();
        return Razem(LinieWydruku(w.Tekst()));
    }
};

TEST_F(CenWydrukMaterTest, AllArticlesOfABranchWithTwoPricedColumns) {
    TWydrukMater w(Zbior("MA241R", "MA241M"));
    w.Rodzaj = 3;
    w.Ceny = true;
    w.SymbOd = w.SymbDo = "02";
    std::vector<int> postep;
    // Only the building phase is recorded, since the callback also serves printing. Repeated
    // values are allowed, but the scale may not step back and must finish at 100.
    w.OnProgress = [&](TWydruk&, bool drukowanie, int p) {
        if (!drukowanie) postep.push_back(p);
    };
    EXPECT_TRUE(test::MatchesGoldenCp1250("prices/materialy-02-ceny.txt", Drukuj(w)));
    ASSERT_FALSE(postep.empty());
    EXPECT_TRUE(std::is_sorted(postep.begin(), postep.end()));
    EXPECT_EQ(postep.back(), 100);

    // The box alone prints no prices with another kind.
    w.Rodzaj = 2;
    const std::string t = Drukuj(w);
    EXPECT_EQ(t.find("MA241R"), std::string::npos) << t;
    EXPECT_EQ(t.find("12,50"), std::string::npos) << t;
}

TEST(WydrukMater, ProgressScaleOfTheRangeEdges) {
    struct {
        const char* indeks;
        const char* pusty;
        char dopelnienie;
        int punkt;
    } przypadki[] = {
        {"", "10", '0', 10000},  {"", "99", '9', 99999},       {"02", "10", '0', 2000},
        {"02", "99", '9', 2999}, {"0220102+", "0", '0', 2201}, {"15101  ", "0", '0', 15101},
    };
    // A symbol becomes a five-digit number: 02 filled with nines is 02999, so 2999, and 0220102+
    // is cut to 02201, so 2201. An empty edge takes the substitute first, so 10 filled with zeros
    // gives 10000.
    for (const auto& p : przypadki)
        EXPECT_EQ(TWydrukMater::PunktPostepu(p.indeks, p.pusty, p.dopelnienie), p.punkt) << p.indeks;
}

TEST_F(CenWydrukMaterTest, AssortmentsPrintedToPdfReadAsTheList) {
    // Qt printing is installed for the PDF only and removed as soon as the text has been read
    // back, before the checks.
    InstalujDrukQt();
    TWydrukMater w(Zbior("MA241R", ""));
    w.UstawStyle();
    w.Rodzaj = 2;
    w.SymbOd = "02";
    w.SymbDo = "02";
    const std::string t = testing::TekstPdf(w, "materialy");
    OdinstalujDrukQt();
    // The unit code 040 of assortment 02101 has to come out as the word metr. Articles lie one
    // level below kind 2, and branch 15 lies outside the range 02 to 02, so neither may appear.
    for (const char* s :
         {"ZESTAWIENIE MATERIAŁÓW", "Strona 1", "SYMBOL J. M. NAZWY ASORTYMENTÓW", "02 Materiały instalacyjne",
          "021 Rury i kształtki", "02101 metr Rury stalowe", "02201 Zawory"})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
    EXPECT_EQ(t.find("0210101"), std::string::npos) << t;
    EXPECT_EQ(t.find("Materiały budowlane"), std::string::npos) << t;
}

}  // namespace
}  // namespace lurax
