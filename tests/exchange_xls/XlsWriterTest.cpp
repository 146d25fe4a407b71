// The .xls writer, record by record: the workbook is read back through our own compound
// document reader and BIFF record walker.
#include "XlsTestUtil.h"

#include "core/CpLiteral.h"
#include "exchange/xls/XLSWrite.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace lurax;
using namespace lurax::xlstest;

namespace {

// Returns a text even when nothing is thrown, so a missing error shows up as a mismatch. Only
// Exception and types derived from it are caught; anything else goes on to the test.
std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "(no error)";
}

// Keeps stream order, which the tests' indexes rely on, and the offsets, by which a record can be
// found again in the full list.
std::vector<TRecord> OfType(const std::vector<TRecord>& all, std::uint16_t type) {
    std::vector<TRecord> out;
    for (const TRecord& r : all)
        if (r.type == type) out.push_back(r);
    return out;
}

// GoogleTest makes a new fixture for each test, so each has its own folder and a writer with
// default settings.
class XlsWriter : public ::testing::Test {
protected:
    // Declared first because `path` is initialised from it; for the same reason it outlives the
    // writer.
    TempDir dir;
    std::string path = (dir / "zeszyt.xls");
    TXLSWrite w;

    void SetUp() override { w.FileName = path; }
    // Reads the file from disk at each call, so it shows the last workbook that CloseFile
    // completed.
    std::string Book() { return CompoundStream(path, "Book"); }
    std::vector<TRecord> Recs() { return Records(Book()); }
};

}  // namespace

TEST_F(XlsWriter, SheetsAreListedAndEveryOffsetLandsOnItsBof) {
    w.Sheets = {"Kosztorys", "Przedmiar"};
    w.OpenFile();
    w.WriteText(0, 0, "tylko pierwszy");
    w.CloseFile();

    const std::string book = Book();
    const auto recs = Records(book);
    EXPECT_EQ(U16(OfType(recs, 0x0042).at(0).body, 0), 1250);  // the texts' own code page
    EXPECT_EQ(U16(OfType(recs, 0x0016).at(0).body, 0), 2);
    const auto externs = OfType(recs, 0x0017);
    // Only a lower bound, since 0x0017 records other than the sheets' may follow.
    ASSERT_GE(externs.size(), 2u);
    // The first byte is the name's length: "Kosztorys" has 9 letters.
    EXPECT_EQ(externs[0].body, std::string("\x09\x03", 2) + "Kosztorys");
    EXPECT_EQ(externs[1].body.size(), 9u + 2);
    const auto bounds = OfType(recs, 0x0085);
    ASSERT_EQ(bounds.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Seven bytes come before the name, the first four being the offset of the sheet's BOF.
        EXPECT_EQ(bounds[i].body.size(), 9u + 7);
        const std::uint32_t at = U32(bounds[i].body, 0);
        // The offset points at the record's header, four bytes long, so `at` + 6 is the second
        // word of the body, the one XlsSheets tests too.
        EXPECT_EQ(U16(book, at), 0x0809) << i;
        EXPECT_EQ(U16(book, at + 6), 0x0010) << i;  // a worksheet
    }
    EXPECT_EQ(bounds[1].body.substr(7), "Przedmiar");
    // Globals and both sheets each end with EOF; the second sheet is complete though empty.
    EXPECT_EQ(OfType(recs, 0x000A).size(), 3u);
    EXPECT_EQ(OfType(recs, 0x023E).size(), 2u);
    // NextSheet was not called, so the text belongs to the first sheet and CloseFile supplied the
    // second by itself.
    EXPECT_EQ(OfType(recs, 0x0204).size(), 1u);
    // The two option words differ in bit 0x0200 alone, which the first sheet has and the second
    // lacks.
    EXPECT_EQ(U16(OfType(recs, 0x023E)[0].body, 0), 0x06B6);
    EXPECT_EQ(U16(OfType(recs, 0x023E)[1].body, 0), 0x04B6);
}

