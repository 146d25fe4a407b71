// The .xlsx estimate exports, read back with libzip and pugixml: the four sheets, their
// formulas computed here from the written cells against the program's figures beside them,
// hidden columns, merged titles and tints by nesting level.
#include "CellMaps.h"
#include "ExportFixture.h"
#include "XlsTestUtil.h"

#include "engine/Wermat2_Limit.h"
#include "engine/WermatMgr.h"
#include "exchange/export/EksportPostep.h"
#include "exchange/export/WydrukiExcel2.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>

using namespace lurax;
using namespace lurax::xlstest;

namespace {

// A sheet with its formulas computed from its cells.
struct TArkuszXlsx {
    explicit TArkuszXlsx(TXlsxSheet sheet) : s(std::move(sheet)) {}
    TXlsxSheet s;
    std::map<std::string, double> memo;

    double Value(const std::string& ref) {
        auto m = memo.find(ref);
        if (m != memo.end()) return m->second;
        auto it = s.cells.find(ref);
        double v = 0;
        if (it != s.cells.end()) {
            if (!it->second.formula.empty())
                v = Evaluate(it->second.formula, ',', [&](const std::string& r) { return Value(r); });
            else if (it->second.t == "n") v = it->second.number;
        }
        memo[ref] = v;
        return v;
    }
    std::string Text(const std::string& ref) const {
        auto it = s.cells.find(ref);
        return it == s.cells.end() ? "" : it->second.text;
    }
    std::string Formula(const std::string& ref) const {
        auto it = s.cells.find(ref);
        return it == s.cells.end() ? "" : it->second.formula;
    }
    std::vector<int> Rows(const std::string& col, const std::string& text) const {
        std::vector<int> rows;
        for (const auto& [ref, c] : s.cells)
            if (ColumnOf(ref) == ColumnOf(col) && c.text == text) rows.push_back(RowOf(ref));
        return rows;
    }
};

// The tint of the font of style s in the package's style sheet.
std::string Tint(const std::string& styles, int s) {
    pugi::xml_document d;
    d.load_string(styles.c_str());
    pugi::xml_node root = d.document_element();
    int i = 0;
    pugi::xml_node xf = root.child("cellXfs").child("xf");
    for (; xf && i < s; xf = xf.next_sibling("xf")) ++i;
    const int font = xf.attribute("fontId").as_int();
    pugi::xml_node f = root.child("fonts").child("font");
    for (i = 0; f && i < font; f = f.next_sibling("font")) ++i;
    return f.child("color").attribute("tint").value();
}

class ExportXlsx : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = (dir / "eksport.xlsx");
    TKosztorysTestowy d;
    TCichyPostep cicho;

    // The manager holds the estimate through a file, read-only, as the tools do.
    void Open(TWermatMgr& mgr) {
        const std::string plik = dir / "ABC12345.lur";
        d.k.ZapiszDoPliku(plik);
        mgr.OtworzZPliku(plik);
    }

    // The worked estimate with a subgroup chain four levels deep, a material item and an
    // item with two measurement lines.
    void Zbuduj() {
        d.Tradycyjny();
        TGrupa* g = d.k.Grupy().Grupa(1);
        for (int level = 1; level <= 4; ++level) {
            g = d.Grupa("1", "Poziom " + std::to_string(level), g);
            d.Uzyj(d.Pozycja(g, level), kTypRobocizna, 1, 10 * level);
        }
        TPozycja* m = d.Pozycja(d.k.Grupy().Grupa(2), 3, "Cement");
        m->setTyp(kTypMaterial);
        d.Uzyj(m, kTypMaterial, 1, 12.35L);
        TPozycja* p = d.Pozycja(d.k.Grupy().Grupa(2), 4.5L, "Tynki");  // what its lines add up to
        d.Uzyj(p, kTypRobocizna, 0.333L, 31.17L);
        for (int i = 1; i <= 2; ++i) {
            TSkladnik* l = p->Skladniki().DodajNowy();
            l->setNumer(i);
            l->setNazwa("Ściana"_cp);
            l->setTyp(TSkladnik::kWymiary);
            l->setDlugosc(1.5L * i);
        }
        d.k.Przelicz();
    }
};

}  // namespace

