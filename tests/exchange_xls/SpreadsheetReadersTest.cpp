// Independent readers check the demo workbooks of `lurtool xls-demo`: Debian's olefile, xlrd
// and openpyxl, xmllint and unzip, and LibreOffice, which opens both files and computes the
// formulas of the .xlsx (it carries no cached values).
#include "XlsTestUtil.h"

#include "support/RunTool.h"
#include "exchange/xls/XLSWrite.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace lurax;
using namespace lurax::xlstest;

namespace {

// The line must match up to its end, so a cut-off expectation fails. Its start isn't checked: text
// before it on the same line goes unnoticed.
bool Has(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

class Readers : public ::testing::Test {
protected:
    // Must stay declared before the two paths, which are built from it when the fixture is
    // constructed.
    TempDir dir;
    std::string xls = (dir / "demo95.xls");
    std::string xlsx = (dir / "demo07.xlsx");

    // Runs before each test, so each gets freshly written workbooks. The command is the same for
    // both; only the file name tells the tool which format to write. A failed run stops the test
    // before its body.
    void SetUp() override {
        for (const std::string& out : {xls, xlsx}) {
            const auto r = lurax::testing::RunTool(LURAX_LURTOOL, {"xls-demo", out});
            ASSERT_EQ(r.exitCode, 0) << r.err;
        }
    }
};

// Prints one line per file, in the order given. Storages are listed along with streams, so any
// extra entry in the container changes the line.
const char* kOleDump = R"PY(
import sys, olefile
for path in sys.argv[1:]:
    o = olefile.OleFileIO(path)
    print(o.listdir(streams=True, storages=True), o.get_size('Book'))
)PY";

// One line per cell: sheet and address, value, number format, then font name, height, weight,
// italic and character set. The height is in twentieths of a point, so 280 is 14 points.
// formatting_info is needed, as xlrd otherwise doesn't load the cell formats and fonts.
const char* kXlrdDump = R"PY(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
print('codepage', b.codepage, '|'.join(b.sheet_names()))
for s in b.sheets():
    for r in range(s.nrows):
        for c in range(s.ncols):
            cell = s.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            xf = b.xf_list[cell.xf_index]
            f = b.font_list[xf.font_index]
            print('%s!%s|%r|%s|%s,%d,%d,%d,%d' % (s.name, xlrd.cellname(r, c), cell.value,
                  b.format_map[xf.format_key].format_str, f.name, f.height, f.weight, f.italic, f.character_set))
)PY";

// Loaded without data_only, so a formula cell gives its text, such as '=SUM(D3:D5)', and not a
// result. Font sizes are in points here, unlike in the xlrd dump.
const char* kOpenpyxlDump = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print('sheets', '|'.join(wb.sheetnames))
for ws in wb:
    print('merged', ws.title, ' '.join(sorted(str(r) for r in ws.merged_cells.ranges)))
    print('hidden', ws.title, ' '.join(k for k, d in sorted(ws.column_dimensions.items()) if d.hidden))
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            print('%s!%s|%r|%s|%s,%s,%s,%s' % (ws.title, c.coordinate, c.value, c.number_format,
                  c.font.sz, c.font.b, c.font.i, c.font.color.tint if c.font.color is not None else None))
)PY";

}  // namespace

TEST_F(Readers, OlefileFindsOneBookStreamOfTheWrittenSize) {
    if (!PythonHas("olefile")) GTEST_SKIP() << "Debian's python3-olefile is not installed";
    // A second workbook beyond 109 FAT sectors, where DIFAT sectors take over.
    const std::string big = (dir / "duzy.xls");
    // With 512-byte sectors a FAT sector lists 128 sectors, so 109 of them cover 109*128*512 =
    // 7,143,424 bytes. The 16384*32 = 524,288 cells pass that once a cell takes 14 bytes; fewer
    // rows or columns could leave the DIFAT sectors untested.
    TXLSWrite w;
    w.FileName = big;
    w.OpenFile();
    for (int r = 0; r < 16384; ++r)
        for (int c = 0; c < 32; ++c) w.WriteNumber(c, r, r + c);
    w.CloseFile();
    int status = 0;
    const std::string out = RunPython(kOleDump, {xls, big}, status);
    ASSERT_EQ(status, 0) << out;
    // The expected sizes come from the tests' own container reader, so two separate readers have
    // to agree on the stream's length.
    const std::string expected = "[['Book']] " + std::to_string(CompoundStream(xls, "Book").size()) + "\n" +
                                 "[['Book']] " + std::to_string(CompoundStream(big, "Book").size()) + "\n";
    EXPECT_EQ(out, expected);
}

