/*
 * Draws a table as a picture and delivers it as an image, on the clipboard or as an RTF fragment.
 * `ObrazTabelki` first works out the column edges, the heading and the row edges, and only then
 * creates the image and paints into it. `RysujKomorke` serves both passes, so cell heights are
 * measured with the same font, width and wrapping as the drawing uses. The edge lists hold one
 * entry more than there are columns or rows, and cell frames are derived from them.
 */
#include "knr/qt/opisy/KnrTabelkaRys.h"

#include "ui/platform/ext_Czcionki.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFontMetrics>
#include <QPainter>

namespace lurax {

namespace {

// Converts points to pixels at 96 dpi, the added 36 rounding to the nearest: 8 points give 804 /
// 72 = 11 pixels, 7 points give 708 / 72 = 9.
QFont Verdana(int punkty, bool bold = false, bool italic = false) {
    QFont f("Verdana");
    f.setPixelSize(ScreenTo96Dpi((punkty * 96 + 36) / 72));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

int Flagi(int wyrownanie) {
    const int poziomo = wyrownanie == 1 ? Qt::AlignRight : wyrownanie == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    return poziomo | Qt::AlignTop | Qt::TextWordWrap;
}

// Numbers in a column of numbers stand near its middle: blanks after every line.
std::string Tekst(const TTabelka& t, int wiersz, int kol, int szer) {
    std::string s = t.Komorka(wiersz, kol).Tekst;
    if (t.Kolumna(kol).Wyrownanie != 2 || t.Komorka(wiersz, kol).Wysrodkowana) return s;
    // Only columns at least 38 wide get blanks: 38 leaves 8, one blank, and 70 leaves 40, five
    // blanks. Below 30 the other formula yields at most 6, which the next line turns away.
    const int g = szer >= 30 ? szer - 30 : szer - 23;
    if (g <= 7) return s;
    // One closing line break is dropped, so the final blanks land on the last line of text and not
    // on an empty line after it.
    if (!s.empty() && s.back() == '\n') s.pop_back();
    if (!s.empty() && s.back() == '\r') s.pop_back();
    const std::string pad(static_cast<std::size_t>(g / 8), ' ');
    std::string out;
    for (char c : s) {
        if (c == '\r' || c == '\n') {
            if (c == '\n' || out.empty() || out.back() != '\r') out += pad;
        }
        out += c;
    }
    return out + pad;
}

}  // namespace

// Text width of a cell, including the columns it spans. Widths 50 and 40 under a span of 2 give 50
// + 40 + 4 = 94. A span running past the last column is cut off there.
int SzerokoscKomorki(const TTabelka& t, int wiersz, int kol) {
    int w = t.Kolumna(kol).Szerokosc;
    const int span = t.Komorka(wiersz, kol).KolSpan;
    for (int k = kol + 1; k < kol + span && k < t.LiczbaKolumn(); ++k) w += t.Kolumna(k).Szerokosc + 4;
    return w;
}

// Returns the height the text needs and draws it only when `mierz` is false and a canvas is given,
// so measuring works with a null painter.
int RysujKomorke(const TTabelka& t, int wiersz, int kol, bool mierz, int /*rodzaj*/, int top, int left,
                 QPainter* canvas) {
    const int szer = SzerokoscKomorki(t, wiersz, kol);
    const QFont f = t.WierszNumeracji(wiersz) ? Verdana(7, false, true) : Verdana(8);
    const QString tekst = ToQLinie(Tekst(t, wiersz, kol, szer));
    const int flagi = Flagi(t.WyrownanieKomorki(wiersz, kol));
    const QRect r(left, top, szer, 300);
    // The rectangle supplies the wrapping width; the result follows the text and may be taller
    // than the 300 given.
    const QRect zajete = QFontMetrics(f).boundingRect(r, flagi, tekst);
    if (!mierz && canvas) {
        canvas->save();
        canvas->setFont(f);
        canvas->setPen(Qt::black);
        canvas->drawText(QRect(left, top, szer, std::max(zajete.height(), 1)), flagi, tekst);
        canvas->restore();
    }
    // An empty cell still counts as one line high.
    return tekst.isEmpty() ? QFontMetrics(f).height() : zajete.height();
}

int WysokoscWiersza(const TTabelka& t, int wiersz) {
    int h = 10;
    for (int k = 0; k < t.LiczbaKolumn(); ++k) {
        const TCell& c = t.Komorka(wiersz, k);
        // Covered cells have no text of their own to place, and a cell spanning several rows is
        // left out so that it does not stretch its first row alone. The rest decide the height,
        // never less than 10.
        if (!c.Pokryta && c.WierSpan < 2) h = std::max(h, RysujKomorke(t, wiersz, k, true, 0, 0, 0, nullptr));
    }
    return h;
}

namespace {

// The label (bold, at the right) and the title (bold italic, wrapped beside it) above the
// columns. A narrow table still gives its title a line beside the label: the picture grows
// to the right of the columns rather than wrap the title a word a line under the label.
struct TNaglowekTabelki {
    QFont etykietaF, tytulF;
    QString etykieta, tytul;
    int szerEtykiety = 0, prawa = 0, wysokosc = 0;
    QRect obszarTytulu;