TEST_F(ExportXlsx, WholeWorkbookComputesToTheProgramsFigures) {
    Zbuduj();
    ZapiszKosztorysXlsx(path, d.k, cicho);
    auto sheets = XlsxSheets(path);
    ASSERT_EQ(sheets.size(), 4u);
    EXPECT_EQ(sheets[0].name, "Tabela");
    EXPECT_EQ(sheets[1].name, "Kosztorys");
    EXPECT_EQ(sheets[2].name, "Przedmiar");
    EXPECT_EQ(sheets[3].name, "Limit");

    TArkuszXlsx kosztorys{sheets[1]};
    int items = 0;
    for (const auto& [ref, c] : kosztorys.s.cells) {
        if (ColumnOf(ref) != 24 || c.formula.empty()) continue;  // column X
        const std::string ab = "AB" + std::to_string(RowOf(ref));
        EXPECT_NEAR(kosztorys.Value(ref), kosztorys.Value(ab), 0.005) << ref;
        ++items;
    }
    EXPECT_GE(items, 8 + 2);  // items, footers and the total
    // The groups' footers hold their totals with the overheads charged on them; the net holds
    // more (the labour surcharge and the discount), so their sum is not called the estimate's.
    EXPECT_TRUE(kosztorys.Rows("F", "OGÓŁEM KOSZTORYS:").empty());
    const auto dzialy = kosztorys.Rows("F", "Razem działy:");
    ASSERT_EQ(dzialy.size(), 1u);
    Extended grupy = 0;
    for (int g = 1; g <= d.k.Grupy().GetCount(); ++g)
        grupy += d.k.Grupy().Grupa(g)->WartosciPoz().WartosciPozRazem().Ogolem;
    EXPECT_NEAR(kosztorys.Value("X" + std::to_string(dzialy[0])), static_cast<double>(grupy), 0.005);
    EXPECT_EQ(kosztorys.Rows("F", "Razem:").size(), 6u);
    EXPECT_EQ(kosztorys.Rows("F", "Koszty pośrednie:").size(), 6u);
    for (int c : {9, 10, 11, 12, 13, 14, 17, 18, 19, 20, 21, 22, 23, 27, 28})
        EXPECT_EQ(kosztorys.s.cols[c], "hidden") << c;
    EXPECT_EQ(kosztorys.s.merged.at(0), "A1:E1");
    EXPECT_EQ(kosztorys.Text("A1"), "ABC-12-345 :  KOSZTORYS");

    TArkuszXlsx tabela{sheets[0]};
    for (const auto& [ref, c] : tabela.s.cells)
        if (ColumnOf(ref) == 11 && c.t == "n" && RowOf(ref) > 5) {  // K: the program's figure beside I
            EXPECT_NEAR(tabela.Value("I" + std::to_string(RowOf(ref))), c.number, 0.005) << ref;
        }

    TArkuszXlsx limit{sheets[3]};
    for (const auto& [ref, c] : limit.s.cells)
        if (ColumnOf(ref) == 7 && c.formula.rfind("SUM", 0) == 0) {
            EXPECT_GT(limit.Value(ref), 0) << ref;
        }
}

TEST_F(ExportXlsx, CalculationRowsAndMaterialPrice) {
    Zbuduj();
    TWermatMgr mgr;
    Open(mgr);
    ZapiszKalkulacjeXlsx(path, mgr, cicho);
    auto sheets = XlsxSheets(path);
    ASSERT_EQ(sheets.size(), 1u);
    TArkuszXlsx a{sheets[0]};
    const auto cement = a.Rows("D", "Cement");
    ASSERT_EQ(cement.size(), 1u);
    const std::string r = std::to_string(cement[0]);
    EXPECT_TRUE(a.Formula("O" + r).empty());
    EXPECT_NEAR(a.s.cells.at("O" + r).number, 12.97, 1e-9);  // with 5 % purchase costs
    const auto tynki = a.Rows("D", "Tynki");
    const std::string t = std::to_string(tynki.at(0));
    EXPECT_EQ(a.Formula("O" + t), "SUM(I" + t + ":N" + t + ")");
    // The products keep eight decimals, so a half grosz stays a half.
    EXPECT_EQ(a.Formula("Q" + t), "ROUND(G" + t + "*I" + t + ",8)");
    EXPECT_EQ(a.Formula("W" + t), "ROUND(G" + t + "*O" + t + ",8)");
    // A traditional estimate rounds each component of an item and adds them up.
    EXPECT_EQ(a.Formula("X" + t), "SUM(ROUND(Q" + t + ",2),ROUND(R" + t + ",2),ROUND(S" + t + ",2),ROUND(T" + t +
                                      ",2),ROUND(U" + t + ",2),ROUND(V" + t + ",2))");
    EXPECT_EQ(a.Text("A" + t), "");
    EXPECT_EQ(a.s.cells.at("A" + t).t, "n");
    EXPECT_EQ(a.Text("B" + t), "KNR ");
}

