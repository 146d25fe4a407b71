// The records of the workbook globals and of a sheet's head and end.
#include "exchange/xls/XLSWrite.h"

#include "core/CpLiteral.h"

#include <cstring>

namespace lurax {
namespace {

// A TExcelColor value v is the BIFF colour index of its first entry here.
constexpr int kColorTable[65] = {56, 63, 58, 59, 60, 61, 62, 63, 0,  39, 16, 27, 13, 26, 24, 28, 8,  11, 5,  10, 22, 12,
                                 31, 15, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 29, 36, 35, 34,
                                 37, 32, 38, 33, 21, 20, 18, 25, 17, 9,  14, 23, 4,  19, 3,  2,  1,  30, 6,  7,  64};

// Searches the table backwards, from colour value to position: value 8 is found at 16, which is
// the palette's 0x800000. Value 63 stands at 1 and at 7, and the first wins. A value not in the
// table gives 65.
int ColorIndex(TExcelColor c) {
    for (int j = 0; j < 65; ++j)
        if (kColorTable[j] == static_cast<int>(c)) return j;
    return 65;
}

// The default palette of colour indexes 8-63; index 47 is a light grey of our own.
constexpr std::uint32_t kPalette[56] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
                                        0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
                                        0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
                                        0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
                                        0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xE3E3E3,
                                        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
                                        0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

}  // namespace

TXlsSystemFormats::TXlsSystemFormats() : CurrencyString("zł"_cp) {}

// ---- record framing

void TCustomXLSWrite::BeginRecord() { bufLen_ = 0; }

// Every Put function ends here, so this one check keeps a record body inside buffer_. It comes
// before the copy, and a refused piece leaves bufLen_ as it was.
void TCustomXLSWrite::PutBytes(const void* p, size_t n) {
    if (bufLen_ + static_cast<int>(n) > MaxBuffsize)
        throw EXLSError("Data size to large, max " + std::to_string(MaxBuffsize) + " bytes");
    std::memcpy(buffer_.data() + bufLen_, p, n);
    bufLen_ += static_cast<int>(n);
}
void TCustomXLSWrite::Put8(int v) {
    const auto b = static_cast<std::uint8_t>(v);
    PutBytes(&b, 1);
}
void TCustomXLSWrite::Put16(int v) {
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF)};
    PutBytes(b, 2);
}
void TCustomXLSWrite::Put32(std::uint32_t v) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    PutBytes(b, 4);
}
// Copies the bytes as they lie in memory, which suits the file's low-byte-first order on a
// little-endian machine.
void TCustomXLSWrite::PutDouble(double v) { PutBytes(&v, 8); }
// The length has one byte, so the text must be at most 255 bytes long.
void TCustomXLSWrite::PutText8(std::string_view s) {
    Put8(static_cast<int>(s.size()));
    PutBytes(s.data(), s.size());
}

// Nothing reaches book_ before this point, so a record that fails while being filled leaves no
// trace in the stream. Type and length go out low byte first: type 0x0809 is written as 09 08.
void TCustomXLSWrite::EndRecord(int type) {
    TBIFFHeader header{static_cast<std::uint16_t>(type), static_cast<std::uint16_t>(bufLen_)};
    if (OnWriteData) {
        OnWriteData(*this, header, buffer_.data());
        // The handler may have raised the length, and the append below reads that many bytes from
        // buffer_, which holds MaxBuffsize.
        if (header.RecLen > MaxBuffsize)
            throw EXLSError("Data size to large, max " + std::to_string(MaxBuffsize) + " bytes");
    }
    const char head[4] = {static_cast<char>(header.RecType & 0xFF), static_cast<char>(header.RecType >> 8),
                          static_cast<char>(header.RecLen & 0xFF), static_cast<char>(header.RecLen >> 8)};
    book_.append(head, 4);
    book_.append(reinterpret_cast<const char*>(buffer_.data()), header.RecLen);
}

void TCustomXLSWrite::Record16(int type, int value) {
    BeginRecord();
    Put16(value);
    EndRecord(type);
}

// ---- workbook globals

