// The .xls estimate exports, read back into cell maps: layouts, figures, and every cached
// formula result against what its formula gives from the written cells.
#include "CellMaps.h"
#include "ExportFixture.h"
#include "XlsTestUtil.h"

#include "core/Exceptions.h"
#include "engine/Wermat2_Limit.h"
#include "engine/WermatMgr.h"
#include "exchange/export/WydrukiExcel1.h"
#include "core/units/zbiorJednos.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace lurax;
using namespace lurax::xlstest;

namespace {

// Text read from the sheet and the program's own strings are in code page 1250, while plain
// literals here are UTF-8, so one side must be converted before the two are compared.
std::string U(const std::string& cp1250) { return ToUtf8(cp1250); }

// A sheet read back, with cells named "H12".
struct TArkusz {
    // Cells are keyed by zero-based row and column, in that order, while the names used by the
    // tests count from 1: "H12" is looked up as {11, 7}.
    TXlsSheet s;
    const TXlsCell* Cell(const std::string& ref) const {
        auto it = s.cells.find({RowOf(ref) - 1, ColumnOf(ref) - 1});
        return it == s.cells.end() ? nullptr : &it->second;
    }
    // Gives "" both for a missing cell and for one that holds no text, so an empty result alone
    // doesn't prove that the cell exists.
    std::string Text(const std::string& ref) const {
        const TXlsCell* c = Cell(ref);
        return c && c->kind == 't' ? U(c->text) : "";
    }
    // A plain number also gives "" here. Tests that expect a figure without a formula therefore
    // check Number on the same cell as well.
    std::string Formula(const std::string& ref) const {
        const TXlsCell* c = Cell(ref);
        return c && c->kind == 'f' ? c->formula : "";
    }
    // NAN for a missing cell makes every EXPECT_NEAR on it fail, where a 0 could pass for a real
    // figure.
    double Number(const std::string& ref) const {
        const TXlsCell* c = Cell(ref);
        return c ? c->number : NAN;
    }
    // The first row (1-based) whose column holds the text; 0 when none.
    int Find(int col, const std::string& utf8) const {
        for (const auto& [rc, c] : s.cells)
            if (rc.second == col - 1 && c.kind == 't' && U(c.text) == utf8) return rc.first + 1;
        return 0;
    }
    // Every formula's cached result equals what it gives from the cells, to the grosz.
    void CheckCached() const {
        // References are answered with the cached numbers of the cells they name, not by
        // evaluating those in turn. A chain of formulas is still covered, because each link is a
        // formula cell that this loop checks itself. A missing cell counts as 0, as an empty one
        // does in a sum.
        for (const auto& [rc, c] : s.cells) {
            if (c.kind != 'f') continue;
            const double v = Evaluate(c.formula, ';', [&](const std::string& r) {
                const TXlsCell* x = Cell(r);
                return x ? x->number : 0.0;
            });
            EXPECT_NEAR(c.number, v, 0.005) << Ref(rc.second + 1, rc.first + 1) << " " << c.formula;
        }
    }
};

class ExportXls : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so dir has to stand before path,
    // which is built from it.
    TempDir dir;
    std::string path = (dir / "eksport.xls");
    TKosztorysTestowy d;
    TWermatMgr mgr;

    // Each test gets the cached-result check through this call, on top of its own expectations. It
    // reads whatever was last exported to path, so it must follow the export it is meant to test.
    TArkusz Read() {
        const auto sheets = XlsSheets(CompoundStream(path, "Book"));
        EXPECT_EQ(sheets.size(), 1u);
        TArkusz a{sheets.at(0)};
        a.CheckCached();
        return a;
    }
    // The manager holds the fixture's estimate through a file, read-only, as the tools do.
    TWermat2& Open() {
        // The manager gets the estimate as it is at this moment. A test must finish its changes to
        // d before calling this, since later ones don't reach the loaded copy.
        const std::string plik = (dir / "ABC12345.lur");
        d.k.ZapiszDoPliku(plik);
        mgr.OtworzZPliku(plik);
        return mgr.getWermat();
    }
};

}  // namespace