TEST_F(ExportXlsx, TableTintsAndSums) {
    Zbuduj();
    ZapiszTabeleXlsx(path, d.k, cicho);
    const std::string styles = XlsxParts(path).at("xl/styles.xml");
    TArkuszXlsx a{XlsxSheets(path).at(0)};
    const std::pair<const char*, const char*> tints[] = {
        {"1.", "0"}, {"1.1.", "0.25"}, {"1.1.1.", "0.5"}, {"1.1.1.1.", "0.75"}, {"1.1.1.1.1.", "0.9"}};
    for (auto [symbol, tint] : tints) {
        const auto rows = a.Rows("A", symbol);
        ASSERT_EQ(rows.size(), 1u) << symbol;
        EXPECT_EQ(Tint(styles, a.s.cells.at("B" + std::to_string(rows[0])).s), tint) << symbol;
    }
    // A group with subgroups sums its children's rows; the deepest keeps its figures.
    const std::string g1 = std::to_string(a.Rows("A", "1.").at(0));
    const std::string xx = std::to_string(a.Rows("A", "1.xx").at(0));
    EXPECT_EQ(a.Formula("C" + g1).substr(0, 5 + xx.size() + 1), "SUM(C" + xx + ",");
    const std::string deepest = std::to_string(a.Rows("A", "1.1.1.1.1.").at(0));
    EXPECT_TRUE(a.Formula("C" + deepest).empty());
    EXPECT_EQ(a.Formula("I" + deepest), "SUM(C" + deepest + ":H" + deepest + ")");
    EXPECT_EQ(a.s.cols[11], "hidden");
    // The surcharge makes the grand total larger: its rows and the final sum follow.
    EXPECT_EQ(a.Rows("B", "R A Z E M :").size(), 1u);
    EXPECT_GE(a.Rows("B", "- dopłata do robocizny").size(), 2u);
}

// With nothing beyond the items the total is followed only by the net, the VAT and the gross,
// worked from it.
TEST_F(ExportXlsx, TableEndsWithTheTotalWhenThereIsNothingBeyondItems) {
    d.Tradycyjny(false);
    ZapiszTabeleXlsx(path, d.k, cicho);
    TArkuszXlsx a{XlsxSheets(path).at(0)};
    const auto razem = a.Rows("B", "R A Z E M :");
    ASSERT_EQ(razem.size(), 1u);
    int last = 0;
    for (const auto& [ref, c] : a.s.cells) last = std::max(last, RowOf(ref));
    EXPECT_EQ(last, razem[0] + 3);
    const std::string r = std::to_string(razem[0]);
    EXPECT_NEAR(a.Value("I" + r), static_cast<double>(d.k.Wartosci().WartosciPozZwykle().Ogolem), 0.005);
    const TWartosciKosztorys& w = d.k.Wartosci();
    const std::pair<const char*, Extended> stopka[] = {{"Wartość kosztorysowa netto:", w.WartoscKosztNetto},
                                                       {nullptr, w.WartoscVAT},
                                                       {"Wartość kosztorysowa brutto:", w.WartoscKosztBrutto}};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(razem[0] + 1 + i);
        if (stopka[i].first) {
            EXPECT_EQ(a.Text("B" + n), stopka[i].first);
        }
        EXPECT_NEAR(a.Value("I" + n), static_cast<double>(stopka[i].second), 0.005);
    }
    // The net and the VAT from the total; the gross adds them, each rounded.
    const std::string n = std::to_string(razem[0] + 1), v = std::to_string(razem[0] + 2);
    EXPECT_NE(a.Formula("I" + n).find("SUM(I" + r + ")"), std::string::npos) << a.Formula("I" + n);
    EXPECT_NE(a.Formula("I" + v).find("SUM(I" + r + ")"), std::string::npos) << a.Formula("I" + v);
    EXPECT_EQ(a.Formula("I" + std::to_string(razem[0] + 3)), "SUM(I" + n + ",I" + v + ")");
}

TEST_F(ExportXlsx, BillOfQuantitiesLinesAddUpToTheQuantity) {
    Zbuduj();
    TWermatMgr mgr;
    Open(mgr);
    ZapiszPrzedmiarXlsx(path, mgr, cicho);
    TArkuszXlsx a{XlsxSheets(path).at(0)};
    const std::string r = std::to_string(a.Rows("D", "Tynki").at(0));
    const std::string l1 = std::to_string(RowOf(r) + 1), l2 = std::to_string(RowOf(r) + 2);
    EXPECT_EQ(a.Formula("G" + r), "SUM(G" + l1 + ":G" + l2 + ")");
    EXPECT_NEAR(a.Value("G" + r), 4.5, 1e-9);
    EXPECT_EQ(a.Text("B" + l1), "1) Ściana");
    const std::string styles = XlsxParts(path).at("xl/styles.xml");
    EXPECT_EQ(Tint(styles, a.s.cells.at("B" + l1).s), "0.4");
}