void TCustomXLSWrite::WriteGlobals() {
    BeginRecord();  // BOF: workbook globals
    Put16(0x0500), Put16(0x0005), Put16(3515), Put16(1998);
    EndRecord(0x0809);
    BeginRecord();  // WRITEACCESS
    Put8(0);
    for (int i = 0; i < 30; ++i) Put8(' ');
    Put8(0);
    EndRecord(0x005C);
    Record16(0x0042, CodePage);
    Record16(0x009C, 14);                               // FNGROUPCOUNT
    Record16(0x0016, static_cast<int>(Sheets.size()));  // EXTERNCOUNT
    for (const std::string& name : Sheets) {
        BeginRecord();  // EXTERNSHEET: a sheet of this workbook
        // The count leaves out the 0x03 byte that follows it. The records go in the order of
        // Sheets, the order in which OnSheetName counts its indexes.
        Put8(static_cast<int>(name.size()));
        Put8(0x03);
        PutBytes(name.data(), name.size());
        EndRecord(0x0017);
    }
    Record16(0x0019, 0);  // WINDOWPROTECT
    Record16(0x0012, Options.Has(soProtected) ? 1 : 0);
    Record16(0x0013, 0);  // PASSWORD
    BeginRecord();        // WINDOW1
    for (int v : {120, 120, 23820, 15720, 0x0038, 0, 0, 1, 600}) Put16(v);
    EndRecord(0x003D);
    Record16(0x0040, 0);  // BACKUP
    Record16(0x008D, 0);  // HIDEOBJ
    Record16(0x0022, 0);  // 1904
    Record16(0x000E, 1);  // PRECISION
    Record16(0x01B7, 0);  // REFRESHALL
    Record16(0x00DA, 0);  // BOOKBOOL
    WriteFormats();
    // WriteXFs must run before WriteFonts, because it fills fontList_ with the fonts that
    // WriteFonts then writes.
    WriteXFs();
    WriteFonts();
    static const int kStyles[6][2] = {{16, 3}, {17, 6}, {18, 4}, {19, 7}, {0, 0}, {20, 5}};
    for (const auto& s : kStyles) {
        BeginRecord();
        Put16(s[0] | 0x8000), Put8(s[1]), Put8(0xFF);
        EndRecord(0x0293);
    }
    WritePalette();
    boundSheetAt_.clear();
    for (const std::string& name : Sheets) {
        // The 4 steps over the record header to the first body field, the stream offset that
        // NextSheet fills in. Sheet n has entry n here.
        boundSheetAt_.push_back(book_.size() + 4);
        BeginRecord();  // BOUNDSHEET: offset patched when the sheet begins
        Put32(0), Put16(0);
        PutText8(name);
        EndRecord(0x0085);
    }
}

// The currency form of a number code: the symbol placed by the positive form, then ";" and
// the negative form.
std::string TCustomXLSWrite::CurrencyCode(std::string_view n) const {
    std::string s = SystemFormats.CurrencyString;
    // A symbol with any byte above 185 is dropped whole, while the spaces around it stay. The
    // cp1250 letter ł is 179, so the default symbol is kept.
    for (unsigned char c : s)
        if (c > 185) {
            s.clear();
            break;
        }
    const std::string num(n);
    std::string pos;
    if (SystemFormats.CurrencyFormat == 0) pos = s + " " + num;
    else if (SystemFormats.CurrencyFormat == 1) pos = num + " " + s;
    else if (SystemFormats.CurrencyFormat == 2) pos = s + "  " + num;
    else pos = num + "  " + s;
    std::string neg;
    switch (SystemFormats.NegCurrFormat) {
        case 0: neg = "(" + s + num + ")"; break;
        case 1: neg = "-" + s + num; break;
        case 2: neg = s + "-" + num; break;
        case 3: neg = s + num + "-"; break;
        case 4: neg = "(" + num + s + ")"; break;
        case 5: neg = "-" + num + s; break;
        case 6: neg = num + "-" + s; break;
        case 7: neg = num + s + "-"; break;
        case 9: neg = "-" + s + " " + num; break;
        case 10: neg = num + " " + s + "-"; break;
        case 11: neg = s + " " + num + "-"; break;
        case 12: neg = s + " -" + num; break;
        case 13: neg = num + "- " + s; break;
        case 14: neg = "(" + s + " " + num + ")"; break;
        case 15: neg = "(" + num + " " + s + ")"; break;
        default: neg = "-" + num + " " + s; break;  // 8
    }
    // With the default forms 1 and 8, "#,##0" becomes "#,##0 zł;-#,##0 zł".
    return pos + ";" + neg;
}

