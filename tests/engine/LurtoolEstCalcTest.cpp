// Black-box tests of `lurtool est-calc` and `est-dump`: the worked traditional estimate,
// saved to a file, gives the values the calculation tests assert, at the program's level and
// at level 0; the dump gives the structure viewer's tree.
#include "ContainerFixture.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <map>
#include <sstream>

using namespace lurax;
using namespace lurax::testing;

namespace {

std::map<std::string, std::string> Klucze(const std::string& wynik) {
    std::map<std::string, std::string> m;
    std::istringstream in(wynik);
    for (std::string linia; std::getline(in, linia);) {
        const auto eq = linia.find(" = ");
        if (eq != std::string::npos) m[linia.substr(0, eq)] = linia.substr(eq + 3);
    }
    return m;
}

TEST(LurtoolEstCalc, WorkedEstimateByItems) {
    Kosztorys d;
    ZbudujTradycyjny(d);
    lurax::test::TempDir dir;
    const std::string plik = dir / "kosztorys.lur";
    d.k.ZapiszDoPliku(plik);

    ToolOutcome r = RunLurtool({"est-calc", plik, "--detail", "items", "--level", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto k = Klucze(r.out);
    const std::map<std::string, std::string> oczekiwane = {
        {"level", "5"},
        {"estimate.all.total", "431.06"},
        {"estimate.all.R", "176.00"},
        {"estimate.surcharge", "-21.55"},
        {"estimate.net", "409.51"},
        {"estimate.vat", "94.19"},
        {"estimate.gross", "503.70"},
        {"estimate.hours", "4"},
        {"group[1].sub.ordinary.Kz", "3.00"},
        {"group[1].sub.ordinary.Ko", "60.00"},
        {"group[1].sub.ordinary.total", "239.00"},
        {"group[1].sub.surchargeR.total", "10.56"},
        {"group[2].own.ordinary.Ko", "50.00"},
        {"group[2].own.surchargeR.total", "16.50"},
        {"item[1/1].quantity", "2"},
        {"item[1/1].hours", "3"},
        {"item[1/1].use[2].quantity", "3"},
        {"item[1/1].use[2].price", "10.00"},
        {"item[2/1].R", "100.00"},
    };
    for (const auto& [klucz, wartosc] : oczekiwane) EXPECT_EQ(k[klucz], wartosc) << klucz;
    EXPECT_EQ(k.count("resource[2].variantT[1].quantity"), 1u);

    // Level 0 rounds to whole units; --full gives the unrounded digits.
    r = RunLurtool({"est-calc", plik, "--level", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Klucze(r.out)["level"], "0");
    EXPECT_EQ(Klucze(r.out).count("group[1].own.ordinary.R"), 0u);
    r = RunLurtool({"est-calc", plik, "--full"});
    EXPECT_EQ(Klucze(r.out)["estimate.gross"], "503.7");

    EXPECT_EQ(RunLurtool({"est-calc", plik, "--level", "7"}).exitCode, 2);
}

// Two sibling groups with the same symbol each keep their values: groups are keyed by their
// places in the tree. Quantities and hours keep their decimals without --full.
TEST(LurtoolEstCalc, GroupsKeyedByPlaceAndQuantitiesWhole) {
    Kosztorys d;
    d.g->setSymbol("A");
    TGrupa* druga = d.Grupa("A");
    TGrupa* pod = d.Grupa("A", druga);
    d.Uzyj(d.Pozycja(1), kTypRobocizna, 1, 10);
    TPozycja* duza = d.Pozycja(57238.65L, druga);
    d.Uzyj(duza, kTypRobocizna, 1.5L, 20);
    d.Uzyj(d.Pozycja(2, pod), kTypRobocizna, 1, 30);
    lurax::test::TempDir dir;
    const std::string plik = dir / "kosztorys.lur";
    d.k.ZapiszDoPliku(plik);

    const ToolOutcome r = RunLurtool({"est-calc", plik, "--detail", "items"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto k = Klucze(r.out);
    EXPECT_EQ(k["group[1].symbol"], "A");
    EXPECT_EQ(k["group[2].symbol"], "A");
    EXPECT_EQ(k["group[2.1].symbol"], "A.A");
    EXPECT_EQ(k["group[1].own.ordinary.R"], "10.00");
    EXPECT_EQ(k["group[2].own.ordinary.R"], "1717159.50");
    EXPECT_EQ(k["group[2.1].own.ordinary.R"], "60.00");
    EXPECT_EQ(k["item[2/1].quantity"], "57238.65");
    EXPECT_EQ(k["item[2/1].hours"], "85857.975");
    EXPECT_EQ(k["item[2.1/1].R"], "60.00");
}

}  // namespace

namespace {

// The dump hands the lines over as they are made; they are the lines of the viewer's tree.
TEST(LurtoolEstDump, WritesTheViewersTreeLineByLine) {
    Kosztorys d;
    ZbudujPelny(d);
    d.k.Przelicz();
    TDrzewoWermata drzewo;
    drzewo.Pokaz(d.k, "test");
    std::string linie;
    const int bledy = TDrzewoWermata::Opisz(d.k, [&](int glebokosc, std::string tekst) {
        linie.append(static_cast<size_t>(glebokosc), ' ');
        linie += tekst + "\n";
    });
    EXPECT_EQ(bledy, 0);
    EXPECT_EQ(linie, drzewo.Tekst());

    lurax::test::TempDir dir;
    const std::string plik = dir / "kosztorys.lur";
    d.k.ZapiszDoPliku(plik);
    TDrzewoWermata zPliku;
    zPliku.PokazPlik(plik);
    const ToolOutcome r = RunLurtool({"est-dump", plik});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string oczekiwany = ToUtf8(zPliku.Tekst());
    EXPECT_TRUE(r.out.starts_with("WERMAT:\n"));
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), std::count(oczekiwany.begin(), oczekiwany.end(), '\n'));
    EXPECT_NE(r.out.find("Podpozycja"), std::string::npos);
    EXPECT_EQ(RunLurtool({"est-dump", dir / "brak.lur"}).exitCode, 1);
}

}  // namespace

namespace {

// lurtool holds the commands that only read files; any other command line runs whole in the
// tool with every command, which answers for it: its list, its errors and its exit codes.
TEST(LurtoolPrzekazanie, CommandsItDoesNotHoldAnswerAsBefore) {
    const ToolOutcome lista = RunLurtool({"nie-ma-takiej"});
    EXPECT_EQ(lista.exitCode, 2);
    for (const char* polecenie : {"lurtool est-dump ", "lurtool print ", "lurtool ath-dump ", "lurtool zb "})
        EXPECT_NE(lista.err.find(polecenie), std::string::npos) << polecenie << "\n" << lista.err;
    EXPECT_EQ(RunLurtool({}).err, lista.err);

    lurax::test::TempDir dir;
    const ToolOutcome blad = RunLurtool({"ath-dump", dir / "brak.ath"});
    EXPECT_EQ(blad.exitCode, 1);
    EXPECT_FALSE(blad.err.empty());
    EXPECT_TRUE(blad.out.empty());
}

}  // namespace
