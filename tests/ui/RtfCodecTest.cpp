// The RTF reader and writer over QTextDocument: what the writer writes reads back the same,
// the writer's own forms (code page, page breaks, pictures), and the norm descriptions the
// catalogue layer writes.
#include "catalogs/KnrOpis.h"
#include "core/BlkStream.h"
#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "fuzz/RtfInput.h"
#include "support/Golden.h"
#include "support/IleWystapien.h"
#include "ui/rtf/RtfFormat.h"
#include "ui/rtf/RtfParser.h"
#include "ui/rtf/RtfReader.h"
#include "ui/rtf/RtfWriter.h"
#include "ui/vcl/VclText.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <filesystem>
#include <fstream>

using namespace lurax;

namespace {

// A document as one character per entry with its formats, so that runs split differently
// still compare equal.
struct Znak {
    // A picture stands here as '#', with the formats of its own run in z.
    char16_t c;
    TRtfZnaki z;
    bool operator==(const Znak&) const = default;
};

// Flattens each paragraph to one inner vector, so an empty paragraph still counts and a moved
// paragraph end shows as a difference. A picture adds a single '#', which checks its place and
// formats but not its bytes or size.
std::vector<std::vector<Znak>> Znaki(const TRtfDokument& d) {
    std::vector<std::vector<Znak>> out;
    for (const auto& a : d.Akapity) {
        out.emplace_back();
        for (const auto& f : a.Fragmenty)
            for (char16_t c : f.Obrazek >= 0 ? std::u16string(1, u'#') : f.Tekst) out.back().push_back({c, f.Znaki});
    }
    return out;
}

// Takes the text through a QTextDocument and back, so a format survives only if the reader stores
// it there and the writer finds it again. The reader's result is ignored here, and callers judge
// the returned text instead.
std::string Zapisz(const std::string& rtf) {
    QTextDocument doc;
    CzytajRtf(rtf, doc);
    return ZapiszRtf(doc);
}

std::string Hex(const QByteArray& b) { return b.toHex().toStdString(); }

}  // namespace

TEST(RtfCodec, WrittenTextReadsBackWithItsFormats) {
    const std::string zrodlo =
        R"({\rtf1\ansi\ansicpg1250\deff0{\fonttbl{\f0\fcharset238 Arial;}{\f1\fcharset238 Times New Roman;}})"
        R"({\colortbl ;\red255\green0\blue0;\red0\green128\blue0;})"
        R"(\pard\qc\li720\ri360\fi-240\sb120\sa60\f0\fs24 Za\'bf\'f3\'b3\'e6 {\b g\'ea\'9cl\'b9} {\i ja\'9f\'f1}\par)"
        R"(\pard\qr {\f1\fs32\cf1 czerwony} {\ul\strike\cb2 t\'b3o} \u1046?\u8364?\par)"
        R"(\pard\qj {\protect chronione}{\v 0001}{\field{\*\fldinst HYPERLINK "run,demo"}{\fldrslt Kliknij}}\par)"
        R"(\page\pard a\tab b\line c\par})";
    // Both texts are parsed to the same model before they are compared, so the writer may spell or
    // group things differently from the source as long as the meaning holds.
    const std::string zapis = Zapisz(zrodlo);
    const TRtfDokument przed = ParsujRtf(zrodlo), po = ParsujRtf(zapis);
    EXPECT_FALSE(po.Uszkodzony);
    EXPECT_EQ(Znaki(po), Znaki(przed)) << zapis;
    // The loop below indexes both lists with one counter, so unequal lengths have to end the test
    // here.
    ASSERT_EQ(po.Akapity.size(), przed.Akapity.size());
    for (std::size_t i = 0; i < po.Akapity.size(); ++i) {
        const auto &a = przed.Akapity[i], &b = po.Akapity[i];
        // Znaki covers characters only, so the alignment, indents, spacing and page break of each
        // paragraph are compared here.
        EXPECT_EQ(std::tie(a.Wyrownanie, a.Lewe, a.Prawe, a.Pierwsza, a.Przed, a.Po, a.NowaStrona),
                  std::tie(b.Wyrownanie, b.Lewe, b.Prawe, b.Pierwsza, b.Przed, b.Po, b.NowaStrona))
            << i;
    }
    // Again: the writer's own output is a fixed point.
    EXPECT_EQ(Zapisz(zapis), zapis);
}

