/*
 * Turns a text document into RTF in one pass over its blocks and their fragments. The body is
 * collected first, because writing it is what gives fonts and colours their numbers; the header
 * with both tables is built afterwards and put in front. A link can run over several fragments, so
 * the address of the open field is kept as state and closed when the address changes or the block
 * ends. Pictures go out as hex digits, from the bytes stored in their format or, without those, as
 * a PNG made from the document's resource.
 */
#include "ui/rtf/RtfWriter.h"

#include "platform/CodePage.h"
#include "ui/rtf/RtfFormat.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace lurax {
namespace {

// An inch is 1440 twips or 96 pixels, hence 15 per pixel: 10 px gives 150, and a hanging indent of
// -18 px gives -270.
int Twipy(qreal px) { return static_cast<int>(std::lround(px * 15)); }

// Tables of the fonts and colours the text uses, numbered as they are first met.
class Tablice {
public:
    // Registering the default font first gives it number 0, the one that \deff0 in the header
    // names.
    explicit Tablice(const QTextDocument& doc) : domyslna_(doc.defaultFont().family()) { Czcionka(domyslna_); }

    // An empty family stands for the default font. The map's size before insertion is the next
    // free number: with Arial as default, a first Times gets 1, and a later Arial still gets 0.
    int Czcionka(const QString& rodzina) {
        const QString r = rodzina.isEmpty() ? domyslna_ : rodzina;
        auto [it, nowa] = czcionki_.try_emplace(r, static_cast<int>(czcionki_.size()));
        if (nowa) kolejne_.push_back(r);
        return it->second;
    }
    // Numbers start at 1 because entry 0 of the colour table is the empty, automatic one. The mask
    // drops alpha, so colours that differ only in opacity share an entry.
    int Kolor(QRgb rgb) {
        rgb &= 0xFFFFFF;
        auto [it, nowy] = kolory_.try_emplace(rgb, static_cast<int>(kolory_.size()) + 1);
        if (nowy) koloryKolejno_.push_back(rgb);
        return it->second;
    }

    std::string Naglowek() const {
        std::string s = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl";
        for (std::size_t i = 0; i < kolejne_.size(); ++i)
            s += "{\\f" + std::to_string(i) + "\\fnil\\fcharset238 " + Tekst(kolejne_[i]) + ";}";
        s += "}\r\n{\\colortbl ;";
        for (QRgb c : koloryKolejno_)
            s += "\\red" + std::to_string(qRed(c)) + "\\green" + std::to_string(qGreen(c)) + "\\blue" +
                 std::to_string(qBlue(c)) + ";";
        return s + "}\r\n\\viewkind4\\uc1\r\n";
    }

    static std::string Tekst(const QString& s) {
        std::string out;
        for (QChar ch : s) Znak(out, ch.unicode());
        return out;
    }

    static void Znak(std::string& out, char16_t c) {
        switch (c) {
            case u'\\': out += "\\\\"; return;
            case u'{': out += "\\{"; return;
            case u'}': out += "\\}"; return;
            case u'\t': out += "\\tab "; return;
            case u'\u2028': out += "\\line "; return;
            case u'\u00A0': out += "\\~"; return;
            default: break;
        }
        if (c >= 0x20 && c < 0x80) {
            out += static_cast<char>(c);
            return;
        }
        char buf[16];
        const int b = FromUnicode(CodePage::Cp1250, c);
        // Control characters too: the program's texts carry some (character 1 marks a text not
        // found in the catalogue), and a reader gives back what it read.
        if (b >= 0x80 || (b >= 0 && c < 0x20)) std::snprintf(buf, sizeof buf, "\\'%02x", b);
        else std::snprintf(buf, sizeof buf, "\\u%d?", static_cast<int>(static_cast<std::int16_t>(c)));
        out += buf;
    }

private:
    QString domyslna_;
    std::map<QString, int> czcionki_;
    // The index here is the font's number in czcionki_; Naglowek relies on both growing together.
    std::vector<QString> kolejne_;
    std::map<QRgb, int> kolory_;
    std::vector<QRgb> koloryKolejno_;
};

class Pisarz {
public:
    explicit Pisarz(const QTextDocument& doc) : doc_(doc), t_(doc) {}

