// Independent readers check the estimate exports written by `lurtool xls-export`: Debian's
// xlrd reads each .xls, openpyxl the four-sheet .xlsx, and LibreOffice opens them all in one
// batch, computing the .xlsx formulas to the program's figures; a reader that does not recalculate
// sees the values cached beside them.
#include "CellMaps.h"
#include "ExportFixture.h"
#include "XlsTestUtil.h"

#include "support/GeneratorKosztorysow.h"
#include "support/RunTool.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "exchange/export/EksportPostep.h"
#include "exchange/export/WydrukiExcel2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace lurax;
using namespace lurax::xlstest;

namespace {

// Each name is the tool's kind argument and also the stem of the .xls file, and so of the CSV made
// from it.
const char* kKinds[] = {"tabela", "kalkulacja", "przedmiar", "limit"};

// "row|col|ctype|value|format" for every cell that is not empty.
const char* kXlrdCells = R"PY(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = b.sheet_by_index(0)
for r in range(s.nrows):
    for c in range(s.ncols):
        cell = s.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_EMPTY:
            continue
        v = cell.value if cell.ctype == xlrd.XL_CELL_TEXT else repr(round(cell.value, 6))
        print('%d|%d|%d|%s|%s' % (r, c, cell.ctype, v.replace('\n', '\\n'), b.format_map[b.xf_list[cell.xf_index].format_key].format_str))
)PY";

// Each finding is printed as one line for the test to look up whole. Hidden columns are sorted as
// text, which puts AA and AB before I. The tint is that of the column B font on rows whose column
// A looks like "1.1.".
const char* kOpenpyxl = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print('sheets', '|'.join(wb.sheetnames))
for ws in wb:
    print('merged', ws.title, ' '.join(sorted(str(r) for r in ws.merged_cells.ranges if r.min_row == 1)))
    print('hidden', ws.title, ' '.join(k for k, d in sorted(ws.column_dimensions.items()) if d.hidden))
t = wb['Tabela']
for row in t.iter_rows(min_col=1, max_col=2):
    a, b = row
    if isinstance(a.value, str) and a.value.endswith('.') and a.value[0].isdigit():
        print('tint', a.value, b.font.color.tint)
k = wb['Kosztorys']
for row in k.iter_rows(min_col=24, max_col=24):
    for c in row:
        if isinstance(c.value, str) and c.value.startswith('='):
            print('formula', c.coordinate, c.value)
            break
)PY";

// Read as a reader that does not recalculate: every formula cell of every sheet without a
// cached number ("none"), and the "Kosztorys" total of each workbook.
const char* kOpenpyxlCached = R"PY(
import sys, openpyxl
for name in sys.argv[1:]:
    f = openpyxl.load_workbook(name)
    v = openpyxl.load_workbook(name, data_only=True)
    for ws in f:
        for row in ws.iter_rows():
            for c in row:
                if isinstance(c.value, str) and c.value.startswith('='):
                    cached = v[ws.title][c.coordinate].value
                    if not isinstance(cached, (int, float)):
                        print('none', ws.title, c.coordinate, c.value)
    k = v['Kosztorys']
    for row in k.iter_rows():
        if row[5].value in ('OGÓŁEM KOSZTORYS:', 'Razem działy:'):
            print('total %.2f' % row[23].value)
)PY";

// A field is stored on reaching a comma or a line break, so the text must end with a line break. A
// blank line still gives a row with one empty field, which keeps row indexes equal to the sheet's.
std::vector<std::vector<std::string>> Csv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one: "a ""b""" reads as a "b".
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field), field.clear();
        } else if (c == '\n') {
            rows.back().push_back(field), field.clear();
            rows.emplace_back();
        } else {
            field += c;
        }
    }
    // The final line break has opened a row that holds nothing.
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// The totals of the groups with items added up: what the calculation's footers hold.
Extended Dzialy(TWermat2& k) {
    // Kept in Extended; callers convert to double only when they print or compare.
    Extended s = 0;
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) {
        const TGrupa& g = *k.Grupy().Grupa(i);
        // Groups are numbered from 1. One that has no items of its own is left out.
        if (g.Pozycje().GetCount() > 0) s += g.WartosciPoz().WartosciPozRazem().Ogolem;
    }
    return s;
}