void TCustomXLSWrite::WriteFormats() {
    auto format = [&](int index, std::string_view code) {
        BeginRecord();
        Put16(index);
        PutText8(code);
        EndRecord(0x041E);
    };
    // WriteXFs reaches 50 to 58 as 49 plus the TTextFormat value, so these lines must stay in the
    // order of that enumeration.
    format(50, "0.00");
    format(51, "#,##0");
    format(52, "#,##0.00");
    format(53, "0.00%");
    format(54, CurrencyCode("#,##0"));
    format(55, CurrencyCode("#,##0.00"));
    format(56, SystemFormats.ShortDateFormat);
    format(57, SystemFormats.ShortTimeFormat);
    format(58, "@");
    // User codes are numbered by the position of their cell format, so gaps are left: if only
    // format 2 uses tfUser, 61 is the one number written. WriteXFs computes the same 59 + i.
    for (int i = 0; i < Formats.Count(); ++i)
        if (Formats[i].TextFormat == tfUser) format(59 + i, Formats[i].TextFormatUser);
}

void TCustomXLSWrite::WriteXFs() {
    auto xf = [&](int font, int format, int w4, int w6, int w8, int w10, int w12, int w14) {
        BeginRecord();
        for (int v : {font, format, w4, w6, w8, w10, w12, w14}) Put16(v);
        EndRecord(0x00E0);
    };
    // These calls write XF 0 to 14, the style entries (1 + 2 + 2 + 10), and then XF 15, the
    // default cell. XfOf relies on that count: one entry more or less would shift the format of
    // every cell.
    xf(0, 0, 0xFFF5, 0x0020, 0x20C0, 0, 0, 0);
    for (int i = 1; i <= 2; ++i) xf(1, 0, 0xFFF5, 0xF420, 0x20C0, 0, 0, 0);
    for (int i = 3; i <= 4; ++i) xf(2, 0, 0xFFF5, 0xF420, 0x20C0, 0, 0, 0);
    for (int i = 5; i <= 14; ++i) xf(0, 0, 0xFFF5, 0xF420, 0x20C0, 0, 0, 0);
    xf(0, 0, 0x0001, 0x0020, 0x20C0, 0, 0, 0);

    for (int i = 0; i < Formats.Count(); ++i) {
        const TCellFormat& f = Formats[i];
        // WriteFonts puts six copies of the default font first. BIFF leaves out font number 4, so
        // those six are 0-3, 5 and 6, and the first font of the list is 7.
        const int font = 7 + fontList_.Add(f.Font);
        // The high bits of w6 tell which groups this XF sets itself: 0x0400 number format, 0x1000
        // alignment, 0x2000 borders, 0x4000 fill, 0x8000 protection. A group left at its default
        // keeps its bit clear.
        int format = 0, w4 = 0x0001, w6 = 0, w8 = 0x20C0, w10 = 0, w12 = 0, w14 = 0;
        if (f.TextFormat != tfGeneral) {
            format = f.TextFormat == tfUser ? 59 + i : 49 + static_cast<int>(f.TextFormat);
            w6 |= 0x0400;
        }
        const int color = ColorIndex(f.CellColor);
        // Position 64 means no fill. Otherwise the low 7 bits of w8 take the colour and the low 6
        // bits of w10 take pattern 1, solid: colour value 8 is position 16, giving w8 = 0x2010 and
        // w10 = 1.
        if (color != 64) {
            w6 |= 0x4000;
            w8 = (w8 & 0xE000) | (color & 0x7F);
            w10 = (w10 & ~0x3F) | 1;
        }
        if (!f.Border.Empty()) {
            w6 |= 0x2000;
            w12 = 0, w14 = 0;
            // Each side has a 3-bit line style, where 1 is thin: bottom in bits 6-8 of w10; top,
            // left and right in bits 0-2, 3-5 and 6-8 of w12. The mask for the bottom line keeps
            // the fill pattern set above.
            if (f.Border.Has(cbBottom)) w10 = (w10 & ~0x01C0) | 0x0040;
            if (f.Border.Has(cbTop)) w12 |= 0x0001;
            if (f.Border.Has(cbLeft)) w12 |= 0x0008;
            if (f.Border.Has(cbRight)) w12 |= 0x0040;
            // Sets all four line colours to 64, the automatic one. Bottom and top sit from bit 9
            // (64 << 9 = 0x8000); left and right share w14 as 64 + (64 << 7) = 0x2040.
            w10 |= 0x8000, w12 |= 0x8000, w14 |= 0x2040;
        }
        // The enumeration values are stored directly: horizontal in bits 0-2, vertical in bits
        // 4-6, with the wrap flag in bit 3 between them. A format that just wraps text adds
        // 0x1008.
        if (f.HorizAlignment != chaGeneral) w6 |= 0x1000 | (static_cast<int>(f.HorizAlignment) & 0x07);
        if (f.VertAlignment != cvaTop) w6 |= 0x1000 | ((static_cast<int>(f.VertAlignment) & 0x07) << 4);
        if (f.WrapText) w6 |= 0x1000 | 0x0008;
        if (!f.Protection.Empty()) {
            w6 |= 0x8000;
            // Bit 0 locks and bit 1 hides. A format without protection keeps the initial w4 = 1,
            // locked, while one with cpHidden alone gets 2 and is unlocked.
            w4 = (w4 & ~0x0003) | (f.Protection.Has(cpLocked) ? 1 : 0) | (f.Protection.Has(cpHidden) ? 2 : 0);
        }
        xf(font, format, w4, w6, w8, w10, w12, w14);
    }
}

