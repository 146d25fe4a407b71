// Black-box test of `lurtool est-rows`: a small estimate saved to a file gives its variant,
// header widths and rows; a narrow grid gives the compact layout; bad arguments are refused.
#include "support/EstimateGridFixture.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace lurax;
using namespace lurax::testing;

namespace {

std::vector<std::string> Linie(const std::string& tekst) {
    std::vector<std::string> l;
    std::istringstream in(tekst);
    for (std::string s; std::getline(in, s);) l.push_back(s);
    return l;
}

}  // namespace

TEST(LurtoolEstRows, RowsOfAFile) {
    MaleKosztorysy d;
    TGrupa* g = d.Grupa("1");
    TPozycja* p = d.Pozycja(g);
    d.Uzyj(p, kTypRobocizna);
    g->Pozycje().Przenumeruj();
    lurax::test::TempDir dir;
    const std::string plik = dir / "kosztorys.lur";
    d.k.ZapiszDoPliku(plik);

    ToolOutcome r = RunLurtool({"est-rows", plik, "1019"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto l = Linie(r.out);
    ASSERT_EQ(l.size(), 4u + 6u);
    EXPECT_EQ(l[0], "variant = 12");
    EXPECT_EQ(l[1], "width = 1000");
    EXPECT_EQ(l[4], "0 rwNagKoszt 0000000000000000 TWermat2 26");
    EXPECT_EQ(l[5], "1 rwGrupa 0000000000000001 TGrupa 1 24");
    // The last position closes its group's line; its content follows it.
    EXPECT_EQ(l[6], "2 rwPozycja 0100000000000000 TPozycja 1 24");
    EXPECT_EQ(l[7], "3 rwSrodek 0000000000000000 TPozSrodek 1 18");
    EXPECT_EQ(l[8], "4 rwPozR 0000000000000000 TPozycja 1 18");
    EXPECT_EQ(l[9], "5 rwRazemPozI 0000000000000000 TPozycja 1 71");

    r = RunLurtool({"est-rows", plik, "300"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Linie(r.out).front(), "variant = 0");
    EXPECT_EQ(Linie(r.out).size(), 4u + 3u);

    EXPECT_EQ(RunLurtool({"est-rows", plik, "abc"}).exitCode, 2);
    EXPECT_EQ(RunLurtool({"est-rows"}).exitCode, 2);
    EXPECT_EQ(RunLurtool({"est-rows", dir / "brak.lur"}).exitCode, 1);
}