// Indexes count from 0, so 5 is column F, 23 is X and 27 is AB. Anything outside the data reads as
// empty, because rows may differ in length.
std::string Field(const std::vector<std::vector<std::string>>& csv, size_t row, size_t col) {
    return row < csv.size() && col < csv[row].size() ? csv[row][col] : "";
}

// Googletest builds a new fixture for each test, so every test exports all five workbooks into its
// own directory. `dir` must stay declared before `lur`, whose initializer uses it.
class ExportReaders : public ::testing::Test {
protected:
    TempDir dir;
    TKosztorysTestowy d;
    std::string lur = (dir / "ABC12345.lur");

    void SetUp() override {
        d.Tradycyjny();
        // Set before saving, because the exporter is a separate process that knows the estimate
        // only from the .lur file.
        for (int o : {40, 41, 42, 44}) d.k.ParamWydruku().setOpcja(o, true);
        TGrupa* g = d.k.Grupy().Grupa(1);
        // Each pass nests a group in the previous one, giving 1.1. and 1.1.1. with quantities 1.5
        // and 3. The estimate then has four groups with one item each.
        for (int level = 1; level <= 2; ++level) {
            g = d.Grupa("1", "Poziom " + std::to_string(level), g);
            d.Uzyj(d.Pozycja(g, 1.5L * level, "Zażółć gęślą jaźń"_cp), kTypRobocizna, 0.37L, 23.45L);
        }
        // Tradycyjny calculated before these groups existed. The tests compare with the totals in
        // memory, so those must include the new items.
        d.k.Przelicz();
        d.k.ZapiszDoPliku(lur);
        for (const char* kind : kKinds) Export(kind, std::string(kind) + ".xls");
        Export("calosc", "calosc.xlsx");
    }
    void Export(const std::string& kind, const std::string& name) {
        // A failed ASSERT leaves only this function, but googletest does not run a test's body
        // after a fatal failure during SetUp.
        const auto r = lurax::testing::RunTool(LURAX_LURTOOL, {"xls-export", kind, lur, (dir / name)});
        ASSERT_EQ(r.exitCode, 0) << kind << ": " << r.err;
    }
};

}  // namespace

TEST_F(ExportReaders, XlrdReadsEachXls) {
    if (!PythonHas("xlrd")) GTEST_SKIP() << "Debian's python3-xlrd is not installed";
    std::map<std::string, std::string> out;
    for (const char* kind : kKinds) {
        int status = 0;
        out[kind] = RunPython(kXlrdCells, {(dir / (std::string(kind) + ".xls"))}, status);
        ASSERT_EQ(status, 0) << kind << out[kind];
    }
    auto has = [&](const char* kind, const std::string& line) {
        // The added line break fixes the end of the format: "#,##0.00" cannot match a cell
        // formatted "#,##0.000".
        EXPECT_NE(out[kind].find(line + "\n"), std::string::npos) << kind << ": " << line << "\n" << out[kind];
    };
    has("kalkulacja", "7|3|1|Wykop ręczny|General");
    // Row and column count from 0, so this is H8. The item costs 60 labour + 60 material + 3
    // purchase costs (5 % of 60) + 40 equipment = 163.
    has("kalkulacja", "7|7|2|163.0|#,##0.00");
    has("kalkulacja", "8|5|1|Koszty pośrednie:|General");
    // The CR LF in the estimate's name is expected as a single line feed, which the script prints
    // as a backslash and "n" to keep one cell per line.
    has("kalkulacja", "3|3|1|Remont szkoły\\nw Zażółcicach|General");
    has("tabela", "5|1|1|Roboty ziemne|General");
    has("przedmiar", "7|4|1|Wykop ręczny|General");
    has("przedmiar", "7|7|2|2.0|#,##0.000");
    has("limit", "6|1|1|R O B O C I Z N A|General");
    has("limit", "7|6|2|60.0|#,##0.00");
    EXPECT_NE(out["kalkulacja"].find("|1|Zażółć gęślą jaźń|"), std::string::npos);
}