// The calculation's title names the estimate's kind: an offer is not the investor's.
TEST_F(ExportXls, CalculationTitleFollowsTheKind) {
    const std::pair<std::uint8_t, std::string> rodzaje[] = {{TWermat2::kOfertowy, "KOSZTORYS OFERTOWY "},
                                                            {TWermat2::kInwestorski, "KOSZTORYS INWESTORSKI "},
                                                            {TWermat2::kTradycyjnyBezKZ, "KOSZTORYS "}};
    // Each round has its own estimate and manager but reuses the same two file names, so the
    // export of one kind replaces that of the one before.
    for (const auto& [typ, tytul] : rodzaje) {
        TKosztorysTestowy e(typ);
        e.Tradycyjny();
        const std::string plik = (dir / "ABC12345.lur");
        e.k.ZapiszDoPliku(plik);
        TWermatMgr m;
        m.OtworzZPliku(plik);
        ZapiszKalkulacjeXls(path, m);
        const std::string symbol = U(m.getWermat().getSymbol());
        EXPECT_EQ(Read().Text("D2"), tytul + symbol) << int(typ);
        // Switching the loaded estimate to bill of quantities mode overrides the kind: all three
        // must now give the same blind title.
        m.getWermat().setTrybPrzedmiar(true);
        ZapiszKalkulacjeXls(path, m);
        EXPECT_EQ(Read().Text("D2"), "KOSZTORYS ŚLEPY " + symbol) << int(typ);
    }
}

TEST_F(ExportXls, CalculationOfTheWorkedEstimate) {
    d.Tradycyjny();
    TWermat2& k = Open();
    ZapiszKalkulacjeXls(path, mgr);
    const TArkusz a = Read();
    EXPECT_EQ(a.Text("D2"), "KOSZTORYS " + U(k.getSymbol()));
    EXPECT_EQ(a.Text("C4"), "Nazwa robót:");
    EXPECT_EQ(a.Text("D4"), "Remont szkoły\nw Zażółcicach");
    EXPECT_EQ(a.Text("A7"), "DZIAŁ");
    EXPECT_EQ(a.s.rowHeights.at(6), 350);
    EXPECT_EQ(a.Text("D7"), "Roboty ziemne");
    EXPECT_EQ(a.Text("D8"), "Wykop ręczny");
    EXPECT_EQ(a.Number("A8"), 1);
    EXPECT_EQ(a.Number("F8"), 2);
    // The inner rounding to eight decimals clears the binary noise of the product, so that an
    // exact half grosz isn't seen as slightly less and rounded down by the outer one.
    EXPECT_EQ(a.Formula("H8"), "ROUND(ROUND(F8*G8;8);2)");
    EXPECT_NEAR(a.Number("H8"), 163, 1e-9);
    EXPECT_EQ(a.Text("F9"), "Koszty pośrednie:");
    EXPECT_NEAR(a.Number("H9"), 60, 1e-9);
    EXPECT_EQ(a.Text("F10"), "Zysk:");
    EXPECT_EQ(a.Text("F11"), "Razem:");
    EXPECT_EQ(a.Formula("H11"), "SUM(H8:H10)");
    // 163 for the item and 60 of indirect costs leave 16 for the profit in H10: 163 + 60 + 16 =
    // 239.
    EXPECT_NEAR(a.Number("H11"), 239, 1e-9);
    const int q = a.Find(5, "Ogółem:");
    ASSERT_GT(q, 0);
    // The total adds the groups' footers, not the items: H11 closes the first group and row q - 2
    // the last one. With 239 in H11, the second group brings 165 to make 404.
    EXPECT_EQ(a.Formula("H" + std::to_string(q)), "SUM(H11;H" + std::to_string(q - 2) + ")");
    EXPECT_NEAR(a.Number("H" + std::to_string(q)), 404, 1e-9);
    EXPECT_EQ(a.Text("E" + std::to_string(q + 1)), "Dopłata do robocizny 10,0 %:");
    EXPECT_NEAR(a.Number("H" + std::to_string(q + 1)), 27.06, 1e-9);
    EXPECT_EQ(a.Text("E" + std::to_string(q + 2)), "Dopłaty (opusty)  -5,0 %:");
    // Rounded as the program rounds the discount, so the net stays its rows.
    EXPECT_EQ(a.Formula("H" + std::to_string(q + 2)),
              "ROUND(-0,05*SUM(H" + std::to_string(q) + ":H" + std::to_string(q + 1) + ");2)");
    EXPECT_EQ(a.Text("E" + std::to_string(q + 4)), "OGÓŁEM KOSZTORYS " + U(k.getSymbol()) + ":");
    // Traced through the rows: 404 + 27.06 = 431.06, of which -5 % is -21.553, rounded to -21.55,
    // and 431.06 - 21.55 = 409.51.
    EXPECT_NEAR(a.Number("H" + std::to_string(q + 4)), 409.51, 1e-9);
}