// A quantity typed over the lines (or lines that only define values) is the item's own: the
// sheet keeps it as a number under the lines, as the calculation sheet has it.
TEST_F(ExportXlsx, BillOfQuantitiesKeepsAQuantityTheLinesDoNotGive) {
    Zbuduj();
    TPozycja* p = d.Pozycja(d.k.Grupy().Grupa(1), 1, "Wylewka");
    TSkladnik* l = p->Skladniki().DodajNowy();
    l->setNumer(1);
    l->setTyp(TSkladnik::kWymiary);
    l->setDlugosc(20.5L);
    d.k.Przelicz();
    p->UstawIlosc("020", true, 12.5L);
    d.k.Przelicz();
    ASSERT_FALSE(p->IloscZgodna);
    TWermatMgr mgr;
    Open(mgr);
    ZapiszPrzedmiarXlsx(path, mgr, cicho);
    TArkuszXlsx a{XlsxSheets(path).at(0)};
    const int w = a.Rows("D", "Wylewka").at(0);
    const std::string r = std::to_string(w);
    EXPECT_EQ(a.Formula("G" + r), "");
    EXPECT_NEAR(a.Value("G" + r), 12.5, 1e-9);
    EXPECT_NEAR(a.Value("G" + std::to_string(w + 1)), 20.5, 1e-9);
    // The item that agrees with its lines still adds them up.
    EXPECT_NE(a.Formula("G" + std::to_string(a.Rows("D", "Tynki").at(0))), "");
}

TEST_F(ExportXlsx, ManyTopLevelGroupsNestTheirSums) {
    TKosztorysTestowy e;
    for (int g = 1; g <= 500; ++g) e.Uzyj(e.Pozycja(e.Grupa(std::to_string(g), "Dział"_cp), 1), kTypRobocizna, 1, g);
    e.k.Przelicz();
    ZapiszKosztorysXlsx(path, e.k, cicho);
    auto sheets = XlsxSheets(path);
    TArkuszXlsx kosztorys{sheets[1]};
    const std::string total = "X" + std::to_string(kosztorys.Rows("F", "OGÓŁEM KOSZTORYS:").at(0));
    EXPECT_EQ(kosztorys.Formula(total).substr(0, 8), "SUM(SUM(");
    EXPECT_NEAR(kosztorys.Value(total), 500 * 501 / 2.0, 1e-6);
    TArkuszXlsx tabela{sheets[0]};
    EXPECT_NEAR(tabela.Value("I" + std::to_string(tabela.Rows("B", "R A Z E M :").at(0))), 500 * 501 / 2.0, 1e-6);
}

TEST_F(ExportXlsx, TheWaitWindowFollowsTheWorkAndClosesOnEveryPath) {
    struct TZapis : IEksportPostep {
        std::vector<std::string> log;
        int kroki = 0;
        void Start(const std::string& t) override { log.push_back("start " + t); }
        void Etap(const std::string& o, int ile) override {
            log.push_back(o + " " + std::to_string(ile) + " after " + std::to_string(kroki));
            kroki = 0;
        }
        void Krok() override { ++kroki; }
        void Zamknij() override { log.push_back("close"); }
    } zapis;
    d.Tradycyjny();
    for (int o : {40, 41, 42}) d.k.ParamWydruku().setOpcja(o, true);
    ZapiszKosztorysXlsx(path, d.k, zapis);
    TWermatLimit limit;
    limit.Buduj(d.k);
    const std::string symbol = ToUtf8(d.k.getSymbol());
    EXPECT_EQ(zapis.log,
              (std::vector<std::string>{"start Eksport do Excela: " + symbol, "Tabela 2 after 0", "Kosztorys 2 after 2",
                                        "Przedmiar 2 after 2", "Limit " + std::to_string(limit.GetCount()) + " after 2",
                                        "Zapisywanie pliku 0 after " + std::to_string(limit.GetCount()), "close"}));
    zapis.log.clear();
    std::filesystem::create_directory(dir / "folder.xlsx");
    EXPECT_THROW(ZapiszTabeleXlsx(dir / "folder.xlsx", d.k, zapis), Exception);
    EXPECT_EQ(zapis.log.back(), "close");
}
