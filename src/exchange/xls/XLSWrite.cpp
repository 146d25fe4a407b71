// The writer's life: opening, sheets, cells and closing.
#include "exchange/xls/XLSWrite.h"

#include "exchange/xls/CompoundFile.h"
#include "exchange/xls/SafeFile.h"

#include <algorithm>
#include <cstring>

namespace lurax {
namespace {

// Cuts blanks, tabs and line breaks from both ends: in "  a b " the first kept character is at 2
// and the last at 4, so substr(2, 3) gives "a b". A string of nothing but blanks becomes empty,
// which is how OpenFile notices a missing file name.
std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Folds ASCII a-z alone, so a byte above 127, such as an accented cp1250 letter, has to match
// exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// The row word of a cell record cannot hold more than 16384 rows, the column byte 256 columns.
constexpr int kMaxRow = 16383;
constexpr int kMaxCol = 255;

}  // namespace

// ---- fonts and formats

int TFontList::Add(const TExcelFont& font) {
    // WriteXFs turns the returned index into a BIFF font number, so a listed font must keep its
    // place until the workbook is closed.
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == font) return static_cast<int>(i);
    fonts_.push_back(font);
    return static_cast<int>(fonts_.size()) - 1;
}

const TExcelFont& TFontList::Get(int index) const {
    if (index < 0 || index >= Count()) throw EXLSError("Font index out of range");
    return fonts_[static_cast<size_t>(index)];
}

TCellFormat& TCellFormats::Add() {
    // Count() is read before the push, so the first format is named "Format 0". The items are held
    // by pointer, which keeps the returned reference valid while more formats are added, until
    // Clear.
    items_.push_back(std::make_unique<TCellFormat>(Count()));
    return *items_.back();
}

// ---- the writer

TCustomXLSWrite::TCustomXLSWrite() {
    // Gives a name its existing index or appends it, and so never answers -1: an unknown function
    // becomes an external name instead of an error. WriteExternNames empties the list per sheet,
    // so the indexes start again at 0 there.
    encoder_.OnExternFunction = [this](std::string_view name) {
        for (size_t i = 0; i < externNames_.size(); ++i)
            if (externNames_[i] == name) return static_cast<int>(i);
        externNames_.emplace_back(name);
        return static_cast<int>(externNames_.size()) - 1;
    };
    encoder_.OnDefinedName = [](std::string_view) { return -1; };
    encoder_.OnSheetName = [this](std::string_view name) {
        for (size_t i = 0; i < Sheets.size(); ++i)
            if (SameName(Sheets[i], name)) return static_cast<int>(i);
        return -1;
    };
}

TCustomXLSWrite::~TCustomXLSWrite() { Abandon(); }

void TCustomXLSWrite::SetXLSVersion(TXLSVersion v) {
    if (FileIsOpen()) throw EXLSError("Version can not be changed while file is open");
    version_ = v;
}

void TCustomXLSWrite::SetReservedExtnamesSize(int size) {
    if (size >= 256) reservedExtnames_ = std::min(size, MaxBuffsize);
}

// Emptying buffer_ is what closes the writer, since FileIsOpen tests it. Both failure and a
// successful CloseFile end here; after a commit the file object has no temporary file left to
// remove. The row and column extents survive until the next OpenFile.
void TCustomXLSWrite::Abandon() {
    buffer_.clear();
    buffer_.shrink_to_fit();
    book_.clear();
    file_.reset();  // removes the temporary file
    currSheet_ = -1;
    sheetsBegun_ = 0;
    externNames_.clear();
    externAreaOpen_ = false;
    merged_.clear();
    fontList_.Clear();
}

void TCustomXLSWrite::OpenFile() {
    if (FileIsOpen()) throw EXLSError("File is allready open");
    if (Trimmed(FileName).empty()) throw EXLSError("Filename is missing");
    for (const std::string& name : Sheets)
        if (name.empty()) throw EXLSError("Sheet Name is missing");
    try {
        // Made before buffer_ is filled, so a failure here leaves the writer closed with nothing
        // to undo.
        file_ = std::make_unique<TSafeFile>(FileName);
    } catch (const Exception& e) {
        throw EOleSysError(e.Message());
    }
    buffer_.assign(MaxBuffsize, 0);
    book_.clear();
    book_.reserve(64 * 1024);
    currSheet_ = -1;
    sheetsBegun_ = 0;
    minRow_ = maxRow_ = minCol_ = maxCol_ = -1;
    // The encoder gets copies, so changing these settings after OpenFile has no effect on the
    // workbook being written.
    encoder_.ArgSeparator = FuncArgSeparator;
    encoder_.StrTRUE = StrTRUE;
    encoder_.StrFALSE = StrFALSE;
    encoder_.BiffLevel = 5;
    try {
        WriteGlobals();
        // With WriteGlobalData set, the globals stay open without their EOF until the caller's
        // first NextSheet or CloseFile. Otherwise the first sheet begins at once, and an empty
        // Sheets list fails here.
        if (!WriteGlobalData) NextSheet();
    } catch (...) {
        Abandon();
        throw;
    }
}

void TCustomXLSWrite::NextSheet() {
    if (!FileIsOpen()) throw EXLSError("Call to NextSheet without OpenFile");
    // Checked before EndSheet, so one call too many leaves the current sheet open and unchanged.
    if (sheetsBegun_ >= static_cast<int>(Sheets.size())) throw EXLSError("Sheet index out of range");
    if (currSheet_ >= 0) EndSheet();
    // Must come before the offset is taken and before the EOF: it completes the area of the sheet
    // that is ending, and does nothing when no sheet has begun.
    WriteExternNames();
    BeginRecord();
    EndRecord(0x000A);  // EOF of the globals or of the sheet before
    // The stream now ends exactly where WriteSheetHead will put the BOF. That position goes, low
    // byte first, into the four zero bytes WriteGlobals left in this sheet's BOUNDSHEET.
    const auto offset = static_cast<std::uint32_t>(book_.size());
    const size_t at = boundSheetAt_[static_cast<size_t>(sheetsBegun_)];
    for (int i = 0; i < 4; ++i) book_[at + static_cast<size_t>(i)] = static_cast<char>((offset >> (8 * i)) & 0xFF);
    currSheet_ = sheetsBegun_++;
    WriteSheetHead();
}