// The writer takes the column first and then the row, while its messages name the row first: (1,
// 3) is reported as R3,C1.
TEST_F(XlsWriter, CellsAndTheirLimits) {
    w.OpenFile();
    w.WriteText(1, 2, std::string(255, 'a'));
    // 255 characters pass and 256 do not. A refused cell leaves the file open, and the writing
    // below goes on.
    EXPECT_EQ(Message([&] { w.WriteText(1, 3, std::string(256, 'a')); }),
              "Cell R3,C1: String length more than 255 bytes");
    // An empty text writes no record, which is why a single label is expected below.
    w.WriteText(1, 4, "");
    // The first row and the first column past the end: valid rows are 0 to 16383 and columns 0 to
    // 255.
    EXPECT_EQ(Message([&] { w.WriteNumber(0, 16384, 1); }), "Cell R16384,C0: out of range for Excel 5.0/95");
    EXPECT_EQ(Message([&] { w.WriteText(256, 0, "x"); }), "Cell R0,C256: out of range for Excel 5.0/95");
    w.WriteNumber(255, 16383, -1.5, 0);
    w.WriteFormula(2, 5, "", 0.0);  // no tokens: no cell
    // Height 0 hides the row. Format -1 means none, and the record then names XF 15.
    w.SetRowFormat(7, -1, 0);
    w.SetRowFormat(8, 2, 350);
    w.SetColWidth(0, 2, 2500);
    w.CloseFile();

    const auto recs = Recs();
    const auto labels = OfType(recs, 0x0204);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].body.size(), 9u + 255);
    EXPECT_EQ(U16(labels[0].body, 6), 255);
    const auto numbers = OfType(recs, 0x0203);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(U16(numbers[0].body, 0), 16383);
    EXPECT_EQ(U16(numbers[0].body, 2), 255);
    // The workbook's first sixteen XF records are the writer's own, so format 0 becomes XF 16 and
    // format 2, further down, XF 18.
    EXPECT_EQ(U16(numbers[0].body, 4), 16);
    EXPECT_EQ(F64(numbers[0].body, 6), -1.5);
    EXPECT_TRUE(OfType(recs, 0x0006).empty());
    const auto rows = OfType(recs, 0x0208);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(U16(rows[0].body, 12), 0x0060);  // hidden
    EXPECT_EQ(U16(rows[0].body, 14), 15);
    EXPECT_EQ(U16(rows[1].body, 6), 350);
    EXPECT_EQ(U16(rows[1].body, 12), 0x01C0);
    EXPECT_EQ(U16(rows[1].body, 14), 18);
    const auto cols = OfType(recs, 0x007D);
    ASSERT_EQ(cols.size(), 1u);
    // First column 0, last column 2, width C4 09 = 2500, then XF 15.
    EXPECT_EQ(cols[0].body, std::string("\0\0\x02\0\xC4\x09\x0F\0\0\0\0", 11));
}