TEST(RtfCodec, WriterFormsCodePageUnicodeAndPageBreaks) {
    QTextDocument doc;
    QTextCursor c(&doc);
    // The Polish letters exist in code page 1250, while the Cyrillic one does not and needs a
    // Unicode escape. The braces and the backslash are RTF syntax and must come out escaped.
    c.insertText(ToQ("Żółć {x} \\ "_cp) + QString::fromUtf8("Ж€"));
    QTextBlockFormat strona;
    strona.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // Two breaks in a row leave an empty page between them. Both must be written, although the
    // first new block has no text.
    c.insertBlock(strona);
    c.insertBlock(strona);
    c.insertText(QStringLiteral("po"));
    const std::string rtf = ZapiszRtf(doc);
    EXPECT_NE(rtf.find("\\ansicpg1250"), std::string::npos);
    // In 1250 Ż is af, ó is f3, ł is b3, ć is e6 and € is 80. Ж is U+0416, decimal 1046, followed
    // by '?' as its one-character fallback.
    EXPECT_NE(rtf.find("\\'af\\'f3\\'b3\\'e6 \\{x\\} \\\\ \\u1046?\\'80"), std::string::npos) << rtf;
    EXPECT_EQ(IleWystapien(rtf, "\\page "), 2) << rtf;
    // The output must stay 7-bit. The loop variable is unsigned because a signed char above 0x7F
    // would be negative and pass the check.
    for (unsigned char ch : rtf) EXPECT_LT(ch, 0x80);
    QTextDocument wczytany;
    EXPECT_TRUE(CzytajRtf(rtf, wczytany));
    EXPECT_EQ(wczytany.toPlainText(), doc.toPlainText());
}

TEST(RtfCodec, PicturesKeepTheirBytes) {
    QImage obraz(3, 2, QImage::Format_RGB32);
    obraz.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    obraz.save(&buf, "PNG");
    // At 15 twips to a pixel, the PNG's goal of 90 by 60 twips is 6 by 4 pixels, twice its own 3
    // by 2, so the test can tell the goal size from the pixel size.
    const std::string rtf = "{\\rtf1 a{\\pict\\pngblip\\picw3\\pich2\\picwgoal90\\pichgoal60 " + Hex(png) +
                            "}b{\\pict\\wmetafile8\\picw100\\pich50\\picwgoal600\\pichgoal300 0102abcd}}";
    QTextDocument doc;
    EXPECT_TRUE(CzytajRtf(rtf, doc));
    std::vector<QTextImageFormat> obrazy;
    // Only the first block is walked, which is enough because both pictures stand in the same
    // paragraph as a and b.
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat()) obrazy.push_back(it.fragment().charFormat().toImageFormat());
    ASSERT_EQ(obrazy.size(), 2u);
    // The format holds only a name, and the pixels are kept in the document as a resource under
    // that name.
    const QImage pokazany = doc.resource(QTextDocument::ImageResource, QUrl(obrazy[0].name())).value<QImage>();
    EXPECT_EQ(pokazany.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(obrazy[0].width(), 6);  // 90 twips
    // The metafile shows as a placeholder box of its size (one small shared picture drawn at
    // that size) and is written back as it came.
    const QImage zastepczy = doc.resource(QTextDocument::ImageResource, QUrl(obrazy[1].name())).value<QImage>();
    EXPECT_FALSE(zastepczy.isNull());
    EXPECT_LE(zastepczy.width() * zastepczy.height(), 64 * 64);
    // The goal size again: 600 / 15 = 40 and 300 / 15 = 20, whatever the size of the shared
    // placeholder image.
    EXPECT_EQ(obrazy[1].width(), 40);
    EXPECT_EQ(obrazy[1].height(), 20);
    const std::string zapis = ZapiszRtf(doc);
    // The first 64 hex digits, 32 bytes, show that the PNG data was written. The complete bytes
    // are compared below, after parsing.
    EXPECT_NE(zapis.find(Hex(png).substr(0, 64)), std::string::npos);
    EXPECT_NE(zapis.find("\\wmetafile8"), std::string::npos);
    EXPECT_NE(zapis.find("0102abcd"), std::string::npos);
    const TRtfDokument po = ParsujRtf(zapis);
    ASSERT_EQ(po.Obrazki.size(), 2u);
    EXPECT_EQ(po.Obrazki[0].Dane, png.toStdString());
    EXPECT_EQ(po.Obrazki[1].Dane, "\x01\x02\xab\xcd");
}