void TCustomXLSWrite::CloseFile() {
    // Closing a closed writer does nothing, so a second call is harmless.
    if (!FileIsOpen()) return;
    try {
        while (sheetsBegun_ < static_cast<int>(Sheets.size())) NextSheet();
        if (currSheet_ >= 0) EndSheet();
        WriteExternNames();
        BeginRecord();
        EndRecord(0x000A);
        const std::string compound = BuildCompoundFile("Book", book_);
        try {
            file_->Write(compound.data(), compound.size());
            file_->Commit();
        } catch (const Exception& e) {
            throw EOleSysError(e.Message());
        }
    } catch (...) {
        Abandon();
        throw;
    }
    Abandon();
}

void TCustomXLSWrite::AddMergedRange(int firstRow, int firstCol, int lastRow, int lastCol) {
    merged_.push_back({firstRow, firstCol, lastRow, lastCol});
}

// ---- cells

void TCustomXLSWrite::RequireOpen() const {
    if (!FileIsOpen()) throw EXLSError("Can not write cells when file is closed");
}

void TCustomXLSWrite::CheckCell(int col, int row) {
    RequireOpen();
    if (row < 0 || row > kMaxRow || col < 0 || col > kMaxCol)
        throw EXLSError("Cell R" + std::to_string(row) + ",C" + std::to_string(col) +
                        ": out of range for Excel 5.0/95");
    // An extent of -1 means no cell yet, so the first cell sets both ends. The callers check
    // before writing, so a refused cell adds no record and no extent.
    if (minRow_ < 0 || row < minRow_) minRow_ = row;
    if (row > maxRow_) maxRow_ = row;
    if (minCol_ < 0 || col < minCol_) minCol_ = col;
    if (col > maxCol_) maxCol_ = col;
}

void TCustomXLSWrite::WriteNumber(int col, int row, double value, int formatIndex) {
    CheckCell(col, row);
    BeginRecord();
    Put16(row), Put16(col), Put16(XfOf(formatIndex));
    PutDouble(value);
    EndRecord(0x0203);
}

void TCustomXLSWrite::WriteText(int col, int row, std::string_view text, int formatIndex) {
    CheckCell(col, row);
    // An empty text writes no record, though its cell already counts in the extents.
    if (text.empty()) return;
    if (text.size() >= 256)
        throw EXLSError("Cell R" + std::to_string(row) + ",C" + std::to_string(col) +
                        ": String length more than 255 bytes");
    BeginRecord();
    Put16(row), Put16(col), Put16(XfOf(formatIndex));
    Put16(static_cast<int>(text.size()));
    PutBytes(text.data(), text.size());
    Put8(0);
    EndRecord(0x0204);
}

void TCustomXLSWrite::WriteFormula(int col, int row, std::string_view formula, const TXlsValue& cached,
                                   int formatIndex) {
    CheckCell(col, row);
    // The head is 3 words, 8 result bytes, a flag word, 4 zero bytes and the length word: 6 + 8 +
    // 2 + 4 + 2 = 22. Any change to the fields below must change this number too, or the tokens
    // will not follow the head directly.
    constexpr int kHead = 22;
    const int length = encoder_.Encode(formula, buffer_.data() + kHead, MaxBuffsize - kHead);
    if (length <= 0) return;
    // The tokens already sit behind the head; the head goes in front of them.
    BeginRecord();
    Put16(row), Put16(col), Put16(XfOf(formatIndex));
    if (const double* d = std::get_if<double>(&cached)) {
        PutDouble(*d);
    } else {
        // The 0xFFFF at the end marks the result as not a number; with a first byte of 0 it is a
        // text, found in the STRING record that must come right after the formula.
        static const std::uint8_t kString[8] = {0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
        PutBytes(kString, 8);
    }
    Put16(RecalcFormulas ? 2 : 0);
    Put32(0);
    Put16(length);
    // The tokens are already in place, so the length is just added to make EndRecord include them.
    bufLen_ += length;
    EndRecord(0x0006);
    if (std::holds_alternative<std::string>(cached)) {
        BeginRecord();
        Put16(1);
        Put8('X');
        EndRecord(0x0207);
    }
}

void TCustomXLSWrite::SetColWidth(int firstCol, int lastCol, int width, int formatIndex) {
    RequireOpen();
    BeginRecord();
    Put16(firstCol), Put16(lastCol), Put16(width), Put16(XfOf(formatIndex)), Put16(0), Put8(0);
    EndRecord(0x007D);
}

void TCustomXLSWrite::SetRowFormat(int row, int formatIndex, int height) {
    CheckCell(0, row);
    // 0x0040 marks the height as set by hand, 0x0020 hides the row and 0x0180 makes the row's XF
    // count. Height 300 with format 2 gives 0x01C0 and XF 18; height 0 with format -1 gives 0x0060
    // and XF 15.
    int flags = 0x0040;
    if (height == 0) flags |= 0x0020;
    if (formatIndex >= 0) flags |= 0x0180;
    BeginRecord();
    Put16(row), Put16(0), Put16(1), Put16(height), Put16(0), Put16(0), Put16(flags), Put16(XfOf(formatIndex));
    EndRecord(0x0208);
}

}  // namespace lurax
