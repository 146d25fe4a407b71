// The .xls writer: a BIFF5 workbook (the format of the 5.0/95 spreadsheets) written cell by
// cell in one forward pass into the stream "Book" of a compound document. The workbook is
// built in memory (sheet offsets and external-name areas are patched there) and saved under a
// temporary name that replaces the target only when `CloseFile` succeeds.
//
// Usage: set `FileName`, `Sheets`, `Formats` and `PageSetup`; `OpenFile`; write cells, column
// widths and row formats of the current sheet; `NextSheet`; ...; `CloseFile`.
// Threads: one writer belongs to one thread.
#pragma once

#include "core/Exceptions.h"
#include "exchange/xls/BIFFRecs.h"
#include "exchange/xls/EncodeFormula.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lurax {

class TSafeFile;

// The writer's own faults, with its English texts.
LURAX_EXCEPTION(EXLSError, Exception);
// The file could not be created or replaced (the storage layer's error).
LURAX_EXCEPTION(EOleSysError, Exception);

class TExcelFont {
public:
    std::string Name = "Arial";
    int Size = 10;  // points
    TExcelFontStyles Style;
    TExcelUnderline Underline = xulNone;
    TExcelColor Color = xcBlack;
    std::uint8_t Charset = 0;

    bool operator==(const TExcelFont& o) const {
        return Name == o.Name && Charset == o.Charset && Color == o.Color && Size == o.Size && Style == o.Style &&
               Underline == o.Underline;
    }
};

// The distinct fonts the cell formats use, in the order first met.
class TFontList {
public:
    // The index of an equal listed font, else of the font appended.
    int Add(const TExcelFont& font);
    // Raises "Font index out of range" outside 0 .. Count() - 1.
    const TExcelFont& Get(int index) const;
    int Count() const { return static_cast<int>(fonts_.size()); }
    void Clear() { fonts_.clear(); }

private:
    std::vector<TExcelFont> fonts_;
};

class TCellFormat {
public:
    explicit TCellFormat(int index) : Name("Format " + std::to_string(index)) {}

    std::string Name;
    TExcelFont Font;
    TTextFormat TextFormat = tfGeneral;
    std::string TextFormatUser;  // the format code used with tfUser
    bool WrapText = false;
    TExcelColor CellColor = xcNoColor;
    TCellProtections Protection;
    TCellHorizAlignment HorizAlignment = chaGeneral;
    TCellVertAlignment VertAlignment = cvaTop;
    TCellBorders Border;
};

// The cell formats; a cell names one by its index (format i is XF 16 + i, -1 is XF 15).
class TCellFormats {
public:
    TCellFormat& Add();
    int Count() const { return static_cast<int>(items_.size()); }
    TCellFormat& operator[](int i) { return *items_.at(static_cast<size_t>(i)); }
    const TCellFormat& operator[](int i) const { return *items_.at(static_cast<size_t>(i)); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TCellFormat>> items_;
};

struct TPageSetup {
    std::uint16_t ScalingFactor = 46;
    std::uint16_t StartingPage = 1;
    TPageSetupOptions Options{psoPortrait};
    double HeaderMargin = 0;  // inches
    double FooterMargin = 0;
    // Inches; below 0 the margin is not written.
    double MarginLeft = -1;
    double MarginRight = -1;
    double MarginTop = -1;
    double MarginBottom = -1;
    std::uint16_t Copies = 0;
};

// The number and date forms a system would give; Linux gives none, so the program's own.
struct TXlsSystemFormats {
    std::string CurrencyString;  // cp1250; default "zł"
    int CurrencyFormat = 1;      // 0-3: where the symbol stands
    int NegCurrFormat = 8;       // 0-15: the negative form
    std::string ShortDateFormat = "dd-mm-yyyy";
    std::string ShortTimeFormat = "hh:mm";
    TXlsSystemFormats();
};

struct TBIFFHeader {
    std::uint16_t RecType = 0;
    std::uint16_t RecLen = 0;
};

class TCustomXLSWrite;
// Called before each record is written; may change the header and the body (at most
// MaxBuffsize bytes).
using TRecordEvent = std::function<void(TCustomXLSWrite& sender, TBIFFHeader& header, std::uint8_t* data)>;

// The cached result of a formula: a number or a text.
using TXlsValue = std::variant<double, std::string>;

class TCustomXLSWrite {
public:
    static constexpr int MaxBuffsize = 2080;