// A traditional estimate rounds each component of an item by itself: half a grosz of labour
// and half of material make two grosze, where the rounded product would make one.
TEST_F(ExportXls, TraditionalItemAddsItsRoundedComponents) {
    TGrupa* g = d.Grupa("1", "Roboty");
    TPozycja* p = d.Pozycja(g, 0.5L);
    d.Uzyj(p, kTypRobocizna, 1, 0.01L);
    d.Uzyj(p, kTypMaterial, 1, 0.01L);
    d.k.Przelicz();
    // The program's own figure is asserted first, so a change in the calculation stops the test
    // here and isn't mistaken for a fault of the export.
    ASSERT_NEAR(static_cast<double>(p->WartosciPoz().Ogolem), 0.02, 1e-9);
    Open();
    ZapiszKalkulacjeXls(path, mgr);
    const TArkusz a = Read();
    // The component prices stand in the formula as literals, which leaves the quantity in F8 as
    // the only cell it depends on.
    EXPECT_EQ(a.Formula("H8"), "ROUND(ROUND(F8*0,01;8);2)+ROUND(ROUND(F8*0,01;8);2)");
    EXPECT_NEAR(a.Number("H8"), 0.02, 1e-9);
}

TEST_F(ExportXls, WithoutOverheadsOneTotalAddsTheFooters) {
    d.Tradycyjny(false);
    TWermat2& k = Open();
    ZapiszKalkulacjeXls(path, mgr);
    const TArkusz a = Read();
    // Find gives 0 for a label that is nowhere in the column, which is how these two rows are
    // shown to be absent.
    EXPECT_EQ(a.Find(5, "Ogółem:"), 0);
    EXPECT_EQ(a.Find(6, "Koszty pośrednie:"), 0);
    const int ogolem = a.Find(5, "OGÓŁEM KOSZTORYS " + U(k.getSymbol()) + ":");
    ASSERT_GT(ogolem, 0);
    const std::string h = "H" + std::to_string(ogolem);
    // Only the first eleven characters are compared, as the rest depends on the rows where the
    // footers fall.
    EXPECT_EQ(a.Formula(h).substr(0, 11), "ROUND(SUM(H");
    EXPECT_NEAR(a.Number(h), static_cast<double>(k.Wartosci().WartoscKosztNetto), 1e-9);
}

TEST_F(ExportXls, BlindEstimateZeroesMoneyButKeepsFormulas) {
    d.Tradycyjny();
    // The option is set before Open, so it reaches the export through the saved file.
    d.k.ParamWydruku().setOpcja(TParamWydruku::kOpcjaSlepy, true);
    Open();
    ZapiszKalkulacjeXls(path, mgr);
    const TArkusz a = Read();
    int formulas = 0;
    for (const auto& [rc, c] : a.s.cells) {
        // Indexes are zero-based here: columns A to F and the first six rows are skipped.
        if (rc.second < 6 || rc.first < 6) continue;  // prices and values from column G on
        if (c.kind == 'n' || c.kind == 'f') {
            EXPECT_EQ(c.number, 0) << Ref(rc.second + 1, rc.first + 1);
        }
        formulas += c.kind == 'f';
    }
    // Without this count the loop would also pass on a sheet that had dropped its formulas and
    // written bare zeros.
    EXPECT_GE(formulas, 6);
    EXPECT_NE(a.Number("F8"), 0);  // quantities stay
}