    // Appends to tresc_, so one Pisarz serves one call. The header is asked for after the loop,
    // when the tables are complete.
    std::string Pisz() {
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) Blok(b);
        ZamknijLink();
        return t_.Naglowek() + tresc_ + "}\r\n";
    }

private:
    void Blok(const QTextBlock& b) {
        const QTextBlockFormat f = b.blockFormat();
        // \pard clears the previous paragraph's settings, so defaults need no word: left alignment
        // and zero indents are simply not written.
        tresc_ += "\\pard";
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignJustify || f.boolProperty(rtf::kWyjustowany)) tresc_ += "\\qj";
        else if (a & Qt::AlignHCenter) tresc_ += "\\qc";
        else if (a & Qt::AlignRight) tresc_ += "\\qr";
        Wciecie("\\li", f.leftMargin());
        Wciecie("\\ri", f.rightMargin());
        Wciecie("\\fi", f.textIndent());
        Wciecie("\\sb", f.topMargin());
        Wciecie("\\sa", f.bottomMargin());
        // Back from the first line's start to the text's left edge.
        for (const QTextOption::Tab& t : f.tabPositions())
            Wciecie("\\tx", t.position + f.leftMargin() + f.textIndent());
        // After the paragraph's settings, so that readers that start the new paragraph at the
        // break give it these settings and not the previous paragraph's.
        tresc_ += f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore ? "\\page " : " ";
        for (auto it = b.begin(); !it.atEnd(); ++it) Fragment(it.fragment());
        // The field's groups must close before \par, or they would span two paragraphs; a link
        // that continues in the next block opens a new field there.
        ZamknijLink();
        tresc_ += "\\par\r\n";
    }

    void Wciecie(const char* slowo, qreal px) {
        if (const int tw = Twipy(px); tw != 0) tresc_ += slowo + std::to_string(tw);
    }

    void Fragment(const QTextFragment& fr) {
        const QTextCharFormat f = fr.charFormat();
        const QString link = f.isAnchor() ? f.anchorHref() : QString();
        // Neighbouring fragments with the same address stay in one field: a link half bold and
        // half italic gives one field with two inner groups. Plain text has an empty address,
        // which only closes the open field.
        if (link != link_) {
            ZamknijLink();
            if (!link.isEmpty()) {
                tresc_ += "{\\field{\\*\\fldinst HYPERLINK \"" + Tablice::Tekst(link) + "\"}{\\fldrslt ";
                link_ = link;
            }
        }
        tresc_ += "{" + Znaki(f) + " ";
        if (f.isImageFormat()) {
            const QString tekst = fr.text();
            // The fragment's text has one placeholder character per picture, and equal adjacent
            // pictures share a fragment, so each character writes one picture.
            for (int i = 0; i < tekst.size(); ++i) Obrazek(f.toImageFormat());
        } else {
            for (QChar ch : fr.text()) Tablice::Znak(tresc_, ch.unicode());
        }
        tresc_ += "}";
    }

    void ZamknijLink() {
        if (link_.isEmpty()) return;
        // Two braces, for the \fldrslt group and the \field group that Fragment left open.
        tresc_ += "}}";
        link_.clear();
    }

    std::string Znaki(const QTextCharFormat& f) {
        std::string s = "\\plain\\f" + std::to_string(t_.Czcionka(f.fontFamilies().toStringList().value(0)));
        if (rtf::Ukryte(f)) return s + "\\v";  // its size and colour only serve to hide it
        const qreal pt = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : DomyslnyRozmiar();
        // \fs counts half points: 10.5 pt is written as \fs21.
        s += "\\fs" + std::to_string(std::lround(pt * 2));
        if (f.fontWeight() >= QFont::DemiBold) s += "\\b";
        if (f.fontItalic()) s += "\\i";
        if (f.fontUnderline() && !f.isAnchor()) s += "\\ul";
        if (f.fontStrikeOut()) s += "\\strike";
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush && !f.isAnchor())
            s += "\\cf" + std::to_string(t_.Kolor(f.foreground().color().rgb()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            s += "\\highlight" + std::to_string(t_.Kolor(f.background().color().rgb()));
        if (rtf::Chronione(f)) s += "\\protect";
        return s;
    }

    // The program's fonts are sized in pixels: points at 96 pixels per inch.
    qreal DomyslnyRozmiar() const {
        const QFont& f = doc_.defaultFont();
        // A font sized in pixels reports a point size of -1 and is converted below: 13 px is 9.75
        // pt, which Znaki rounds to \fs20.
        if (f.pointSizeF() > 0) return f.pointSizeF();
        return f.pixelSize() > 0 ? f.pixelSize() * 0.75 : 12;
    }

    void Obrazek(const QTextImageFormat& f) {
        QByteArray dane = f.property(rtf::kObrazDane).toByteArray();
        std::string slowo = f.stringProperty(rtf::kObrazSlowo).toStdString();
        int px = f.intProperty(rtf::kObrazPikseleX), py = f.intProperty(rtf::kObrazPikseleY);
        // Stored bytes are written unchanged under their own control word; if either is missing,
        // the resource is encoded as PNG. A resource that yields no image writes nothing.
        if (dane.isEmpty() || slowo.empty()) {  // a picture put in by the program or a paste
            const QImage img = doc_.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
            if (img.isNull()) return;
            QBuffer buf(&dane);
            buf.open(QIODevice::WriteOnly);
            img.save(&buf, "PNG");
            slowo = "pngblip";
            px = img.width();
            py = img.height();
        }
        // \picw and \pich give the source size, the goals the displayed size in twips: 96 px
        // becomes 1440. The line break ends the last control word before the hex digits.
        tresc_ += "{\\pict\\" + slowo + "\\picw" + std::to_string(px) + "\\pich" + std::to_string(py) + "\\picwgoal" +
                  std::to_string(Twipy(f.width())) + "\\pichgoal" + std::to_string(Twipy(f.height())) + "\r\n";
        static const char* hex = "0123456789abcdef";
        for (qsizetype i = 0; i < dane.size(); ++i) {
            const auto b = static_cast<unsigned char>(dane[i]);
            tresc_ += hex[b >> 4];
            tresc_ += hex[b & 15];
            // Breaks the line after every 64 bytes, that is 128 digits.
            if (i % 64 == 63) tresc_ += "\r\n";
        }
        tresc_ += "}";
    }

    const QTextDocument& doc_;
    Tablice t_;
    std::string tresc_;
    // Address of the field now open in tresc_; empty when none is.
    QString link_;
};

}  // namespace

std::string ZapiszRtf(const QTextDocument& doc) { return Pisarz(doc).Pisz(); }

}  // namespace lurax