    // Needs the finished column edges in `x`, since the heading starts at the first and reaches at
    // least to the last.
    TNaglowekTabelki(const TTabelka& t, const std::vector<int>& x) : etykietaF(Verdana(9)) {
        etykietaF.setBold(true);
        tytulF = etykietaF;
        tytulF.setItalic(true);
        etykieta = t.Symbol().empty() ? QString() : ToQ(t.Etykieta());
        szerEtykiety = etykieta.isEmpty() ? 0 : QFontMetrics(etykietaF).horizontalAdvance(etykieta);
        tytul = ToQ(t.Tytul());
        const int odstep = szerEtykiety > 0 ? 10 : 3;
        const int szerTytulu = tytul.isEmpty() ? 0 : std::min(QFontMetrics(tytulF).horizontalAdvance(tytul) + 1, 400);
        // With edges 2 and 100, a title needing 201 and a label of 60, the right side is max(97, 5
        // + 201 + 10 + 60) = 276, and the title keeps 276 - 60 - 10 - 5 = 201. Titles wider than
        // 400 are counted as 400 and may wrap.
        prawa = std::max(x.back() - 3, x[0] + 3 + szerTytulu + odstep + szerEtykiety);
        obszarTytulu = QRect(x[0] + 3, 2, std::max(1, prawa - szerEtykiety - odstep - (x[0] + 3)), 2000);
        if (!tytul.isEmpty())
            wysokosc = QFontMetrics(tytulF).boundingRect(obszarTytulu, Qt::TextWordWrap, tytul).height();
        else if (!etykieta.isEmpty()) wysokosc = QFontMetrics(etykietaF).height();
    }