TEST_F(XlsWriter, FormatsGiveFormatFontAndXfRecords) {
    // Each reference is filled in before the next Add, so the test does not depend on whether the
    // collection moves its elements.
    TCellFormat& bold = w.Formats.Add();
    bold.Font.Style = {xfsBold};
    TCellFormat& boldToo = w.Formats.Add();
    boldToo.Font.Style = {xfsBold};
    boldToo.HorizAlignment = chaRight;
    TCellFormat& user = w.Formats.Add();
    user.TextFormat = tfUser;
    user.TextFormatUser = "0.000";
    TCellFormat& colour = w.Formats.Add();
    colour.CellColor = xcWhite;
    TCellFormat& framed = w.Formats.Add();
    framed.Border = {cbLeft, cbTop, cbRight, cbBottom};
    framed.WrapText = true;
    framed.VertAlignment = cvaCenter;
    framed.Font.Charset = 238;
    framed.Font.Style = {xfsItalic};
    TCellFormat& twoDec = w.Formats.Add();
    twoDec.TextFormat = tf2Dec;
    twoDec.Protection = {cpHidden};
    w.OpenFile();
    w.CloseFile();

    const auto recs = Recs();
    const auto formats = OfType(recs, 0x041E);
    ASSERT_EQ(formats.size(), 10u);
    // 0x3D is 61, the number word(18, 2) refers to below; the third byte is the length of "0.000".
    EXPECT_EQ(formats[9].body, std::string("\x3D\0\x05", 3) + "0.000");  // 59 + format index 2
    EXPECT_EQ(formats[5].body.substr(3), "#,##0.00 zł;-#,##0.00 zł"_cp);
    EXPECT_EQ(formats[6].body.substr(3), "dd-mm-yyyy");

    const auto xfs = OfType(recs, 0x00E0);
    ASSERT_EQ(xfs.size(), 16u + 6);
    EXPECT_EQ(xfs[15].body, std::string("\0\0\0\0\x01\0\x20\0\xC0\x20\0\0\0\0\0\0", 16));
    // Reads a word of an XF record. The six formats added above are numbers 16 to 21, in order.
    auto word = [&](int xf, size_t at) { return U16(xfs[static_cast<size_t>(xf)].body, at); };
    EXPECT_EQ(word(16, 0), 7);  // the two bold formats share one font
    EXPECT_EQ(word(17, 0), 7);
    // 0x1000 marks the alignment as set and 3 is the right alignment.
    EXPECT_EQ(word(17, 6), 0x1003);
    EXPECT_EQ(word(18, 2), 61);
    EXPECT_EQ(word(18, 6), 0x0400);
    EXPECT_EQ(word(19, 6), 0x4000);  // colour only: pattern flag, no alignment bits
    EXPECT_EQ(word(19, 8), 0x2000 | 9);
    EXPECT_EQ(word(19, 10), 0x0001);
    // Border and alignment flags, then the bits for wrapping and for vertical centring.
    EXPECT_EQ(word(20, 6), 0x2000 | 0x1000 | 0x0008 | 0x0010);
    EXPECT_EQ(word(20, 10), 0x8040);
    EXPECT_EQ(word(20, 12), 0x8049);
    EXPECT_EQ(word(20, 14), 0x2040);
    EXPECT_EQ(word(21, 2), 50);
    EXPECT_EQ(word(21, 4), 0x0002);
    // 0x8000 marks the protection as set and 0x0400 the number format, as in XF 18.
    EXPECT_EQ(word(21, 6), 0x8400);

    const auto fonts = OfType(recs, 0x0031);
    // Six formats need only three new fonts: both bold ones share one, the three that leave the
    // font alone share another, and the framed one has its own.
    ASSERT_EQ(fonts.size(), 6u + 3);  // defaults, bold, default Arial 10, italic Central European
    // The seventh record, yet XF 16 calls it font 7: BIFF numbering leaves out 4, so indexes from
    // there on run one ahead.
    EXPECT_EQ(U16(fonts[6].body, 6), 700);
    EXPECT_EQ(U16(fonts[8].body, 2), 0x0002);
    EXPECT_EQ(static_cast<unsigned char>(fonts[8].body[12]), 238);
    // The literal is split because a hex escape takes every hex digit after it: "\x05A" would be
    // read as one character.
    EXPECT_EQ(fonts[8].body.substr(14),
              "\x05"
              "Arial");
    EXPECT_EQ(OfType(recs, 0x0092).at(0).body.size(), 226u);
}

TEST_F(XlsWriter, FormulasCarryTheirCachedResults) {
    w.RecalcFormulas = false;
    w.OpenFile();
    // Column 7, row 9 is H10; the formula's text counts rows from 1, so it refers to its own row.
    w.WriteFormula(7, 9, "F10*G10", 12.5, 0);
    w.WriteFormula(0, 10, "\"a\"&\"b\"", std::string("ab"));
    // ROUND with one argument is refused before anything is written: the count of formula records
    // stays at two.
    EXPECT_THROW(w.WriteFormula(1, 10, "ROUND(1)", 0.0), EFormulaError);
    w.CloseFile();

    const auto recs = Recs();
    const auto formulas = OfType(recs, 0x0006);
    ASSERT_EQ(formulas.size(), 2u);
    EXPECT_EQ(F64(formulas[0].body, 6), 12.5);
    EXPECT_EQ(U16(formulas[0].body, 14), 0);
    EXPECT_EQ(FormulaText(formulas[0].body.substr(22)), "F10*G10");
    // FF FF in the last two of the eight result bytes marks a result that is not a number.
    EXPECT_EQ(formulas[1].body.substr(6, 8), std::string("\0\0\0\0\0\0\xFF\xFF", 8));
    // `formulas` has lost its neighbours, so the record is found again by its offset to look at
    // the one right after it.
    for (size_t i = 0; i + 1 < recs.size(); ++i)
        if (recs[i].type == 0x0006 && recs[i].offset == formulas[1].offset) {
            EXPECT_EQ(recs[i + 1].type, 0x0207);
            EXPECT_EQ(recs[i + 1].body, std::string("\x01\0X", 3));
        }
}