TEST_F(ExportXls, BillOfQuantitiesModeDropsValuesAndRenamesTitles) {
    d.Tradycyjny();
    d.k.setTrybPrzedmiar(true);
    TWermat2& k = Open();
    ZapiszTabeleXls(path, k);
    TArkusz a = Read();
    EXPECT_EQ(a.Text("B2"), "SPIS DZIAŁÓW PRZEDMIARU  " + U(k.getSymbol()));
    // Index 2 is column C, and a cell of any kind there fails the test, even one that holds 0.
    for (const auto& [rc, c] : a.s.cells) EXPECT_NE(rc.second, 2) << "a value in column C";
    ZapiszKalkulacjeXls(path, mgr);
    EXPECT_EQ(Read().Text("D2"), "KOSZTORYS ŚLEPY " + U(k.getSymbol()));
}

TEST_F(ExportXls, TableSumsSubgroupsAndOwnItems) {
    d.Tradycyjny(false);
    TGrupa* g1 = d.k.Grupy().Grupa(1);
    TGrupa* g11 = d.Grupa("1", "Wykopy", g1);
    d.Uzyj(d.Pozycja(g11, 3), kTypRobocizna, 1, 10);
    TGrupa* g111 = d.Grupa("1", "Głębokie"_cp, g11);
    d.Uzyj(d.Pozycja(g111, 1), kTypMaterial, 2, 7);
    d.Grupa("2", "Nasypy", g1);
    // This test exports d.k directly, without a trip through a file, so the new items must be
    // calculated here first.
    d.k.Przelicz();
    ZapiszTabeleXls(path, d.k);
    const TArkusz a = Read();
    EXPECT_EQ(a.Text("B2"), "TABELA ELEMENTÓW SCALONYCH KOSZTORYSU  " + U(d.k.getSymbol()));
    EXPECT_EQ(a.Text("A4"), "Nazwa:");
    // Group 1: its own items as "1.xx", then its subgroups; 1.1 likewise.
    EXPECT_EQ(a.Text("A6"), "1");
    EXPECT_EQ(a.Text("A7"), "1.xx");
    EXPECT_EQ(a.Text("B7"), "  Roboty ziemne");
    EXPECT_EQ(a.Text("A8"), "1.1");
    EXPECT_EQ(a.Text("A9"), "1.1.xx");
    EXPECT_EQ(a.Text("B10"), "    Głębokie");
    EXPECT_EQ(a.Text("A11"), "1.2");
    // Row 11 is named apart because rows 9 and 10 belong to 1.1 and are already inside C8; taking
    // C7:C11 would count them twice. The empty group 1.2 still gets its row and its place in the
    // sum.
    EXPECT_EQ(a.Formula("C6"), "SUM(C7:C8;C11)");
    EXPECT_EQ(a.Formula("C8"), "SUM(C9:C10)");
    EXPECT_EQ(a.Text("A13"), "2");
    EXPECT_EQ(a.Formula("C15"), "SUM(C6;C13)");
    EXPECT_NEAR(a.Number("C15"), static_cast<double>(d.k.Wartosci().WartosciPozRazem().Ogolem), 1e-9);
}

