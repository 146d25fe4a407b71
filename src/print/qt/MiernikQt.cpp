/*
 * Turns a font description into whole-unit character widths and line metrics. A run font is filled
 * in first, the raw face is resolved from it, and its advances are scaled and rounded into a table
 * with one entry per byte code. Results are kept by description, so a repeated request returns the
 * same shared object.
 */
#include "print/qt/MiernikQt.h"

#include "print/Znaki.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QFontDatabase>
#include <QString>

#include <cmath>

namespace lurax {
namespace {

// Weights of the lower-case letters a-z and the blank in the average character width of
// older font tables, in thousandths.
constexpr int kWagi[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                           56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};

QVector<qreal> Przesuwy(const QRawFont& f, const QString& s) {
    const QVector<quint32> g = f.glyphIndexesForString(s);
    const QVector<QPointF> a = f.advancesForGlyphIndexes(g, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
    QVector<qreal> w(a.size());
    for (int i = 0; i < a.size(); ++i) w[i] = a[i].x();
    return w;
}

}  // namespace

QFont CzcionkaRunu(const TCzcionkaRunu& c) {
    QFont f;
    if (c.Windows) f.setFamilies(MapFontFamilies(c.Nazwa));
    else f.setFamily(QString::fromStdString(c.Nazwa));
    f.setPixelSize(std::max(1, c.Wysokosc));
    f.setBold(c.Pogrubiona);
    f.setItalic(c.Kursywa);
    f.setUnderline(c.Podkreslona);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    // Merging would take missing characters from another face, whose glyph indexes mean nothing in
    // this one.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    return f;
}

// The weights add up to 1000, so a face whose advances are all 6 gives exactly 6.0.
double SredniaSzerokoscZnaku(const QRawFont& font) {
    QString s;
    for (char c = 'a'; c <= 'z'; ++c) s += QChar(c);
    s += QChar(' ');
    const QVector<qreal> w = Przesuwy(font, s);
    double suma = 0;
    for (int i = 0; i < 27 && i < w.size(); ++i) suma += kWagi[i] * w[i];
    return suma / 1000.0;
}

std::shared_ptr<const TMetrykiCzcionki> TMiernikQt::Metryki(const TOpisCzcionki& o) {
    const TKlucz klucz{o.Nazwa, o.Wysokosc, o.Szerokosc, o.Pogrubiona, o.Kursywa, o.Podkreslona, o.Charset};
    if (auto it = fPamiec.find(klucz); it != fPamiec.end()) return it->second;

    auto m = std::make_shared<TMetrykiCzcionki>();
    m->Run.Nazwa = o.Nazwa;
    m->Run.Windows = true;
    m->Run.Wysokosc = std::max(1, o.Wysokosc);
    m->Run.Pogrubiona = o.Pogrubiona;
    m->Run.Kursywa = o.Kursywa;
    m->Run.Podkreslona = o.Podkreslona;
    const QRawFont raw = QRawFont::fromFont(CzcionkaRunu(m->Run));
    const double srednia = SredniaSzerokoscZnaku(raw);
    // Asked width 5 against a natural average of 6.25 gives 0.8; a glyph advancing 7.5 is then
    // stored as 6. With no width asked the face keeps its own proportions.
    const double sx = (o.Szerokosc > 0 && srednia > 0) ? o.Szerokosc / srednia : 1.0;
    m->Run.SkalaX = sx;
    m->Wznios = qRound(raw.ascent());
    // Ascent and descent are rounded apart, so the height is exactly their whole-unit sum: 10.4
    // and 2.4 give 12, not 13.
    m->Wysokosc = m->Wznios + qRound(raw.descent());
    m->SredniaSzerokosc = o.Szerokosc > 0 ? o.Szerokosc : qRound(srednia);
    m->Charset = o.Charset;
    const auto& znaki = TablicaZnakow(o.Charset);
    // One character per byte code keeps advance `b` paired with code `b`; codes below 0x20 stay
    // blanks here and get width 0.
    QString wszystkie(256, QChar(' '));
    for (int b = 0x20; b < 256; ++b) wszystkie[b] = QChar(znaki[b]);
    const QVector<qreal> w = Przesuwy(raw, wszystkie);
    for (int b = 0; b < 256; ++b)
        m->Szerokosci[b] = (b < 0x20 || b >= w.size()) ? 0 : static_cast<int>(std::lround(w[b] * sx));
    fPamiec.emplace(klucz, m);
    return m;
}

}  // namespace lurax