TEST_F(ExportReaders, OpenpyxlReadsTheWorkbook) {
    if (!PythonHas("openpyxl")) GTEST_SKIP() << "Debian's python3-openpyxl is not installed";
    int status = 0;
    const std::string out = RunPython(kOpenpyxl, {(dir / "calosc.xlsx")}, status);
    ASSERT_EQ(status, 0) << out;
    // Each level of nesting adds 0.25 to the tint. The formula rounds every part before adding:
    // parts of 0.004 and 0.004 give 0.00, while rounding their sum would give 0.01.
    for (const char* line :
         {"sheets Tabela|Kosztorys|Przedmiar|Limit", "merged Kosztorys A1:E1", "merged Tabela A1:E1", "hidden Tabela K",
          "hidden Kosztorys AA AB I J K L M N Q R S T U V W", "tint 1. 0.0", "tint 1.1. 0.25", "tint 1.1.1. 0.5",
          "formula X8 =SUM(ROUND(Q8,2),ROUND(R8,2),ROUND(S8,2),ROUND(T8,2),ROUND(U8,2),ROUND(V8,2))"})
        EXPECT_NE(out.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << out;
}

TEST_F(ExportReaders, OpenpyxlSeesTheCachedTotals) {
    if (!PythonHas("openpyxl")) GTEST_SKIP() << "Debian's python3-openpyxl is not installed";
    int status = 0;
    const std::string out = RunPython(kOpenpyxlCached, {(dir / "calosc.xlsx")}, status);
    ASSERT_EQ(status, 0) << out;
    // The script prints "none" for each formula cell whose cached value is not a number.
    EXPECT_EQ(out.find("none "), std::string::npos) << out;
    char total[64];
    std::snprintf(total, sizeof total, "total %.2f\n", static_cast<double>(Dzialy(d.k)));
    EXPECT_NE(out.find(total), std::string::npos) << out;
}

// Generated estimates of every kind (works prices, composite items, traditional rounding,
// bills of quantities): the "Kosztorys" total a reader sees without recalculating, and the
// one LibreOffice computes, are the program's, to the grosz.
TEST(ExportReadersGenerated, CachedTotalsAreTheProgramsFigures) {
    if (!PythonHas("openpyxl")) GTEST_SKIP() << "Debian's python3-openpyxl is not installed";
    TempDir dir;
    std::vector<std::string> pliki;
    std::string oczekiwane;
    for (std::uint32_t ziarno = 1; ziarno <= 16; ++ziarno) {
        auto k = lurax::testing::TGeneratorKosztorysow(ziarno).Kosztorys();
        k->Przelicz();
        // The .lur file is overwritten on every pass, while each workbook keeps its own number,
        // from which its CSV is found later.
        const std::string lur = dir / "k.lur", xlsx = dir / ("k" + std::to_string(ziarno) + ".xlsx");
        k->ZapiszDoPliku(lur);
        TWermatMgr mgr;
        // Export and expected total both use the estimate as read back from the file. The total
        // has to be taken before Zamknij.
        mgr.OtworzZPliku(lur);
        TCichyPostep postep;
        ZapiszKosztorysXlsx(xlsx, mgr.getWermat(), postep, nullptr);
        char linia[64];
        std::snprintf(linia, sizeof linia, "total %.2f\n", static_cast<double>(Dzialy(mgr.getWermat())));
        pliki.push_back(xlsx);
        oczekiwane += linia;
        mgr.Zamknij();
    }
    int status = 0;
    // Compares the whole output, so each workbook must give exactly one total, in the order of
    // `pliki`, and no "none" line.
    EXPECT_EQ(RunPython(kOpenpyxlCached, pliki, status), oczekiwane);
    EXPECT_EQ(status, 0);

    // LibreOffice recalculating every formula gets the same totals.
    if (!HaveProgram(kSoffice)) return;
    LibreOfficeDoCsv(dir, pliki, status);
    ASSERT_EQ(status, 0);
    std::string przeliczone;
    for (std::size_t i = 0; i < pliki.size(); ++i) {
        const auto csv = Csv(ReadFile(dir / ("csv/k" + std::to_string(i + 1) + "-Kosztorys.csv")));
        for (std::size_t r = 0; r < csv.size(); ++r) {
            // Same label column and value column as in the Python script: F and X.
            if (Field(csv, r, 5) != "OGÓŁEM KOSZTORYS:" && Field(csv, r, 5) != "Razem działy:") continue;
            char linia[64];
            std::snprintf(linia, sizeof linia, "total %.2f\n", std::stod(Field(csv, r, 23)));
            przeliczone += linia;
        }
    }
    EXPECT_EQ(przeliczone, oczekiwane);
}

TEST_F(ExportReaders, LibreOfficeComputesTheProgramsFigures) {
    if (!HaveProgram(kSoffice)) GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
    std::vector<std::string> pliki;
    for (const char* kind : kKinds) pliki.push_back((dir / (std::string(kind) + ".xls")));
    pliki.push_back((dir / "calosc.xlsx"));
    int status = 0;
    LibreOfficeDoCsv(dir, pliki, status);
    ASSERT_EQ(status, 0);

    // Per item the rounded value it computes equals the program's; so do the sums.
    const auto kosztorys = Csv(ReadFile(dir / "csv/" + "calosc-Kosztorys.csv"));
    // Rows are skipped quietly below, so without an exact count the test would pass even if no row
    // were compared.
    int compared = 0;
    for (size_t r = 0; r < kosztorys.size(); ++r) {
        const std::string x = Field(kosztorys, r, 23), ab = Field(kosztorys, r, 27);
        // Column X holds the computed value and the hidden AB the program's own. Headings and
        // blank rows have no figure in AB and are passed over.
        if (x.empty() || ab.empty() || !std::isdigit(static_cast<unsigned char>(ab[0]))) continue;
        // Half a grosz, so both values agree once rounded to two places.
        EXPECT_NEAR(std::stod(x), std::stod(ab), 0.005) << "row " << r + 1;
        ++compared;
        if (Field(kosztorys, r, 5) == "Razem działy:") {
            EXPECT_NEAR(std::stod(x), static_cast<double>(Dzialy(d.k)), 0.005);
        }
    }
    // Items, the groups' indirect costs and profit, their footers, the total, then what the
    // net holds beyond the groups (the labour surcharge and the discount), the net, the VAT
    // and the gross.
    EXPECT_EQ(compared, 4 + 4 * 2 + 4 + 1 + 4);
    // The .xls texts LibreOffice shows are the ones xlrd reads.
    if (!PythonHas("xlrd")) return;
    for (const char* kind : kKinds) {
        const auto csv = Csv(ReadFile(dir / ("csv/" + std::string(kind) + "-Sheet1.csv")));
        std::istringstream cells(RunPython(kXlrdCells, {(dir / (std::string(kind) + ".xls"))}, status));
        for (std::string line; std::getline(cells, line);) {
            std::vector<std::string> f;
            std::stringstream ss(line);
            for (std::string part; std::getline(ss, part, '|');) f.push_back(part);
            // The fields are row, column, cell type and text. Only type 1, text, is compared, as
            // numbers appear in the CSV in their display format.
            if (f.size() < 4 || f[2] != "1") continue;
            std::string text = f[3];
            // Turns the script's escaped line breaks back into real ones, which the CSV holds
            // inside quotes.
            for (size_t p; (p = text.find("\\n")) != std::string::npos;) text.replace(p, 2, "\n");
            // Both sides count rows and columns from 0, so xlrd's indexes serve directly.
            EXPECT_EQ(Field(csv, std::stoul(f[0]), std::stoul(f[1])), text) << kind << " " << line;
        }
    }
}