TEST_F(ExportXls, BillOfQuantitiesWithMeasurementLines) {
    d.Tradycyjny(false);
    TGrupa* g1 = d.k.Grupy().Grupa(1);
    d.Pozycja(g1, 4);
    d.Pozycja(g1, 5);
    // The quantity has to equal the sum of the lines, 2.5 * 1.2 + 5 + 3 * 2 = 14, for the sheet to
    // carry a sum formula. The next test covers the case where they differ.
    TPozycja* p = d.Pozycja(g1, 14, "Tynki");  // what its lines add up to
    for (int i = 1; i <= 3; ++i) {
        TSkladnik* l = p->Skladniki().DodajNowy();
        l->setNumer(i);
        l->setNazwa(NaKodWewn(i == 1 ? "Ściana północna"_cp : "Ściana"_cp));
        if (i < 3) {
            l->setTyp(TSkladnik::kWymiary);
            l->setDlugosc(2.5L * i);
            // A width of 0 means that none was given: the second line counts as 5, not 0, and its
            // text shows the length alone.
            l->setSzerokosc(i == 1 ? 1.2L : 0);
        } else {
            l->setTyp(TSkladnik::kWzor);
            l->setWzor("3*2");
        }
    }
    TWermat2& k = Open();
    ZapiszPrzedmiarXls(path, mgr);
    const TArkusz a = Read();
    EXPECT_EQ(a.Text("D2"), "PRZEDMIAR ROBÓT " + U(k.getSymbol()));
    // The item in row index 10: its sum, a thin row 11, the lines in rows 12-14.
    EXPECT_EQ(a.Number("A11"), 4);
    EXPECT_EQ(a.Text("E11"), "Tynki");
    EXPECT_EQ(a.Formula("H11"), "SUM(H13:H15)");
    EXPECT_EQ(a.s.rowHeights.at(11), 50);
    EXPECT_EQ(a.s.rowHeights.at(15), 100);
    EXPECT_EQ(a.Number("C13"), 1);
    EXPECT_EQ(a.Text("E13"), "Ściana północna");
    EXPECT_EQ(a.Text("F13"), "   2,50  *     1,20");
    EXPECT_EQ(a.Text("F14"), "   5,00");
    EXPECT_EQ(a.Text("F15"), "3*2");
    EXPECT_NEAR(a.Number("H15"), 6, 1e-9);
    EXPECT_NEAR(a.Number("H11"), 3 + 5 + 6, 1e-9);
    EXPECT_EQ(a.Text("F8"), U(NazwaJednostki("020")));
}

// A quantity typed over the lines stays the item's quantity, the lines listed under it.
TEST_F(ExportXls, BillOfQuantitiesKeepsAQuantityTypedOverTheLines) {
    d.Tradycyjny(false);
    TPozycja* p = d.Pozycja(d.k.Grupy().Grupa(1), 1, "Tynki");
    TSkladnik* l = p->Skladniki().DodajNowy();
    l->setNumer(1);
    l->setTyp(TSkladnik::kWymiary);
    l->setDlugosc(20.5L);
    d.k.Przelicz();
    // The quantity is typed only after the line has been calculated, and the second calculation
    // must keep 12.5 although the line gives 20.5.
    p->UstawIlosc("020", true, 12.5L);
    d.k.Przelicz();
    ASSERT_FALSE(p->IloscZgodna);
    Open();
    ZapiszPrzedmiarXls(path, mgr);
    const TArkusz a = Read();
    const std::string r = std::to_string(a.Find(5, "Tynki"));
    ASSERT_NE(r, "0");
    // No formula here and a number in the next check together show that the quantity is a plain
    // figure.
    EXPECT_EQ(a.Formula("H" + r), "");
    EXPECT_NEAR(a.Number("H" + r), 12.5, 1e-9);
    // The line stands two rows below the item, because a thin spacing row comes between them.
    EXPECT_NEAR(a.Number("H" + std::to_string(std::stoi(r) + 2)), 20.5, 1e-9);
}