TEST_F(XlsWriter, MarginsBelowZeroAreNotWritten) {
    w.OpenFile();
    w.CloseFile();
    for (std::uint16_t t : {0x26, 0x27, 0x28, 0x29}) EXPECT_TRUE(OfType(Recs(), t).empty()) << t;

    // The same writer is opened a second time and its new file replaces the first. Only the left
    // and right margins are set, so 0x28 must stay absent.
    w.PageSetup.MarginLeft = w.PageSetup.MarginRight = 0.2;
    w.PageSetup.ScalingFactor = 75;
    w.OpenFile();
    w.CloseFile();
    const auto recs = Recs();
    EXPECT_EQ(F64(OfType(recs, 0x26).at(0).body, 0), 0.2);
    EXPECT_EQ(OfType(recs, 0x27).size(), 1u);
    EXPECT_TRUE(OfType(recs, 0x28).empty());
    const auto setup = OfType(recs, 0x00A1).at(0).body;
    EXPECT_EQ(setup.size(), 34u);
    EXPECT_EQ(U16(setup, 2), 75);
    EXPECT_EQ(U16(setup, 10), 0x0002);
}

TEST_F(XlsWriter, UnknownFunctionsBecomeExternalNamesInTheReservedArea) {
    w.OpenFile();
    w.WriteFormula(0, 0, "SZACUJ(1)+SZACUJ(2)+OCEN(3)", 0.0);
    w.CloseFile();
    const auto recs = Recs();
    const auto names = OfType(recs, 0x0023);
    // Three calls but two names: both uses of SZACUJ share one entry.
    ASSERT_EQ(names.size(), 2u);
    // Six zero bytes, the name's length 6 and the name, then a token length of 2 and an error
    // token: 17 bytes.
    EXPECT_EQ(names[0].body, std::string("\0\0\0\0\0\0\x06SZACUJ\x02\0\x1C\x17", 17));
    // The area keeps its size: what follows it does not move.
    const auto area = OfType(recs, 0x0000);
    ASSERT_EQ(area.size(), 1u);
    // The area is measured from the record just before the 0x0017 one with this body.
    size_t first = 0;
    for (size_t i = 0; i < recs.size(); ++i)
        if (recs[i].type == 0x0017 && recs[i].body == std::string("\x01\x3A", 2)) first = recs[i - 1].offset;
    // The type 0 record fills whatever the names leave free, so it ends at the same distance
    // however many names there are.
    EXPECT_EQ(area[0].offset + 4 + area[0].body.size() - first, 4u + 256);
    EXPECT_EQ(FormulaText(OfType(recs, 0x0006).at(0).body.substr(22)), "EXTERN0(1)+EXTERN0(2)+EXTERN1(3)");

    w.OpenFile();
    // In the layout checked above these names take 10 * 23 + 10 * 24 = 470 bytes, more than the
    // 256 reserved. The formulas are accepted, and only CloseFile raises.
    for (int i = 0; i < 20; ++i) w.WriteFormula(0, i, "FUNKCJA" + std::to_string(i) + "(1)", 0.0);
    EXPECT_EQ(Message([&] { w.CloseFile(); }), "Too many external names defined");
    EXPECT_FALSE(w.FileIsOpen());
}

TEST_F(XlsWriter, RecordHandlerSeesAndMayChangeEveryRecord) {
    int labels = 0;
    // The handler gets the header and body before they are written. A label's text starts at byte
    // 8, so this changes its first letter.
    w.OnWriteData = [&](TCustomXLSWrite&, TBIFFHeader& h, std::uint8_t* data) {
        if (h.RecType == 0x0204) {
            ++labels;
            data[8] = 'Z';
        }
    };
    w.OpenFile();
    w.WriteText(0, 0, "abc");
    w.CloseFile();
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(OfType(Recs(), 0x0204).at(0).body.substr(8, 3), "Zbc");

    // One byte over the limit. OpenFile already writes records, so the error comes from there, and
    // the file must not stay open.
    w.OnWriteData = [](TCustomXLSWrite&, TBIFFHeader& h, std::uint8_t*) { h.RecLen = 2081; };
    EXPECT_EQ(Message([&] { w.OpenFile(); }), "Data size to large, max 2080 bytes");
    EXPECT_FALSE(w.FileIsOpen());
}