TEST_F(Readers, XlrdReadsTextsValuesFormatsFontsAndCachedResults) {
    if (!PythonHas("xlrd")) GTEST_SKIP() << "Debian's python3-xlrd is not installed";
    int status = 0;
    const std::string out = RunPython(kXlrdDump, {xls}, status);
    ASSERT_EQ(status, 0) << out;
    // xlrd doesn't calculate, so the formula results here are those stored in the file. They fit
    // together: 1.25*4200 = 5250, 7175.5*0.08 = 574.04, and both sums give 7749.54.
    for (const char* line : {
             "codepage 1250 Dane|Podsumowanie",
             "Dane!A1|'Zażółć gęślą jaźń'|General|Arial,280,700,0,238",
             "Dane!B2|'Ilość'|General|Arial,200,400,1,238",
             "Dane!A4|'Stal żebrowana'|General|Arial,200,400,0,238",
             "Dane!B4|1.25|#,##0.000|Arial,200,400,0,238",
             "Dane!D4|5250.0|#,##0.00|Arial,200,400,0,238",
             "Dane!D6|7175.5|#,##0.00 zł;-#,##0.00 zł|Arial,200,700,0,238",
             "Dane!B7|0.08|0.00%|Arial,200,400,0,238",
             "Dane!D7|574.04|#,##0.00|Arial,200,400,0,238",
             "Dane!D10|46368.0|dd-mm-yyyy|Arial,200,400,0,238",
             "Podsumowanie!B1|7749.54|#,##0.00 zł;-#,##0.00 zł|Arial,200,700,0,238",
         })
        EXPECT_TRUE(Has(out, line)) << line << "\n" << out;
}

TEST_F(Readers, OpenpyxlXmllintAndUnzipAcceptThePackage) {
    if (!PythonHas("openpyxl")) GTEST_SKIP() << "Debian's python3-openpyxl is not installed";
    int status = 0;
    const std::string out = RunPython(kOpenpyxlDump, {xlsx}, status);
    ASSERT_EQ(status, 0) << out;
    for (const char* line : {
             "sheets Dane|Podsumowanie",
             "merged Dane A1:D1",
             "hidden Dane E",
             "Dane!A1|'Zażółć gęślą jaźń'|General|11.0,True,False,0.0",
             "Dane!A3|'Beton C20/25'|General|9.0,False,False,0.25",
             "Dane!B4|1.25|0.000|9.0,False,False,0.5",
             "Dane!D5|'=ROUND(B5*C5,2)'|#,##0.00|9.0,False,False,0.75",
             "Dane!D6|'=SUM(D3:D5)'|#,##0.00|10.0,True,False,0.0",
             "Dane!A7|' VAT (z odstępem)'|General|9.0,False,True,0.0",
             "Dane!A10|1|0\\.|9.0,False,False,0.0",
             "Podsumowanie!B1|'=Dane!D6+Dane!D7'|#,##0.00|10.0,True,False,0.0",
         })
        EXPECT_TRUE(Has(out, line)) << line << "\n" << out;

    // Unlike openpyxl, these two tools are required: the test fails without them instead of being
    // skipped.
    ASSERT_TRUE(HaveProgram("/usr/bin/unzip") && HaveProgram("/usr/bin/xmllint"));
    // Tests the archive's checksums without unpacking it.
    RunProgram({"/usr/bin/unzip", "-t", "-q", xlsx}, status);
    EXPECT_EQ(status, 0);
    const auto parts = dir / "parts";
    RunProgram({"/usr/bin/unzip", "-q", xlsx, "-d", parts}, status);
    ASSERT_EQ(status, 0);
    // Counted so that an empty or incomplete package can't pass just because the loop found
    // nothing wrong.
    int checked = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(parts)) {
        if (!e.is_regular_file()) continue;
        // Checks that the part is well-formed XML; no schema is given, so the content isn't
        // validated.
        RunProgram({"/usr/bin/xmllint", "--noout", e.path().string()}, status);
        EXPECT_EQ(status, 0) << e.path();
        ++checked;
    }
    EXPECT_EQ(checked, 7);  // types, two relationship parts, workbook, styles, two sheets
}

TEST_F(Readers, LibreOfficeOpensBothAndComputesTheFormulas) {
    if (!HaveProgram(kSoffice)) GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
    int status = 0;
    // A profile of its own inside the test directory keeps the run apart from the user's settings
    // and from a LibreOffice that is already open.
    const std::string profile = "-env:UserInstallation=file://" + (dir / "profile");
    // 44 and 34 are the codes of the comma and the double quote, 76 selects UTF-8, and the closing
    // -1 exports every sheet to a file of its own, named after the workbook and the sheet.
    RunProgram({kSoffice, profile, "--headless", "--convert-to",
                "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1", "--outdir",
                (dir / "csv"), xls, xlsx},
               status);
    ASSERT_EQ(status, 0);
    const std::string dane95 = ReadFile(dir / "csv/" + "demo95-Dane.csv");
    const std::string dane07 = ReadFile(dir / "csv/" + "demo07-Dane.csv");
    // The same texts and figures in both files; the .xlsx ones computed by LibreOffice.
    for (const char* line : {"Zażółć gęślą jaźń,,,", "Stal żebrowana,1.25,4200,5250", ",,Razem:,7175.5"})
        EXPECT_TRUE(Has(dane95, line)) << line << "\n" << dane95;
    // These lines have one field more than those of the .xls: column E, hidden in the sheet but
    // exported all the same. The blank before VAT must survive too.
    for (const char* line : {"Zażółć gęślą jaźń,,,,", "Stal żebrowana,1.25,4200,5250,5250", ",,Razem:,7175.5,",
                             " VAT (z odstępem),0.08,,574.04,", ",,,Suma końcowa,"})
        EXPECT_TRUE(Has(dane07, line)) << line << "\n" << dane07;
    // The whole file is compared here, so an extra row or column on the second sheet fails as
    // well.
    EXPECT_EQ(ReadFile(dir / "csv/" + "demo95-Podsumowanie.csv"), "Do zapłaty,7749.54\n");
    EXPECT_EQ(ReadFile(dir / "csv/" + "demo07-Podsumowanie.csv"), "Do zapłaty,7749.54\n");
}