TEST_F(ExportXls, LimitWithAndWithoutValues) {
    d.Tradycyjny();
    for (int o : {40, 41, 42, 44}) d.k.ParamWydruku().setOpcja(o, true);
    TWermatLimit limit;
    limit.Buduj(d.k);
    ZapiszLimitXls(path, d.k, limit);
    TArkusz a = Read();
    EXPECT_EQ(a.Text("C2"), "LIMIT ILOŚCIOWO-WARTOŚCIOWY KOSZTORYSU  " + U(d.k.getSymbol()));
    const int r = a.Find(2, "R O B O C I Z N A");
    ASSERT_GT(r, 0);
    EXPECT_EQ(a.Formula("G" + std::to_string(r + 1)),
              "ROUND(ROUND(E" + std::to_string(r + 1) + "*F" + std::to_string(r + 1) + ";8);2)");
    const int razem = a.Find(6, "Razem:");
    // Rows r + 1 to razem - 1 are the labour resources. That this total closes the labour section,
    // and not a later one, follows from the equipment heading being found below it.
    ASSERT_GT(razem, r);
    EXPECT_EQ(a.Formula("G" + std::to_string(razem)),
              "SUM(G" + std::to_string(r + 1) + ":G" + std::to_string(razem - 1) + ")");
    EXPECT_GT(a.Find(2, "S P R Z Ę T"), razem);

    d.k.ParamWydruku().setOpcja(44, false);
    // The limit is built again so that it and the sheet are made under the same setting of option
    // 44, which turns the prices and values off.
    limit.Buduj(d.k);
    // One component estimate is enough to make the limit a collective one, whose title carries no
    // symbol.
    d.k.getKosztorysySkladowe().push_back({"ABC12346|Inny", 1});
    ZapiszLimitXls(path, d.k, limit);
    a = Read();
    EXPECT_EQ(a.Text("C2"), "ZBIORCZY LIMIT ILOŚCIOWY");
    EXPECT_EQ(a.Find(6, "Razem:"), 0);
    // Columns A to E may be filled; F and G held the price and the value in the first export.
    for (const auto& [rc, c] : a.s.cells) EXPECT_LT(rc.second, 5) << "a price or value";
}

TEST_F(ExportXls, SplitTitleDataGiveOneRowPerText) {
    d.Tradycyjny();
    TNazwyKoszt& n = d.k.Nazwy();
    n.setPodzialBudObRR(true);
    n.setPole(2, "Szkoła"_cp);
    n.setPole(3, "Budynek A");
    n.setPole(4, "Remont dachu");
    n.setPole(7, "Gmina");
    n.setPole(9, "ul. Długa 1"_cp);
    ZapiszTabeleXls(path, d.k);
    const TArkusz a = Read();
    // The investor comes first although its fields have the highest numbers, and fields 7 and 9
    // share one cell, split by a line break.
    const char* expected[][2] = {{"Inwestor:", "Gmina\nul. Długa 1"},
                                 {"Budowa:", "Szkoła"},
                                 {"Obiekt:", "Budynek A"},
                                 {"Rodzaj robót:", "Remont dachu"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.Text("A" + std::to_string(4 + i)), expected[i][0]);
        EXPECT_EQ(a.Text("B" + std::to_string(4 + i)), expected[i][1]);
    }
    EXPECT_EQ(a.Find(1, "Lokalizacja:"), 0);
}

TEST_F(ExportXls, ManyTopLevelGroupsStillExport) {
    // The two sizes fall on either side of what a formula can hold: 40 groups still fit when the
    // sums are nested, 500 don't.
    for (int n : {40, 500}) {
        TKosztorysTestowy e;
        // Group g holds a single item worth g, so the total is n(n + 1) / 2: 820 for 40 groups and
        // 125250 for 500.
        for (int g = 1; g <= n; ++g) e.Uzyj(e.Pozycja(e.Grupa(std::to_string(g), "Dział"_cp), 1), kTypRobocizna, 1, g);
        e.k.Przelicz();
        ZapiszTabeleXls(path, e.k);
        const TArkusz t = Read();
        // Each top-level group takes two rows, starting from row 6, so the total is in row 86 for
        // 40 groups and 1006 for 500.
        const std::string total = "C" + std::to_string(5 + 2 * n + 1);
        EXPECT_NEAR(t.Number(total), n * (n + 1) / 2.0, 1e-9) << n;
        // Past what one BIFF5 formula holds the sum is the figure alone.
        EXPECT_EQ(t.Formula(total).substr(0, 8), n == 40 ? "SUM(SUM(" : "") << n;

        const std::string plik = (dir / ("K" + std::to_string(n) + ".lur"));
        e.k.ZapiszDoPliku(plik);
        TWermatMgr m;
        m.OtworzZPliku(plik);
        ZapiszKalkulacjeXls(path, m);
        const TArkusz a = Read();
        const int ogolem = a.Find(5, "OGÓŁEM KOSZTORYS " + U(m.getWermat().getSymbol()) + ":");
        EXPECT_NEAR(a.Number("H" + std::to_string(ogolem)), n * (n + 1) / 2.0, 1e-9) << n;
    }
}

