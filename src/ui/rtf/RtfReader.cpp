#include "ui/rtf/RtfReader.h"

#include "ui/rtf/RtfFormat.h"

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace lurax {
namespace {

// Document units are pixels at 96 per inch: 15 twips each.
qreal Piksele(int twips) { return twips / 15.0; }

QTextBlockFormat FormatBloku(const TRtfAkapit& a) {
    QTextBlockFormat f;
    switch (a.Wyrownanie) {
        case TRtfWyrownanie::Lewo: f.setAlignment(Qt::AlignLeft); break;
        case TRtfWyrownanie::Srodek: f.setAlignment(Qt::AlignHCenter); break;
        case TRtfWyrownanie::Prawo: f.setAlignment(Qt::AlignRight); break;
        case TRtfWyrownanie::Obustronnie: f.setAlignment(Qt::AlignJustify); break;
    }
    f.setLeftMargin(Piksele(a.Lewe));
    f.setRightMargin(Piksele(a.Prawe));
    f.setTextIndent(Piksele(a.Pierwsza));
    f.setTopMargin(Piksele(a.Przed));
    f.setBottomMargin(Piksele(a.Po));
    if (!a.Tabulatory.empty()) {
        // Stops count from the text's left edge; the layout counts them from where the line
        // starts, so they are given from the first line's start (where tabs are typed).
        const qreal start = Piksele(a.Lewe + a.Pierwsza);
        QList<QTextOption::Tab> t;
        for (int tw : a.Tabulatory)
            t.append(QTextOption::Tab(std::max<qreal>(0, Piksele(tw) - start), QTextOption::LeftTab));
        f.setTabPositions(t);
    }
    if (a.NowaStrona) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return f;
}

QColor Kolor(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

QTextCharFormat FormatZnakow(const TRtfZnaki& z) {
    QTextCharFormat f;
    if (!z.Czcionka.empty()) f.setFontFamilies({QString::fromStdU16String(z.Czcionka)});
    f.setFontPointSize(z.Rozmiar / 2.0);
    f.setFontWeight(z.Pogrubienie ? QFont::Bold : QFont::Normal);
    f.setFontItalic(z.Kursywa);
    f.setFontUnderline(z.Podkreslenie);
    f.setFontStrikeOut(z.Przekreslenie);
    if (z.Kolor) f.setForeground(Kolor(*z.Kolor));
    if (z.Tlo) f.setBackground(Kolor(*z.Tlo));
    if (!z.Link.empty()) {
        f.setAnchor(true);
        f.setAnchorHref(QString::fromStdU16String(z.Link));
        if (!z.Kolor) f.setForeground(QColor(Qt::blue));
        f.setFontUnderline(true);
    }
    rtf::UstawChronione(f, z.Chronione);
    rtf::UstawUkryte(f, z.Ukryte);
    return f;
}

// Metafiles and the rest: a light box with a cross, drawn at the size the text gives it.
// The image is one small picture shared by every box of the thread: sizes and counts of
// pictures that a file declares must not make the reader take memory the file does not
// hold (2000 x 2000 pixels per box was 16 MB for a few bytes of text).
QImage Zastepczy() {
    thread_local const QImage img = [] {
        constexpr int n = 64;
        QImage i(n, n, QImage::Format_RGB32);
        i.fill(QColor(0xF0, 0xF0, 0xF0));
        QPainter p(&i);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(0, 0, n - 1, n - 1);
        p.drawLine(0, 0, n - 1, n - 1);
        p.drawLine(0, n - 1, n - 1, 0);
        return i;
    }();
    return img;
}

int Wymiar(int twips, int obraz) {
    const int px = twips > 0 ? static_cast<int>(twips / 15) : obraz;
    return std::clamp(px > 0 ? px : 32, 4, 2000);
}

void WstawObrazek(QTextCursor& c, const TRtfObrazek& o, const QTextCharFormat& znaki) {
    QImage img;
    const QByteArray dane(o.Dane.data(), static_cast<qsizetype>(o.Dane.size()));
    if (o.Typ != TRtfObrazek::Inny) img.loadFromData(dane, o.Typ == TRtfObrazek::Png ? "PNG" : "JPEG");
    const int w = Wymiar(o.SzerokoscTw, img.width()), h = Wymiar(o.WysokoscTw, img.height());
    if (img.isNull()) img = Zastepczy();
    QTextDocument* doc = c.document();
    const int numer = doc->property("rtfpict").toInt() + 1;
    doc->setProperty("rtfpict", numer);
    const QString nazwa = QStringLiteral("rtfpict:%1").arg(numer);
    doc->addResource(QTextDocument::ImageResource, QUrl(nazwa), img);
    QTextImageFormat f;
    f.merge(znaki);
    f.setName(nazwa);
    f.setWidth(w);
    f.setHeight(h);
    f.setProperty(rtf::kObrazDane, dane);
    f.setProperty(rtf::kObrazSlowo, QString::fromStdString(o.Typ == TRtfObrazek::Png    ? "pngblip"
                                                           : o.Typ == TRtfObrazek::Jpeg ? "jpegblip"
                                                                                        : o.Slowo));
    f.setProperty(rtf::kObrazPikseleX, o.PikseleX);
    f.setProperty(rtf::kObrazPikseleY, o.PikseleY);
    c.insertImage(f);
}

void WstawAkapit(QTextCursor& c, const TRtfAkapit& a, const TRtfDokument& model) {
    for (const TRtfFragment& fr : a.Fragmenty) {
        const QTextCharFormat f = FormatZnakow(fr.Znaki);
        if (fr.Obrazek >= 0) WstawObrazek(c, model.Obrazki[static_cast<std::size_t>(fr.Obrazek)], f);
        else c.insertText(QString::fromStdU16String(fr.Tekst), f);
    }
}

}  // namespace

void WstawRtf(const TRtfDokument& model, QTextCursor& c) {
    c.beginEditBlock();
    for (std::size_t i = 0; i < model.Akapity.size(); ++i) {
        const TRtfAkapit& a = model.Akapity[i];
        const QTextCharFormat pierwszy =
            a.Fragmenty.empty() ? QTextCharFormat() : FormatZnakow(a.Fragmenty.front().Znaki);
        if (i > 0) c.insertBlock(FormatBloku(a), pierwszy);
        else if (c.block().length() <= 1) c.setBlockFormat(FormatBloku(a));
        WstawAkapit(c, a, model);
    }
    c.endEditBlock();
}

bool CzytajRtf(std::string_view rtf, QTextDocument& doc, const TRtfLimity& limity) {
    const TRtfDokument model = ParsujRtf(rtf, limity);
    doc.clear();
    QTextCursor c(&doc);
    WstawRtf(model, c);
    return !model.Uszkodzony;
}

}  // namespace lurax