TEST_F(XlsWriter, MisuseGetsTheWritersTexts) {
    EXPECT_EQ(Message([&] { w.NextSheet(); }), "Call to NextSheet without OpenFile");
    EXPECT_EQ(Message([&] { w.WriteNumber(0, 0, 1); }), "Can not write cells when file is closed");
    // Each failed OpenFile has to leave the writer closed, or the next attempt would report an
    // open file instead of its own fault.
    w.Sheets = {};
    EXPECT_EQ(Message([&] { w.OpenFile(); }), "Sheet index out of range");
    w.Sheets = {"A", ""};
    EXPECT_EQ(Message([&] { w.OpenFile(); }), "Sheet Name is missing");
    w.Sheets = {"A"};
    w.FileName = "  ";
    EXPECT_EQ(Message([&] { w.OpenFile(); }), "Filename is missing");
    w.FileName = path;
    w.OpenFile();
    EXPECT_EQ(Message([&] { w.OpenFile(); }), "File is allready open");
    EXPECT_EQ(Message([&] { w.SetXLSVersion(xls97); }), "Version can not be changed while file is open");
    // There is only one sheet, so moving on runs past the end of the list.
    EXPECT_EQ(Message([&] { w.NextSheet(); }), "Sheet index out of range");
    w.CloseFile();
    // A folder's path cannot be replaced by a file.
    w.FileName = dir.Path();
    EXPECT_THROW(w.OpenFile(), EOleSysError);

    // An empty sheet list is accepted once WriteGlobalData is set; the single EOF belongs to the
    // globals.
    w.Sheets = {};
    w.WriteGlobalData = true;
    w.FileName = path;
    w.OpenFile();
    w.CloseFile();
    EXPECT_EQ(OfType(Recs(), 0x000A).size(), 1u);
}

TEST_F(XlsWriter, AnUnfinishedWorkbookLeavesTheOldFile) {
    { std::ofstream(path) << "stary"; }
    {
        // In a block of its own, so the destructor has run, without CloseFile, before the old file
        // is checked.
        TXLSWrite writer;
        writer.FileName = path;
        writer.OpenFile();
        writer.WriteNumber(0, 0, 1);
    }  // abandoned
    EXPECT_EQ(ReadFile(path), "stary");
    w.OpenFile();
    w.AddMergedRange(0, 0, 0, 1);
    EXPECT_EQ(Message([&] { w.CloseFile(); }), "Merged cells is not allowed in Excel 5.0/95 files");
    EXPECT_EQ(ReadFile(path), "stary");
    // The old file is the only entry: neither the abandoned nor the failed workbook left a
    // temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(XlsWriter, CompoundDocumentBeyondTheHeadersFatList) {
    // About 8 MB of records need more than 109 FAT sectors, so DIFAT sectors follow.
    w.OpenFile();
    // A number record takes 18 bytes, so 16384 * 32 cells make 9437184 bytes. With 512-byte
    // sectors a FAT sector maps 64 KB, and the 109 in the header reach 7143424.
    for (int r = 0; r < 16384; ++r)
        for (int c = 0; c < 32; ++c) w.WriteNumber(c, r, r * 100 + c);
    w.CloseFile();
    const std::string file = ReadFile(path);
    EXPECT_GT(U32(file, 0x2C), 109u);
    EXPECT_EQ(U32(file, 0x48), 1u);
    const std::string book = Book();
    const auto sheets = XlsSheets(book);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].cells.size(), 16384u * 32);
    // The map's key is row first, unlike the writer's arguments: 16383 * 100 + 31 = 1638331.
    EXPECT_EQ(sheets[0].cells.at({16383, 31}).number, 1638331);
}