TEST_F(ExportXls, SheetsBeyondTheFormatsRowsAreRefusedBeforeWriting) {
    TGrupa* g = d.Grupa("1", "Dużo"_cp);
    // With at least one row for each item, 16400 items pass the 16384 rows of the format.
    for (int i = 0; i < 16400; ++i) d.Pozycja(g, 1);
    d.k.Przelicz();
    Open();
    try {
        ZapiszKalkulacjeXls(path, mgr);
        FAIL() << "no error";
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(),
                  "Arkusz przekracza 16384 wiersze formatu Excel 95.\rWybierz format Excel 2007 (.xlsx)."_cp);
    }
    // The refusal has to come before the file is created, so that no partial export is left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ExportXls, AFileThatCannotBeReplacedGivesTheProgramsMessage) {
    d.Tradycyjny();
    // A directory under the export's name can't be replaced by a file whatever the user's rights,
    // so the failure doesn't depend on who runs the test.
    std::filesystem::create_directory(path);
    try {
        ZapiszTabeleXls(path, d.k);
        FAIL() << "no error";
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(),
                  "Nie można nadpisać podanego pliku !\rSprawdź, czy nie jest on wciąż otwarty\r"
                  "w innym programie (np. w Excelu)."_cp);
    }
}

TEST_F(ExportXls, TotalsFollowTheEstimatesOverheads) {
    // Lump sums for indirect costs and profit, and the discount on R+M only: every row of
    // the totals, the discount as a figure with its base in the label.
    d.Tradycyjny();
    TPoziomyCen& p = d.k.PoziomyCenT();
    p.KwotaKosztow = 30;
    p.KwotaZysku = 10;
    p.setOdCzegoDopl(3, kOdR | kOdM);
    // The lump sums and the discount's base change the totals, so they are calculated before Open
    // saves the estimate.
    d.k.Przelicz();
    TWermat2& k = Open();
    ZapiszKalkulacjeXls(path, mgr);
    const TArkusz a = Read();
    const int q = a.Find(5, "Ogółem bez kosztów pośr. i zysku:");
    ASSERT_GT(q, 0);
    const char* labels[] = {
        "Dopłata do robocizny 10,0 %:", "Koszty pośrednie:", "Zysk:", "Dopłaty (opusty)  -5,0 % od R+M:"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a.Text("E" + std::to_string(q + 1 + i)), labels[i]) << i;
    EXPECT_NEAR(a.Number("H" + std::to_string(q + 2)), 30, 1e-9);
    EXPECT_EQ(a.Cell("H" + std::to_string(q + 4))->kind, 'n');
    const std::string ogolem = "H" + std::to_string(q + 6);
    // The sum runs from the total at q through the discount at q + 4, leaving out row q + 5, which
    // separates the net from its components.
    EXPECT_EQ(a.Formula(ogolem), "ROUND(SUM(H" + std::to_string(q) + ":H" + std::to_string(q + 4) + ");2)");
    EXPECT_NEAR(a.Number(ogolem), static_cast<double>(k.Wartosci().WartoscKosztNetto), 1e-9);
}