    TCustomXLSWrite();
    // An unfinished workbook is abandoned: the target keeps its old contents.
    virtual ~TCustomXLSWrite();
    TCustomXLSWrite(const TCustomXLSWrite&) = delete;
    TCustomXLSWrite& operator=(const TCustomXLSWrite&) = delete;

    std::string FileName;  // UTF-8
    std::vector<std::string> Sheets{"Sheet1"};
    TExcelFont Font;
    TCellFormats Formats;
    TSheetOptions Options{soGridlines, soRowColHeadings};
    bool RecalcFormulas = true;
    bool WriteGlobalData = false;
    std::string StrTRUE = "TRUE";
    std::string StrFALSE = "FALSE";
    char FuncArgSeparator = ';';
    TPageSetup PageSetup;
    TRecordEvent OnWriteData;
    // Written in the CODEPAGE record: the texts are cp1250.
    int CodePage = 1250;
    TXlsSystemFormats SystemFormats;

    TXLSVersion XLSVersion() const { return version_; }
    // Only while closed ("Version can not be changed while file is open").
    void SetXLSVersion(TXLSVersion v);
    int ReservedExtnamesSize() const { return reservedExtnames_; }
    // Taken when at least 256; capped at MaxBuffsize.
    void SetReservedExtnamesSize(int size);

    int CurrSheetIndex() const { return currSheet_; }
    bool FileIsOpen() const { return !buffer_.empty(); }

    void OpenFile();
    void NextSheet();
    // Writes the rest and replaces the target; a failure leaves the target as it was and
    // the writer closed.
    void CloseFile();

    void WriteNumber(int col, int row, double value, int formatIndex = -1);
    void WriteText(int col, int row, std::string_view text, int formatIndex = -1);
    void WriteFormula(int col, int row, std::string_view formula, const TXlsValue& cached, int formatIndex = -1);
    // Width in 1/256 of a character.
    void SetColWidth(int firstCol, int lastCol, int width, int formatIndex = -1);
    // Height in twips; 0 hides the row.
    void SetRowFormat(int row, int formatIndex, int height);
    // BIFF5 has no merged cells: a sheet given any fails when it ends.
    void AddMergedRange(int firstRow, int firstCol, int lastRow, int lastCol);

    // The smallest and largest row and column written (kept, not written).
    int MinRow() const { return minRow_; }
    int MaxRow() const { return maxRow_; }
    int MinCol() const { return minCol_; }
    int MaxCol() const { return maxCol_; }

private:
    struct TMerged {
        int FirstRow, FirstCol, LastRow, LastCol;
    };

    // ---- records (XLSWrite_Records.cpp)
    void BeginRecord();
    void Put8(int v);
    void Put16(int v);
    void Put32(std::uint32_t v);
    void PutDouble(double v);
    void PutBytes(const void* p, size_t n);
    void PutText8(std::string_view s);  // length byte and the text
    void EndRecord(int type);
    void Record16(int type, int value);
    void WriteGlobals();
    void WriteFormats();
    void WriteXFs();
    void WriteFonts();
    void WritePalette();
    void WriteSheetHead();
    void WritePageSetup();
    void EndSheet();
    void WriteExternNames();
    std::string CurrencyCode(std::string_view number) const;

    void RequireOpen() const;
    void CheckCell(int col, int row);
    int XfOf(int formatIndex) const { return formatIndex < 0 ? 15 : 16 + formatIndex; }
    void Abandon();

    TXLSVersion version_ = xls50;
    int reservedExtnames_ = 256;
    int currSheet_ = -1;
    int sheetsBegun_ = 0;
    std::vector<std::uint8_t> buffer_;  // the record buffer, present exactly while open
    int bufLen_ = 0;
    std::string book_;  // the stream "Book"
    std::unique_ptr<TSafeFile> file_;
    std::vector<size_t> boundSheetAt_;  // per sheet: where its BOF offset goes
    size_t externAreaAt_ = 0;           // the current sheet's reserved external-name area
    bool externAreaOpen_ = false;
    std::vector<std::string> externNames_;
    std::vector<TMerged> merged_;
    TFontList fontList_;
    TEncodeFormula encoder_;
    int minRow_ = -1, maxRow_ = -1, minCol_ = -1, maxCol_ = -1;
};

class TXLSWrite : public TCustomXLSWrite {};

}  // namespace lurax