    void Rysuj(QPainter& p) const {
        if (!etykieta.isEmpty()) {
            p.setFont(etykietaF);
            // Drawing text at a point places its baseline there, so the ascent is added to bring
            // the label's top to 2, level with the title.
            p.drawText(prawa - szerEtykiety, 2 + QFontMetrics(etykietaF).ascent(), etykieta);
        }
        if (!tytul.isEmpty()) {
            p.setFont(tytulF);
            p.drawText(obszarTytulu, Qt::TextWordWrap, tytul);
        }
    }
};

const QColor kSrebrnyTabelki(0xC0, 0xC0, 0xC0), kSzaryTabelki(0x80, 0x80, 0x80);

// A raised or sunken frame filled with `tlo`.
void RamkaTabelki(QPainter& p, int l, int g, int r, int d, QColor gora, QColor dol, QColor tlo) {
    // A `QRect` made of two points includes both corners, so the fill reaches the very pixels on
    // which the edges are then drawn.
    p.fillRect(QRect(QPoint(l, g), QPoint(r, d)), tlo);
    p.setPen(gora);
    p.drawLine(l, g, r, g);
    p.drawLine(l, g, l, d);
    p.setPen(dol);
    p.drawLine(l, d, r, d);
    p.drawLine(r, g, r, d);
}

// Each cell sunken in its background: the numbering rows, the columns numbered with two
// characters, the others.
void RysujKomorkiTabelki(QPainter& p, const TTabelka& t, const std::vector<int>& x, const std::vector<int>& y) {
    const int numeracja = t.OstatniWierszNumeracji();
    for (int w = 0; w < t.LiczbaWierszy(); ++w)
        for (int k = 0; k < t.LiczbaKolumn(); ++k) {
            const TCell& c = t.Komorka(w, k);
            // The spanning cell has already painted this area; drawing here would cover part of
            // it.
            if (c.Pokryta) continue;
            int rodzaj = 0;
            // Header rows above the last numbering row count as kind 1 too. Without numbering, all
            // cells keep kind 0.
            if (numeracja >= 0 && w <= numeracja) rodzaj = 1;
            else if (numeracja >= 0 && t.Komorka(numeracja, k).Tekst.size() == 2) rodzaj = 2;
            // Spans are cut at the table's end, which keeps the indexes into `x` and `y` within
            // their last entry. The frame ends 2 before the next edge, leaving one pixel free
            // between neighbours.
            const int w2 = std::min(w + c.WierSpan, t.LiczbaWierszy());
            const int k2 = std::min(k + c.KolSpan, t.LiczbaKolumn());
            RamkaTabelki(p, x[static_cast<std::size_t>(k)], y[static_cast<std::size_t>(w)],
                         x[static_cast<std::size_t>(k2)] - 2, y[static_cast<std::size_t>(w2)] - 2, kSzaryTabelki,
                         kSrebrnyTabelki, BgrToQColor(kTloKomorki[rodzaj]));
            // Numbering rows are only 12 high, so their text starts right at the edge instead of 2
            // lower.
            RysujKomorke(t, w, k, false, rodzaj, y[static_cast<std::size_t>(w)] + (t.WierszNumeracji(w) ? 0 : 2),
                         x[static_cast<std::size_t>(k)] + 3, &p);
        }
}

}  // namespace

QImage ObrazTabelki(const TTabelka& t) {
    std::vector<int> x{2};
    // Each column takes its width plus 6 for frame and margins: widths 50 and 40 give the edges 2,
    // 58 and 104.
    for (int k = 0; k < t.LiczbaKolumn(); ++k) x.push_back(x.back() + t.Kolumna(k).Szerokosc + 6);
    const TNaglowekTabelki n(t, x);
    // The rows start below the heading, so its height must be known before any row edge is
    // computed.
    std::vector<int> y{2 + n.wysokosc + 3};
    for (int w = 0; w < t.LiczbaWierszy(); ++w)
        y.push_back(y.back() + (t.WierszNumeracji(w) ? 12 : WysokoscWiersza(t, w) + 4));

    // The size just holds the outer frame: `prawa` is at least the last edge - 3, so adding 5
    // makes room for the frame's line at that edge + 1.
    QImage obraz(n.prawa + 5, y.back() + 2, QImage::Format_RGB32);
    // A new `QImage` holds undefined pixels until it is filled.
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    p.setPen(Qt::black);
    n.Rysuj(p);
    // Painted before the cells, because its fill would otherwise wipe them out.
    RamkaTabelki(p, x[0] - 1, y[0] - 1, x.back() + 1, y.back() + 1, kSrebrnyTabelki, kSzaryTabelki,
                 BgrToQColor(kTloKomorki[0]));
    RysujKomorkiTabelki(p, t, x, y);
    return obraz;
}

void NaSchowek(const TTabelka& t) { QApplication::clipboard()->setImage(ObrazTabelki(t)); }

std::string RtfObrazuTabelki(const TTabelka& t) {
    const QImage obraz = ObrazTabelki(t);
    QByteArray png;
    QBuffer bufor(&png);
    bufor.open(QIODevice::WriteOnly);
    obraz.save(&bufor, "PNG");
    // A pixel at 96 dpi is 15 twips.
    std::string rtf = "{\\pict\\pngblip\\picw" + std::to_string(obraz.width()) + "\\pich" +
                      std::to_string(obraz.height()) + "\\picwgoal" + std::to_string(obraz.width() * 15) +
                      "\\pichgoal" + std::to_string(obraz.height() * 15) + "\r\n";
    // The line break before the hex data ends the last control word; without it the leading digits
    // would be read as part of the height.
    rtf += png.toHex().toStdString();
    return rtf + "}";
}

}  // namespace lurax