void TCustomXLSWrite::WriteFonts() {
    auto font = [&](const TExcelFont& f) {
        BeginRecord();
        // The height is in twentieths of a point, so 10 points are written as 200.
        Put16(f.Size * 20);
        Put16((f.Style.Has(xfsItalic) ? 0x0002 : 0) | (f.Style.Has(xfsStrikeOut) ? 0x0008 : 0));
        Put16(ColorIndex(f.Color));
        Put16(f.Style.Has(xfsBold) ? 700 : 400);
        Put16(0);
        // Indexed by the TExcelUnderline value, so the entries must follow the order of that
        // enumeration.
        static const int kUnderline[] = {0, 1, 2, 0x21, 0x22};
        Put8(kUnderline[f.Underline]);
        Put8(0);
        Put8(f.Charset);
        Put8(0);
        PutText8(f.Name);
        EndRecord(0x0031);
    };
    // The built-in XFs refer to fonts 0, 1 and 2, all of them the default font here. Writing fewer
    // or more than six copies would break the 7 + index numbering of WriteXFs.
    for (int i = 0; i < 6; ++i) font(Font);
    for (int i = 0; i < fontList_.Count(); ++i) font(fontList_.Get(i));
}

void TCustomXLSWrite::WritePalette() {
    BeginRecord();
    Put16(56);
    // An entry is red, green, blue and an unused byte. Put8 keeps the low 8 bits, so the shifted
    // values need no mask; the body is 2 + 56 * 4 = 226 bytes.
    for (std::uint32_t rgb : kPalette)
        Put8(static_cast<int>(rgb >> 16)), Put8(static_cast<int>(rgb >> 8)), Put8(static_cast<int>(rgb)), Put8(0);
    EndRecord(0x0092);
}

// ---- a sheet

void TCustomXLSWrite::WriteSheetHead() {
    BeginRecord();  // BOF: worksheet
    Put16(0x0500), Put16(0x0010), Put16(3515), Put16(1998);
    EndRecord(0x0809);
    Record16(0x005E, 0);    // UNCALCED
    Record16(0x000D, 1);    // CALCMODE
    Record16(0x000C, 100);  // CALCCOUNT
    Record16(0x000F, 1);    // REFMODE
    Record16(0x0011, 0);    // ITERATION
    BeginRecord();
    PutDouble(0.001);
    EndRecord(0x0010);    // DELTA
    Record16(0x005F, 1);  // SAVERECALC
    Record16(0x002A, 0);  // PRINTHEADERS
    Record16(0x002B, 0);  // PRINTGRIDLINES
    Record16(0x0082, 1);  // GRIDSET
    BeginRecord();
    Put32(0), Put32(0);
    EndRecord(0x0080);  // GUTS
    BeginRecord();
    Put16(0), Put16(255);
    EndRecord(0x0225);  // DEFAULTROWHEIGHT
    BeginRecord();
    Put16(1), Put16(1);
    EndRecord(0x008C);         // COUNTRY
    Record16(0x0081, 0x04C1);  // WSBOOL
    BeginRecord();
    EndRecord(0x0014);  // HEADER
    BeginRecord();
    EndRecord(0x0015);    // FOOTER
    WritePageSetup();
    Record16(0x0016, 1);  // EXTERNCOUNT
    BeginRecord();        // EXTERNSHEET: this sheet
    Put8(0x01), Put8(0x02);
    EndRecord(0x0017);
    // Room for the external names the sheet's formulas will need, rewritten when it ends.
    externAreaAt_ = book_.size();
    externAreaOpen_ = true;
    BeginRecord();
    for (int i = 0; i < reservedExtnames_; ++i) Put8(0);
    EndRecord(0x0000);
    Record16(0x0055, 8);  // DEFCOLWIDTH
}