TEST(RtfCodec, ProtectionAndHiddenTextAreOurProperties) {
    QTextDocument doc;
    CzytajRtf(R"({\rtf1 a{\protect b}{\v c}})", doc);
    // Returns the format of the character at pos. QTextCursor::charFormat describes the character
    // before the cursor, so the cursor has to end at pos + 1.
    auto format = [&](int pos) {
        QTextCursor c(&doc);
        c.setPosition(pos);
        c.setPosition(pos + 1, QTextCursor::KeepAnchor);
        return c.charFormat();
    };
    EXPECT_FALSE(rtf::Chronione(format(0)));
    EXPECT_TRUE(rtf::Chronione(format(1)));
    // Hidden text keeps its place in the document, so c is still at position 2. It is made
    // invisible by a fully transparent colour, which the next check confirms.
    EXPECT_TRUE(rtf::Ukryte(format(2)));
    EXPECT_EQ(format(2).foreground().color().alpha(), 0);
}

// The norm descriptions from the catalogues: the same text, bold and centring kept.
TEST(RtfCodec, NormDescriptionsReadBackWithTheirText) {
    TMemoryStream s;
    // Writes one paragraph as a block: the centring flag, 17 layout bytes, the number of runs,
    // then an attribute byte and a string for each run. The order and widths must match what
    // TKnrOpis reads.
    auto akapit = [&](bool srodek, std::vector<std::pair<std::uint8_t, std::string>> runs) {
        BlkBeginBlock(s, 100);
        BlkWriteByte(s, srodek ? 1 : 0);
        // Bytes 0 to 6 are zero and bytes 7 to 16 are 0xFF.
        for (int i = 0; i < 17; ++i) BlkWriteByte(s, i >= 7 ? 0xFF : 0);  // indents 0, no tab stops
        BlkWriteInt(s, static_cast<std::int32_t>(runs.size()));
        for (auto& [atr, tekst] : runs) {
            BlkWriteByte(s, atr);
            BlkWriteStr(s, tekst);
        }
        BlkEndBlock(s);
    };
    akapit(true, {{TKnrOpis::kBold, "Wyszczególnienie robót"_cp}});
    // The tab, braces and final backslash would break the RTF if TekstRtf passed them on raw. The
    // second run follows directly, so the two must join without a gap or a new line.
    akapit(false, {{0, "a)\tmur {gr. 1 ceg.} z C:\\"_cp}, {TKnrOpis::kRed, " łączenie"_cp}});
    BlkWriteBlock(s, 900, 0);
    // Writing leaves the position at the end, so the stream is rewound before it is read.
    s.SetPosition(0);
    TKnrOpis opis;
    opis.WczytajZeStrumienia(s);
    QTextDocument doc;
    EXPECT_TRUE(CzytajRtf(opis.TekstRtf(), doc));
    EXPECT_EQ(FromQ(doc.toPlainText()), "Wyszczególnienie robót\na)\tmur {gr. 1 ceg.} z C:\\ łączenie"_cp);
    // The mask drops any vertical alignment bits, which would make the comparison fail.
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QTextCursor c(&doc);
    // Position 1 makes charFormat report the first character, which belongs to the bold run.
    c.setPosition(1);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    // The test names no font, so Verdana has to come from the RTF that TKnrOpis builds. An empty
    // family list gives an empty string here and a plain failure.
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Verdana"));
}

// Every input the fuzzer of the reader ever stopped on stays a case here: it is read, written
// and read again with the same text, or refused as too big, never a crash.
TEST(RtfCodec, KeptFuzzInputsReadWithoutHarm) {
    const std::filesystem::path kept = std::filesystem::path(test::RegressFolder()) / "rtf";
    int cases = 0;
    // A missing folder makes the iterator throw, which fails the test instead of passing it with
    // nothing read.
    for (const auto& entry : std::filesystem::directory_iterator(kept)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Only ERtfError counts as a refusal. Any other exception leaves the body and fails the
        // test.
        try {
            fuzz::ReadRtfInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        } catch (const ERtfError&) {}
        ++cases;
    }
    // An empty folder would otherwise let the loop pass without checking anything.
    EXPECT_GT(cases, 0) << "no kept inputs in " << kept;
}
