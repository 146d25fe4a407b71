// The .xlsx writer: the documents of the package parts, read back with pugixml.
#include "XlsTestUtil.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "exchange/xlsx/ooXML.h"
#include "exchange/xlsx/ooXML_rows.h"
#include "exchange/xlsx/ooXML_util.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>

using namespace lurax;
using namespace lurax::xlstest;

namespace {

// Holds one parsed part. Nodes taken from it are handles into `doc` and are valid only as long as
// the TPart lives.
struct TPart {
    pugi::xml_document doc;
    // EXPECT and not ASSERT, which cannot be used in a constructor. pugixml copies the text, so a
    // temporary string will do.
    explicit TPart(const std::string& text) { EXPECT_TRUE(doc.load_string(text.c_str())) << text; }
    pugi::xml_node Root() const { return doc.document_element(); }
    // A missing cell gives a null node, whose attributes and texts read as "", so the comparison
    // fails without a crash.
    pugi::xml_node Cell(const std::string& ref) const {
        return doc.select_node(("//c[@r='" + ref + "']").c_str()).node();
    }
};

}  // namespace

TEST(XlsxWriter, SheetsGetTheirPartsRelationshipsAndIds) {
    TExcelXML x;
    x.AddSheet("Kosztorys");
    x.AddSheet("Przedmiar");
    TPart rels(x.PartText("xl/_rels/workbook.xml.rels"));
    std::vector<std::string> ids, targets;
    for (pugi::xml_node r : rels.Root().children("Relationship")) {
        ids.push_back(r.attribute("Id").value());
        targets.push_back(r.attribute("Target").value());
    }
    // rId1 goes to the styles, so a sheet's relationship number is one more than its sheetId: the
    // second sheet is 2 and rId3.
    EXPECT_EQ(ids, (std::vector<std::string>{"rId1", "rId2", "rId3"}));
    EXPECT_EQ(targets, (std::vector<std::string>{"styles.xml", "worksheet1.xml", "worksheet2.xml"}));
    TPart pkg(x.PartText("_rels/.rels"));
    EXPECT_STREQ(pkg.Root().child("Relationship").attribute("Target").value(), "xl/workbook.xml");
    EXPECT_STREQ(pkg.Root().child("Relationship").attribute("Type").value(),
                 "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
    TPart wb(x.PartText("xl/workbook.xml"));
    pugi::xml_node second = wb.Root().child("sheets").child("sheet").next_sibling();
    EXPECT_STREQ(second.attribute("name").value(), "Przedmiar");
    EXPECT_STREQ(second.attribute("sheetId").value(), "2");
    EXPECT_STREQ(second.attribute("r:id").value(), "rId3");
    TPart types(x.PartText("[Content_Types].xml"));
    EXPECT_TRUE(types.doc.select_node("//Override[@PartName='/xl/worksheet2.xml']"));
    EXPECT_FALSE(x.PartText("xl/worksheet2.xml").empty());
    EXPECT_NE(x.PartText("xl/worksheet1.xml").find("standalone=\"yes\""), std::string::npos);
}

TEST(XlsxWriter, CellKindsAndTexts) {
    TExcelXML x;
    x.WriteText("Zażółć"_cp);  // before any sheet: "Arkusz1" comes first
    // Each write moves one column to the right, so the calls from the first text on fill A1, B1,
    // C1 and D1.
    x.WriteNumber(1.5);
    x.WriteFormula("SUM(A2:A3,B4)");
    // The leading blank makes xml:space="preserve" necessary, and the Windows line end is expected
    // back as a single "\n".
    x.WriteText(" wcięty\r\ndrugi"_cp);
    // Columns count from 1 here, so 28 is AB.
    x.GotoCol(28);
    // Negative zero must be written as "0", without a sign.
    x.WriteNumber(-0.0);
    x.NewLine();
    x.WriteItemNumber(3);
    EXPECT_EQ(x.Format().NumFmt(), 0);
    TPart sheet(x.PartText("xl/worksheet1.xml"));
    EXPECT_STREQ(TPart(x.PartText("xl/workbook.xml")).Root().child("sheets").child("sheet").attribute("name").value(),
                 "Arkusz1");
    pugi::xml_node a1 = sheet.Cell("A1");
    EXPECT_STREQ(a1.attribute("t").value(), "inlineStr");
    EXPECT_STREQ(a1.child("is").child("t").text().get(), "Zażółć");
    EXPECT_FALSE(a1.child("is").child("t").attribute("xml:space"));
    EXPECT_STREQ(sheet.Cell("B1").attribute("t").value(), "n");
    EXPECT_STREQ(sheet.Cell("B1").child("v").text().get(), "1.5");
    EXPECT_STREQ(sheet.Cell("C1").attribute("t").value(), "n");
    EXPECT_STREQ(sheet.Cell("C1").child("f").text().get(), "SUM(A2:A3,B4)");
    EXPECT_STREQ(sheet.Cell("C1").child("v").text().get(), "0");  // nothing written there yet
    pugi::xml_node t = sheet.Cell("D1").child("is").child("t");
    EXPECT_STREQ(t.attribute("xml:space").value(), "preserve");
    EXPECT_STREQ(t.text().get(), " wcięty\ndrugi");
    EXPECT_STREQ(sheet.Cell("AB1").child("v").text().get(), "0");
    // NewLine goes back to the first column as well as down a row.
    EXPECT_TRUE(sheet.Cell("A2"));
}

TEST(XlsxWriter, CellsLandInOrderWhateverTheOrderOfWriting) {
    TExcelXML x;
    x.AddSheet("S");
    x.GotoRow(3);
    x.GotoCol(3);
    x.WriteNumber(1);
    x.GotoCol(1);
    x.WriteNumber(2);
    // Going to a row keeps the column. Writing A3 has moved it to 2, so the 3 lands in B1.
    x.GotoRow(1);
    x.WriteNumber(3);
    x.GotoRow(3);
    x.GotoCol(3);
    x.Format().SelectPreset(255);
    x.WriteFormula("A3*2");  // rewritten, keeping its style
    EXPECT_EQ(x.MaxRow(), 3);
    TPart sheet(x.PartText("xl/worksheet1.xml"));
    std::vector<std::string> refs;
    for (pugi::xpath_node n : sheet.doc.select_nodes("//c")) refs.push_back(n.node().attribute("r").value());
    // Rows come in ascending order, and the cells of a row by column, whatever the order of the
    // calls.
    EXPECT_EQ(refs, (std::vector<std::string>{"B1", "A3", "C3"}));
    EXPECT_STREQ(sheet.Cell("C3").attribute("s").value(), "1");
    // A3 holds 2, so the formula caches 4 in place of the 1 first written there.
    EXPECT_STREQ(sheet.Cell("C3").child("v").text().get(), "4");
}

// A formula caches the value a spreadsheet computes from the numbers written before it, so a
// reader that does not recalculate sees it; one the writer does not know caches nothing.
TEST(XlsxWriter, FormulasCacheTheirValues) {
    TExcelXML x;
    x.AddSheet("S");
    // Rows 1 to 3 get A = 1.25, 2.5, 0.005 and B = 2.5, 5, 0.01, with a text in C.
    for (const double v : {1.25, 2.5, 0.005}) {
        x.WriteNumber(v);  // A, B, C of rows 1-3
        x.WriteNumber(v * 2);
        x.WriteText("tekst");
        x.NewLine();
    }
    // Texts add nothing to a sum: 1.25 + 5 + 0.01 = 6.26 although C1 is in the list. Halves round
    // away from zero: 1.25 gives 1.3, and 1.3 + 2.5 = 3.8. 2.675 must give 2.68 even though its
    // nearest double lies slightly below it.
    const std::pair<const char*, const char*> wzory[] = {
        {"SUM(A1:A3)", "3.755"},
        {"SUM(A1,B2:B3,C1)", "6.26"},
        {"A2*B2", "12.5"},
        {"ROUND(A3*B1,2)", "0.01"},
        {"ROUND(2.675*1,2)", "2.68"},
        {"SUM(SUM(A1:B1),SUM(A2:B2))", "11.25"},
        {"SUM(ROUND(A1,1),ROUND(B1,1))", "3.8"},
    };
    // The seven formulas take A4 to G4, which leaves H4 for the unknown function.
    for (const auto& [wzor, wartosc] : wzory) x.WriteFormula(wzor);
    x.WriteFormula("AVERAGE(A1:A3)");
    TPart sheet(x.PartText("xl/worksheet1.xml"));
    const char* kolumny[] = {"A", "B", "C", "D", "E", "F", "G"};
    for (std::size_t i = 0; i < std::size(wzory); ++i) {
        const pugi::xml_node c = sheet.Cell((std::string(kolumny[i]) + "4").c_str());
        EXPECT_STREQ(c.attribute("t").value(), "n") << wzory[i].first;
        // The expected values are decimal and the sums binary, so they are compared with a
        // tolerance.
        EXPECT_NEAR(std::stod(c.child("v").text().get()), std::stod(wzory[i].second), 1e-12) << wzory[i].first;
    }
    // With no value to cache, the cell is typed "str" and has no v element.
    EXPECT_STREQ(sheet.Cell("H4").attribute("t").value(), "str");
    EXPECT_FALSE(sheet.Cell("H4").child("v"));
}

TEST(XlsxWriter, StylesAreSharedAndATintMakesANewFont) {
    TExcelXML x;
    // A reference to the writer's current format: a change made through it applies to the cells
    // written afterwards, not to earlier ones.
    TExcelXMLformat& f = x.Format();
    f.SelectPreset(0);
    x.WriteText("a");
    x.WriteText("b");
    f.SetTint(25);
    x.WriteText("c");
    f.SetTint(-30);
    x.WriteText("d");
    f.SetTint(100);
    f.SetNumFmt(5);
    x.WriteNumber(1);
    f.SetNumFmt(9);
    x.WriteNumber(2);
    f.SelectPreset(1);
    f.SetNumFmt(5);
    x.WriteNumber(3);
    TPart sheet(x.PartText("xl/worksheet1.xml"));
    // Both texts were written with the same format and share style 1; style 0 is the default.
    EXPECT_STREQ(sheet.Cell("A1").attribute("s").value(), "1");
    EXPECT_STREQ(sheet.Cell("B1").attribute("s").value(), "1");
    EXPECT_STREQ(sheet.Cell("C1").attribute("s").value(), "2");
    TPart styles(x.PartText("xl/styles.xml"));
    std::vector<std::string> tints;
    for (pugi::xpath_node n : styles.doc.select_nodes("//fonts/font/color"))
        tints.push_back(n.node().attribute("tint").value());
    // Tints are set in percent and stored as fractions: 25 becomes 0.25. The two numbers written
    // at 100 share a font, and choosing preset 1 goes back to a tint of 0.
    EXPECT_EQ(tints, (std::vector<std::string>{"0", "0.25", "-0.3", "1", "0"}));
    // Number format 5 is used by two styles but defined once, as 105. Format 9 becomes id 4, for
    // which no definition is written.
    EXPECT_EQ(styles.doc.select_nodes("//numFmts/numFmt").size(), 1u);
    EXPECT_STREQ(styles.Root().child("numFmts").child("numFmt").attribute("formatCode").value(), "0.000");
    EXPECT_STREQ(styles.Root().child("numFmts").child("numFmt").attribute("numFmtId").value(), "105");
    pugi::xml_node xfs = styles.Root().child("cellXfs");
    std::vector<std::string> numFmtIds;
    for (pugi::xml_node xf : xfs.children("xf")) numFmtIds.push_back(xf.attribute("numFmtId").value());
    // One entry for each style: the default without an id, three text styles, then formats 5, 9
    // and 5 again under another preset.
    EXPECT_EQ(numFmtIds, (std::vector<std::string>{"", "0", "0", "0", "105", "4", "105"}));
    pugi::xml_node border = styles.Root().child("borders").child("border");
    for (const char* side : {"left", "right", "top", "bottom"})
        EXPECT_TRUE(border.child(side).attributes().empty()) << side;
    EXPECT_STREQ(styles.Root().child("fills").child("fill").child("patternFill").attribute("patternType").value(),
                 "none");
}

TEST(XlsxWriter, ColumnsMergesAndAreas) {
    // Letters have no zero digit, so 26 is still Z and 27 starts AA; 208 = 7 * 26 + 26 gives GZ.
    const std::pair<int, const char*> kLetters[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {28, "AB"}, {208, "GZ"}};
    for (auto [n, l] : kLetters) {
        EXPECT_EQ(ColumnLetters(n), l);
        EXPECT_EQ(ColumnNumber(l), n);
    }
    TExcelXML x;
    x.AddSheet("S");
    // A sheet without merges has no mergeCells element at all, not an empty one.
    EXPECT_EQ(x.PartText("xl/worksheet1.xml").find("mergeCells"), std::string::npos);
    x.GotoColName("AB");
    // Width 0 hides the column, and -1 further down asks for the best fit. The columns are set in
    // the order 28, 2, 3 and come out sorted.
    x.ColWidth(0);
    x.GotoCol(2);
    x.ColWidth(45);
    x.GotoCol(3);
    x.ColWidth(-1);
    x.GotoRow(5);
    x.GotoCol(2);
    // Four columns and one row from B5, so B5:E5. The next write fills B5 and moves past the whole
    // range, to column 6.
    x.Merge(4, 1);
    x.WriteText("scalone");
    EXPECT_EQ(x.Col(), 6);
    TPart sheet(x.PartText("xl/worksheet1.xml"));
    std::vector<std::string> order;
    for (pugi::xml_node n : sheet.Root().children()) order.push_back(n.name());
    // The worksheet schema fixes the order of these elements, so a part with the same ones in
    // another order would be invalid.
    EXPECT_EQ(order, (std::vector<std::string>{"cols", "sheetData", "mergeCells", "pageMargins", "pageSetup"}));
    EXPECT_STREQ(sheet.Root().child("mergeCells").child("mergeCell").attribute("ref").value(), "B5:E5");
    std::vector<std::string> cols;
    for (pugi::xml_node c : sheet.Root().child("cols").children("col"))
        cols.push_back(std::string(c.attribute("min").value()) + ":" + c.attribute("width").value() + ":" +
                       c.attribute("hidden").value() + ":" + c.attribute("bestFit").value());
    EXPECT_EQ(cols, (std::vector<std::string>{"2:45::", "3:::1", "28::1:"}));

    x.GotoRow(5);
    x.BeginArea();
    // Neighbouring rows join into one range and a gap starts another: 5, 6, 7 and 9 give C5:C7,C9.
    for (int r : {5, 6, 7, 9}) x.GotoRow(r), x.AddRowToArea();
    x.BeginArea();
    x.AddRowToArea();
    // Areas nest, and EndArea closes the one opened last. The current row is still 9, the only row
    // of the inner area.
    auto inner = x.EndArea();
    auto outer = x.EndArea();
    EXPECT_EQ(outer->RangeText("C"), "C5:C7,C9");
    EXPECT_EQ(inner->RangeText("AB"), "AB9");
    EXPECT_TRUE(TExcelXMLarea().IsEmpty());
    EXPECT_EQ(TExcelXMLarea().RangeText("C"), "");
}

TEST(XlsxWriter, AFileThatCannotBeReplacedKeepsItsContents) {
    TempDir dir;
    const std::string path = (dir / "kosztorys.xlsx");
    { std::ofstream(path) << "stary"; }
    TExcelXML x;
    x.WriteText("nowy");
    // A folder stands where the file should go, which makes the replacement fail.
    std::filesystem::create_directory(dir / "folder.xlsx");
    try {
        x.SaveToFile((dir / "folder.xlsx"));
        FAIL() << "a folder was replaced";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "Nie można nadpisać pliku folder.xlsx\rSprawdź, czy nie jest on otwarty w innym programie!"_cp);
    }
    // The failed attempt leaves the writer usable, and the same workbook is saved to another path.
    x.SaveToFile(path);
    EXPECT_EQ(ReadFile(path).substr(0, 2), "PK");
    // The folder and the workbook are the only entries, so no temporary file is left from either
    // save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

// Rows moved out of memory come back as they were: a store that keeps two rows gives the
// text a store keeping every row gives, through cells rewritten in rows long moved out,
// texts of blanks alone, line ends, Polish letters and merged ranges past one piece.
TEST(XlsxWriter, RowsMovedOutOfMemoryGiveTheSameText) {
    auto fill = [](TSheetRows& rows) {
        auto text = [&](int r, int c, const char* value, bool preserve) {
            pugi::xml_node t = rows.Cell(r, c).append_child("is").append_child("t");
            if (preserve) t.append_attribute("xml:space") = "preserve";
            t.text() = value;
            // A text cell must not keep a number, or formulas over it would go on counting the old
            // value.
            rows.EraseNumber(r, c);
        };
        // After each multiple of 7 two rows are skipped: 7 is followed by 10 and 14 by 17. Rows 8
        // and 9 therefore never exist.
        for (int r = 1; r <= 40; r += (r % 7 == 0 ? 3 : 1)) {
            rows.Cell(r, 2).append_child("v").text() = r * 1.5;
            rows.SetNumber(r, 2, r * 1.5);
            text(r, 1, "Zażółć gęślą jaźń <&>\"", false);
        }
        text(3, 4, "  ", true);
        text(5, 3, "a\rb\nc", true);
        rows.Cell(2, 2).append_attribute("s") = 4;  // rewritten below, keeping its style
        // Goes back and forth, so a store of two rows has to fetch rows it moved out earlier and
        // put the changed ones away again.
        for (int r : {2, 38, 1}) {
            rows.Cell(r, 2).append_child("f").text() = "A1";
            rows.SetNumber(r, 2, -r);
        }
        for (int i = 0; i < 3000; ++i) rows.AddMerge("B" + std::to_string(i + 1) + ":C" + std::to_string(i + 1));
    };
    // NextRows and NextMerges add a piece to `out`, move the position on themselves and return
    // false at the end. The sizes announced must equal the bytes delivered.
    auto text = [](TSheetRows& rows) {
        std::string out;
        for (int r = 1; rows.NextRows(r, out);) {}
        EXPECT_EQ(out.size(), rows.RowsSize());
        std::size_t before = out.size();
        for (std::size_t p = 0; rows.NextMerges(p, out);) {}
        EXPECT_EQ(out.size() - before, rows.MergesSize());
        return out;
    };
    // The same content goes into both stores; `all` has room for every row and serves as the
    // pattern.
    TSheetRows all(100000), two(2);
    fill(all);
    fill(two);
    EXPECT_LE(two.RowsInMemory(), 2u);
    const std::string expected = text(all);
    EXPECT_EQ(text(two), expected);
    two.SpillAll();  // a finished sheet
    EXPECT_EQ(two.RowsInMemory(), 0u);
    // Read a second time, now with every row moved out: neither the first reading nor the spill
    // may change the text.
    EXPECT_EQ(text(two), expected);
    EXPECT_NE(expected.find("<c r=\"B2\" s=\"4\">"), std::string::npos);
    // Row 4 keeps 4 * 1.5 = 6, rows 1, 2 and 38 have their rewritten values, and rows 9 and 41,
    // never written, read as 0.
    for (auto [r, value] : {std::pair{1, -1.0}, {2, -2.0}, {4, 6.0}, {38, -38.0}, {9, 0.0}, {41, 0.0}}) {
        EXPECT_EQ(two.Number(r, 2), value) << r;
        EXPECT_EQ(two.Number(r, 1), 0) << r;
    }
}

// A sheet longer than the rows kept in memory: a formula over rows long moved out caches
// their sum, a cell added to the first row lands there, and the saved part is the text.
TEST(XlsxWriter, ALongSheetIsSavedWhole) {
    TempDir dir;
    TExcelXML x;
    x.AddSheet("Długi"_cp);
    constexpr int kRows = 6000;
    // Row 1 is left out here and written last, when rows that come after it in the part are long
    // finished.
    for (int r = 2; r <= kRows; ++r) {
        x.GotoRow(r);
        x.GotoCol(1);
        x.WriteNumber(r);
        x.WriteText("pozycja "_cp + std::to_string(r));
        // True for 1000, 2000 and so on up to 6000, which gives the six merged ranges counted at
        // the end.
        if (r % 1000 == 0) x.Merge(2, 1);
    }
    x.GotoRow(1);
    x.GotoCol(1);
    x.WriteFormula("SUM(A2:A" + std::to_string(kRows) + ")");
    x.GotoRow(2);
    x.GotoCol(3);
    // The first and a late row together: 2 + 5999 = 6001.
    x.WriteFormula("SUM(A2,A5999)");
    const std::string path = dir / "długi.xlsx";
    x.SaveToFile(path);
    const std::string part = x.PartText("xl/worksheet1.xml");
    // Starts at -1 so that a status never set cannot pass for success.
    int status = -1;
    // unzip writes the member to standard output, so the saved bytes are compared with PartText
    // exactly, by a program other than the writer.
    EXPECT_EQ(RunProgram({"/usr/bin/unzip", "-p", path, "xl/worksheet1.xml"}, status), part);
    EXPECT_EQ(status, 0);
    TPart sheet(part);
    // The sum of 2 to 6000 is 6000 * 6001 / 2 less the missing 1, that is 18002999.
    EXPECT_EQ(std::stod(sheet.Cell("A1").child("v").text().get()), kRows * (kRows + 1) / 2.0 - 1);
    EXPECT_STREQ(sheet.Cell("C2").child("v").text().get(), "6001");
    EXPECT_STREQ(sheet.Cell("B4321").child("is").child("t").text().get(), "pozycja 4321");
    EXPECT_EQ(sheet.doc.select_nodes("//row").size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(sheet.doc.select_nodes("//mergeCell").size(), 6u);
}