// Centring, margins (a negative one is left to the reader) and the SETUP record.
void TCustomXLSWrite::WritePageSetup() {
    Record16(0x0083, 0);  // HCENTER
    Record16(0x0084, 0);  // VCENTER
    const std::pair<int, double> margins[] = {{0x0026, PageSetup.MarginLeft},
                                              {0x0027, PageSetup.MarginRight},
                                              {0x0028, PageSetup.MarginTop},
                                              {0x0029, PageSetup.MarginBottom}};
    // A margin of 0 is written; one below 0 gets no record.
    for (const auto& [type, inches] : margins)
        if (inches >= 0) {
            BeginRecord();
            PutDouble(inches);
            EndRecord(type);
        }
    BeginRecord();  // SETUP
    const TPageSetupOptions& o = PageSetup.Options;
    Put16(0), Put16(PageSetup.ScalingFactor), Put16(PageSetup.StartingPage), Put16(1), Put16(1);
    // The page options are packed as bits; the default, portrait alone, gives 0x0002.
    Put16((o.Has(psoLeftToRight) ? 0x0001 : 0) | (o.Has(psoPortrait) ? 0x0002 : 0) | (o.Has(psoNoColor) ? 0x0008 : 0) |
          (o.Has(psoDraftQuality) ? 0x0010 : 0) | (o.Has(psoPrintNotes) ? 0x0020 : 0));
    Put16(51794), Put16(18);
    PutDouble(PageSetup.HeaderMargin), PutDouble(PageSetup.FooterMargin);
    Put16(PageSetup.Copies);
    EndRecord(0x00A1);
}

void TCustomXLSWrite::EndSheet() {
    BeginRecord();  // WINDOW1
    for (int v : {120, 120, 23820, 15720, 0x0038, 0, 0, 1, 600}) Put16(v);
    EndRecord(0x003D);
    BeginRecord();  // WINDOW2
    // The two bases differ by 0x0200, the selected flag, so the first sheet is the one shown when
    // the workbook opens. With gridlines and headings on, sheet 0 gets 0x06B6 and the others
    // 0x04B6.
    Put16((currSheet_ == 0 ? 0x06B0 : 0x04B0) | (Options.Has(soGridlines) ? 0x0002 : 0) |
          (Options.Has(soRowColHeadings) ? 0x0004 : 0));
    Put16(0), Put16(0), Put32(0);
    EndRecord(0x023E);
    BeginRecord();  // SELECTION
    // Puts the cursor on the top left cell: one selected range, from row 0 to row 0 and column 0
    // to column 0.
    Put8(3), Put16(0), Put16(0), Put16(0), Put16(1), Put16(0), Put16(0), Put8(0), Put8(0);
    EndRecord(0x001D);
    // The list is kept, so after a failed NextSheet a further call fails again; CloseFile fails as
    // well, but abandons the workbook and so empties the list.
    if (!merged_.empty()) throw EXLSError("Merged cells is not allowed in Excel 5.0/95 files");
}

// Rewrites the reserved area in place: the add-in sheet, one EXTERNNAME per function name
// the encoder did not know, and a filler record over the rest.
void TCustomXLSWrite::WriteExternNames() {
    // Keeps the area from being rewritten twice, and covers the call made before any sheet exists.
    if (!externAreaOpen_) return;
    externAreaOpen_ = false;
    // 4 is the header of the reserved record. reservedExtnames_ must still have the value
    // WriteSheetHead used, because the end is computed from it.
    const size_t areaEnd = externAreaAt_ + 4 + static_cast<size_t>(reservedExtnames_);
    // The records behind the area are set aside and put back after the filler. As the area keeps
    // its exact size, the cells return to their old positions and the offsets stay right.
    std::string rest = book_.substr(areaEnd);
    book_.resize(externAreaAt_);
    Record16(0x0016, 1);
    BeginRecord();
    Put8(0x01), Put8(0x3A);
    EndRecord(0x0017);
    for (const std::string& name : externNames_) {
        BeginRecord();
        Put16(0), Put32(0);
        PutText8(name);
        Put16(2), Put8(0x1C), Put8(0x17);  // the name's formula: #REF!
        EndRecord(0x0023);
    }
    externNames_.clear();
    // The filler needs at least its own 4-byte header. Of the 260 bytes of a 256-byte reserve, 12
    // go to the two records above and 4 to that header, leaving 244. A name takes 15 bytes plus
    // its length, so twelve 5-letter names (240) fit and a thirteenth raises.
    if (book_.size() + 4 > areaEnd) throw EXLSError("Too many external names defined");
    BeginRecord();
    // May be 0, which leaves a filler of just a header. For the twelve names above it is 260 - 252
    // - 4 = 4.
    const size_t fill = areaEnd - book_.size() - 4;
    for (size_t i = 0; i < fill; ++i) Put8(0);
    EndRecord(0x0000);
    book_ += rest;
}

}  // namespace lurax
